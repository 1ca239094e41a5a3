// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"
#include "app/tables.h"
#include "app/text_helpers.h"
#include "balance/balancing.h"
#include "dbedit/ui/compound_record_dialog.h"
#include "dbedit/ui/field_edit.h"
#include "desktop/window_set.h"
#include "output/ui/preview_window.h"
#include "ui/compound_combo_box.h"
#include "worksheet/ui/balance_dialog.h"
#include "worksheet/ui/main_window.h"
#include "worksheet/ui/reasons_dialog.h"

#include "support/temp_dir.h"
#include "ui/window_fixture.h"

#include <SQLiteCpp/Database.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <optional>

#include <unistd.h>

using molverix::testing::ModalWatcher;
using molverix::testing::WindowFixture;
using molverix::worksheet::MainWindow;
namespace app = molverix::app;
namespace ui = molverix::ui;

namespace {

// Background of a coefficient edit while its line is locked; a free one is white. The tests
// recognise a lock by this colour.
const QColor kAqua(0, 255, 255);
// Background of the reference mass, the typed one from which the other masses are computed.
// Resetting the worksheet empties that edit but leaves it yellow.
const QColor kYellow(255, 255, 0);

// Searches the whole child tree by object name. A missing control ends the run through qFatal, so
// callers use the result without a null check. The type counts too: an object of the right name
// but another class is reported as missing.
template <typename T = QWidget> T* control(QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return found;
}
QLineEdit* coefficientEdit(MainWindow* main, int line) {
    return control<QLineEdit>(main, QStringLiteral("K%1").arg(line));
}
QLineEdit* massEdit(MainWindow* main, int line) {
    return control<QLineEdit>(main, QStringLiteral("E%1").arg(line));
}
// The lookup asks for the program's own combo box class, so the tests can also reach what it adds
// to a plain list, such as the item height.
ui::CompoundComboBox* compoundBox(MainWindow* main, int line) {
    return control<ui::CompoundComboBox>(main, QStringLiteral("MendKeyComboBox%1").arg(line));
}
QLabel* label(QObject* window, const char* name) {
    return control<QLabel>(window, QString::fromLatin1(name));
}
// Looked up as a plain QWidget, because the tests need nothing but its geometry.
QWidget* Bevel(QObject* window, const char* name) {
    return control<QWidget>(window, QString::fromLatin1(name));
}
// The colour behind the text. Locks and the reference mark are shown through it, so most checks of
// a line's state end here.
QColor base(QWidget* edit) {
    return edit->palette().color(QPalette::Base);
}

// Keys go where a user's keys go: into an open list's popup, else into the control.
QWidget* keyTarget(QWidget* control) {
    // An open popup takes the keyboard, so keys sent to the control behind it would not act as a
    // user's keys do. A popup without a focused child gets them itself.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return control;
}

// Picks a compound by typing its beginning into the closed list, then Enter, as the user does.
void chooseCompound(MainWindow* main, int line, const QString& typed) {
    ui::CompoundComboBox* box = compoundBox(main, line);
    box->setFocus();
    // The target is worked out again for each character: the first key may open the popup, and the
    // rest then belong to it.
    for (const QChar character : typed) {
        // keyClicks converts each character to Latin-1, which has no Cyrillic letters. Anything
        // beyond ASCII is therefore sent as a key event that carries the character as its text,
        // with no key code of its own.
        if (character.unicode() < 128) {
            QTest::keyClicks(keyTarget(box), QString(character));
        } else {
            QTest::sendKeyEvent(QTest::Click, keyTarget(box), Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
    // Enter confirms the match, in the popup if typing opened one, otherwise in the box itself.
    QTest::keyClick(keyTarget(box), Qt::Key_Return);
}

// Replaces the whole text as a user would. Real keys matter: QLineEdit emits textEdited for them
// but not for setText, so a test that set the text directly could pass by the window's reaction to
// typing.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // keyClicks with an empty string would press nothing and leave the old text selected, so
    // clearing an edit needs Delete.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// Clicks a command of the main menu, opening its sub-menu first when it has one.
void clickMenu(MainWindow* main, const char* menuName, const char* itemName = nullptr) {
    auto* bar = control<QMenuBar>(main, QStringLiteral("MainMenu1"));
    // Without an item name the first name is that of an action lying directly on the bar, such as
    // N1, N2, N4 or Exit1. With one, it is the name of a menu such as NLanguage.
    if (itemName == nullptr) {
        auto* action = control<QAction>(main, QString::fromLatin1(menuName));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
        return;
    }
    auto* menu = control<QMenu>(main, QString::fromLatin1(menuName));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The next click takes its position from the menu's layout, so the menu has to be on the
    // screen first.
    QTRY_VERIFY(menu->isVisible());
    auto* item = control<QAction>(main, QString::fromLatin1(itemName));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// A widget without an interface gives an empty name, so a comparison fails with a readable message
// instead of a crash.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// The reaction of the typical use: H2 and O2 on lines 1 and 2, H2O on line 9.
void writeWater(MainWindow* main) {
    // With automatic coefficients on, the third choice completes 2 H2 + O2 = 2 H2O, and the window
    // fills in 2, 1 and 2 without a coefficient being typed. Tests that need a balanced worksheet
    // start from here.
    chooseCompound(main, 1, QStringLiteral("H2"));
    chooseCompound(main, 2, QStringLiteral("O2"));
    chooseCompound(main, 9, QStringLiteral("H2O"));
}

} // namespace

// Drives the real main window with mouse and keys. WindowFixture supplies a temporary folder with
// the tables; start() opens the window on it and stop() ends that run, so a second start() on the
// same fixture shows what was saved. ModalWatcher answers modal windows while the triggering click
// is still in progress and records their texts and titles, so it has to exist before that click.
// Tests that change a process-wide value such as app::printAvailable() put it back.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void typicalUseEndToEndAndAfterARestart();
    void lockContradictionOpensReasonsWithLabel6();
    void oneSidedElementOpensReasonsWithElementLists();
    void unbalancedTypedCoefficientsOpenBalanceLists();
    void massOnEmptyLineIsRefused();
    void lockMenuEnablesOnlyTheApplicableCommand();
    void restoredLockWithoutANumberIsBalancedAsFree();
    void numberEditsShowTheBeginningOfTheirText();
    void savedPlaceIsFittedToTheScreen();
    void headingShadowsLieOnePixelRightAndDown();
    void lockMenuOpensOnTheApplicableCommand();
    void resetAsksAndKeepsTheReferenceMark();
    void languageSwitchChangesEveryCaption();
    void checkedLanguageDoesNothing();
    void refusedSaveIsToldInTheCurrentLanguage();
    void writeProtectedTablesStillOpenTheCompoundBrowser();
    void designPlacesAndResize();
    void screenReaderHearsTheLinesWhole();
    void widthRules();
    void tabRunsLineByLine();
    void menuCommandsReachableWithoutMouse();
    void maximizedPlaceWithoutNumbersKeepsASize();
    void newCompoundEntryAndDatabaseCommandUseTheirWindows();
    void newCompoundFromTheRecordDialogIsInEveryListAndBalanced();
    void printCommandPreviewsTheSavedWorksheet();
    void wholeCoefficientsSettingWritesWholeNumbers();
    void largeMoleculeIsNeverBlankAndItsWholeNumbersAreWhole();
};

void MainWindowTest::typicalUseEndToEndAndAfterARestart() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    QCOMPARE(compoundBox(main, 1)->count(), 11); // blank, new compound, nine compounds
    QCOMPARE(compoundBox(main, 1)->itemText(1), QString::fromUtf8("Новое соединение"));
    QVERIFY(control<QCheckBox>(main, "AutoKoeff")->isChecked());

    writeWater(main);
    QCOMPARE(compoundBox(main, 1)->currentText(), QString("H2"));
    QCOMPARE(compoundBox(main, 2)->currentText(), QString("O2"));
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    // Hydrogen balances as 2 × 2 = 2 × 2 and oxygen as 2 = 2 × 1, which makes 2, 1, 2 the smallest
    // whole set.
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("2"));
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("1"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение единственно"));
    QCOMPARE(base(coefficientEdit(main, 1)), QColor(Qt::white)); // computed coefficients stay free

    // H2 weighs 2, so 4 g is 2 mol, and with coefficient 2 the equation runs once. O2 then needs 1
    // × 32 g and H2O gives 2 × 18 g. The typed mass keeps its form "4", while computed ones are
    // written with five decimals.
    typeInto(massEdit(main, 1), QStringLiteral("4"));
    QCOMPARE(base(massEdit(main, 1)), kYellow);
    QCOMPARE(massEdit(main, 2)->text(), QString("32.00000"));
    QCOMPARE(massEdit(main, 9)->text(), QString("36.00000"));
    QCOMPARE(massEdit(main, 3)->text(), QString());
    QCOMPARE(label(main, "LabelBalance")->text(), QString::fromUtf8("Материальный баланс ПОЛНЫЙ"));
    QVERIFY(base(massEdit(main, 2)) != kYellow);

    // A typed coefficient is locked; the reaction is balanced around it.
    typeInto(coefficientEdit(main, 9), QStringLiteral("4"));
    QCOMPARE(base(coefficientEdit(main, 9)), kAqua);
    // Four H2O contain eight hydrogen and four oxygen atoms, hence 4 H2 and 2 O2. The masses stay,
    // since doubling every coefficient changes no proportion.
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("4"));
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("2"));
    QCOMPARE(massEdit(main, 2)->text(), QString("32.00000")); // 4 g of H2 is still 2 mol

    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(app::currentLanguage(), app::Language::English);
    QCOMPARE(label(main, "LabelSingle")->text(), QString("One Solution"));
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("4")); // the rebuild shows the same lines
    QCOMPARE(base(coefficientEdit(main, 9)), kAqua);
    QCOMPARE(base(massEdit(main, 1)), kYellow);
    clickMenu(main, "Exit1");
    // Leaving through the menu saves the worksheet. The window has to be gone before the fixture
    // is stopped and started again on the same folder.
    QTRY_VERIFY(!main->isVisible());
    fixture.stop();

    main = fixture.start();
    QCOMPARE(app::currentLanguage(), app::Language::English);
    QVERIFY(control<QAction>(main, "NEnglish")->isChecked());
    QVERIFY(!control<QAction>(main, "NRussian")->isChecked());
    QCOMPARE(main->windowTitle(), QString("Molverix v.2.1"));
    QCOMPARE(compoundBox(main, 1)->currentText(), QString("H2"));
    QCOMPARE(compoundBox(main, 2)->currentText(), QString("O2"));
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("4"));
    QCOMPARE(base(coefficientEdit(main, 9)), kAqua);
    // The lock is restored line by line: the computed coefficient of H2 comes back free although
    // the typed one of H2O comes back locked.
    QCOMPARE(base(coefficientEdit(main, 1)), QColor(Qt::white));
    QCOMPARE(massEdit(main, 1)->text(), QString("4"));
    QCOMPARE(base(massEdit(main, 1)), kYellow);
    QCOMPARE(massEdit(main, 9)->text(), QString("36.00000"));
    QCOMPARE(label(main, "LabelBalance")->text(), QString("Balance Ok"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString("One Solution"));
    fixture.stop();
}

