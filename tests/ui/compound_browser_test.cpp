// SPDX-License-Identifier: GPL-3.0-or-later

// The compound browser on compound tables on disk, driven by real keys and clicks: storing with
// the before-post step on every path, insert, delete, cancel, the divide dialog, the grid's key
// search, and a store the database refuses.

#include "dbedit/ui/compound_browser.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/divide_dialog.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/field_edit.h"
#include "ui/ui_support.h"

#include "support/lock_holder.h"
#include "ui/dbedit_ui_support.h"

#include <SQLiteCpp/Database.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace molverix;
using molverix::testing::answerMessageBox;
using molverix::testing::DbEditSettings;
using molverix::testing::onModal;
using molverix::testing::onModalNamed;

namespace {

// Drives the compound browser window with simulated input and compares what it shows with what the
// table on disk holds afterwards. Most tests start from the Browser fixture, which prepares the
// tables and the divide dialog before it opens the window; small helpers then type, click rows and
// press buttons. A message box or dialog runs its own event loop inside the click that opens it,
// so its answer has to be arranged before that click. Results are read from the window and its
// data set, for the unsaved state, and from settings.table(), for what was really stored.
struct Pair {
    QString symbol;
    QString count;
};

// A missing control ends the whole run through qFatal, so callers may use the result without a
// check.
template <typename W> W* child(QWidget* window, const char* name) {
    W* widget = window->findChild<W*>(QString::fromUtf8(name));
    if (widget == nullptr) {
        qFatal("no control %s", name);
    }
    return widget;
}

// The click moves the focus as a user would, so the control left behind gets its chance to check
// its value. Selecting the old text makes the typed text replace it; an empty text types nothing
// and leaves the control as it was.
void typeInto(QWidget* widget, const QString& text) {
    QTest::mouseClick(widget, Qt::LeftButton);
    // A click does not give the focus to every widget, and keys are meant for the focused one.
    if (!widget->hasFocus()) {
        widget->setFocus();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();
    }
    QTest::keyClicks(widget, text);
}

// Types `name` into the grid's current cell through its in-place editor.
void typeGridName(dbedit::CompoundBrowser& browser, const QString& name) {
    browser.grid->setFocus();
    QTest::keyClick(browser.grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // In a helper this only returns from the helper: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(editor != nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view stores and closes the editor from its queue
}

// The row is scrolled into view first, because its rectangle is relative to the viewport and a
// click outside the visible part would miss it. The viewport, not the grid itself, takes the mouse
// events.
void clickRow(dbedit::CompoundBrowser& browser, int row) {
    const QModelIndex index = browser.gridModel()->index(row, 0);
    browser.grid->scrollTo(index);
    QTest::mouseClick(browser.grid->viewport(), Qt::LeftButton, {},
                      browser.grid->visualRect(index).center());
}

// Types `text` as a keyboard does: every key goes to the control that has the focus then.
void typeAtFocus(const QString& text) {
    // The focus is looked up again for every character, because the first key may open an in-place
    // editor that takes the following ones.
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
}

// Collects the text of every message box shown while it lives, answering each with OK.
class MessageLog {
public:
    // The timer is a member and also a child of the context, so the log has to go before the
    // context does. The tests get this by declaring the log after the window.
    explicit MessageLog(QObject* context) : m_timer(context) {
        // While a box is open the test's own code waits inside the call that showed it; a timer
        // still fires in the box's event loop and can close it.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // Other modal windows, such as the divide dialog, are left alone and need their own
            // handler.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (box->isVisible()) {
                    m_texts << box->text();
                    // The click closes the box, so the next tick no longer finds it and its text
                    // is logged once.
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
            }
        });
        m_timer.start(10);
    }
    const QStringList& texts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

