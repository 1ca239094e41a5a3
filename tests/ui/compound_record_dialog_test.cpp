// SPDX-License-Identifier: GPL-3.0-or-later

// The record dialog for one new compound: the name preview, OK completing or cancelling, and
// `runCompoundRecordDialog` as the main window calls it.

#include "dbedit/ui/compound_record_dialog.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/field_edit.h"

#include "ui/dbedit_ui_support.h"
#include "ui/ui_support.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace molverix;
using molverix::testing::DbEditSettings;
using molverix::testing::onModalNamed;

namespace {

// Drives the compound record dialog with real clicks and keys over a table on disk, then checks
// what the dialog shows and what the table holds. A test either shows the dialog itself and looks
// at it between steps, or goes through `runCompoundRecordDialog`, which blocks, so the answer has
// to be armed on a timer beforehand. `DbEditSettings` points the shared settings at the test's
// tables and therefore comes first in each test; its `table()` opens the table anew to read the
// outcome. Typing starts with a click, as a user would, and sets the focus directly when the click
// did not bring it.
void typeInto(QWidget* widget, const QString& text) {
    QTest::mouseClick(widget, Qt::LeftButton);
    if (!widget->hasFocus()) {
        widget->setFocus();
    }
    QTest::keyClicks(widget, text);
}

// Pixels of the preview that differ from its background.
int inkedPixels(const QLabel* image) {
    const QImage picture = image->pixmap().toImage();
    int inked = 0;
    // The bottom right pixel stands for the background, so the count is meaningful only while the
    // drawn name stays clear of that corner. A picture of one colour gives 0.
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            inked += picture.pixel(x, y) != background ? 1 : 0;
        }
    }
    return inked;
}