void MainWindowTest::lockContradictionOpensReasonsWithLabel6() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    // H2 locked at 1 brings two hydrogen atoms, H2O locked at 3 needs six. The one free line, O2,
    // contains no hydrogen, so no value for it can help. Both elements occur on both sides, which
    // leaves the locks as the reason.
    typeInto(coefficientEdit(main, 1), QStringLiteral("1"));
    typeInto(coefficientEdit(main, 9), QStringLiteral("3"));
    QLabel* single = label(main, "LabelSingle");
    QCOMPARE(single->text(), QString::fromUtf8("Решение отсутствует"));
    QCOMPARE(single->palette().color(QPalette::WindowText), QColor(Qt::red));

    // An optional tells "the label was hidden" from "the dialog never came": if the callback does
    // not run, the values stay empty and match neither true nor false.
    std::optional<bool> label1, label3, label5, label6;
    ModalWatcher watcher([&](QWidget* dialog) {
        // Visibility has to be read while the dialog is open, since the children of a closed
        // window no longer count as visible.
        label1 = label(dialog, "Label1")->isVisible();
        label3 = label(dialog, "Label3")->isVisible();
        label5 = label(dialog, "Label5")->isVisible();
        label6 = label(dialog, "Label6")->isVisible();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(single, Qt::LeftButton);
    // For a window that is not a message box, the watcher's text is the object name, so this line
    // checks which dialog opened.
    QCOMPARE(watcher.texts(), QStringList{"FormSolution"});
    QCOMPARE(watcher.titles(), QStringList{QString::fromUtf8("Причины отсутствия решения")});
    QCOMPARE(label6, std::optional<bool>(true));
    QCOMPARE(label5, std::optional<bool>(false));
    QCOMPARE(label1, std::optional<bool>(false));
    QCOMPARE(label3, std::optional<bool>(false));

    // With the keyboard: the label takes the focus while it reports no solution.
    QApplication::setActiveWindow(main);
    // A widget gets the keyboard focus only in an active window, so the main window is activated
    // again after the dialog has closed.
    single->setFocus();
    QVERIFY(single->hasFocus());
    // Space does for the label what the mouse click did, and the second dialog is answered by the
    // same watcher.
    QTest::keyClick(single, Qt::Key_Space);
    QCOMPARE(watcher.count(), 2);
    fixture.stop();
}

void MainWindowTest::oneSidedElementOpensReasonsWithElementLists() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    // A single compound has no other side to balance against, so the verdict is "no solution"
    // already here.
    chooseCompound(main, 1, QStringLiteral("H2"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение отсутствует"));
    chooseCompound(main, 9, QStringLiteral("O2"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение отсутствует"));

    QString label2, label4, heading1, heading3;
    // The start values are the opposite of what is expected, so a callback that never ran fails
    // the checks instead of passing them.
    bool label1 = false, label3 = false, label5 = true, label6 = true;
    ModalWatcher watcher([&](QWidget* dialog) {
        label1 = label(dialog, "Label1")->isVisible();
        // What a screen reader says: each short list with its heading, once.
        label2 = accessibleName(label(dialog, "Label2"));
        heading1 = accessibleName(label(dialog, "Label1"));
        heading3 = accessibleName(label(dialog, "Label3"));
        label3 = label(dialog, "Label3")->isVisible();
        label4 = label(dialog, "Label4")->text();
        label5 = label(dialog, "Label5")->isVisible();
        label6 = label(dialog, "Label6")->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(label(main, "LabelSingle"), Qt::LeftButton);
    QCOMPARE(watcher.count(), 1);
    QVERIFY(label1);
    // The heading comes from the program's own text function, so the check is about how heading
    // and element list are joined, not about the wording.
    const QString reagentsOnly = QString::fromUtf8(molverix::balance::solutionReasonText(
        molverix::balance::ReasonLabel::ReagentsOnly, app::Language::Russian));
    QCOMPARE(label2, reagentsOnly + " H");
    // The heading label and the list label expose the same joined text, so a reader that lands on
    // either hears both parts.
    QCOMPARE(heading1, label2);
    QVERIFY(label3);
    // Hydrogen occurs among the reagents alone and oxygen among the products alone. Label2 lists
    // the first kind and Label4 the second.
    QCOMPARE(label4, QString("O"));
    QVERIFY(heading3.endsWith(QLatin1String(" O")));
    QVERIFY(!label5);
    QVERIFY(!label6);

    // A unique solution opens nothing.
    chooseCompound(main, 9, QStringLiteral("H2O"));
    chooseCompound(main, 2, QStringLiteral("O2"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение единственно"));
    QTest::mouseClick(label(main, "LabelSingle"), Qt::LeftButton);
    // Nothing signals that a dialog did not open, so the test gives a late one time to appear
    // before it counts.
    QTest::qWait(100);
    QCOMPARE(watcher.count(), 1);
    fixture.stop();
}

void MainWindowTest::unbalancedTypedCoefficientsOpenBalanceLists() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    auto* autoCoefficients = control<QCheckBox>(main, "AutoKoeff");
    // A check box reacts over its indicator and text, not over its whole width. Eight pixels from
    // the left at half height hits the indicator however wide the control is.
    QTest::mouseClick(autoCoefficients, Qt::LeftButton, {},
                      QPoint(8, autoCoefficients->height() / 2));
    QVERIFY(!autoCoefficients->isChecked());
    // Without automatic coefficients there is no search for a solution, so its verdict is blank.
    QCOMPARE(label(main, "LabelSingle")->text(), QString());
    writeWater(main);
    QCOMPARE(coefficientEdit(main, 1)->text(),
             QString()); // nothing is balanced without automatic coefficients
    // With 1, 1 and 1, hydrogen is even at two atoms on each side, but oxygen has two on the left
    // and one on the right. That puts O in the unbalanced list and H in the balanced one.
    for (int line : {1, 2, 9}) {
        typeInto(coefficientEdit(main, line), QStringLiteral("1"));
    }
    QLabel* balance = label(main, "LabelBalance");
    QCOMPARE(balance->text(), QString::fromUtf8("Материальный баланс НЕПОЛНЫЙ"));
    QCOMPARE(balance->palette().color(QPalette::WindowText), QColor(Qt::red));

    QString label2, label4, spoken2, spoken4;
    bool label3 = false;
    ModalWatcher watcher([&](QWidget* dialog) {
        label2 = label(dialog, "Label2")->text();
        spoken2 = accessibleName(label(dialog, "Label2"));
        spoken4 = accessibleName(label(dialog, "Label3"));
        label3 = label(dialog, "Label3")->isVisible();
        label4 = label(dialog, "Label4")->text();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(balance, Qt::LeftButton);
    QCOMPARE(watcher.texts(), QStringList{"FormBalance"});
    QCOMPARE(watcher.titles(), QStringList{QString::fromUtf8("Баланс по элементам")});
    QCOMPARE(label2, QString("O"));
    QCOMPARE(label4, QString("H"));
    QVERIFY(label3);
    QCOMPARE(spoken2, QString::fromUtf8("Баланс отсутствует по элементам: O"));
    QCOMPARE(spoken4, QString::fromUtf8("Баланс полный по элементам: H"));

    // Balanced by hand: the label says so and opens nothing.
    typeInto(coefficientEdit(main, 1), QStringLiteral("2"));
    // The coefficients are now 2, 1 and 2: four hydrogen and two oxygen atoms on each side.
    typeInto(coefficientEdit(main, 9), QStringLiteral("2"));
    QCOMPARE(balance->text(), QString::fromUtf8("Материальный баланс ПОЛНЫЙ"));
    // A full balance returns to the application's normal text colour, so the red of the earlier
    // verdict must not linger.
    QCOMPARE(balance->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
    QTest::mouseClick(balance, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(watcher.count(), 1);

    // Switched on again with every line locked, nothing is left to balance.
    QTest::mouseClick(autoCoefficients, Qt::LeftButton, {},
                      QPoint(8, autoCoefficients->height() / 2));
    // This verdict concerns the search for free coefficients. All three are typed and so locked,
    // which leaves none to find, and it reads "no solution" although 2, 1, 2 balances. The typed
    // numbers are kept.
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение отсутствует"));
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("2"));
    fixture.stop();
}

void MainWindowTest::massOnEmptyLineIsRefused() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    typeInto(massEdit(main, 1), QStringLiteral("4"));
    // Made before the keys are sent, because the refusal is a modal box that opens during typing
    // and has to be answered then. With no callback given, the watcher answers the box itself.
    ModalWatcher watcher;
    typeInto(massEdit(main, 3), QStringLiteral("5"));
    QCOMPARE(watcher.texts(),
             QStringList{QString::fromUtf8("Нельзя задавать массу, если не заданы соединение и/или "
                                           "коэффициент уравнения при соединени")});
    QCOMPARE(massEdit(main, 3)->text(), QString());
    QCOMPARE(base(massEdit(main, 1)), kYellow); // the reference line stays
    QVERIFY(base(massEdit(main, 3)) != kYellow);
    QCOMPARE(massEdit(main, 9)->text(), QString("36.00000"));

    // The mass of another full line becomes the reference.
    typeInto(massEdit(main, 9), QStringLiteral("9"));
    QCOMPARE(base(massEdit(main, 9)), kYellow);
    QVERIFY(base(massEdit(main, 1)) != kYellow);
    // 9 g of H2O is 0.5 mol, and with coefficient 2 the equation runs a quarter time. H2 follows
    // as 0.25 × 2 × 2 = 1 g and O2 as 0.25 × 32 = 8 g.
    QCOMPARE(massEdit(main, 1)->text(), QString("1.00000"));
    QCOMPARE(massEdit(main, 2)->text(), QString("8.00000"));
    fixture.stop();
}

void MainWindowTest::lockMenuEnablesOnlyTheApplicableCommand() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    auto* popup = control<QMenu>(main, "PopupMenu1");
    auto* fix = control<QAction>(main, "N5");
    auto* release = control<QAction>(main, "N6");

    // What the menu showed once it was open; then `keys` are pressed in it.
    struct Shown {
        bool fix = false;
        bool release = false;
        QAction* active = nullptr;
        QString fixText;
    };
    // Schedules the reading and the answer before the menu is opened, because the call that opens
    // it returns once the menu has closed. `shown` is held by reference and must outlive the
    // timer; the keys are copied.
    auto answer = [&](Shown& shown, QList<Qt::Key> keys) {
        QTimer::singleShot(100, popup, [&shown, keys, popup, fix, release] {
            // Recorded before a key is pressed: running a command changes the lock, and with it
            // which command is enabled.
            shown = {fix->isEnabled(), release->isEnabled(), popup->activeAction(), fix->text()};
            for (const Qt::Key key : keys) {
                QTest::keyClick(popup, key);
            }
            // A menu the keys left open is closed, so that the checks below report it.
            if (popup->isVisible()) {
                popup->close();
            }
        });
    };
    // Stands for the keyboard's menu key, which reaches a widget as a context menu event with the
    // Keyboard reason. sendEvent delivers it at once, so the menu has been answered when the
    // lambda returns.
    const auto menuKey = [](QLineEdit* edit) {
        edit->setFocus();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                edit->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(edit, &event);
    };

    // Shift+F10 on a free coefficient: only "Fix", and it is active, so one Enter locks.
    Shown shown;
    answer(shown, {Qt::Key_Return});
    coefficientEdit(main, 2)->setFocus();
    QTest::keyClick(coefficientEdit(main, 2), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(shown.fix);
    QVERIFY(!shown.release);
    // With the applicable command already active, Return alone runs it; no arrow key is needed
    // first.
    QCOMPARE(shown.active, fix);
    QCOMPARE(shown.fixText, QString::fromUtf8("Заблокировать"));
    QCOMPARE(base(coefficientEdit(main, 2)), kAqua);
    // Locking keeps the computed number as it was and changes just the state of the line.
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("1"));

    // The mouse's context menu on the locked one: only "Free", and nothing active until the
    // user moves to it.
    answer(shown, {Qt::Key_Down, Qt::Key_Return});
    // Emits the signal that a right click on an edit with a custom context menu gives, so the
    // keyboard reason is absent and no command is preselected. Down then moves to the one that is
    // enabled.
    emit coefficientEdit(main, 2)->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(!shown.fix);
    QVERIFY(shown.release);
    QCOMPARE(shown.active, nullptr);
    QCOMPARE(base(coefficientEdit(main, 2)), QColor(Qt::white));

    // The menu key on a free coefficient: one Enter locks it too; once more, one Enter frees it.
    answer(shown, {Qt::Key_Return});
    menuKey(coefficientEdit(main, 1));
    QCOMPARE(shown.active, fix);
    QCOMPARE(base(coefficientEdit(main, 1)), kAqua);
    answer(shown, {Qt::Key_Return});
    menuKey(coefficientEdit(main, 1));
    // The same key sequence now finds a locked line, so the preselected command is the one that
    // frees it.
    QCOMPARE(shown.active, release);
    QCOMPARE(base(coefficientEdit(main, 1)), QColor(Qt::white));

    // An empty coefficient holds nothing to fix: neither command is offered, and Enter does
    // nothing. The reaction stays balanced around the free line.
    typeInto(coefficientEdit(main, 2), QString());
    // Deleting the text also ends the line's lock state: an empty edit is white, not aqua.
    QCOMPARE(base(coefficientEdit(main, 2)), QColor(Qt::white));
    answer(shown, {Qt::Key_Return, Qt::Key_Escape});
    QTest::keyClick(coefficientEdit(main, 2), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!shown.fix);
    QVERIFY(!shown.release);
    QCOMPARE(shown.active, nullptr);
    QCOMPARE(base(coefficientEdit(main, 2)), QColor(Qt::white));
    // The emptied line is not filled in again while the user leaves it blank, yet the other two
    // keep 2 and 2 and the verdict stays "one solution".
    QCOMPARE(coefficientEdit(main, 2)->text(), QString());
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("2"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение единственно"));
    fixture.stop();
}

// A lock saved on an empty coefficient (an earlier version allowed it) comes back as a free
// line: it is balanced and written, not a unique solution of blank coefficients.
void MainWindowTest::restoredLockWithoutANumberIsBalancedAsFree() {
    WindowFixture fixture;
    {
        // The worksheet is written before the window starts, inside a block of its own, so the
        // table is closed again when the program opens it.
        auto config = app::ConfigTable::open(fixture.dir().str());
        const struct {
            int num;
            const char* compound;
        } lines[] = {{1, "H2"}, {2, "O2"}, {9, "H2O"}};
        std::vector<app::ConfigWrite> writes;
        for (const auto& line : lines) {
            // Each record carries the compound with an empty coefficient and an empty mass; the
            // final `true` is the lock that has no number to hold.
            writes.push_back(
                {line.num, std::string(), std::string(line.compound), std::string(), 0, true});
        }
        app::ConfigWrite marks;
        marks.number = 103;
        marks.compound = "-+";
        writes.push_back(marks);
        config.write(writes);
    }
    MainWindow* main = fixture.start();
    QCOMPARE(compoundBox(main, 2)->currentText(), QString("O2"));
    // Had the three locks been honoured, nothing would be free to compute and the edits would stay
    // blank. The 2, 1, 2 shows that they were dropped on loading.
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("2"));
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("1"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));
    QCOMPARE(base(coefficientEdit(main, 2)), QColor(Qt::white));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение единственно"));
    fixture.stop();
}

void MainWindowTest::lockMenuOpensOnTheApplicableCommand() {
    // Opened from the keyboard the menu highlights the command that applies, which a screen
    // reader then says; Enter alone runs it.
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    auto* popup = control<QMenu>(main, "PopupMenu1");
    QList<QAction*> highlighted;
    for (const char* command : {"N5", "N6"}) {
        // Set before the key that opens the menu, since the menu holds up the test function until
        // it closes. The reading of the active command has to come before Return, which closes the
        // menu.
        QTimer::singleShot(100, popup, [&] {
            highlighted.append(popup->activeAction());
            QTest::keyClick(popup, Qt::Key_Return);
            if (popup->isVisible()) {
                QTest::keyClick(popup, Qt::Key_Escape); // Return found nothing to run
            }
        });
        coefficientEdit(main, 2)->setFocus();
        QTest::keyClick(coefficientEdit(main, 2), Qt::Key_F10, Qt::ShiftModifier);
        // By now the menu has closed and the timer has added its entry, so the last one belongs to
        // this pass.
        QCOMPARE(highlighted.back(), control<QAction>(main, command));
    }
    QCOMPARE(base(coefficientEdit(main, 2)), QColor(Qt::white)); // locked by N5, freed by N6
    fixture.stop();
}

void MainWindowTest::resetAsksAndKeepsTheReferenceMark() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    typeInto(coefficientEdit(main, 9), QStringLiteral("2"));
    typeInto(massEdit(main, 1), QStringLiteral("4"));
    {
        // Escape declines the question. The block ends this watcher before the next one is made,
        // so each box is answered by one watcher.
        ModalWatcher cancel([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
        clickMenu(main, "N4");
        QCOMPARE(cancel.texts(),
                 QStringList{QString::fromUtf8("Освободить все поля для нового уравнения?")});
    }
    QCOMPARE(compoundBox(main, 1)->currentText(), QString("H2"));
    {
        // Without a callback the watcher accepts the question, and the reset goes through.
        ModalWatcher confirm;
        clickMenu(main, "N4");
        QCOMPARE(confirm.count(), 1);
    }
    // All sixteen lines are checked, not just the three that were filled: no coefficient, no lock
    // colour, the blank list entry at index 0 and no mass.
    for (int line = 1; line <= 16; ++line) {
        QCOMPARE(coefficientEdit(main, line)->text(), QString());
        QCOMPARE(base(coefficientEdit(main, line)), QColor(Qt::white));
        QCOMPARE(compoundBox(main, line)->currentIndex(), 0);
        QCOMPARE(massEdit(main, line)->text(), QString());
    }
    QCOMPARE(base(massEdit(main, 1)), kYellow);
    QCOMPARE(label(main, "LabelSingle")->text(), QString());
    QCOMPARE(label(main, "LabelBalance")->text(), QString());
    fixture.stop();
}

void MainWindowTest::languageSwitchChangesEveryCaption() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    struct Caption {
        const char* name;
        const char* russian;
        const char* english;
    };
    // Object name, Russian text, English text. Entries with the same text twice must not change
    // with the language, as with the two language names, which stay in their own language. The
    // spaces around some captions are part of the expected text.
    const Caption actions[] = {
        {"N1", "БД о соединениях", "DataBase"},
        {"N2", " Печать ", " Output "},
        {"N4", " Очистка ", " Reset "},
        {"N3", "Содержание", "Contents"},
        {"About1", "О программе", "About"},
        {"WWW1", "WWW Home Page", "WWW Home Page"},
        {"Quest1", "Вопрос к разработчику", "Question to developer"},
        {"Exit1", " Выход ", " Exit "},
        {"N5", "Заблокировать", "Fix"},
        {"N6", "Разблокировать", "Free"},
        {"NRussian", "Русский", "Русский"},
        {"NEnglish", "English", "English"},
    };
    const Caption labels[] = {
        {"Label9", "Коэфф.", "Coeff."},
        {"Label10", "Коэфф.", "Coeff."},
        {"Label11", "Коэфф.", "Coeff."},
        {"Label12", "Коэфф.", "Coeff."},
        {"Label1", "Исходные вещества", "Reagents"},
        {"Label2", "Исходные вещества", "Reagents"},
        {"Label3", "Навески", "Masses"},
        {"Label4", "Навески", "Masses"},
        {"Label5", "Продукты", "Products"},
        {"Label6", "Продукты", "Products"},
        {"Label7", "Масса", "Masses"},
        {"Label8", "Масса", "Masses"},
        {"LabelSingle", "Решение единственно", "One Solution"},
    };
    // Runs three times: in Russian at the start, in English after the switch, and in Russian again
    // after switching back, which shows that no caption is left behind in either direction.
    auto check = [&](bool english) {
        auto pick = [english](const Caption& caption) {
            return QString::fromUtf8(english ? caption.english : caption.russian);
        };
        for (const Caption& caption : actions) {
            QCOMPARE(control<QAction>(main, caption.name)->text(), pick(caption));
        }
        for (const Caption& caption : labels) {
            QCOMPARE(label(main, caption.name)->text(), pick(caption));
        }
        QCOMPARE(control<QMenu>(main, "NLanguage")->title(), QString("Language  "));
        QCOMPARE(control<QMenu>(main, "A1")->title(),
                 QString::fromUtf8(english ? " Help " : " Справка "));
        QCOMPARE(main->windowTitle(),
                 QString::fromUtf8(english ? "Molverix v.2.1" : "Molverix - Molverix v.2.1"));
        QCOMPARE(control<QCheckBox>(main, "AutoKoeff")->text(),
                 QString::fromUtf8(english ? "Autocalculation of coefficients"
                                           : "Авторасстановка коэффициентов"));
        // This label is the exception: its text is the same Russian one in both languages, while
        // the check box follows the switch.
        QCOMPARE(label(main, "LabelAuto")->text(),
                 QString::fromUtf8("Авторасстановка коэффициентов"));
        QCOMPARE(coefficientEdit(main, 3)->toolTip(),
                 QString::fromUtf8(english ? "Coefficient of reaction equation"
                                           : "Коэффициент уравнения реакции"));
        QCOMPARE(compoundBox(main, 3)->toolTip(),
                 QString::fromUtf8(english ? "Name of compound" : "Название соединения"));
        QCOMPARE(massEdit(main, 16)->toolTip(), QString::fromUtf8(english ? "Mass" : "Масса"));
        QCOMPARE(accessibleName(coefficientEdit(main, 3)),
                 QString::fromUtf8(english ? "Coefficient, line 3" : "Коэффициент, строка 3"));
        QCOMPARE(accessibleName(compoundBox(main, 3)),
                 QString::fromUtf8(english ? "Compound, line 3" : "Вещество, строка 3"));
        QCOMPARE(accessibleName(massEdit(main, 11)),
                 QString::fromUtf8(english ? "Mass, line 11" : "Масса, строка 11"));
        QCOMPARE(compoundBox(main, 3)->itemText(1),
                 QString::fromUtf8(english ? "New compound" : "Новое соединение"));
        QCOMPARE(control<QAction>(main, "NEnglish")->isChecked(), english);
        QCOMPARE(control<QAction>(main, "NRussian")->isChecked(), !english);
        // The two dialogs have not been opened in this test, so their captions must be changed by
        // the switch itself and not when they are shown.
        QCOMPARE(fixture.windows().reasonsDialog()->windowTitle(),
                 QString::fromUtf8(english ? "Reasons of invalid solution"
                                           : "Причины отсутствия решения"));
        // The long explanation is recognised by its first twelve characters, which is enough to
        // tell the languages apart.
        QCOMPARE(label(fixture.windows().reasonsDialog(), "Label6")->text().left(12),
                 QString::fromUtf8(english ? "Some proport" : "Некоторые пр"));
        QCOMPARE(fixture.windows().balanceDialog()->windowTitle(),
                 QString::fromUtf8(english ? "Balance of elements" : "Баланс по элементам"));
        QCOMPARE(label(fixture.windows().balanceDialog(), "Label3")->text(),
                 QString::fromUtf8(english ? "Balance is full for following elements:"
                                           : "Баланс полный по элементам:"));
    };
    check(false);
    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(app::currentLanguage(), app::Language::English);
    check(true);
    // The order in which the windows took the new language, with the main window, TForm1, at the
    // end after all the others.
    QCOMPARE(fixture.windows().lastLanguageOrder(),
             (QStringList{"FormBalance", "FormSolution", "FormSolvate", "FormPreview", "PrintForm",
                          "MnozDlg", "TForm1"}));
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));

    // A message shown after the switch is in the new language.
    ModalWatcher watcher;
    typeInto(massEdit(main, 4), QStringLiteral("1"));
    QCOMPARE(watcher.texts(), QStringList{"You must type compound name and/or equation "
                                          "coefficient before typing mass value"});

    clickMenu(main, "NLanguage", "NRussian");
    QTRY_COMPARE(app::currentLanguage(), app::Language::Russian);
    check(false);
    fixture.stop();
}

void MainWindowTest::checkedLanguageDoesNothing() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    // Another program holds CONFIG.DB: any save now fails with a message, so the absence of a
    // message shows that nothing was saved (and so nothing rebuilt).
    SQLite::Database other(fixture.dir().file("CONFIG.DB"), SQLite::OPEN_READWRITE);
    // An exclusive transaction keeps every other connection from writing until the ROLLBACK below.
    other.exec("BEGIN EXCLUSIVE");
    ModalWatcher watcher;
    clickMenu(main, "NLanguage", "NRussian");
    // The language may change after the click has returned, which is why other tests wait for it.
    // To show that nothing happens, the test has to let that time pass.
    QTest::qWait(200);
    QCOMPARE(watcher.count(), 0);
    QCOMPARE(app::currentLanguage(), app::Language::Russian);
    QVERIFY(control<QAction>(main, "NRussian")->isChecked());
    QVERIFY(!control<QAction>(main, "NEnglish")->isChecked());

    // The other language needs a save first; refused, the switch is not made and the worksheet
    // keeps every line.
    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(watcher.count(), 1);
    QVERIFY(watcher.texts().first().startsWith(QString::fromUtf8("Рабочий лист не сохранён")));
    QCOMPARE(app::currentLanguage(), app::Language::Russian);
    QVERIFY(control<QAction>(main, "NRussian")->isChecked());
    QVERIFY(!control<QAction>(main, "NEnglish")->isChecked());
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    // Frees the table, so the switches that follow can save and therefore go through.
    other.exec("ROLLBACK");

    // Windows join the switch in their order; the print windows only while printing is
    // available.
    QVERIFY(app::printAvailable()); // the preview and the report layout exist on this build
    QStringList reached;
    // The flag marks a print window: with `true` it takes part while printing is available, with
    // `false` in every switch. Each callback writes its name, so the list shows who was reached.
    fixture.windows().addLanguageWindow("LatePrintWindow", true,
                                        [&] { reached << "LatePrintWindow"; });
    fixture.windows().addLanguageWindow("LateWindow", false, [&] { reached << "LateWindow"; });
    // printAvailable() gives access to a process-wide value. It is set back to true further down;
    // left at false, it would carry over into the tests that run later.
    app::printAvailable() = false;
    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(app::currentLanguage(), app::Language::English);
    // The added print window is passed over together with FormPreview and PrintForm, while the
    // ordinary one is reached.
    QCOMPARE(reached, QStringList{"LateWindow"});
    QCOMPARE(fixture.windows().lastLanguageOrder(),
             (QStringList{"FormBalance", "FormSolution", "FormSolvate", "MnozDlg", "LateWindow",
                          "TForm1"}));
    app::printAvailable() = true;
    clickMenu(main, "NLanguage", "NRussian");
    QTRY_COMPARE(app::currentLanguage(), app::Language::Russian);
    // With printing back, all windows take part again. Those added later come after the built-in
    // dialogs in the order they were added, and still before the main window.
    QCOMPARE(fixture.windows().lastLanguageOrder(),
             (QStringList{"FormBalance", "FormSolution", "FormSolvate", "FormPreview", "PrintForm",
                          "MnozDlg", "LatePrintWindow", "LateWindow", "TForm1"}));
    fixture.stop();
}

void MainWindowTest::refusedSaveIsToldInTheCurrentLanguage() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(app::currentLanguage(), app::Language::English);
    SQLite::Database other(fixture.dir().file("CONFIG.DB"), SQLite::OPEN_READWRITE);
    // The switch to English has been saved by now. Holding the table from here on makes the save
    // on closing the one that fails.
    other.exec("BEGIN EXCLUSIVE");
    ModalWatcher watcher;
    main->close(); // as the window manager's close button and Alt+F4 do
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.texts().first(),
             QString("The worksheet was not saved: CONFIG.DB cannot be changed (it is read-only "
                     "or in use by another program)."));
    // A refused save does not keep the window open: the user is told and the window closes.
    QVERIFY(!main->isVisible());
    other.exec("ROLLBACK");
    fixture.stop();
    QCOMPARE(watcher.count(), 1); // closing saves once

    // A read-only file: SQLite opens it for reading only, and the save is refused as well.
    if (::geteuid() == 0) {
        // File permissions do not stop the superuser from writing, so the refusal could not be
        // provoked. QSKIP ends the test here; the locked-table part above has already run.
        QSKIP("running as root: a read-only file can still be written");
    }
    std::filesystem::permissions(fixture.dir().file("CONFIG.DB"),
                                 std::filesystem::perms::owner_read);
    // This run starts in English again, because that language was stored before the table was
    // held. The message is therefore expected in English.
    main = fixture.start();
    ModalWatcher readOnly;
    main->close();
    QTRY_COMPARE(readOnly.count(), 1);
    QVERIFY(readOnly.texts().first().startsWith("The worksheet was not saved"));
    fixture.stop();
    // Gives the owner write access back once the run has ended.
    std::filesystem::permissions(fixture.dir().file("CONFIG.DB"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
}

void MainWindowTest::writeProtectedTablesStillOpenTheCompoundBrowser() {
    // The watcher outlives the windows, so that the end of the run finds its messages answered
    // even when a check below fails.
    int browserRows = -1;
    ModalWatcher watcher([&browserRows](QWidget* modal) {
        // One watcher serves two kinds of window. The compound browser is known by its object
        // name; its rows are counted and it is closed with Cancel. Anything else is a message and
        // gets Return.
        if (modal->objectName() == QLatin1String("BaseDlg")) {
            browserRows = modal->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"))
                              ->model()
                              ->rowCount();
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
        } else {
            QTest::keyClick(modal, Qt::Key_Return);
        }
    });
    WindowFixture fixture;
    // The tables and their folder as a user write-protects them; the permission bits count for
    // every user, the superuser included.
    namespace fs = std::filesystem;
    // Takes the write permission away for the length of the test. A failed check returns from the
    // test function early, and the destructor gives the permission back then too. Being declared
    // after the fixture, this object is destroyed before it, so the folder is writable again when
    // the fixture goes.
    struct WriteProtected {
        const molverix::testing::TempDir& dir;
        const char* const files[3] = {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"};
        explicit WriteProtected(const molverix::testing::TempDir& d) : dir(d) {
            // 0444 leaves the files readable for everyone, and 0555 lets everyone read and enter
            // the folder but create nothing in it, which also rules out new files beside the
            // tables.
            for (const char* file : files) {
                fs::permissions(dir.file(file), fs::perms(0444));
            }
            fs::permissions(dir.str(), fs::perms(0555));
        }
        ~WriteProtected() {
            // The overloads with an error code do not throw on failure, which matters in a
            // destructor.
            std::error_code ignored;
            fs::permissions(dir.str(), fs::perms(0755), ignored);
            for (const char* file : files) {
                fs::permissions(dir.file(file), fs::perms(0644), ignored);
            }
        }
    } protect(fixture.dir());
    MainWindow* main = fixture.start();
    writeWater(main);
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));

    clickMenu(main, "N1");
    QTRY_COMPARE(watcher.count(), 1);
    QCOMPARE(watcher.texts(), QStringList{"BaseDlg"}); // no table message before or after it
    // The browser reads the nine compounds of the fixture, the same number that the lists show
    // after their blank and new-compound entries.
    QCOMPARE(browserRows, 9);
    // Nothing could be saved, so the lines were not brought back from the table: they stay.
    QCOMPARE(compoundBox(main, 1)->currentText(), QString("H2"));
    QCOMPARE(compoundBox(main, 2)->currentText(), QString("O2"));
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("2"));
    fixture.stop(); // the end of the run tells that the worksheet could not be saved
    QTRY_VERIFY(watcher.count() >= 2);
    // The browser is the first recorded window and the refused save the second. The test began in
    // Russian and did not switch, so the message is Russian.
    QVERIFY(watcher.texts()[1].startsWith("Рабочий лист не сохранён"));
}

void MainWindowTest::designPlacesAndResize() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    // The places in the table hold for a width of 632: two halves of 314 pixels with a gap of 4.
    // Setting it explicitly makes the test independent of the width the window starts with.
    main->resize(632, main->height());
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"K1", {3, 32, 73, 25}},          {"MendKeyComboBox1", {79, 32, 156, 25}},
        {"E1", {238, 32, 73, 25}},        {"K8", {3, 256, 73, 25}},
        {"K9", {321, 32, 73, 25}},        {"MendKeyComboBox9", {397, 32, 156, 25}},
        {"E16", {556, 256, 73, 25}},      {"Bevel1", {0, 6, 314, 278}},
        {"Bevel2", {318, 6, 314, 278}},   {"Label9", {2, 7, 74, 24}},
        {"Label10", {3, 8, 74, 24}},      {"Label11", {320, 7, 74, 24}},
        {"Label12", {321, 8, 74, 24}},    {"Label7", {556, 8, 74, 24}},
        {"Label8", {555, 8 - 1, 74, 24}},
    };
    for (const auto& place : places) {
        QCOMPARE(control(main, place.name)->geometry(), place.place);
    }
    QCOMPARE(control(main, "AutoKoeff")->y(), 290);
    QCOMPARE(control(main, "LabelBalance")->pos(), QPoint(8, 320));
    QLabel* single = label(main, "LabelSingle");
    // The verdict is aligned by its right edge, 8 pixels inside the right half. Its x alone would
    // vary with the length of the text.
    QCOMPARE(single->x() + single->width(), 318 + 314 - 8);
    QCOMPARE(compoundBox(main, 1)->maxVisibleItems(), 12);
    QCOMPARE(compoundBox(main, 1)->itemHeight(), 19);
    QCOMPARE(compoundBox(main, 1)->model(),
             compoundBox(main, 16)->model()); // one list for sixteen controls
    for (const char* name : {"Label1", "Label6", "Label12"}) {
        const QFont heading = label(main, name)->font();
        QCOMPARE(heading.family(), QString("Arial Cyr"));
        // The Russian headings do not fit their columns at 14 points at the design width: all
        // twelve are drawn smaller alike (tests/ui/fonts_test.cpp).
        QVERIFY(heading.pointSize() <= 14);
        QCOMPARE(heading.pointSize(), label(main, "Label9")->font().pointSize());
        QVERIFY(heading.bold());
    }
    // Label9 is the blue heading and Label10 the yellow one a pixel further right and down, as
    // their places in the table show.
    QCOMPARE(label(main, "Label9")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(label(main, "Label10")->palette().color(QPalette::WindowText), QColor(Qt::yellow));

    // Typing stops at eight characters; a longer computed coefficient is shown whole.
    typeInto(coefficientEdit(main, 1), QStringLiteral("1234567890"));
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("12345678"));
    chooseCompound(main, 3, QStringLiteral("H2"));
    chooseCompound(main, 11, QStringLiteral("O2"));
    chooseCompound(main, 12, QStringLiteral("H2O"));
    typeInto(coefficientEdit(main, 12), QStringLiteral("0.666666"));
    // O2 stands on the product side here, so it gets a negative coefficient: H2O locked at
    // 0.666666 needs that much oxygen, and -0.333333 × 2 takes it away again. The text has nine
    // characters, one more than can be typed.
    QCOMPARE(coefficientEdit(main, 11)->text(), QString("-0.333333"));
    QCOMPARE(coefficientEdit(main, 3)->text(), QString("0.666666"));

    // Narrow: the layout computes with 602 pixels.
    main->resize(500, main->height());
    // The lower limit of 602 gives (602 - 4) / 2 = 299 for each half, and the right one begins at
    // 299 + 4 = 303.
    QCOMPARE(control(main, "Bevel1")->width(), 299);
    QCOMPARE(control(main, "Bevel2")->x(), 303);
    // Wide: the halves stay equal and the compound columns take the growth.
    main->resize(1400, main->height());
    // For 1400 pixels each half is 698 wide, and the right one starts at 702.
    const int half = (1400 - 4) / 2;
    QCOMPARE(control(main, "Bevel1")->width(), half);
    QCOMPARE(control(main, "Bevel2")->geometry(), QRect(half + 4, 6, half, 278));
    // What remains of a half beside the coefficient and mass edits of 73 pixels each: 698 - 146 =
    // 552, which makes the list 540 wide. The design width fits the same rule, with 314 - 146 =
    // 168 and a list of 156.
    const int c = half - 73 - 73;
    QCOMPARE(compoundBox(main, 1)->width(), c - 12);
    QCOMPARE(compoundBox(main, 9)->geometry(), QRect(half + 4 + 3 + 73 + 3, 32, c - 12, 25));
    // The mass edit follows the list at a distance of 3 pixels, so it moves with the list's growth
    // and keeps its own width.
    QCOMPARE(massEdit(main, 9)->x(), compoundBox(main, 9)->x() + c - 12 + 3);
    QCOMPARE(massEdit(main, 1)->x(), 79 + c - 12 + 3);
    QCOMPARE(label(main, "Label6")->geometry(), QRect(compoundBox(main, 9)->x(), 7, c - 13, 24));
    QCOMPARE(label(main, "Label4")->x(), half - 90 - 1);
    QCOMPARE(single->x() + single->width(), half + 4 + half - 8);
    // The sum of both halves and the gap. The check box is centred in it and then moved 4 pixels
    // to the right.
    const int o = half + half + 4;
    QCOMPARE(control(main, "AutoKoeff")->x(), (o - control(main, "AutoKoeff")->width()) / 2 + 4);
    fixture.stop();
}

