// SPDX-License-Identifier: GPL-3.0-or-later

// The solution wizard: the fields each method shows, the refusals of OK, and the solution record
// it composes in the compound browser; its entries kept in CONFIG.DB between runs.

#include "dbedit/ui/compound_browser.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/field_edit.h"
#include "dbedit/ui/solution_wizard.h"

#include "chem/elements.h"
#include "ui/compound_combo_box.h"
#include "ui/dbedit_ui_support.h"
#include "ui/ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace molverix;
using molverix::testing::answerMessageBox;
using molverix::testing::DbEditSettings;
using molverix::testing::onModalNamed;

namespace {

// Types as a user would. selectAll makes the first key replace the old entry; without it the new
// text would be added to what the field already holds. An empty text sends no key, so the old
// entry would stay.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Picks an entry by its exact, case-sensitive text. A name that isn't in the list gives -1 and
// fails the test with the choice left as it was. QComboBox emits activated for a user's choice but
// not for setCurrentIndex, so code that waits for a user's choice isn't reached this way.
void choose(QComboBox* list, const QString& name) {
    const int index = list->findText(name);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
}

// Searches the whole tree below the window by object name and returns null when there is no such
// button.
QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromUtf8(name));
}

} // namespace

// Drives the wizard alone and through the compound browser. A test first builds DbEditSettings
// with the compounds it needs, then the wizard, so the wizard is destroyed first and can still
// save its entries. Tests that own the visible wizard call fillCompoundLists before they choose;
// the browser tests reach it as the modal window FormSolvate, which BitBtn2 opens.
class SolutionWizardTest : public QObject {
    Q_OBJECT

private slots:
    void methodsShowTheirFields() {
        DbEditSettings settings({"NaCl", "H2O"}, app::Language::English);
        dbedit::SolutionWizard wizard;
        wizard.fillCompoundLists();
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Creating a solution record"));
        QCOMPARE(wizard.methodList->currentIndex(), 0);
        QCOMPARE(wizard.solventList->currentText(), QStringLiteral("H2O")); // chosen when empty
        // The first row repeats the method already current, so it checks the fields as the wizard
        // first shows them. The rows after it check that fields also appear and vanish on a
        // change: density comes with 3 and stays for 4, while equivalents go away again.
        const struct {
            int method;
            bool density;
            bool equivalents;
            const char* label;
        } cases[] = {{0, false, false, "Mole-fraction concentration"},
                     {2, false, false, "Molality"},
                     {3, true, true, "Normality"},
                     {4, true, false, "Molarity"}};
        for (const auto& c : cases) {
            wizard.methodList->setCurrentIndex(c.method);
            // isVisible is true only while the window itself is shown, so these checks depend on
            // the show and the wait above.
            QCOMPARE(wizard.densityEdit->isVisible(), c.density);
            QCOMPARE(wizard.findChild<QLabel*>("LabelDensity3")->isVisible(), c.density);
            QCOMPARE(wizard.equivalentsEdit->isVisible(), c.equivalents);
            QCOMPARE(wizard.findChild<QLabel*>("LabelMain")->text(), QString::fromUtf8(c.label));
        }
    }

