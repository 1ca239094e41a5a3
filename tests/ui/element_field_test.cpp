// SPDX-License-Identifier: GPL-3.0-or-later

// The element editor and the periodic table, on the delivered element table and a compound
// table on disk, driven by real keys and clicks.

#include "dbedit/compound_rows.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/periodic_table_picker.h"

#include "ui/dbedit_ui_support.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace molverix;
using molverix::testing::DbEditSettings;
using molverix::testing::onModalNamed;

namespace {

// One editor bound to N1 of the first record ("Fe" in a table of Fe and S), with a second edit to
// take the focus.
struct EditorFixture {
    // The order of the members matters: the settings put the tables on disk, the table is opened
    // from them, and the rows and the data set are each built on the member before. The data set
    // is declared before the source, so it also outlives it.
    DbEditSettings settings{{"Fe", "S"}};
    app::CompoundTable table = settings.table();
    dbedit::CompoundRows rows{table};
    dbedit::CompoundDataSet data{rows};
    QWidget window;
    dbedit::DataSource source;
    dbedit::ElementFieldEdit* editor = new dbedit::ElementFieldEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    EditorFixture() {
        source.setDataSet(&data);
        editor->setElements(&settings.tables.elements);
        editor->setDataSource(&source);
        // N1 is the first element slot, the one the tests read as `elements[0]`.
        editor->setDataField(QStringLiteral("N1"));
        other->move(0, 40);
        window.show();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        editor->setFocus();
    }
    // Runs before any member is destroyed, so the source lets go of the data set while both still
    // exist.
    ~EditorFixture() { source.setDataSet(nullptr); }
};

} // namespace