void MainWindowTest::screenReaderHearsTheLinesWhole() {
    // A screen reader reads a list's name and compound and an edit's whole number: names,
    // values and the text in one attribute run (a reader joins the runs into what it says).
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    writeWater(main);
    typeInto(massEdit(main, 1), QStringLiteral("4"));
    // Collects what a screen reader gets from a control: its name, its value, and the text of the
    // attribute run at offset 0. A control without a text interface yields a list that matches no
    // expectation.
    const auto exposed = [](QWidget* control) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        QAccessibleTextInterface* text = face->textInterface();
        if (text == nullptr) {
            return QStringList{face->text(QAccessible::Name), QStringLiteral("no text")};
        }
        int start = -1;
        int end = -1;
        text->attributes(0, &start, &end);
        return QStringList{face->text(QAccessible::Name), face->text(QAccessible::Value),
                           text->text(start, end)};
    };
    // The value is expected twice, as the accessible value and as the text of the run. A run that
    // covers only part of the text would make the two differ.
    const auto line = [](const char* name, const char* value) {
        return QStringList{QString::fromUtf8(name), QString::fromUtf8(value),
                           QString::fromUtf8(value)};
    };
    QCOMPARE(exposed(compoundBox(main, 9)), line("Вещество, строка 9", "H2O"));
    // An empty line still says which line it is; only its value and text are empty.
    QCOMPARE(exposed(compoundBox(main, 4)), line("Вещество, строка 4", ""));
    QCOMPARE(exposed(coefficientEdit(main, 1)), line("Коэффициент, строка 1", "2"));
    QCOMPARE(exposed(massEdit(main, 2)), line("Масса, строка 2", "32.00000"));
    QCOMPARE(QAccessible::queryAccessibleInterface(compoundBox(main, 9))->role(),
             QAccessible::ComboBox);

    // Chosen by keys, the compound is what the list exposes once it has closed.
    chooseCompound(main, 3, QStringLiteral("H2O"));
    QCOMPARE(exposed(compoundBox(main, 3)), line("Вещество, строка 3", "H2O"));
    clickMenu(main, "NLanguage", "NEnglish");
    QTRY_COMPARE(app::currentLanguage(), app::Language::English);
    QCOMPARE(exposed(compoundBox(main, 1)), line("Compound, line 1", "H2"));
    // The expected value is read from the edit, so this checks what is exposed after the language
    // switch and not how the mass is computed.
    QCOMPARE(exposed(massEdit(main, 9)),
             line("Mass, line 9", massEdit(main, 9)->text().toUtf8().constData()));
    fixture.stop();
}