    void okRefusesBadEntriesAndKeepsThem() {
        // No language is given here, and the messages are expected in Russian.
        DbEditSettings settings({"NaCl", "H2O"});
        dbedit::SolutionWizard wizard;
        wizard.fillCompoundLists();
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        choose(wizard.soluteList, QStringLiteral("NaCl"));
        // Method 1 takes the value as a mass fraction, a number from above 0 up to 1. The cases
        // below cover text that is no number, the lower bound itself, and a value past the upper
        // one.
        wizard.methodList->setCurrentIndex(1);
        const struct {
            const char* value;
            const char* message;
        } cases[] = {{"abc", "Неверно введена Массовая доля"},
                     {"0", "Запись о чистом растворителе уже есть в БД"},
                     {"1.5", "Массовая доля не может быть больше единицы"}};
        for (const auto& c : cases) {
            typeInto(wizard.valueEdit, QString::fromUtf8(c.value));
            QString message;
            // The answer must be arranged before the click: the box holds up the click until it is
            // closed, and message is compared right after it.
            answerMessageBox(&wizard, QMessageBox::Ok, &message);
            QTest::mouseClick(button(&wizard, "OKBtn"), Qt::LeftButton);
            QCOMPARE(message, QString::fromUtf8(c.message));
            QVERIFY(wizard.isVisible());
            // The refused text must still be there, so that the user can correct it instead of
            // typing it again. The next case, and at last the valid 0.5, are typed into the same
            // open window.
            QCOMPARE(wizard.valueEdit->text(), QString::fromUtf8(c.value));
        }
        // Mass fraction 0.5 of NaCl (58.44277) in water (18.01528):
        // 0.5 x 18.01528 / (0.5 x 58.44277 + 0.5 x 18.01528) = 0.235625...
        typeInto(wizard.valueEdit, QStringLiteral("0.5"));
        QTest::mouseClick(button(&wizard, "OKBtn"), Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        // The equal halves cancel out, which leaves the solvent's molar mass over the sum of both:
        // 18.01528 / 76.45805. The fraction is read from a function outside the wizard, after OK
        // has accepted the entry.
        QVERIFY(qAbs(dbedit::soluteFraction() - 18.01528 / (58.44277 + 18.01528)) < 1e-12);
        // The name gives the mass fraction as a percentage, 0.5 as 50, and not the mole fraction
        // worked out from it.
        QCOMPARE(wizard.solutionName(), QStringLiteral("Раствор 50вес.% NaCl в H2O"));
    }

    void tooManyElementsWarnsAtOnce() {
        // The two formulas share no element: K, Al, S, O and H from the first, Ca, Mg, Na and Cl
        // from the second, nine in all for one record.
        DbEditSettings settings({"KAl(SO4)2*12H2O", "CaMgNaCl", "H2O"});
        dbedit::SolutionWizard wizard;
        wizard.fillCompoundLists();
        wizard.show();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        choose(wizard.soluteList, QStringLiteral("KAl(SO4)2*12H2O"));
        choose(wizard.solventList, QStringLiteral("CaMgNaCl"));
        QString message;
        answerMessageBox(&wizard, QMessageBox::Ok, &message);
        emit wizard.solventList->changed(); // what a choice in the list reports
        // OK is never clicked, so the warning has to come from the change in the list. The
        // comparison keeps trying while events run, which also covers a box that opens after the
        // emit has returned.
        QTRY_COMPARE(message,
                     QStringLiteral("Раствор содержит элементов больше, чем можно записать в БД"));
    }

    void solutionRecordInTheBrowser() {
        DbEditSettings settings({"NaCl", "H2O"});
        // The test never uses this variable again, but the browser's button needs the wizard to
        // exist. Declared before the browser, it also outlives it.
        dbedit::SolutionWizard wizard; // the long-lived wizard of the run
        dbedit::CompoundBrowser browser;
        browser.show();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        // Starts a new row first, so the composed solution goes into that row.
        QTest::mouseClick(button(&browser, "InsBtn"), Qt::LeftButton);
        // Mole fraction 0.1 of NaCl in H2O: Na 1 x 0.1, Cl 1 x 0.1, H 2 x 0.9 = 1.8, O 1 x 0.9.
        onModalNamed(&browser, QStringLiteral("FormSolvate"), [](QWidget* w) {
            // The cast checks nothing at run time; it rests on FormSolvate being the object name
            // of the wizard.
            auto* form = static_cast<dbedit::SolutionWizard*>(w);
            choose(form->soluteList, QStringLiteral("NaCl"));
            choose(form->solventList, QStringLiteral("H2O"));
            form->methodList->setCurrentIndex(0);
            typeInto(form->valueEdit, QStringLiteral("0.1"));
            QTest::mouseClick(button(form, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(button(&browser, "BitBtn2"), Qt::LeftButton);
        // Elements come in the order of the formulas, the solute's before the solvent's. The
        // counts are compared as text, so 2 x 0.9 must read exactly 1.8 in the field.
        const QString want[][2] = {{"Na", "0.1"}, {"Cl", "0.1"}, {"H", "1.8"}, {"O", "0.9"}};
        for (int i = 0; i < 4; ++i) {
            // The browser counts its fields from 1, while the arrays of a stored record below
            // start at 0.
            QCOMPARE(browser.elementFieldAt(i + 1)->text(), want[i][0]);
            QCOMPARE(browser.countEditAt(i + 1)->text(), want[i][1]);
        }
        QTest::mouseClick(button(&browser, "OKBtn"), Qt::LeftButton);
        const auto stored = settings.table().findByName("Раствор 0.1(NaCl)+0.9(H2O)");
        QVERIFY(stored.has_value());
        // Slot 2 is the third element, hydrogen, stored by its atomic number 1. Its count is
        // compared with a tolerance because 2 x 0.9 is worked out in floating point.
        QCOMPARE(stored->elements[2], 1);
        QVERIFY(qAbs(stored->counts[2] - 1.8) < 1e-12);
    }

    // start says what the browser is doing when the wizard is called: looking at a row, changing
    // one, or inserting one. records is 4 in all rows: the three compounds of the settings and the
    // solution.
    void aSolutionNeverReplacesAStoredRecord_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<int>("records");
        const QStringList all{"Na", "Cl", "H", "O"};
        // Mass fraction 0.1 of NaCl in H2O: soluteFraction 0.1 x 18.01528 / (0.9 x 58.44277 +
        // 0.1 x 18.01528), about 0.0331; the largest count (H) stays below 100.
        QTest::newRow("a stored row looked at") << "browse" << 1 << "0.1"
                                                << "Раствор 10вес.% NaCl в H2O" << all << 4;
        QTest::newRow("a stored row with a changed count")
            << "edit" << 1 << "0.1"
            << "Раствор 10вес.% NaCl в H2O" << all << 4;
        QTest::newRow("a record being inserted keeps its name") << "insert" << 1 << "0.1"
                                                                << "brine" << all << 4;
        // At fraction 1 the solvent's share is 0, so H and O would get count 0. They must be left
        // out of the record, though the name still mentions H2O.
        QTest::newRow("mole fraction 1 is the pure substance")
            << "browse" << 0 << "1"
            << "Раствор 1(NaCl)+0(H2O)" << QStringList{"Na", "Cl"} << 4;
        QTest::newRow("mass fraction 1 is the pure substance")
            << "browse" << 1 << "1"
            << "Раствор 100вес.% NaCl в H2O" << QStringList{"Na", "Cl"} << 4;
    }
    // Whatever the browser was doing, the solution must end up in a record of its own. The body
    // brings the browser into the wanted state, composes the solution, stores it with OK, then
    // reads the table again to check both the old row and the new one.
    void aSolutionNeverReplacesAStoredRecord() {
        QFETCH(QString, start);
        QFETCH(int, method);
        QFETCH(QString, value);
        QFETCH(QString, storedName);
        QFETCH(QStringList, symbols);
        QFETCH(int, records);
        DbEditSettings settings({"C", "NaCl", "H2O"});
        dbedit::SolutionWizard wizard; // the long-lived wizard of the run
        dbedit::CompoundBrowser browser;
        browser.show();
        QVERIFY(QTest::qWaitForWindowActive(&browser));
        // The edit case changes this row and the checks at the end look for C, so the test depends
        // on it being the current one.
        QCOMPARE(browser.dataSet().current().name, std::string("C")); // the first row
        if (start == QLatin1String("edit")) {
            // Leaves the row C with a typed change that has not been stored when the wizard is
            // called.
            browser.countEditAt(1)->setFocus();
            typeInto(browser.countEditAt(1), QStringLiteral("2"));
        } else if (start == QLatin1String("insert")) {
            QTest::mouseClick(button(&browser, "InsBtn"), Qt::LeftButton);
            // The first letter goes to the grid, which opens an editor in the cell; the rest must
            // go to whatever has the focus by then. Return ends the entry, and the pending events
            // are run before the wizard is called.
            QTest::keyClicks(browser.grid, QStringLiteral("b"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rine"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        onModalNamed(&browser, QStringLiteral("FormSolvate"), [method, value](QWidget* w) {
            auto* form = static_cast<dbedit::SolutionWizard*>(w);
            choose(form->soluteList, QStringLiteral("NaCl"));
            choose(form->solventList, QStringLiteral("H2O"));
            form->methodList->setCurrentIndex(method);
            typeInto(form->valueEdit, value);
            QTest::mouseClick(button(form, "OKBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(button(&browser, "BitBtn2"), Qt::LeftButton);
        // The wizard fills a new record but does not store it; that is left to the browser's OK.
        QCOMPARE(browser.dataSet().state(), dbedit::DataSetState::Insert);
        // A name typed before the wizard was called, brine, wins over the composed one.
        QCOMPARE(ui::toQString(browser.dataSet().current().name), storedName);
        QTest::mouseClick(button(&browser, "OKBtn"), Qt::LeftButton);
        QCOMPARE(browser.result(), int(QDialog::Accepted));

        const app::CompoundTable table = settings.table();
        QCOMPARE(table.count(), records);
        const auto carbon = table.findByName("C");
        QVERIFY(carbon.has_value());
        // Carbon is still alone in its record: atomic number 6 in the first slot, 0 for an empty
        // second one.
        QCOMPARE(carbon->elements[0], 6);
        QCOMPARE(carbon->elements[1], 0);
        // In the edit case the typed 2 must have been stored as well, not dropped when the new
        // record was begun.
        QCOMPARE(carbon->counts[0], start == QLatin1String("edit") ? 2.0 : 1.0);
        const auto solution = table.findByName(ui::fromQString(storedName));
        QVERIFY(solution.has_value());
        QStringList stored;
        for (int i = 0; i < app::kCompoundSlots; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            // 0 marks an empty slot. A used one must have a count above 0, and the symbols are
            // gathered in slot order, so the comparison also checks their order.
            if (solution->elements[slot] != 0) {
                stored << QString::fromStdString(
                    chem::ElementSymbol(settings.tables.elements, solution->elements[slot]));
                QVERIFY(solution->counts[slot] > 0);
            }
        }
        QCOMPARE(stored, symbols);
    }

    void entriesAreKeptBetweenRuns() {
        DbEditSettings settings({"NaCl", "H2O", "HCl"});
        {
            // The inner block ends the first wizard's life before the second one is made; its
            // destruction is what saves the entries.
            dbedit::SolutionWizard wizard;
            wizard.fillCompoundLists();
            choose(wizard.soluteList, QStringLiteral("HCl"));
            wizard.methodList->setCurrentIndex(3);
            wizard.valueEdit->setText(QStringLiteral("0.5"));
            // The decimal comma must come back as typed, so the entry has to be kept as text and
            // not rewritten as a number.
            wizard.densityEdit->setText(QStringLiteral("1,05"));
            wizard.equivalentsEdit->setText(QStringLiteral("1"));
        } // the end of the run saves them
        dbedit::SolutionWizard wizard;
        wizard.fillCompoundLists();
        QCOMPARE(wizard.soluteList->currentText(), QStringLiteral("HCl"));
        // The solvent was never chosen here; H2O is what the first wizard picked by itself.
        QCOMPARE(wizard.solventList->currentText(), QStringLiteral("H2O"));
        QCOMPARE(wizard.methodList->currentIndex(), 3);
        QCOMPARE(wizard.valueEdit->text(), QStringLiteral("0.5"));
        QCOMPARE(wizard.densityEdit->text(), QStringLiteral("1,05"));
        QCOMPARE(wizard.equivalentsEdit->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(SolutionWizardTest)
#include "solution_wizard_test.moc"