// Each test builds a fresh `EditorFixture` and follows a change in one direction, from the data
// set to the editor's text or from keys, menu and periodic table to the data set, checking both
// ends. The periodic table is modal: the action on it is armed first, and the call that opens it
// returns after the table has closed.
class ElementFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, so no picker is carried over. `clearCommandAndReadOnly` relies on this
    // when it takes a null `instance()` as the sign that nothing was opened.
    void cleanup() { dbedit::destroyPeriodicTablePicker(); }

    void showsTheSymbolOfTheBoundNumber() {
        EditorFixture f;
        QCOMPARE(f.editor->text(), QStringLiteral("Fe"));
        QCOMPARE(f.editor->elementNumber(), 26);
        f.data.moveTo(1); // S
        QCOMPARE(f.editor->text(), QStringLiteral("S"));
        QCOMPARE(f.data.state(), dbedit::DataSetState::Browse); // looking writes nothing
        // 999 belongs to no element, so the editor shows a placeholder. The placeholder is display
        // only: read back as a symbol, it would overwrite the stored number.
        f.data.setElement(0, 999);
        QCOMPARE(f.editor->text(), QStringLiteral("--"));
        QCOMPARE(f.data.current().elements[0], 999); // the unknown number is not written back
    }

    void typingTurnsTheSymbolIntoTheNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Expected both from the editor and in the record. An emptied field gives 0, while text
        // that is no symbol gives -1, so the two can be told apart.
        QTest::addColumn<int>("number");
        QTest::newRow("c stays one small letter") << "c"
                                                  << "c" << 6;
        QTest::newRow("c then l gives Cl") << "cl"
                                           << "Cl" << 17;
        QTest::newRow("FE gives Fe") << "FE"
                                     << "Fe" << 26;
        QTest::newRow("Xx is no symbol") << "Xx"
                                         << "Xx" << -1;
    }
    void typingTurnsTheSymbolIntoTheNumber() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, number);
        EditorFixture f;
        QSignalSpy changes(f.editor, &dbedit::ElementField::symbolChanged);
        f.editor->selectAll();
        QTest::keyClick(f.editor, Qt::Key_Delete);
        QCOMPARE(f.data.current().elements[0], 0);
        QTest::keyClicks(f.editor, typed);
        QCOMPARE(f.editor->text(), shown);
        QCOMPARE(f.editor->elementNumber(), number);
        QCOMPARE(f.data.current().elements[0], number);
        // One change for the deletion and one for each key, so "cl" must report at least three.
        // More are allowed, as correcting the case may change the text again.
        QVERIFY(changes.count() >= typed.size() + 1);
    }

    void leavingCapitalisesASingleLetter() {
        EditorFixture f;
        QSignalSpy exits(f.editor, &dbedit::ElementField::symbolLeft);
        f.editor->selectAll();
        QTest::keyClicks(f.editor, QStringLiteral("s"));
        // The letter stays small while the focus is here, because a second letter may follow; it
        // is made a capital on leaving.
        QCOMPARE(f.editor->text(), QStringLiteral("s"));
        QTest::mouseClick(f.other, Qt::LeftButton);
        // Makes sure the focus moves even if the click alone did not move it. Together the two
        // steps must still count as one exit.
        f.other->setFocus();
        QTRY_COMPARE(exits.count(), 1);
        QCOMPARE(f.editor->text(), QStringLiteral("S"));
        QCOMPARE(f.data.current().elements[0], 16);
    }

    void clearCommandAndReadOnly() {
        EditorFixture f;
        QCOMPARE(f.editor->menu()->objectName(), QStringLiteral("PopupMend"));
        // The caption is padded with blanks to 30 characters, as the English text below is with
        // `leftJustified`.
        QCOMPARE(f.editor->pickItem()->text().size(), 30);
        QVERIFY(f.editor->pickItem()->text().startsWith(QStringLiteral("Выбрать из таблицы")));
        f.editor->setLanguage(2);
        QCOMPARE(f.editor->clearItem()->text(),
                 QStringLiteral("Clear the field").leftJustified(30));
        f.editor->clearItem()->trigger();
        QCOMPARE(f.editor->text(), QString());
        QCOMPARE(f.data.current().elements[0], 0);
        // Drops the pending change, so the record holds iron again and the read-only check starts
        // from a filled field.
        f.data.cancel();
        f.editor->setOnlyRead(true);
        f.editor->clearItem()->trigger();
        QCOMPARE(f.editor->text(), QStringLiteral("Fe"));
        // Sent by hand to let the menu bring its items up to date without opening a popup.
        emit f.editor->menu()->aboutToShow();
        QVERIFY(!f.editor->pickItem()->isEnabled());
        QTest::mouseDClick(f.editor, Qt::LeftButton); // opens nothing: no modal to answer
        QCOMPARE(dbedit::PeriodicTablePicker::instance(), nullptr);
    }

    void periodicTableFocusesIronAndPicksSulfurWithTheKeyboard() {
        EditorFixture f;
        QString focused;
        onModalNamed(&f.window, QStringLiteral("MendForm"), [&focused](QWidget* form) {
            focused = form->focusWidget() ? form->focusWidget()->toolTip() : QString();
            // Iron is element 26 and sulfur 16: ten buttons back in the tab order.
            for (int i = 0; i < 10; ++i) {
                // The focused widget is asked for again on each pass, since every key moves the
                // focus one button back: 26 - 10 = 16.
                QTest::keyClick(form->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            }
            QTest::keyClick(form->focusWidget(), Qt::Key_Space);
        });
        // Returns once the table has closed, so `focused` is already filled in below.
        QTest::mouseDClick(f.editor, Qt::LeftButton);
        QCOMPARE(focused, QStringLiteral("26-Железо"));
        QCOMPARE(f.editor->text(), QStringLiteral("S"));
        QCOMPARE(f.data.current().elements[0], 16);
    }

    void escapeAndClickOnTheTable() {
        EditorFixture f;
        onModalNamed(&f.window, QStringLiteral("MendForm"),
                     [](QWidget* form) { QTest::keyClick(form->focusWidget(), Qt::Key_Escape); });
        f.editor->pickItem()->trigger();
        QCOMPARE(f.editor->text(), QStringLiteral("Fe"));
        // Still browsing: closing the table with Escape must not even begin an edit of the record.
        QCOMPARE(f.data.state(), dbedit::DataSetState::Browse);

        // Armed again because each call answers one window only.
        onModalNamed(&f.window, QStringLiteral("MendForm"), [](QWidget* form) {
            auto* table = static_cast<dbedit::PeriodicTablePicker*>(form);
            QTest::mouseClick(table->buttonOf(17), Qt::LeftButton);
        });
        f.editor->pickItem()->trigger();
        QCOMPARE(f.editor->text(), QStringLiteral("Cl"));
        QCOMPARE(f.data.current().elements[0], 17);
    }

    void periodicTableInBothLanguages() {
        EditorFixture f;
        // Set before the form is built, which takes its texts from this shared value. A later
        // change shows only after `applyLanguage`.
        dbedit::pickerLanguage() = 1;
        dbedit::PeriodicTablePicker form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Периодическая система элементов"));
        QCOMPARE(form.elementButtonCount(), 110);
        QPushButton* iron = form.buttonOf(26);
        // x is 45 * 8 - 21 = 339.
        QCOMPARE(iron->geometry(), QRect(45 * 8 - 21, 80, 46, 25));
        QCOMPARE(iron->text(), QStringLiteral("   Fe"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->toolTip(),
                 QStringLiteral("Лантаноиды в предпоследней строке"));
        dbedit::pickerLanguage() = 2;
        form.applyLanguage();
        QCOMPARE(form.windowTitle(), QStringLiteral("Periodic Table"));
        QCOMPARE(iron->toolTip(), QStringLiteral("26-Iron"));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->toolTip(),
                 QStringLiteral("Actinoids are in the last line"));
        // The value is shared by the whole process, so it is put back for whatever runs next.
        dbedit::pickerLanguage() = 0;
    }
};

QTEST_MAIN(ElementFieldTest)
#include "element_field_test.moc"