void MainWindowTest::widthRules() {
    // The rule can be tested without opening a window. 1024 lies between the lower limit of 648
    // and the upper one of 3 × 420 = 1260 and passes unchanged; the next two calls cross one limit
    // each.
    QCOMPARE(MainWindow::initialWidth(1024, 420), 1024);
    QCOMPARE(MainWindow::initialWidth(600, 420), 648);   // narrow: 640 plus two frames
    QCOMPARE(MainWindow::initialWidth(1920, 420), 1260); // wide: three times the height
}

void MainWindowTest::tabRunsLineByLine() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    coefficientEdit(main, 1)->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Sixteen lines with three controls each make 48 stops. The focus starts on the first, so 47
    // steps reach the last mass and the 48th leads to the check box, for 49 names in all.
    for (int step = 0; step < 48; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QStringList expected;
    for (int line = 1; line <= 16; ++line) {
        expected << QStringLiteral("K%1").arg(line) << QStringLiteral("MendKeyComboBox%1").arg(line)
                 << QStringLiteral("E%1").arg(line);
    }
    expected << "AutoKoeff";
    QCOMPARE(order, expected);
    fixture.stop();
}

void MainWindowTest::menuCommandsReachableWithoutMouse() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    auto* bar = control<QMenuBar>(main, "MainMenu1");
    coefficientEdit(main, 1)->setFocus();
    // F10 without Shift activates the menu bar, beginning at its first entry; with Shift it opens
    // the lock menu in a coefficient edit.
    QTest::keyClick(coefficientEdit(main, 1), Qt::Key_F10);
    QTRY_COMPARE(bar->activeAction(), control<QMenu>(main, "NLanguage")->menuAction());
    // Right to "Reset", Enter: the confirmation comes, and Escape cancels it.
    ModalWatcher watcher([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // The step limit lets the test fail at the next check, instead of looping on, if the command
    // cannot be reached with the arrow key. keyTarget is used because a sub-menu that opens on the
    // way takes the keys.
    for (int step = 0; step < 6 && bar->activeAction() != control<QAction>(main, "N4"); ++step) {
        QTest::keyClick(keyTarget(bar), Qt::Key_Right);
    }
    QTRY_COMPARE(bar->activeAction(), control<QAction>(main, "N4"));
    QTest::keyClick(keyTarget(bar), Qt::Key_Return);
    QTRY_COMPARE(watcher.count(), 1);
    fixture.stop();
}

void MainWindowTest::maximizedPlaceWithoutNumbersKeepsASize() {
    WindowFixture fixture;
    {
        auto config = app::ConfigTable::open(fixture.dir().str());
        // Record 100 keeps the window's place: left, top and width as texts, the height as a
        // number and the maximised flag. None of the texts here is a number and the height is 0,
        // so the flag is all that can be used.
        config.write({{100, std::string("x"), std::string(""), std::string("?"), 0, true}});
    }
    MainWindow* main = fixture.start();
    QTRY_VERIFY(main->isMaximized());
    // Leaving the maximised state shows which normal size the window fell back to. It has to be
    // usable, at least as wide as the design.
    main->showNormal();
    QTRY_VERIFY(!main->isMaximized());
    QVERIFY(main->width() >= 632);
    QVERIFY(main->height() >= 300);
    fixture.stop();
}

void MainWindowTest::newCompoundEntryAndDatabaseCommandUseTheirWindows() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    // Empty hooks stand for a program without its editors and preview. The worksheet itself goes
    // on working, as the next choice shows.
    main->setHooks({}); // as if the compound editors were missing
    chooseCompound(main, 1, QStringLiteral("H2"));
    // Without the record dialog the new-compound entry gives the blank compound.
    chooseCompound(main, 2, QString::fromUtf8("Н"));
    // The letter typed above is a Cyrillic one, the first of the Russian new-compound caption, so
    // it selects that entry and not H2. With no dialog to call, the line falls back to the blank
    // entry.
    QCOMPARE(compoundBox(main, 2)->currentIndex(), 0);
    QVERIFY(!control<QAction>(main, "N1")->isEnabled());
    QVERIFY(!control<QAction>(main, "N2")->isEnabled()); // nor without the preview

    // The record dialog stores a compound; the list gets it and the line chooses it.
    int dialogs = 0;
    int browsers = 0;
    MainWindow::Hooks hooks;
    // Stands in for the record dialog: it stores the compound in the table itself and returns its
    // name, by which the line then finds the new entry. An empty optional is the way to return no
    // name.
    hooks.newCompound = [&]() -> std::optional<std::string> {
        ++dialogs;
        auto table = app::CompoundTable::open(fixture.dir().str());
        app::CompoundRecord record;
        record.name = "O3";
        // Element number and atom count share an index: element 8, oxygen, three times gives O3.
        record.elements[0] = 8;
        record.counts[0] = 3;
        table.insert(record);
        return record.name;
    };
    // The browser hook returns nothing, so the window has to read the table again to learn about
    // the CO stored here.
    hooks.compoundBrowser = [&] {
        ++browsers;
        auto table = app::CompoundTable::open(fixture.dir().str());
        app::CompoundRecord record;
        record.name = "CO";
        record.elements = {6, 8};
        record.counts = {1, 1};
        table.insert(record);
    };
    main->setHooks(hooks);
    chooseCompound(main, 5, QString::fromUtf8("Н"));
    QCOMPARE(dialogs, 1);
    QCOMPARE(compoundBox(main, 5)->currentText(), QString("O3"));
    // Filling the lists again for the new compound must not disturb the choice on another line.
    QCOMPARE(compoundBox(main, 1)->currentText(), QString("H2"));
    chooseCompound(main, 9, QStringLiteral("H2O"));
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("3")); // 3 H2 + O3 = 3 H2O
    QCOMPARE(coefficientEdit(main, 5)->text(), QString("1"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("3"));

    QVERIFY(control<QAction>(main, "N1")->isEnabled());
    clickMenu(main, "N1");
    QCOMPARE(browsers, 1);
    // Positions 0 and 1 are the blank and the new-compound entry and a missing text gives -1, so
    // more than 1 means that it was found among the compounds.
    QVERIFY(compoundBox(main, 3)->findText(QStringLiteral("CO")) > 1);
    QCOMPARE(compoundBox(main, 5)->currentText(),
             QString("O3")); // the lines come back from the save
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("3"));
    fixture.stop();
}