// Runs the dialog as the main window does; `fill` types into it once it is shown, then OK.
bool runWithOk(QObject* context, std::function<void(dbedit::CompoundRecordDialog*)> fill) {
    // Armed before the dialog runs, because the call below returns only once the dialog has
    // closed. The action runs a single time: `fill` must leave the dialog in a state where OK
    // closes it, or nothing here would close it afterwards.
    onModalNamed(context, QStringLiteral("CompoundDlg"), [fill](QWidget* w) {
        auto* dialog = static_cast<dbedit::CompoundRecordDialog*>(w);
        fill(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    return dbedit::runCompoundRecordDialog();
}

} // namespace

class CompoundRecordDialogTest : public QObject {
    Q_OBJECT

private slots:
    void previewShowsTheNameAsChemicalText() {
        DbEditSettings settings({"Fe"}, app::Language::English);
        dbedit::CompoundRecordDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New chemical compound database record"));
        // Works out to x 88, y 24, 513 wide and 24 high.
        QCOMPARE(dialog.namePreview->geometry(), QRect(88, 4 + 21 - 1, 513, 21 + 3));
        // The name has the focus as soon as the dialog opens, which is why the keys below are sent
        // without a click first.
        QVERIFY(dialog.nameEdit->hasFocus());
        QCOMPARE(inkedPixels(dialog.namePreview), 0);
        QVERIFY(dialog.namePreview->toolTip().isEmpty());
        QTest::keyClicks(dialog.nameEdit, QStringLiteral("Fe2(SO4)3"));
        QVERIFY(inkedPixels(dialog.namePreview) > 0);
        QCOMPARE(dialog.namePreview->toolTip(),
                 QStringLiteral("Image of the compound name in Molverix"));
        QCOMPARE(dialog.nameEdit->toolTip(),
                 QStringLiteral("Image of the compound name in the database"));
        // Emptying the name has to take back the picture and both hints, not just leave the last
        // ones standing.
        dialog.nameEdit->selectAll();
        QTest::keyClick(dialog.nameEdit, Qt::Key_Delete);
        QCOMPARE(inkedPixels(dialog.namePreview), 0);
        QVERIFY(dialog.namePreview->toolTip().isEmpty());
        QVERIFY(dialog.nameEdit->toolTip().isEmpty());
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("DBEdit9"))->geometry(),
                 QRect(545, 152, 57, 24));
    }

    void okStoresAndNamesTheRecord_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("pairs"); // symbol, count, symbol, count ...
        QTest::addColumn<QString>("stored");
        // Atomic number expected in the first element slot of the stored record: 1 for the H of
        // H2O, 6 for the C of CO2.
        QTest::addColumn<int>("firstElement");
        // The two rows cover both directions: a name alone yields the elements, and pairs alone
        // yield the name, where a count of 1 is left out (C 1, O 2 gives "CO2").
        QTest::newRow("H2O without pairs") << "H2O" << QStringList{} << "H2O" << 1;
        QTest::newRow("C 1 and O 2 without name")
            << "" << QStringList{"C", "1", "O", "2"} << "CO2" << 6;
    }
    void okStoresAndNamesTheRecord() {
        QFETCH(QString, name);
        QFETCH(QStringList, pairs);
        QFETCH(QString, stored);
        QFETCH(int, firstElement);
        DbEditSettings settings({"Fe"});
        QObject context;
        // The name is shared state that outlives a dialog. Cleared here, it cannot still hold the
        // value of an earlier row and pass the comparison below.
        dbedit::newCompoundName().clear();
        const bool ok = runWithOk(&context, [&](dbedit::CompoundRecordDialog* dialog) {
            if (!name.isEmpty()) {
                typeInto(dialog->nameEdit, name);
            }
            // The list is flat and the dialog's fields count from 1: i = 0 fills field 1 with "C"
            // and "1", i = 2 fills field 2 with "O" and "2". The bound i + 1 keeps a symbol
            // without a count from being read past the end.
            for (int i = 0; i + 1 < pairs.size(); i += 2) {
                typeInto(dialog->elementFieldAt(i / 2 + 1), pairs[i]);
                typeInto(dialog->countEditAt(i / 2 + 1), pairs[i + 1]);
            }
        });
        QVERIFY(ok);
        QCOMPARE(dbedit::newCompoundName(), stored);
        const auto record = settings.table().findByName(ui::fromQString(stored));
        QVERIFY(record.has_value());
        QCOMPARE(record->elements[0], firstElement);
        // The "Fe" record the table started with, and the new one.
        QCOMPARE(settings.table().count(), 2);
    }

    void okWithNothingEnteredStoresNothing() {
        DbEditSettings settings({"Fe"});
        QObject context;
        // A marker value: OK on an empty dialog counts as cancelling, so the name of the previous
        // record must survive as well as the table.
        dbedit::newCompoundName() = QStringLiteral("before");
        QVERIFY(!runWithOk(&context, [](dbedit::CompoundRecordDialog*) {}));
        QCOMPARE(settings.table().count(), 1);
        QCOMPARE(dbedit::newCompoundName(), QStringLiteral("before"));
    }

    void okWaitsForAKnownSymbol() {
        DbEditSettings settings({"Fe"});
        dbedit::CompoundRecordDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeInto(dialog.nameEdit, QStringLiteral("Salt"));
        typeInto(dialog.elementFieldAt(1), QStringLiteral("Xx"));
        typeInto(dialog.countEditAt(1), QStringLiteral("2"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Retried rather than compared at once, since the focus may come back to the faulty symbol
        // only after events have been processed.
        QTRY_VERIFY(dialog.elementFieldAt(1)->hasFocus());
        QCOMPARE(settings.table().count(), 1);
        dialog.elementFieldAt(1)->selectAll();
        // Typed in small letters over the selected "Xx"; it is still recognised as sodium, element
        // 11, and OK then goes through.
        QTest::keyClicks(dialog.elementFieldAt(1), QStringLiteral("na"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.table().findByName("Salt")->elements[0], 11);
        QCOMPARE(settings.table().findByName("Salt")->counts[0], 2.0);
    }

    void aMoleMassBeyondTheRangeOfADoubleIsRefused() {
        DbEditSettings settings({"Fe"});
        const QString tooLarge = QStringLiteral(
            "Коэффициент слишком велик: молярная масса соединения не может быть вычислена");
        dbedit::CompoundRecordDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QStringList messages;
        QTimer answer;
        // A message box runs its own event loop inside the click or key that caused it, so only a
        // timer can answer it. The timer keeps repeating because this test meets two boxes, and
        // `messages` ends up with one entry for each box answered.
        QObject::connect(&answer, &QTimer::timeout, &answer, [&messages] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages << box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        answer.start(10);
        typeInto(dialog.nameEdit, QStringLiteral("heavy"));
        // O 1e308 weighs 16e308: refused as it is typed, the text kept for correction.
        typeInto(dialog.elementFieldAt(1), QStringLiteral("O"));
        typeInto(dialog.countEditAt(1), QStringLiteral("1e308"));
        // Moving to the next count leaves the first one, and that is when its value is weighed.
        // 1e308 alone still fits a double, whose limit is about 1.8e308; multiplied by 16 it does
        // not.
        QTest::mouseClick(dialog.countEditAt(2), Qt::LeftButton);
        QTRY_COMPARE(messages, QStringList{tooLarge});
        QTRY_COMPARE(dialog.focusWidget(), dialog.countEditAt(1));
        QCOMPARE(dialog.countEditAt(1)->text(), QStringLiteral("1e308"));
        dialog.activateWindow(); // the platform here does not give it back by itself
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.countEditAt(1)->selectAll();
        QTest::keyClicks(dialog.countEditAt(1), QStringLiteral("1"));
        // A count typed before its element: weighed when the record is stored.
        typeInto(dialog.countEditAt(2), QStringLiteral("1e308"));
        typeInto(dialog.elementFieldAt(2), QStringLiteral("O"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        // The second count raised no message while its element was missing; the same refusal comes
        // on OK, with the focus on the count to blame and no record added.
        QTRY_COMPARE(messages, (QStringList{tooLarge, tooLarge}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), dialog.countEditAt(2));
        QCOMPARE(settings.table().count(), 1);
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.countEditAt(2)->selectAll();
        QTest::keyClicks(dialog.countEditAt(2), QStringLiteral("2"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.table().findByName("heavy")->counts[1], 2.0);
        // Still two: the corrected record was stored without another message.
        QCOMPARE(messages.size(), 2);
    }

    void cancelStoresNothing() {
        DbEditSettings settings({"Fe"});
        QObject context;
        // A name is typed before cancelling, so that an unchanged table shows the entry was
        // dropped and not merely that there was nothing to store.
        onModalNamed(&context, QStringLiteral("CompoundDlg"), [](QWidget* w) {
            auto* dialog = static_cast<dbedit::CompoundRecordDialog*>(w);
            typeInto(dialog->nameEdit, QStringLiteral("NaCl"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
        });
        QVERIFY(!dbedit::runCompoundRecordDialog());
        QCOMPARE(settings.table().count(), 1);
    }
};

QTEST_MAIN(CompoundRecordDialogTest)
#include "compound_record_dialog_test.moc"