// The table files and their folder made read-only as a user protects them, and writable again
// when it goes. The permission bits count for every user, the superuser included.
class WriteProtected {
public:
    // Takes write permission from the three tables and from the folder, so that no new file can be
    // created beside them either.
    explicit WriteProtected(const testing::TempDir& dir) : m_dir(dir.str()) {
        namespace fs = std::filesystem;
        for (const char* file : {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"}) {
            fs::permissions(dir.file(file), fs::perms(0444));
        }
        fs::permissions(m_dir, fs::perms(0555));
    }
    // Puts back the permissions that let the temporary folder be changed and removed again.
    ~WriteProtected() {
        namespace fs = std::filesystem;
        // The error code overloads do not report a failure by throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::permissions(m_dir, fs::perms(0755), ignored);
        for (const char* file : {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"}) {
            fs::permissions(m_dir / file, fs::perms(0644), ignored);
        }
    }

private:
    std::filesystem::path m_dir;
};

// Compares the names shown in the grid and returns the first match. With no match it returns -1,
// which gives clickRow an invalid index, so the name has to be in the table.
int rowOf(dbedit::CompoundBrowser& browser, const QString& name) {
    for (int row = 0; row < browser.gridModel()->rowCount(); ++row) {
        if (browser.gridModel()->index(row, 0).data().toString() == name) {
            return row;
        }
    }
    return -1;
}

// The order of the members matters: the window is declared last, so it is destroyed first, while
// the settings and the divide dialog still exist.
struct Browser {
    explicit Browser(const std::vector<std::string>& names,
                     app::Language language = app::Language::Russian)
        : settings(names, language) {
        // Created in the body, after the tables and the divide dialog are ready.
        window = std::make_unique<dbedit::CompoundBrowser>();
        window->show();
        // Keys and focus checks need an active window. The result is only kept, as a constructor
        // has no way to end the test.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
    }
    // Controls are counted from 1, while the slots of a record are counted from 0: countText(3)
    // belongs to counts[2].
    QString countText(int i) const { return window->countEditAt(i)->text(); }

    DbEditSettings settings;
    dbedit::DivideDialog divide; // the long-lived divide dialog of the run
    std::unique_ptr<dbedit::CompoundBrowser> window;
};

} // namespace

// Lets a list of pairs be used as a column of test data; it has to stand outside the namespaces
// and after Pair is complete.
Q_DECLARE_METATYPE(QList<Pair>)

class CompoundBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // The elements are given by atomic number and the counts in the same order; slots beyond the
    // lists are expected to be 0.
    void storingCompletesTheRecord_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Pair>>("pairs");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QList<int>>("elements");
        QTest::addColumn<QList<double>>("counts");
        QTest::newRow("H2O without pairs fills H 2, O 1")
            << "H2O" << QList<Pair>{} << "H2O" << QList<int>{1, 8} << QList<double>{2, 1};
        // With no name given, it is built from the pairs, and a count of 1 is not written: "NaCl",
        // not "Na1Cl1".
        QTest::newRow("Na 1, Cl 1 without name is NaCl")
            << "" << QList<Pair>{{"Na", "1"}, {"Cl", "1"}} << "NaCl" << QList<int>{11, 17}
            << QList<double>{1, 1};
        // The symbol is typed in lower case and must still be found as oxygen, number 8.
        QTest::newRow("element with count 0 stores count 1")
            << "oxide" << QList<Pair>{{"o", ""}} << "oxide" << QList<int>{8} << QList<double>{1};
        // The name cannot be read as a formula, so the composition stays empty, but the record is
        // kept and no message appears.
        QTest::newRow("an unparsable name is stored silently")
            << "brine 10%" << QList<Pair>{} << "brine 10%" << QList<int>{} << QList<double>{};
        // The "3" stands beside an empty element field; the stored second slot must be 0 again.
        QTest::newRow("a count without element is dropped")
            << "H2" << QList<Pair>{{"H", "2"}, {"", "3"}} << "H2" << QList<int>{1}
            << QList<double>{2};
    }
    void storingCompletesTheRecord() {
        QFETCH(QString, name);
        QFETCH(QList<Pair>, pairs);
        QFETCH(QString, storedName);
        QFETCH(QList<int>, elements);
        QFETCH(QList<double>, counts);
        Browser b({"Fe", "S"});
        bool boxShown = false;
        // This watch is set before anything is typed. A box that should not come is closed and
        // noted, where it would otherwise block the test.
        onModal(
            b.window.get(), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
            [&boxShown](QWidget* w) {
                boxShown = true;
                static_cast<QMessageBox*>(w)->accept();
            });
        QTest::mouseClick(child<QPushButton>(b.window.get(), "InsBtn"), Qt::LeftButton);
        QCOMPARE(b.window->dataSet().state(), dbedit::DataSetState::Insert);
        // An empty name means that the grid is left untouched, so the store has to supply the
        // name.
        if (!name.isEmpty()) {
            typeGridName(*b.window, name);
        }
        for (int i = 0; i < pairs.size(); ++i) {
            typeInto(b.window->elementFieldAt(i + 1), pairs[i].symbol);
            typeInto(b.window->countEditAt(i + 1), pairs[i].count);
        }
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Accepted));
        QVERIFY(!boxShown);
        const app::CompoundTable table = b.settings.table();
        // Two records from the start and the new one.
        QCOMPARE(table.count(), 3);
        const auto stored = table.findByName(ui::fromQString(storedName));
        QVERIFY(stored.has_value());
        // Every slot is compared, not only the listed ones, so a leftover element or count is
        // found.
        for (int i = 0; i < app::kCompoundSlots; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            QCOMPARE(stored->elements[slot], i < elements.size() ? elements[i] : 0);
            QCOMPARE(stored->counts[slot], i < counts.size() ? counts[i] : 0.0);
        }
    }

    void anEmptyInsertedRecordDisappears() {
        Browser b({"Fe", "S"});
        QTest::mouseClick(child<QPushButton>(b.window.get(), "InsBtn"), Qt::LeftButton);
        // The inserted row counts in the grid although nothing has been stored yet.
        QCOMPARE(b.window->gridModel()->rowCount(), 3);
        // With the empty row in the grid S stands third, at index 2; once that row is gone, it is
        // second.
        clickRow(*b.window, 2); // moving off the empty record discards it
        // The discard may need the event loop, so the check is repeated until it holds or the time
        // is up.
        QTRY_COMPARE(b.window->gridModel()->rowCount(), 2);
        QCOMPARE(b.window->dataSet().current().name, std::string("S"));
        QCOMPARE(b.settings.table().count(), 2);
    }

    void movingToAnotherRowStoresThroughTheBeforePostStep() {
        Browser b({"Fe", "S", "Zn"});
        typeGridName(*b.window, "FeS"); // row 0 was Fe; the composition comes from the name
        // Leaving the changed row is what stores it here; no button is pressed.
        clickRow(*b.window, 2);
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("Zn"));
        const auto stored = b.settings.table().findByName("FeS");
        QVERIFY(stored.has_value());
        QCOMPARE(stored->elements[0],
                 26); // the pairs of "Fe" were kept: the record had a composition
        // The count is unchanged and the old name is gone, so the record was renamed and not added
        // a second time.
        QCOMPARE(b.settings.table().count(), 3);
        QVERIFY(!b.settings.table().findByName("Fe").has_value());
    }

    void cancelDropsOnlyTheCurrentChanges() {
        Browser b({"Fe", "S", "Zn"});
        typeGridName(*b.window, "Cu");
        clickRow(*b.window, 1); // Cu stored, now on S
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("S"));
        typeInto(b.window->countEditAt(1), "5");
        // Sulphur weighs 32.065, and five of it 160.325. The count field still has the focus, so
        // the mass follows the typing and does not wait for the field to be left.
        QCOMPARE(b.window->findChild<QLineEdit*>("MassEdit")->text(), QStringLiteral("160.325"));
        QTest::mouseClick(child<QPushButton>(b.window.get(), "CancelBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Rejected));
        const app::CompoundTable table = b.settings.table();
        // This change was stored when the row was left, so a later cancel cannot take it back;
        // only the count typed on S is lost.
        QVERIFY(table.findByName("Cu").has_value());
        QCOMPARE(table.findByName("S")->counts[0], 1.0);
    }

    void deleteAsksFirstAndCtrlDeleteDoesNothing() {
        Browser b({"Fe", "S"});
        // No answer is arranged here: the key must neither ask nor delete.
        QTest::keyClick(b.window->grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(b.settings.table().count(), 2);
        QString question;
        // Has to come before the click, which returns only after the question is closed.
        answerMessageBox(b.window.get(), QMessageBox::Cancel, &question);
        QTest::mouseClick(child<QPushButton>(b.window.get(), "DelBtn"), Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Вы действительно хотите удалить текущую запись?"));
        QCOMPARE(b.settings.table().count(), 2);
        answerMessageBox(b.window.get(), QMessageBox::Ok);
        QTest::mouseClick(child<QPushButton>(b.window.get(), "DelBtn"), Qt::LeftButton);
        QCOMPARE(b.settings.table().count(), 1);
        QCOMPARE(b.window->gridModel()->rowCount(), 1);
        // After the deletion the remaining record becomes the current one, and the fields must
        // follow it.
        QCOMPARE(b.window->elementFieldAt(1)->text(), QStringLiteral("S"));
    }

    void compositionFromNameAndBack() {
        Browser b({"Fe", "Раствор"});
        // The row is looked up by name, because the grid need not show the records in the order
        // they were given.
        clickRow(*b.window, rowOf(*b.window, QStringLiteral("Раствор")));
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("Раствор"));
        QString message;
        answerMessageBox(b.window.get(), QMessageBox::Ok, &message);
        // This button turns the name into pairs. The name here is a plain word, so a message comes
        // instead.
        QTest::mouseClick(child<QPushButton>(b.window.get(), "BitBtn3"), Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Не получается преобразование названия в формулу"));
        b.window->activateWindow(); // the platform here does not give it back by itself
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        typeInto(b.window->elementFieldAt(1), "c");
        // A comma is taken as the decimal sign, while the name built below uses a point.
        typeInto(b.window->countEditAt(1), "0,5");
        // The second pair is left without a count, and the name shows it as one atom: "O" without
        // a number.
        typeInto(b.window->elementFieldAt(2), "o");
        QTest::mouseClick(child<QPushButton>(b.window.get(), "BitBtn1"), Qt::LeftButton);
        QCOMPARE(ui::toQString(b.window->dataSet().current().name), QStringLiteral("C0.5O"));
        typeGridName(*b.window, "H2SO4");
        // Here the name wins over the pairs already there: C and O are replaced by H 2, S 1 and O
        // 4, so the second symbol is S and the third count is 4.
        QTest::mouseClick(child<QPushButton>(b.window.get(), "BitBtn3"), Qt::LeftButton);
        QCOMPARE(b.window->elementFieldAt(2)->text(), QStringLiteral("S"));
        QCOMPARE(b.countText(3), QStringLiteral("4"));
    }

    void doubleClickOnACountDivides() {
        Browser b({"H2S2O8", "CO500"});
        // CO500 was given second but comes first and is current when the window opens, so the
        // tables are not shown in the order given.
        QCOMPARE(b.window->dataSet().current().name, std::string("CO500"));
        // 1 and 500 divided by 2: 500 / 100 = 5 > 2 asks whether to divide by so little.
        QString question;
        bool selectedAfterCancel = false;
        // The handler runs later, during the double click below, once the dialog of this name is
        // open.
        onModalNamed(b.window.get(), QStringLiteral("MnozDlg"), [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"));
            // The dialog proposes the count that was double-clicked.
            QCOMPARE(edit->text(), QStringLiteral("1"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("2"));
            // Cancel the question: the dialog stays with its text selected; then OK divides.
            onModal(
                b.window.get(), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                [&, dialog, edit, ok](QWidget* box) {
                    question = static_cast<QMessageBox*>(box)->text();
                    QTest::mouseClick(static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel),
                                      Qt::LeftButton);
                    // After the question is cancelled, the dialog itself is the active window
                    // again, and this handler waits for that.
                    onModal(
                        b.window.get(), [dialog](QWidget* w) { return w == dialog; },
                        [&, dialog, edit, ok](QWidget*) {
                            // Noted here and checked after the dialog is gone. The divisor must be
                            // selected and focused, so that typing replaces it at once.
                            selectedAfterCancel = edit->selectedText() == QStringLiteral("2") &&
                                                  dialog->focusWidget() == edit;
                            // The same divisor raises the same question again; this time it is
                            // confirmed.
                            answerMessageBox(b.window.get(), QMessageBox::Ok);
                            QTest::mouseClick(ok, Qt::LeftButton);
                        });
                });
            // Returns only after both questions and the second press of OK have been handled.
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseDClick(b.window->countEditAt(1), Qt::LeftButton);
        QVERIFY(question.startsWith(QStringLiteral("Значение делителя настолько мало")));
        QVERIFY(selectedAfterCancel);
        // Every count of the record is divided, not only the one clicked: 1 / 2 = 0.5 and 500 / 2
        // = 250.
        QCOMPARE(b.countText(1), QStringLiteral("0.5"));
        QCOMPARE(b.countText(2), QStringLiteral("250"));

        // 2, 2, 8 divided by 2: no question.
        clickRow(*b.window, 1);
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("H2S2O8"));
        // Return accepts the proposed divisor unchanged.
        onModalNamed(b.window.get(), QStringLiteral("MnozDlg"), [](QWidget* dialog) {
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1")), Qt::Key_Return);
        });
        QTest::mouseDClick(b.window->countEditAt(3), Qt::LeftButton); // proposes 8
        // Divided by the proposed 8: 2 / 8 = 0.25 and 8 / 8 = 1.
        QCOMPARE(b.countText(1), QStringLiteral("0.25"));
        QCOMPARE(b.countText(3), QStringLiteral("1"));
        // Brings back the counts 2, 2 and 8, so that the next division does not start from the
        // divided ones.
        b.window->dataSet().cancel();
        onModalNamed(b.window.get(), QStringLiteral("MnozDlg"), [](QWidget* dialog) {
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("Edit1")), Qt::Key_Return);
        });
        QTest::mouseDClick(b.window->countEditAt(1), Qt::LeftButton); // proposes 2
        QCOMPARE(b.countText(1), QStringLiteral("1"));
        QCOMPARE(b.countText(2), QStringLiteral("1"));
        // Divided by 2 this time: 2, 2 and 8 become 1, 1 and 4.
        QCOMPARE(b.countText(3), QStringLiteral("4"));
        // An empty count opens nothing (a dialog would block here).
        QTest::mouseDClick(b.window->countEditAt(5), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QCOMPARE(b.settings.table().findByName("H2S2O8")->counts[2], 4.0);
    }

    void typingInTheGridFindsTheName() {
        Browser b({"CO2", "Fe", "NaCl", "S", "SO2", "Zn"});
        b.window->grid->setFocus();
        // The search takes lower case for upper case and stops at the exact "S", not at "SO2"
        // after it.
        QTest::keyClicks(b.window->grid, QStringLiteral("s"));
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("S"));
        // The second key extends the search to "so" and does not start a new one, which would look
        // for a name with "o".
        QTest::keyClicks(b.window->grid, QStringLiteral("o"));
        QTRY_COMPARE(b.window->dataSet().current().name, std::string("SO2"));
        // Index 4 is the fifth name in the list above: the grid's own cursor moves with the data
        // set.
        QCOMPARE(b.window->grid->currentIndex().row(), 4);
    }

    void unknownSymbolKeepsTheFocusUnlessCancel() {
        Browser b({"Fe"});
        typeInto(b.window->elementFieldAt(1), "Xx");
        QTest::keyClick(b.window->elementFieldAt(1), Qt::Key_Tab);
        // Tab moves the focus on before the field can take it back; the pause lets both happen, so
        // the check sees the final state.
        QTest::qWait(50);
        QTRY_VERIFY(b.window->elementFieldAt(1)->hasFocus());
        // An unknown symbol must not hold the user in the window: Cancel works and the record
        // keeps iron, number 26.
        QTest::mouseClick(child<QPushButton>(b.window.get(), "CancelBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Rejected));
        QCOMPARE(b.settings.table().findByName("Fe")->elements[0], 26);
    }

    void aCountThatIsNoNumberIsRefused() {
        Browser b({"Fe"});
        typeInto(b.window->countEditAt(1), "2x");
        QString message;
        answerMessageBox(b.window.get(), QMessageBox::Ok, &message);
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QTRY_COMPARE(message, QStringLiteral("Неверное значение коэффициента"));
        QVERIFY(b.window->isVisible());
        // The wrong text stays in the field, so the user can correct it.
        QCOMPARE(b.countText(1), QStringLiteral("2x"));
        QCOMPARE(b.settings.table().findByName("Fe")->counts[0], 1.0);
        // Cancel leaves without a message.
        b.window->countEditAt(1)->setFocus();
        QTest::mouseClick(child<QPushButton>(b.window.get(), "CancelBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Rejected));
    }

    void refusedStoreKeepsTheTypedRecord() {
        Browser b({"Fe", "S"}, app::Language::English);
        typeGridName(*b.window, "FeS2");
        typeInto(b.window->countEditAt(1), "2");
        QString message;
        {
            // Another program holds OUR.DB locked until the store gives up.
            SQLite::Database other(b.settings.tables.dir.file("OUR.DB"), SQLite::OPEN_READWRITE);
            // Takes the exclusive lock at once, without waiting for a first write, so the
            // browser's store is kept out.
            other.exec("BEGIN EXCLUSIVE");
            answerMessageBox(b.window.get(), QMessageBox::Ok, &message);
            QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
            // Frees the table without changing it; what follows depends only on the browser.
            other.exec("ROLLBACK");
        }
        // The table's own words for a lock, with the folder.
        QCOMPARE(message, QStringLiteral("File OUR.DB is in use by another program. Close that "
                                         "program and try again\nFolder: ") +
                              QString::fromStdString(b.settings.tables.dir.str()));
        QVERIFY(b.window->isVisible());
        // The refused record is still being edited: the window stays open, and the new name and
        // count are shown but not stored.
        QCOMPARE(b.window->dataSet().state(), dbedit::DataSetState::Edit);
        QCOMPARE(b.window->gridModel()->index(0, 0).data().toString(), QStringLiteral("FeS2"));
        QCOMPARE(b.countText(1), QStringLiteral("2"));
        // The table still has the old name, so no part of the refused change was written.
        QCOMPARE(b.settings.table().findByName("Fe")->name, std::string("Fe"));
        // Once the lock is gone the same OK stores it.
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Accepted));
        QCOMPARE(b.settings.table().findByName("FeS2")->counts[0], 2.0);
    }

    void typingANewRecordWhileTheTableIsLocked() {
        Browser b({"Fe", "S"}, app::Language::English);
        testing::LockHolder holder(b.settings.tables.dir.file("OUR.DB"));
        // Without a lock that really holds, the steps below would pass without proving anything.
        QVERIFY(holder.locked());
        // A log is used because the point is also that no box appears while the record is typed.
        MessageLog messages(b.window.get());
        QTest::mouseClick(child<QPushButton>(b.window.get(), "InsBtn"), Qt::LeftButton);
        // Insert puts the focus in the grid, so the user can type the name straight away.
        QCOMPARE(QApplication::focusWidget(), b.window->grid);
        // The grid has the focus: the keys name the new record (a search would read the locked
        // table and leave the new row).
        typeAtFocus(QStringLiteral("NaCl"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        typeInto(b.window->elementFieldAt(1), "Na");
        typeInto(b.window->countEditAt(1), "1");
        typeInto(b.window->elementFieldAt(2), "Cl");
        // Clicking the next control makes the second element field lose the focus, so its symbol
        // is checked while the table is locked.
        QTest::mouseClick(b.window->countEditAt(2), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(b.window->dataSet().state(), dbedit::DataSetState::Insert);
        // The row is remembered, since the record must still be there after the refused store.
        const int row = b.window->dataSet().currentRow();
        QCOMPARE(b.window->gridModel()->index(row, 0).data().toString(), QStringLiteral("NaCl"));
        QCOMPARE(b.countText(1), QStringLiteral("1"));
        QCOMPARE(b.window->elementFieldAt(2)->text(), QStringLiteral("Cl"));

        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        // Only the store needs the table, so this is the first message.
        QTRY_COMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts()[0].startsWith(
            QStringLiteral("File OUR.DB is in use by another program. Close that program")));
        QVERIFY(b.window->isVisible());
        QCOMPARE(b.window->gridModel()->index(row, 0).data().toString(), QStringLiteral("NaCl"));
        QCOMPARE(b.countText(1), QStringLiteral("1"));
        QCOMPARE(b.window->elementFieldAt(1)->text(), QStringLiteral("Na"));

        // With the lock gone the same button stores the record that was kept, and nothing has to
        // be typed again.
        holder.release();
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Accepted));
        const auto stored = b.settings.table().findByName("NaCl");
        QVERIFY(stored.has_value());
        QCOMPARE(stored->elements[0], 11);
        QCOMPARE(stored->elements[1], 17);
        // Still the one message from the locked store: the second try was silent.
        QCOMPARE(messages.texts().size(), 1);
    }

    void aWriteProtectedFolderIsBrowsedAndRefusesStores() {
        // The fixture is not used here, because the protection has to come after the tables are
        // written and before the window opens them.
        DbEditSettings settings({"Fe", "S"});
        // Declared between the settings and the window, so the window goes first, then the
        // protection, and the temporary folder last.
        const WriteProtected protect(settings.tables.dir);
        dbedit::CompoundBrowser window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Reading must work as usual; only a store is refused.
        QCOMPARE(window.gridModel()->rowCount(), 2);
        QCOMPARE(window.elementFieldAt(1)->text(), QStringLiteral("Fe"));
        clickRow(window, 1);
        QTRY_COMPARE(window.dataSet().current().name, std::string("S"));

        const QString refused =
            QStringLiteral("Файл OUR.DB защищён от записи. Изменения не сохранены\nПапка: ") +
            QString::fromStdString(settings.tables.dir.str());
        MessageLog messages(&window);
        typeGridName(window, "SO2");
        QTest::mouseClick(window.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QTRY_COMPARE(messages.texts(), QStringList{refused});
        QVERIFY(window.isVisible());
        QCOMPARE(window.gridModel()->index(1, 0).data().toString(), QStringLiteral("SO2"));
        // Moving off the changed row is refused the same way, and so is a deletion.
        clickRow(window, 0);
        QTRY_COMPARE(messages.texts().size(), 2);
        // The refused store keeps the current row where it is, so the unsaved name is not lost by
        // a click.
        QCOMPARE(window.dataSet().current().name, std::string("SO2"));
        // Drops the unsaved name; otherwise the deletion would meet a record that is still being
        // edited.
        window.dataSet().cancel();
        QTest::mouseClick(window.findChild<QPushButton*>("DelBtn"), Qt::LeftButton);
        // Two more texts: the log answers the deletion question with OK, and the deletion is then
        // refused.
        QTRY_COMPARE(messages.texts().size(), 4);
        QCOMPARE(messages.texts(),
                 (QStringList{refused, refused,
                              QStringLiteral("Вы действительно хотите удалить текущую запись?"),
                              refused}));
        QCOMPARE(window.gridModel()->rowCount(), 2);
        QTest::mouseClick(window.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        const app::CompoundTable table = settings.table();
        QCOMPARE(table.count(), 2);
        // The record is neither renamed nor deleted on disk.
        QVERIFY(table.findByName("S").has_value());
    }

    void aMoleMassBeyondTheRangeOfADoubleIsRefused() {
        Browser b({"Fe"}, app::Language::English);
        const QString tooLarge = QStringLiteral(
            "Coefficient is too large: mole mass of the compound cannot be calculated");
        MessageLog messages(b.window.get());
        QTest::mouseClick(child<QPushButton>(b.window.get(), "InsBtn"), Qt::LeftButton);
        typeGridName(*b.window, "heavy");
        // H 1e308 weighs 1.008e308, within range; O 1e308 would add 16e308.
        typeInto(b.window->elementFieldAt(1), "H");
        typeInto(b.window->countEditAt(1), "1e308");
        typeInto(b.window->elementFieldAt(2), "O");
        QCOMPARE(messages.texts(), QStringList());
        typeInto(b.window->countEditAt(2), "1e308");
        // Leaving the field is what has the count weighed: 1.008e308 and 16e308 together exceed
        // the largest double, about 1.8e308.
        QTest::mouseClick(b.window->countEditAt(3), Qt::LeftButton);
        QTRY_COMPARE(messages.texts(), QStringList{tooLarge});
        // Asks the window for its own focus widget, which is known even while the window is not
        // active.
        QTRY_COMPARE(b.window->focusWidget(), b.window->countEditAt(2));
        QCOMPARE(b.countText(2), QStringLiteral("1e308"));
        // The refused text stays in the field, but the record does not take it and still has 0.
        QCOMPARE(b.window->dataSet().current().counts[1], 0.0);
        b.window->activateWindow(); // the platform here does not give it back by itself
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        // A count that fits is taken; an element given to a count afterwards is weighed when the
        // record is stored.
        b.window->countEditAt(2)->selectAll();
        // Typed directly, as the field already has the focus and a click is not needed.
        QTest::keyClicks(b.window->countEditAt(2), QStringLiteral("2"));
        typeInto(b.window->countEditAt(3), "1e308");
        typeInto(b.window->elementFieldAt(3), "O");
        // Neither the count without an element nor the element added later raises a message yet.
        QCOMPARE(messages.texts().size(), 1);
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QTRY_COMPARE(messages.texts().size(), 2);
        QCOMPARE(messages.texts().last(), tooLarge);
        QVERIFY(b.window->isVisible());
        // The focus goes to the pair that weighs most: oxygen, 16 x 1e308.
        QTRY_COMPARE(b.window->focusWidget(), b.window->countEditAt(3));
        // Only Fe is in the table; the refused record was not stored.
        QCOMPARE(b.settings.table().count(), 1);
        // With the oxygen count corrected the record is stored.
        typeInto(b.window->countEditAt(3), "1");
        QTest::mouseClick(child<QPushButton>(b.window.get(), "OKBtn"), Qt::LeftButton);
        QCOMPARE(b.window->result(), int(QDialog::Accepted));
        // The large hydrogen count is allowed by itself, as 1.008e308 is within range, and it is
        // stored unchanged.
        QCOMPARE(b.settings.table().findByName("heavy")->counts[0], 1e308);
        QCOMPARE(messages.texts().size(), 2);
    }

    void aDivisorBreakingBothLimitsAsksOnlyTheFirstQuestion_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("the first question confirmed divides") << true;
        QTest::newRow("the first question cancelled keeps the dialog") << false;
    }
    void aDivisorBreakingBothLimitsAsksOnlyTheFirstQuestion() {
        QFETCH(bool, confirmed);
        // H 5000 and O 0.001: divisor 20 is below 5000 / 100 = 50 (too small) and above
        // 0.001 / 0.0001 = 10 (too large).
        Browser b({"H5000O0.001"});
        QStringList questions;
        bool dialogStayed = false;
        // The dialog handler only types the divisor and presses OK; what follows depends on the
        // answer to the question.
        onModalNamed(b.window.get(), QStringLiteral("MnozDlg"), [&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("20"));
            onModal(
                b.window.get(), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                [&, dialog](QWidget* box) {
                    questions << static_cast<QMessageBox*>(box)->text();
                    QTest::mouseClick(static_cast<QMessageBox*>(box)->button(
                                          confirmed ? QMessageBox::Ok : QMessageBox::Cancel),
                                      Qt::LeftButton);
                    // A second question would be shown now; it is given the time to.
                    QTimer::singleShot(200, dialog, [&, dialog] {
                        if (auto* next =
                                qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            questions << next->text();
                            QTest::mouseClick(next->button(QMessageBox::Cancel), Qt::LeftButton);
                        }
                        // The divide dialog belongs to the fixture and lives on after it closes,
                        // so its visibility can still be asked.
                        dialogStayed = dialog->isVisible();
                        if (dialogStayed) {
                            // A dialog that stayed open has to be closed here, or the double click
                            // below would never return.
                            QTest::mouseClick(
                                dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                                Qt::LeftButton);
                        }
                    });
                });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")),
                              Qt::LeftButton);
        });
        QTest::mouseDClick(b.window->countEditAt(1), Qt::LeftButton);
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith(QStringLiteral("Значение делителя настолько мало")));
        QCOMPARE(dialogStayed, !confirmed);
        // Confirmed, 5000 / 20 = 250; cancelled, the count is as it was.
        QCOMPARE(b.countText(1), confirmed ? QStringLiteral("250") : QStringLiteral("5000"));
        QCOMPARE(b.window->dataSet().current().counts[1], confirmed ? 0.001 / 20 : 0.001);
    }

    void aDivisionBeyondTheRangeOfADoubleIsRefused() {
        Browser b({"H5000O0.001"});
        MessageLog messages(b.window.get()); // answers the question with OK as well
        onModalNamed(b.window.get(), QStringLiteral("MnozDlg"), [](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("1e-306")); // H 5000 would become 5e309
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")),
                              Qt::LeftButton);
        });
        QTest::mouseDClick(b.window->countEditAt(1), Qt::LeftButton);
        // First the question about the small divisor, then the refusal, which comes only after the
        // question is confirmed.
        QTRY_COMPARE(messages.texts().size(), 2);
        QVERIFY(messages.texts()[0].startsWith(QStringLiteral("Значение делителя настолько мало")));
        QCOMPARE(messages.texts()[1],
                 QStringLiteral("Коэффициент слишком велик: молярная масса соединения не может "
                                "быть вычислена"));
        QCOMPARE(b.countText(1), QStringLiteral("5000"));
        // The counts are checked before the record is touched: the data set has not even begun to
        // edit.
        QCOMPARE(b.window->dataSet().state(), dbedit::DataSetState::Browse);
    }

    void textsInBothLanguages() {
        for (const auto language : {app::Language::Russian, app::Language::English}) {
            // The window is built anew for each language, since the language is part of the
            // settings it starts with.
            Browser b({"Fe"}, language);
            const bool english = language == app::Language::English;
            QCOMPARE(b.window->windowTitle(),
                     english ? QStringLiteral("Chemical compounds database")
                             : QStringLiteral("База данных о химических соединениях"));
            QCOMPARE(b.window->gridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole),
                     english ? QVariant(QStringLiteral("Compound name"))
                             : QVariant(QStringLiteral("Название соединения")));
            QCOMPARE(child<QPushButton>(b.window.get(), "InsBtn")->text(),
                     english ? QStringLiteral("Insert") : QStringLiteral("Вставка"));
            // The element fields count their languages from 1: Russian is 1 and English 2.
            QCOMPARE(b.window->elementFieldAt(3)->language(), english ? 2 : 1);
            QCOMPARE(child<QWidget>(b.window.get(), "Bevel1")->height(), 336 + 24 + 4 - 232);
        }
    }
};

// Sets up the application object that must exist before a test creates its first widget.
QTEST_MAIN(CompoundBrowserTest)
#include "compound_browser_test.moc"