// WHOLECOEFFICIENTS=1: 2 C22H46 + 67 O2 = 44 CO2 + 46 H2O, where the multiplier search leaves
// decimals (C22H46 is 1/23 of H2O).
void MainWindowTest::wholeCoefficientsSettingWritesWholeNumbers() {
    // The fixture's table holds just these four compounds, in place of its usual nine.
    WindowFixture fixture({"C22H46", "O2", "CO2", "H2O"});
    // The callback puts the setting in force for this run before the compounds are chosen, so they
    // are balanced under it from the start.
    MainWindow* main = fixture.start([] { app::settings().wholeCoefficients = true; });
    chooseCompound(main, 1, QStringLiteral("C22H46"));
    chooseCompound(main, 2, QStringLiteral("O2"));
    chooseCompound(main, 9, QStringLiteral("CO2"));
    chooseCompound(main, 10, QStringLiteral("H2O"));
    QCOMPARE(compoundBox(main, 10)->currentText(), QStringLiteral("H2O"));
    const QStringList coefficients{
        coefficientEdit(main, 1)->text(), coefficientEdit(main, 2)->text(),
        coefficientEdit(main, 9)->text(), coefficientEdit(main, 10)->text()};
    // The count comes out even: 44 carbon and 92 hydrogen atoms on each side, and 134 oxygen atoms
    // on the left against 88 + 46 on the right.
    QCOMPARE(coefficients, (QStringList{"2", "67", "44", "46"}));
    fixture.stop();
}

// Declared ahead because the next test uses it before its definition further down.
bool overflows(const QLineEdit* edit);

// Answers the next message box with Return, from a timer: for a box that opens inside the
// answer to another window.
void AnswerNextMessageBox(QString* text) {
    // Has to be called before the click that opens the box, since that click is held up until the
    // box is answered. `text` is written later, from the timer, and must still exist then.
    QTimer::singleShot(20, qApp, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // As long as no visible message box is the active modal window, the function sets a new
        // timer and looks again 20 ms later. Another modal window, such as the preview, is passed
        // over in the same way.
        if (box == nullptr || !box->isVisible()) {
            AnswerNextMessageBox(text);
            return;
        }
        *text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// The large molecule C597000000H744000002N225000000O390000001P60000000 with nitric acid to
// CO2, H2O, NO and H3PO4: its own coefficient is 1 in 1259000000, below the six decimals.
void MainWindowTest::largeMoleculeIsNeverBlankAndItsWholeNumbersAreWhole() {
    const QString molecule = QStringLiteral("C597000000H744000002N225000000O390000001P60000000");
    // Besides the compounds the fixture gets its own element records, each with number, symbol and
    // a whole atomic weight, among them the carbon, nitrogen and phosphorus that this reaction
    // needs.
    WindowFixture fixture(
        {molecule.toStdString(), "HNO3", "CO2", "H2O", "NO", "H3PO4"},
        molverix::testing::elementRecords(
            {{1, "H", 1}, {6, "C", 12}, {7, "N", 14}, {8, "O", 16}, {15, "P", 31}}));
    const struct {
        int line;
        QString typed;
    } chosen[] = {{1, molecule}, {2, "HNO3"}, {9, "CO2"}, {10, "H2O"}, {11, "NO"}, {12, "H3PO4"}};
    // Chooses the six compounds in order and checks each choice at once, since a wrongly matched
    // name would otherwise show up later as a puzzling coefficient.
    const auto chooseAll = [&](MainWindow* main) {
        for (const auto& choice : chosen) {
            chooseCompound(main, choice.line, choice.typed);
            QCOMPARE(compoundBox(main, choice.line)->currentText(), choice.typed);
        }
    };
    const QString hint = QString::fromUtf8("Коэффициент уравнения реакции");

    // Designed texts: the molecule's coefficient is shown in exponent notation, not blank, and
    // the verdict says that the coefficients span more than the edits show.
    {
        MainWindow* main = fixture.start();
        chooseAll(main);
        const QString small = coefficientEdit(main, 1)->text();
        QVERIFY2(small.contains(QLatin1Char('e')), qPrintable(small));
        double value = 0;
        // With six decimals, a value under 0.0000005 rounds to zero. The text must read back as a
        // number above zero and under that bound, which is why the exponent is needed.
        QVERIFY(app::TextToReal(small.toStdString(), value) && value > 0 && value < 5e-7);
        QCOMPARE(label(main, "LabelSingle")->text(),
                 QString::fromUtf8("Решение единственно; разброс коэффициентов шире полей"));
        // The longer verdict stands clear of the balance verdict, at the right edge; in a
        // narrow window its note goes on a second line, and back when the window widens.
        QLabel* single = label(main, "LabelSingle");
        // Two widths at which the verdict has to wrap and one at which it fits on a line. The
        // narrow ones come first, so the last pass also shows the line break being taken out
        // again.
        for (const int width : {500, 640, 1400}) {
            main->resize(width, main->height());
            QVERIFY(!single->geometry().intersects(label(main, "LabelBalance")->geometry()));
            // The label grows to the left and keeps its right edge 8 pixels inside the right half,
            // whether it has one line or two.
            QCOMPARE(single->x() + single->width(),
                     Bevel(main, "Bevel2")->x() + Bevel(main, "Bevel2")->width() - 8);
            // The second line must still lie inside the window's content area and not be cut off
            // at the bottom.
            QVERIFY(single->y() + single->height() <= main->centralWidget()->height());
            QCOMPARE(single->text().contains(QLatin1Char('\n')), width < 1400);
        }
        QCOMPARE(single->text(),
                 QString::fromUtf8("Решение единственно; разброс коэффициентов шире полей"));
        fixture.stop();
    }

    // WHOLECOEFFICIENTS=1: the smallest whole numbers, ten digits, wider than the edits.
    MainWindow* main = fixture.start([] { app::settings().wholeCoefficients = true; });
    chooseAll(main);
    // In the order of `chosen`. Nitrogen shows why these numbers belong together: 225000000 from
    // the molecule and 1034000000 from the acid make the 1259000000 of NO. Hydrogen needs the
    // odd-looking 799000001: 744000002 + 1034000000 = 2 × 799000001 + 3 × 60000000.
    const QStringList expected{"1",         "1034000000", "597000000",
                               "799000001", "1259000000", "60000000"};
    QStringList texts;
    for (const auto& choice : chosen) {
        QLineEdit* edit = coefficientEdit(main, choice.line);
        texts << edit->text();
        QCOMPARE(edit->cursorPosition(), 0); // shown from its first digit; the edit scrolls
        // The tip names the whole number when the edit cannot show all of it.
        const bool wide = overflows(edit);
        QCOMPARE(edit->toolTip(), wide ? hint + QLatin1Char('\n') + edit->text() : hint);
    }
    QCOMPARE(texts, expected);
    // Makes sure that at least the ten digits of NO are too wide, so the longer form of the tip is
    // really put to the test.
    QVERIFY(overflows(coefficientEdit(main, 11)));
    QCOMPARE(coefficientEdit(main, 11)->toolTip(), hint + QStringLiteral("\n1259000000"));
    QCOMPARE(label(main, "LabelSingle")->text(), QString::fromUtf8("Решение единственно"));
    QCOMPARE(label(main, "LabelBalance")->text(), QString::fromUtf8("Материальный баланс ПОЛНЫЙ"));

    // The protocol: the printed report and the text export show every number whole.
    QStringList reportTexts;
    QString exported;
    QString message;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* preview = dynamic_cast<molverix::output::PreviewWindow*>(modal);
        // Windows other than the preview are left alone here; the message box that follows the
        // export is answered by AnswerNextMessageBox.
        if (preview == nullptr) {
            return;
        }
        for (const auto& page : preview->pages().pages) {
            for (const auto& item : page.items) {
                // A page holds items of several kinds. The text items alone are collected, across
                // all pages.
                if (const auto* text = std::get_if<molverix::output::TextItem>(&item)) {
                    reportTexts << QString::fromStdString(text->text);
                }
            }
        }
        // Emptied first, so text found there afterwards must come from the export.
        QGuiApplication::clipboard()->clear();
        auto* bar = preview->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        auto* output = preview->findChild<QAction*>(QStringLiteral("N13"));
        auto* text = preview->findChild<QAction*>(QStringLiteral("N11"));
        // If a menu or command is missing, the export is skipped and `message` stays empty, which
        // the comparison after the preview reports.
        if (bar != nullptr && output != nullptr && text != nullptr) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(output).center());
            QMenu* menu = output->menu();
            if (QTest::qWaitFor([&] { return menu->isVisible(); })) {
                // Armed before the click, because the export ends with a message box inside the
                // preview's own answer and the click does not return until that box is closed.
                AnswerNextMessageBox(&message);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(text).center());
            }
        }
        exported = QGuiApplication::clipboard()->text();
        // Closes the preview, which lets the print command on the worksheet come to its end.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    clickMenu(main, "N2");
    // Looks for the preview among the recorded texts instead of comparing the whole list, since
    // the export's message box may be recorded too.
    QTRY_VERIFY(watcher.texts().contains(QStringLiteral("FormPreview")));
    QCOMPARE(message,
             QString::fromUtf8("Протокол в текстовом формате\r\nскопирован в буфер обмена."));
    for (const QString& number : expected) {
        QVERIFY2(reportTexts.contains(number), qPrintable(number));
        // The surrounding spaces demand a number of its own. Without them the coefficient 1 would
        // be found inside 1034000000.
        QVERIFY2(exported.contains(QLatin1Char(' ') + number + QLatin1Char(' ')),
                 qPrintable(exported));
    }
    // Back on the worksheet, restored from the table: still whole.
    QCOMPARE(coefficientEdit(main, 11)->text(), QStringLiteral("1259000000"));
    fixture.stop();
}

// Supplies main() and needs the class declaration alone, so the test functions defined after it
// are run as well.
QTEST_MAIN(MainWindowTest)
void MainWindowTest::newCompoundFromTheRecordDialogIsInEveryListAndBalanced() {
    WindowFixture fixture;
    MainWindow* main = fixture.start(); // with the program's own compound editors
    chooseCompound(main, 1, QStringLiteral("H2"));
    chooseCompound(main, 9, QStringLiteral("H2O"));
    // The new-compound entry opens the real record dialog: the name alone is typed, the
    // composition comes from it when the record is stored.
    ModalWatcher watcher([](QWidget* modal) {
        // Reacts to the record dialog alone and leaves other modal windows unanswered.
        auto* dialog = qobject_cast<molverix::dbedit::CompoundRecordDialog*>(modal);
        if (dialog == nullptr) {
            return;
        }
        dialog->nameEdit->setFocus();
        QTest::keyClicks(dialog->nameEdit, QStringLiteral("O3"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    chooseCompound(main, 2, QString::fromUtf8("Н"));
    // The new entry was picked with the Cyrillic letter. Once the record is stored, the line that
    // asked for it must show the new compound by itself.
    QTRY_COMPARE(compoundBox(main, 2)->currentText(), QString("O3"));
    QCOMPARE(watcher.texts(), QStringList{"CompoundDlg"});
    // Checks every line, because the new compound belongs in all sixteen lists and not just in the
    // one that asked for it. As above, positions 0 and 1 are not compounds.
    for (int line = 1; line <= 16; ++line) {
        QVERIFY2(compoundBox(main, line)->findText(QStringLiteral("O3")) > 1,
                 qPrintable(QString::number(line)));
    }
    // Balanced at once: 3 H2 + O3 = 3 H2O.
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("3"));
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("1"));
    QCOMPARE(coefficientEdit(main, 9)->text(), QString("3"));
    fixture.stop();
}

void MainWindowTest::printCommandPreviewsTheSavedWorksheet() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    chooseCompound(main, 1, QStringLiteral("H2"));
    chooseCompound(main, 2, QStringLiteral("O2"));
    chooseCompound(main, 9, QStringLiteral("H2O"));
    QVERIFY(control<QAction>(main, "N2")->isEnabled());
    // The preview shows the worksheet as saved by the command; Escape closes it.
    QStringList savedNames;
    // Reads the table through a connection of its own while the preview is still open, so the
    // names found were saved before it appeared and not on closing.
    ModalWatcher watcher([&](QWidget* modal) {
        auto config = app::ConfigTable::open(fixture.dir().str());
        for (int num = 1; num <= 16; ++num) {
            const std::optional<app::ConfigRecord> record = config.read(num);
            // A record may be missing or hold a blank compound for an unused line. Skipping both
            // leaves the names in line order: 1, 2 and 9.
            if (record && !QString::fromStdString(record->compound).trimmed().isEmpty()) {
                savedNames << QString::fromStdString(record->compound);
            }
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    clickMenu(main, "N2");
    QTRY_COMPARE(watcher.texts(), QStringList{"FormPreview"});
    QCOMPARE(savedNames, (QStringList{"H2", "O2", "H2O"}));
    // Afterwards the lists and texts are rebuilt and the worksheet is as it was.
    QCOMPARE(compoundBox(main, 9)->currentText(), QString("H2O"));
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("2"));
    fixture.stop();
}

// Whether `edit` is too narrow to show its whole text, so that the part shown matters.
bool overflows(const QLineEdit* edit) {
    // Measured against the full width, frame and margins included. The room for text is smaller
    // than that, so `true` means that the text certainly does not fit.
    return QFontMetrics(edit->font()).horizontalAdvance(edit->text()) > edit->width();
}

void MainWindowTest::numberEditsShowTheBeginningOfTheirText() {
    // With ozone, a locked 99999998 on hydrogen gives a long decimal for the ozone.
    WindowFixture fixture({"H2", "O3", "H2O"});
    MainWindow* main = fixture.start();
    chooseCompound(main, 1, QStringLiteral("H2"));
    chooseCompound(main, 2, QStringLiteral("O3"));
    chooseCompound(main, 9, QStringLiteral("H2O"));
    // Ozone gives 3 H2 + O3 = 3 H2O, so its coefficient is a third of hydrogen's. The long
    // decimals below rest on this ratio.
    QCOMPARE(coefficientEdit(main, 2)->text(), QString("1"));

    // While the user types, the cursor is theirs: it follows every key.
    QLineEdit* typed = massEdit(main, 1);
    typed->setFocus();
    const QString mass = QStringLiteral("1234567.891");
    // One key at a time, since a cursor sent back to the start after each change would put the
    // next character in the wrong place. The mass has eleven characters, more than a coefficient
    // edit accepts.
    for (qsizetype i = 0; i < mass.size(); ++i) {
        QTest::keyClicks(typed, QString(mass[i]));
        QCOMPARE(typed->cursorPosition(), i + 1);
    }
    QVERIFY(overflows(typed));
    typeInto(coefficientEdit(main, 1), QStringLiteral("99999998"));
    // All eight digits are typed and the cursor stands after the last one.
    QCOMPARE(coefficientEdit(main, 1)->cursorPosition(), 8);
    // The lock menu takes the focus only for a moment: the cursor stays where it was.
    QTimer::singleShot(100, main, [] {
        // If no menu opened there is nothing to close, and the timer does nothing.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    QTest::keyClick(coefficientEdit(main, 1), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(coefficientEdit(main, 1)->cursorPosition(), 8);

    // What the program writes shows its first digit.
    const struct {
        QLineEdit* edit;
        const char* text;
    } written[] = {
        {coefficientEdit(main, 2), "33333332.666667"},
        {massEdit(main, 2),
         "9876543.12800"}, // 1234567.891 g of H2 is 617283.9455 mol; O3 weighs 48
        {massEdit(main, 9), "11111111.01900"}, // H2O weighs 18
    };
    // A third of 99999998 is 33333332.666667. Ozone's mass is 617283.9455 / 3 × 48 = 9876543.128,
    // and water has as many moles as hydrogen, so 617283.9455 × 18 = 11111111.019. The width is
    // checked too, because in a text that fits the cursor position would not matter.
    for (const auto& w : written) {
        QCOMPARE(w.edit->text(), QString(w.text));
        QVERIFY2(overflows(w.edit), w.text);
        QVERIFY2(w.edit->cursorPosition() == 0, w.text);
    }
    // Written into the edit that has the focus, as the lock menu does: the beginning as well.
    // With the ozone locked, freeing the hydrogen gives it three times the ozone.
    const auto lockMenu = [main](QLineEdit* edit) {
        // The Return is scheduled first, since the Shift+F10 below waits for the menu. It runs the
        // preselected command, which locks a free line and frees a locked one.
        QTimer::singleShot(100, main, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup, Qt::Key_Return);
            }
        });
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F10, Qt::ShiftModifier);
    };
    // Ozone is locked first so that one lock remains when hydrogen is freed; hydrogen is then
    // computed from ozone.
    lockMenu(coefficientEdit(main, 2));
    QCOMPARE(base(coefficientEdit(main, 2)), kAqua);
    lockMenu(coefficientEdit(main, 1));
    QCOMPARE(base(coefficientEdit(main, 1)), QColor(Qt::white));
    QVERIFY(coefficientEdit(main, 1)->hasFocus());
    // The lock holds the six-decimal number, and 33333332.666667 × 3 is 99999998.000001. The
    // rounding makes the text longer than the 99999998 typed before.
    QCOMPARE(coefficientEdit(main, 1)->text(), QString("99999998.000001"));
    QVERIFY(overflows(coefficientEdit(main, 1)));
    QCOMPARE(coefficientEdit(main, 1)->cursorPosition(), 0);

    // A number edit the user leaves shows its beginning as well.
    typeInto(coefficientEdit(main, 1), QStringLiteral("99999998"));
    // Typing left the cursor at the end, so the 0 expected next comes from leaving the edit.
    QTest::keyClick(coefficientEdit(main, 1), Qt::Key_Tab);
    QCOMPARE(coefficientEdit(main, 1)->cursorPosition(), 0);
    typed->setFocus();
    // Moves the cursor to the end without selecting, so the mass edit too starts from a position
    // other than 0.
    typed->end(false);
    QTest::keyClick(typed, Qt::Key_Tab);
    QVERIFY(!typed->hasFocus());
    QCOMPARE(typed->cursorPosition(), 0);

    // Restored texts too.
    fixture.stop();
    main = fixture.start();
    for (QLineEdit* edit :
         {coefficientEdit(main, 2), massEdit(main, 1), massEdit(main, 2), massEdit(main, 9)}) {
        QVERIFY2(overflows(edit), qPrintable(edit->objectName()));
        QVERIFY2(edit->cursorPosition() == 0, qPrintable(edit->objectName()));
    }
    fixture.stop();
}

void MainWindowTest::savedPlaceIsFittedToTheScreen() {
    // The places are derived from the screen the test runs on, so the oversized and off-screen
    // cases stay what they claim to be on any screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QRect saved;
        bool kept;
    } cases[] = {
        {"fits: kept", QRect(area.x() + 50, area.y() + 60, 700, 380), true},
        {"saved on a screen twice as large",
         QRect(area.x() + 80, area.y() + 93, 2 * area.width(), 2 * area.height()), false},
        {"beyond the bottom right corner", QRect(area.right() - 100, area.bottom() - 100, 700, 380),
         false},
    };
    for (const auto& c : cases) {
        WindowFixture fixture;
        {
            auto config = app::ConfigTable::open(fixture.dir().str());
            // The same record 100 as for the maximised window, here with real numbers and the flag
            // off: left, top and width as texts, the height as a number.
            config.write({{100, std::to_string(c.saved.x()), std::to_string(c.saved.y()),
                           std::to_string(c.saved.width()), c.saved.height(), false}});
        }
        MainWindow* main = fixture.start();
        const QRect place = main->geometry();
        if (c.kept) {
            // A place that fits must come back to the pixel, with nothing moved or resized.
            QVERIFY2(place == c.saved, c.name);
        } else {
            // The frame is tested and not just the content, so title bar and borders have to lie
            // on the screen as well.
            QVERIFY2(area.contains(main->frameGeometry()), c.name);
            // Fitting may shrink the saved size but not enlarge it, and the next check sets the
            // design width of 632 as the lower limit.
            QVERIFY2(place.width() <= c.saved.width() && place.height() <= c.saved.height(),
                     c.name);
            QVERIFY2(place.width() >= 632, c.name);
        }
        fixture.stop();
    }
}

// Each heading is a blue label with a yellow one a pixel to the right and down, drawn over it,
// at every width of the window.
void MainWindowTest::headingShadowsLieOnePixelRightAndDown() {
    WindowFixture fixture;
    MainWindow* main = fixture.start();
    // The numbers give no hint of the colour: in the first two pairs the blue label has the lower
    // number, in the other four the higher one.
    const struct {
        const char* blue;
        const char* yellow;
    } pairs[] = {{"Label9", "Label10"}, {"Label11", "Label12"}, {"Label2", "Label1"},
                 {"Label4", "Label3"},  {"Label6", "Label5"},   {"Label8", "Label7"}};
    // 500 lies below the 602 pixels the layout computes with at least, 632 is the design width,
    // and the other two are wide windows in which the columns have grown.
    for (const int width : {500, 632, 1000, 1400}) {
        main->resize(width, main->height());
        for (const auto& pair : pairs) {
            // Names the pair and the width, so a failure in the nested loops can be told apart
            // from the others.
            const QByteArray row =
                QByteArray(pair.blue) + "/" + pair.yellow + " at " + QByteArray::number(width);
            QLabel* blue = label(main, pair.blue);
            QLabel* yellow = label(main, pair.yellow);
            // At the design width, for example, Label9 lies at (2, 7) and Label10 at (3, 8), both
            // 74 by 24 pixels.
            QVERIFY2(yellow->geometry() == blue->geometry().translated(1, 1), row.constData());
            QVERIFY2(blue->palette().color(QPalette::WindowText) == QColor(Qt::blue),
                     row.constData());
            QVERIFY2(yellow->palette().color(QPalette::WindowText) == QColor(Qt::yellow),
                     row.constData());
            // Two labels with different texts would not look like a heading and its shadow, and
            // two empty ones would pass without showing anything.
            QVERIFY2(!blue->text().isEmpty() && yellow->text() == blue->text(), row.constData());
            // Qt paints sibling widgets in the order of their parent's child list, so the later of
            // two overlapping labels is on top. A change in the order of creation can turn the two
            // colours around.
            const QObjectList stack = blue->parent()->children();
            QVERIFY2(stack.indexOf(yellow) > stack.indexOf(blue), row.constData());
        }
    }
    fixture.stop();
}

#include "main_window_test.moc"
