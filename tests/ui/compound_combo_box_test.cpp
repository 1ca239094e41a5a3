// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/compound_combo_box.h"
#include "ui/key_search_index.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

using namespace molverix::ui;

namespace {

// One change report: the entry then current and whether the list was open.
struct Report {
    QString text;
    bool dropped = false;
};

// A window with one compound list, shown and active, the list holding the focus.
struct Fixture {
    // The model and the reports outlive the window and its list.
    QStringListModel model;
    // Filled in signal order by the connection made in the constructor, so back() is the latest
    // report and size() counts the ones made while the list was open as well.
    QList<Report> reports;
    QWidget window;
    CompoundComboBox* combo = nullptr;

    // The model is passed to the list by address and the list is a child of the window, so the
    // fixture's destructor frees the list through the window.
    explicit Fixture(const QStringList& entries, int current = 0) : model(entries) {
        auto* layout = new QVBoxLayout(&window);
        combo = new CompoundComboBox(&window);
        combo->setObjectName(QStringLiteral("MendKeyComboBox1"));
        combo->setModel(&model);
        // Selected before the connection below is made, so the starting entry does not appear in
        // reports and the tests count from zero.
        combo->setCurrentIndex(current);
        layout->addWidget(combo);
        window.resize(220, 80);
        // Text and open state are read while the signal is being delivered; read later, a choice
        // could no longer be told from a move in the open list.
        QObject::connect(combo, &KeyComboBox::changed, combo, [this] {
            reports.append({combo->currentText(), combo->isDropped()});
        });
    }

    // Has to succeed before any key is typed: press() sends to the focus widget, so without an
    // active window and a focused list the keys would miss the list. Returns false on a timeout;
    // callers wrap it in QVERIFY.
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowActive(&window)) {
            return false;
        }
        combo->setFocus();
        return QTest::qWaitFor([this] { return combo->hasFocus(); });
    }

    // Counts the reports made with the list closed, the ones that stand for a choice. For H2O
    // reported open and then H2O reported closed it returns 1.
    int finalReports() const {
        int count = 0;
        for (const Report& report : reports) {
            count += report.dropped ? 0 : 1;
        }
        return count;
    }
};

// Types one key as the keyboard would: to the open list while it is shown, else to the focus.
// A token is one character to type, or a key name with optional "Alt+".
void press(const QString& token) {
    // Tokens longer than one character must be listed here; single characters take the branch
    // below and need no entry.
    static const QHash<QString, Qt::Key> names = {
        {"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}, {"Back", Qt::Key_Backspace},
        {"Down", Qt::Key_Down},  {"Up", Qt::Key_Up},        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},    {"Right", Qt::Key_Right},  {"F4", Qt::Key_F4},
        {"Tab", Qt::Key_Tab},    {"Del", Qt::Key_Delete},   {"PgDn", Qt::Key_PageDown},
    };
    // While the list is open QTest sends the key where Qt sends keys then: to the popup's focus.
    QWidget* const target =
        QApplication::activePopupWidget() != nullptr ? nullptr : QApplication::focusWidget();
    if (token.size() == 1) {
        // typeAll() splits at blanks, so a blank to be typed arrives as the character 1 and is
        // turned back here.
        const QString typed = token == QLatin1String("\x01") ? QStringLiteral(" ") : token;
        const QChar c = typed.at(0);
        // Qt's key codes for Latin letters and digits equal the upper-case character, so "h" gives
        // Key_H. The text sent along stays "h", which the rows without UpperKey depend on.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, target, key, typed, Qt::NoModifier);
        return;
    }
    QString name = token;
    Qt::KeyboardModifiers modifiers;
    if (name.startsWith(QLatin1String("Alt+"))) {
        modifiers = Qt::AltModifier;
        name = name.mid(4);
    }
    // An unknown name is recorded as a failure, but the macro returns from press() alone:
    // typeAll() goes on with the next token.
    QVERIFY2(names.contains(name), qPrintable(token));
    QTest::keyClick(target, names.value(name), modifiers);
}

void typeAll(const QString& keys) {
    // Empty parts are skipped, so extra blanks around a token do no harm.
    for (const QString& token : keys.split(u' ', Qt::SkipEmptyParts)) {
        press(token);
    }
}

// The rows are NaCl 0, H2O 1, H2SO4 2, HCl 3. Three entries share the H, so the search "h" stops
// at 1, "h2s" at 2 and "hc" at 3; the expected values below count on this order.
const QStringList kAcids = {"NaCl", "H2O", "H2SO4", "HCl"};

} // namespace

// QtTest runs the private slots in the order of their declaration, and keyRules_data() supplies
// the rows for keyRules(). The class has no fields, so the tests pass nothing on to one another.
class CompoundComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void keyRules_data();
    void keyRules();
    void finalChoiceIsReportedAfterDroppedIsCleared();
    void clickOnAnEntryIsTheChoice();
    void hoverMovesOnlyTheHighlight();
    void tabTakesTheSearchedEntryNotTheMouseHighlight();
    void clickBesideTheListGoesBackToTheEntryOfTheOpening();
    void focusLeavingClosesTheListWithoutAChoice();
    void escapeOnAClosedListIsConsumed();
    void wheelNeverChangesAClosedList();
    void tipWindowPlaceAndSize();
    void tipWindowStaysOnTheScreen();
    void listsSharingOneModelKeepTheirOwnSelection();
    void entriesHaveTheItemHeight();
    void screenReaderHearsTheNameAndTheCompound();
    void searchIndexFindsTheFirstEntryInListOrder();
    void upperKeyTextKeepsLengthAndCyrillic();
};

// Each row gives its values in the order of these columns and with the same types; keyRules()
// fetches them by column name. The text of a row says what is typed, and the numbers after the tip
// count reports, first all of them and then those made after closing.
void CompoundComboBoxTest::keyRules_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("upperKey");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("dropped");
    // The tip's text; empty when the tip is hidden.
    QTest::addColumn<QString>("tip");
    // Counts every report, so a choice that also moved the entry while the list was open adds at
    // least two.
    QTest::addColumn<int>("changes");
    // Changes reported after the list closed (Dropped false).
    QTest::addColumn<int>("finalChanges");

    const QStringList acids = kAcids;
    // The line starts on HCl, yet the search begins at the top of the list, not at the current
    // entry: H2O in row 1 is the match.
    QTest::newRow("first character opens the list and selects the first H")
        << acids << 3 << true << "h"
        << "H2O" << true << "h" << 1 << 0;
    // H2O matches "h" and still matches "h2", so the second key raises no further change.
    QTest::newRow("second character narrows the search") << acids << 3 << true << "h 2"
                                                         << "H2O" << true << "h2" << 1 << 0;
    // Two changes: "h" goes from NaCl to H2O, then "hc" fits neither H2O nor H2SO4 and goes on to
    // HCl.
    QTest::newRow("search moves on to a later entry") << acids << 0 << true << "h c"
                                                      << "HCl" << true << "hc" << 2 << 0;
    // The entries begin with a capital H, so a small h matches none of them; HCl is simply the
    // entry the line started with.
    QTest::newRow("case matters without UpperKey") << acids << 3 << false << "h"
                                                   << "HCl" << true << "h" << 0 << 0;
    QTest::newRow("no match leaves the selection, the text stays in the tip")
        << acids << 0 << true << "x y"
        << "NaCl" << true << "xy" << 0 << 0;
    QTest::newRow("no match on a filled line keeps its compound")
        << acids << 2 << true << "x"
        << "H2SO4" << true << "x" << 0 << 0;
    // The first Escape drops the search text, the second closes the list. The entry did not move
    // at any point, so nothing is reported.
    QTest::newRow("no match, escape, escape: the line is as it was")
        << acids << 2 << true << "x Esc Esc"
        << "H2SO4" << false << "" << 0 << 0;
    QTest::newRow("backspace shortens the search without searching again")
        << acids << 3 << true << "h 2 Back"
        << "H2O" << true << "h" << 1 << 0;
    // This row tells the rule apart from a new search: searching "h2" again would go back to H2O,
    // but the entry found by "h2s" stays.
    QTest::newRow("backspace keeps the match of the longer search")
        << acids << 3 << true << "h 2 s Back"
        << "H2SO4" << true << "h2" << 2 << 0;
    QTest::newRow("second backspace ends the search, the list stays open")
        << acids << 3 << true << "h 2 Back Back"
        << "H2O" << true << "" << 1 << 0;
    QTest::newRow("escape during a search keeps the list open") << acids << 3 << true << "h Esc"
                                                                << "H2O" << true << "" << 1 << 0;
    // The one change is the move to H2O during the search; going back to HCl on closing is not
    // reported.
    QTest::newRow("second escape closes the list on the entry of the opening")
        << acids << 3 << true << "h Esc Esc"
        << "HCl" << false << "" << 1 << 0;
    // Down goes from H2O to H2SO4 and then to HCl, two reports; the return to H2O adds none.
    QTest::newRow("escape after the arrows closes on the entry of the opening")
        << acids << 1 << true << "Down Down Esc"
        << "H2O" << false << "" << 2 << 0;
    QTest::newRow("escape on a closed list does nothing") << acids << 2 << true << "Esc"
                                                          << "H2SO4" << false << "" << 0 << 0;
    // The second change is the choice itself: H2O is reported again with the list closed, although
    // the entry is the one the search had already reported.
    QTest::newRow("enter ends the search and closes the list") << acids << 3 << true << "h 2 Enter"
                                                               << "H2O" << false << "" << 2 << 1;
    // Three changes: H2O for "h", H2SO4 for "h2s", and H2SO4 once more when Tab closes the list.
    // The "2" moves nothing.
    QTest::newRow("tab chooses the entry of the search") << acids << 3 << true << "h 2 s Tab"
                                                         << "H2SO4" << false << "" << 3 << 1;
    // Tab reports a choice if the entry differs from the one at the opening; Enter, in a later
    // row, reports it even when they are equal.
    QTest::newRow("tab on the entry of the opening reports nothing")
        << acids << 0 << true << "n Tab"
        << "NaCl" << false << "" << 0 << 0;
    QTest::newRow("down on a closed list opens it and moves on from the line's entry")
        << acids << 1 << true << "Down"
        << "H2SO4" << true << "" << 1 << 0;
    QTest::newRow("alt+down opens the list on the line's entry and is consumed")
        << acids << 2 << true << "Alt+Down"
        << "H2SO4" << true << "" << 0 << 0;
    // Up goes from HCl to H2SO4 and is reported open; the second Alt+Down reports H2SO4 again as
    // the choice, hence 2 and 1.
    QTest::newRow("alt+down on the open list closes it with the highlighted entry")
        << acids << 3 << true << "Alt+Down Up Alt+Down"
        << "H2SO4" << false << "" << 2 << 1;
    // Down starts at the match H2O, not at HCl where the list was opened, so it reaches H2SO4; the
    // tip disappears with the search.
    QTest::newRow("a navigation key ends the search and moves from the match")
        << acids << 3 << true << "h 2 Down"
        << "H2SO4" << true << "" << 2 << 0;
    QTest::newRow("end in the open list") << acids << 1 << true << "Down End"
                                          << "HCl" << true << "" << 2 << 0;
    // End opens the closed list and goes to HCl in the same step, then Home goes to NaCl: two
    // changes.
    QTest::newRow("home in the open list") << acids << 1 << true << "End Home"
                                           << "NaCl" << true << "" << 2 << 0;
    QTest::newRow("right moves like down, delete does not move")
        << acids << 0 << true << "Right Del"
        << "H2O" << true << "" << 1 << 0;
    QTest::newRow("match equal to the current entry raises no change")
        << acids << 0 << true << "n a"
        << "NaCl" << true << "na" << 0 << 0;
    QTest::newRow("closing on the entry of the opening reports nothing")
        << acids << 0 << true << "n Esc Esc"
        << "NaCl" << false << "" << 0 << 0;
    QTest::newRow("enter picks even the entry of the opening") << acids << 0 << true << "n Enter"
                                                               << "NaCl" << false << "" << 1 << 1;
    // The worksheet's list: blank entry, new-compound entry, compounds. Backing out of the list
    // must not leave it on the new-compound entry, which would open the record dialog.
    const QStringList worksheet = {"  ", "New compound", "H2O"};
    // The move to the new-compound entry is reported while the list is open, so a listener that
    // waits for the closed list does not act on it.
    QTest::newRow("down, escape on an empty line keeps it empty")
        << worksheet << 0 << true << "Down Esc"
        << "  " << false << "" << 1 << 0;
    // The same move as above, now followed by a choice: one report with the list open and one with
    // it closed.
    QTest::newRow("down, enter on an empty line chooses the new-compound entry")
        << worksheet << 0 << true << "Down Enter"
        << "New compound" << false << "" << 2 << 1;
    // With no entries the current index is -1; the typed character must leave no tip and no search
    // text behind either.
    QTest::newRow("typing on an empty list opens nothing") << QStringList{} << -1 << true << "h"
                                                           << "" << false << "" << 0 << 0;
    QTest::newRow("down on an empty list opens nothing") << QStringList{} << -1 << true << "Down"
                                                         << "" << false << "" << 0 << 0;
    // The keys stand for a blank and then "x". The blank finds the first entry that begins with
    // one, row 1; blank and "x" go on to row 2. That makes two changes.
    QTest::newRow("blank is a search character")
        << QStringList{"H2O", "  ", " x"} << 0 << true << "  x"
        << " x" << true << " x" << 2 << 0;
    const QStringList cyrillic = {"NaCl", u"Жидкое стекло"_qs, u"жир"_qs};
    // Both Cyrillic entries fit once upper-cased, and the earlier one in the list wins.
    QTest::newRow("Cyrillic letters compare upper-cased")
        << cyrillic << 0 << true << u"ж и"_qs << u"Жидкое стекло"_qs << true << u"жи"_qs << 1 << 0;
    // Compared as typed, the small letter passes over the capital in row 1 and finds row 2.
    QTest::newRow("Cyrillic without UpperKey")
        << cyrillic << 0 << false << u"ж"_qs << u"жир"_qs << true << u"ж"_qs << 1 << 0;
}

void CompoundComboBoxTest::keyRules() {
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    QFETCH(bool, upperKey);
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    QFETCH(bool, dropped);
    QFETCH(QString, tip);
    QFETCH(int, changes);
    QFETCH(int, finalChanges);

    Fixture fixture(entries, current);
    fixture.combo->setUpperKey(upperKey);
    QVERIFY(fixture.show());
    // Key names are separated by blanks; a blank to type is written as a doubled blank.
    typeAll(keys.replace(QLatin1String("  "), QLatin1String(" \x01 ")));
    // Runs the event loop once, so that whatever the last key left queued is delivered before the
    // state is compared.
    QTest::qWait(0);

    KeyComboBox* combo = fixture.combo;
    QCOMPARE(combo->currentText(), selected);
    QCOMPARE(combo->isDropped(), dropped);
    // The control's own flag and the real visibility of the list are separate facts; both must
    // agree with the row.
    QCOMPARE(combo->view()->isVisible(), dropped);
    // An empty tip column asks for three things at once: no search running, no search text and a
    // hidden tip window.
    QCOMPARE(combo->isSearching(), !tip.isEmpty());
    QCOMPARE(combo->searchText(), tip);
    QCOMPARE(combo->hintWindow()->isVisible(), !tip.isEmpty());
    if (!tip.isEmpty()) {
        QCOMPARE(combo->hintWindow()->text(), tip);
    }
    QCOMPARE(fixture.reports.size(), changes);
    QCOMPARE(fixture.finalReports(), finalChanges);
    if (dropped) {
        // What the open list highlights is the control's entry.
        QCOMPARE(combo->view()->currentIndex().row(), combo->currentIndex());
    }
}

void CompoundComboBoxTest::finalChoiceIsReportedAfterDroppedIsCleared() {
    // A listener like the worksheet's: acts only on changes reported while the list is closed.
    Fixture fixture(kAcids, 3);
    QVERIFY(fixture.show());
    QStringList chosen;
    QObject::connect(fixture.combo, &KeyComboBox::changed, fixture.combo, [&] {
        if (!fixture.combo->isDropped()) {
            chosen.append(fixture.combo->currentText());
        }
    });
    // Read inside droppedDown: the open state must be set before the signal goes out, or a
    // listener would take the first search match for a choice.
    bool droppedAtSignal = false;
    QObject::connect(fixture.combo, &KeyComboBox::droppedDown, fixture.combo,
                     [&] { droppedAtSignal = fixture.combo->isDropped(); });
    typeAll("h 2 s");
    QVERIFY(droppedAtSignal);
    // The search has already moved the entry from HCl by way of H2O to H2SO4, but with the list
    // open, so this listener has recorded nothing.
    QVERIFY(chosen.isEmpty());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2SO4"));
    press("Enter");
    QCOMPARE(chosen, QStringList{"H2SO4"});
    QVERIFY(!fixture.combo->isDropped());
    // Leaves time for a late second report; the list of choices must still hold a single one
    // afterwards.
    QTest::qWait(10);
    QCOMPARE(chosen, QStringList{"H2SO4"});
}

void CompoundComboBoxTest::clickOnAnEntryIsTheChoice() {
    Fixture fixture(kAcids, 0);
    QVERIFY(fixture.show());
    // F4 opens the list without moving the entry, so no report may exist before the click.
    press("F4");
    QVERIFY(fixture.combo->isDropped());
    QVERIFY(fixture.reports.isEmpty());
    QAbstractItemView* list = fixture.combo->view();
    QTRY_VERIFY(list->isVisible());
    // visualRect() is in the coordinates of the viewport, which is why the mouse events go there
    // and not to the view.
    const QRect entry = list->visualRect(fixture.model.index(2));
    QTest::mouseMove(list->viewport(), entry.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_VERIFY(!fixture.combo->isDropped());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2SO4"));
    // The single report is the click's. The pointer moving onto the entry first must not add one.
    QCOMPARE(fixture.reports.size(), 1);
    QCOMPARE(fixture.reports.front().text, QStringLiteral("H2SO4"));
    QCOMPARE(fixture.reports.front().dropped, false);
}

void CompoundComboBoxTest::hoverMovesOnlyTheHighlight() {
    Fixture fixture(kAcids, 1);
    QVERIFY(fixture.show());
    press("F4");
    QAbstractItemView* list = fixture.combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseMove(list->viewport(), list->visualRect(fixture.model.index(3)).center());
    // From here the view's highlight is in row 3 while the control is still on row 1; keys and
    // closing have to deal with that difference.
    QCOMPARE(list->currentIndex().row(), 3);
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2O"));
    // A key moves on from the highlight; Escape then goes back to the entry of the opening.
    press("Up");
    // Up counted from the hovered HCl, row 3 to row 2. Counted from H2O it would have ended on
    // NaCl.
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2SO4"));
    press("Esc");
    QVERIFY(!fixture.combo->isDropped());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2O"));
    QTest::qWait(10);
    // The one report belongs to Up; neither the hover nor the return to H2O on Escape makes one.
    QCOMPARE(fixture.reports.size(), 1);
    QCOMPARE(fixture.finalReports(), 0);
}

void CompoundComboBoxTest::tabTakesTheSearchedEntryNotTheMouseHighlight() {
    // The pointer rests over the open list (the wheel scrolls entries under it): Tab goes on
    // with the entry the search selected, which the closed face shows.
    Fixture fixture(kAcids, 0);
    QVERIFY(fixture.show());
    typeAll("h 2 s");
    QAbstractItemView* list = fixture.combo->view();
    QTRY_VERIFY(list->isVisible());
    const QPoint over = list->visualRect(fixture.model.index(3)).center();
    // Two moves inside the same entry, the first two pixels higher. They carry the highlight from
    // the searched H2SO4 to HCl, so the view and the control disagree when Tab comes.
    QTest::mouseMove(list->viewport(), over - QPoint(0, 2));
    QTest::mouseMove(list->viewport(), over);
    QTRY_COMPARE(list->currentIndex().row(), 3);
    press("Tab");
    QVERIFY(!fixture.combo->isDropped());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2SO4"));
    QTest::qWait(10);
    // Tab makes one final report, and its text is the searched entry rather than the hovered HCl.
    QCOMPARE(fixture.finalReports(), 1);
    QCOMPARE(fixture.reports.back().text, QStringLiteral("H2SO4"));
}

void CompoundComboBoxTest::clickBesideTheListGoesBackToTheEntryOfTheOpening() {
    Fixture fixture(kAcids, 3);
    QVERIFY(fixture.show());
    typeAll("h 2 s");
    QVERIFY(fixture.combo->isDropped());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("H2SO4"));
    // Through the window, as the platform delivers it: the open list takes the click first.
    QTest::mouseClick(fixture.window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!fixture.combo->isDropped());
    QVERIFY(!fixture.combo->hintWindow()->isVisible());
    QVERIFY(!fixture.combo->isSearching());
    // HCl was current when "h" opened the list. Both entries reached by the search are given up,
    // and the closing itself is not reported as a choice.
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("HCl"));
    QTest::qWait(10);
    QCOMPARE(fixture.finalReports(), 0);
}

void CompoundComboBoxTest::focusLeavingClosesTheListWithoutAChoice() {
    // The focus leaves the open list for another control, as a program or another window may
    // take it: the list closes on the entry of the opening and nothing is reported.
    Fixture fixture(kAcids, 3);
    auto* other = new QLineEdit(&fixture.window);
    fixture.window.layout()->addWidget(other);
    QVERIFY(fixture.show());
    typeAll("h 2 s");
    // While the list is open the focus is on its view, not on the control, so it is the view's
    // loss of focus that has to close the list.
    QVERIFY(fixture.combo->view()->hasFocus());
    other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(!fixture.combo->view()->isVisible());
    QVERIFY(!fixture.combo->isDropped());
    QVERIFY(!fixture.combo->hintWindow()->isVisible());
    QCOMPARE(fixture.combo->currentText(), QStringLiteral("HCl"));
    QTest::qWait(10);
    // The search reported its moves while the list was open; none of the reports may come from the
    // closed list.
    QCOMPARE(fixture.finalReports(), 0);
}

void CompoundComboBoxTest::escapeOnAClosedListIsConsumed() {
    // In a dialog an unconsumed Escape would cancel the dialog.
    QStringListModel model(kAcids);
    // Declared after the model and therefore destroyed first, together with the list that still
    // refers to the model.
    QDialog dialog;
    auto* combo = new CompoundComboBox(&dialog);
    combo->setModel(&model);
    combo->setCurrentIndex(2);
    (new QVBoxLayout(&dialog))->addWidget(combo);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Escape);
    QTest::qWait(10);
    // A key event that a widget ignores goes on to its parent, and QDialog answers Escape by
    // rejecting and hiding itself.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(!combo->isDropped());
    QCOMPARE(combo->currentText(), QStringLiteral("H2SO4"));
}

void CompoundComboBoxTest::wheelNeverChangesAClosedList() {
    QStringListModel model(kAcids);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* focused = new CompoundComboBox(&window);
    auto* unfocused = new CompoundComboBox(&window);
    QList<CompoundComboBox*> reported;
    for (CompoundComboBox* combo : {focused, unfocused}) {
        combo->setModel(&model);
        // Row 1 has a neighbour on either side, so a step in either direction would show in the
        // text.
        combo->setCurrentIndex(1);
        layout->addWidget(combo);
        QObject::connect(combo, &KeyComboBox::changed, combo,
                         [&reported, combo] { reported.append(combo); });
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    for (CompoundComboBox* combo : {focused, unfocused}) {
        // One notch down, then two up. If the wheel moved the entry it would go 1, 2, 1, 0 and end
        // on NaCl, so the steps cannot cancel out unnoticed.
        for (const int notch : {-120, 120, 120}) {
            const QPoint at = combo->rect().center();
            QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
        }
        QCOMPARE(combo->currentText(), QStringLiteral("H2O"));
        QVERIFY(!combo->isDropped());
    }
    QTest::qWait(10);
    QVERIFY(reported.isEmpty());
}

void CompoundComboBoxTest::tipWindowPlaceAndSize() {
    Fixture fixture(kAcids, 0);
    QFont hintFont(QStringLiteral("DejaVu Sans"));
    // A size in pixels, and the same font for the metrics below, let the tip's size be compared
    // exactly.
    hintFont.setPixelSize(11);
    fixture.combo->setHintFont(hintFont);
    QVERIFY(fixture.show());
    typeAll("h 2 s");
    QLabel* tip = fixture.combo->hintWindow();
    QVERIFY(tip->isVisible());
    QVERIFY(tip->windowFlags().testFlag(Qt::ToolTip));
    QVERIFY(tip->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!tip->hasFocus());
    // The tip must not take the focus from the open list, or the next character would no longer
    // reach the search.
    QCOMPARE(QApplication::focusWidget(), fixture.combo->view());
    // The tip's top left corner lies 2 pixels in from the control's left edge and half its height
    // down, in screen coordinates.
    const QPoint anchor = fixture.combo->mapToGlobal(QPoint(2, fixture.combo->height() / 2));
    QCOMPARE(tip->geometry().topLeft(), anchor);
    const QFontMetrics metrics(hintFont);
    // The text's advance plus 6 pixels across and the font's height plus 4 down. The size follows
    // the text, so after Backspace it is measured for "h2".
    QCOMPARE(tip->size(), QSize(metrics.horizontalAdvance("h2s") + 6, metrics.height() + 4));
    QCOMPARE(tip->font(), hintFont);
    press("Back");
    QCOMPARE(tip->size(), QSize(metrics.horizontalAdvance("h2") + 6, metrics.height() + 4));
}

void CompoundComboBoxTest::tipWindowStaysOnTheScreen() {
    Fixture fixture(kAcids, 0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Leaves the window about 60 pixels to the right and 20 below its corner, so a tip at its
    // usual place would run off the screen.
    fixture.window.move(screen.right() - 60, screen.bottom() - 20);
    QVERIFY(fixture.show());
    // No entry begins with "a", but unmatched characters stay in the tip, so it grows to ten of
    // them.
    typeAll("a b c d e f g h i j");
    const QRect tip = fixture.combo->hintWindow()->geometry();
    // Makes sure the tip really is too wide for the space left; otherwise the next check would say
    // nothing about moving it back.
    QVERIFY(tip.width() > 60);
    QCOMPARE(tip.right(), screen.right());
    QVERIFY(tip.bottom() <= screen.bottom());
    QVERIFY(tip.left() >= screen.left() && tip.top() >= screen.top());
}

void CompoundComboBoxTest::listsSharingOneModelKeepTheirOwnSelection() {
    QStringListModel model(kAcids);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new CompoundComboBox(&window);
    auto* second = new CompoundComboBox(&window);
    // Both lists start on NaCl and use the same model object, but each has a current index of its
    // own.
    for (CompoundComboBox* combo : {first, second}) {
        combo->setModel(&model);
        combo->setCurrentIndex(0);
        layout->addWidget(combo);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    typeAll("h c Enter");
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    typeAll("h 2 s Enter");
    // Checked after the second list has chosen: its search and choice must not have moved the
    // first one.
    QCOMPARE(first->currentText(), QStringLiteral("HCl"));
    QCOMPARE(second->currentText(), QStringLiteral("H2SO4"));

    // A new list in the shared model is searched anew by both.
    model.setStringList({"NaCl", "HNO3", "HCl"});
    // Gives a known start after the model's content was replaced; the focus then has to come back
    // from the second list, as keys go to the focus.
    first->setCurrentIndex(0);
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    typeAll("h n Enter");
    QCOMPARE(first->currentText(), QStringLiteral("HNO3"));
}

void CompoundComboBoxTest::entriesHaveTheItemHeight() {
    Fixture fixture(kAcids, 0);
    // These are the control's defaults, read before the test sets a height of its own.
    QCOMPARE(fixture.combo->itemHeight(), 19);
    QCOMPARE(fixture.combo->maxVisibleItems(), 8);
    QVERIFY(!fixture.combo->isEditable());
    fixture.combo->setItemHeight(23);
    QVERIFY(fixture.show());
    press("F4");
    QAbstractItemView* list = fixture.combo->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->visualRect(fixture.model.index(1)).height(), 23);
    // Row 3 starts exactly 69 pixels below row 0, so there is no gap between entries.
    QCOMPARE(list->visualRect(fixture.model.index(3)).top(),
             list->visualRect(fixture.model.index(0)).top() + 3 * 23);
}

void CompoundComboBoxTest::screenReaderHearsTheNameAndTheCompound() {
    // What the accessibility bus carries: the list's name, its value and its text are the
    // compound shown (a reader such as Orca reads a combo box's value from its text).
    const QStringList entries = {"  ", "NaCl", "H2O", "H2SO4"};
    Fixture fixture(entries, 1);
    fixture.combo->setAccessibleName(QStringLiteral("Compound, line 1"));
    auto* label = new QLabel(QStringLiteral("Solvent"), &fixture.window);
    auto* labelled = new CompoundComboBox(&fixture.window);
    labelled->setModel(&fixture.model);
    // The buddy label is the only source of a name for this list, which gets no accessible name of
    // its own.
    label->setBuddy(labelled);
    QVERIFY(fixture.show());

    // Gathers role, name, value, whole text and the extent of the attribute run at offset 0 as
    // strings, so one comparison covers them all and a failure prints them.
    const auto exposed = [](KeyComboBox* combo) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
        QAccessibleTextInterface* text = face->textInterface();
        if (text == nullptr) {
            return QStringList{QStringLiteral("no text")};
        }
        // Start values that no valid run has: if attributes() left them alone, the last string
        // could not equal a range such as 0-4.
        int start = -1;
        int end = -1;
        text->attributes(0, &start, &end);
        return QStringList{QString::number(face->role()), face->text(QAccessible::Name),
                           face->text(QAccessible::Value), text->text(0, text->characterCount()),
                           QStringLiteral("%1-%2").arg(start).arg(end)};
    };
    const QString comboRole = QString::number(QAccessible::ComboBox);
    QCOMPARE(exposed(fixture.combo),
             (QStringList{comboRole, "Compound, line 1", "NaCl", "NaCl", "0-4"}));

    // Typing chooses; the value follows the open list and the choice.
    typeAll("h 2 s");
    // Qt keeps and owns this interface for the widget, so it is used again below after the list
    // has closed and must not be deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(fixture.combo);
    // The state has to follow the list: expanded while it is open, collapsed after Enter.
    QVERIFY(face->state().expanded);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("H2SO4"));
    press("Enter");
    QVERIFY(face->state().collapsed);
    QCOMPARE(exposed(fixture.combo),
             (QStringList{comboRole, "Compound, line 1", "H2SO4", "H2SO4", "0-5"}));

    // The blank entry reads as no compound; a list without a name of its own takes its label's.
    fixture.combo->setCurrentIndex(0);
    // The entry consists of two blanks, but name, value and text are exposed without them: the
    // value is empty and the run is 0-0.
    QCOMPARE(exposed(fixture.combo), (QStringList{comboRole, "Compound, line 1", "", "", "0-0"}));
    labelled->setCurrentIndex(2);
    QCOMPARE(exposed(labelled), (QStringList{comboRole, "Solvent", "H2O", "H2O", "0-3"}));
}

void CompoundComboBoxTest::searchIndexFindsTheFirstEntryInListOrder() {
    KeySearchIndex index;
    // Without keys even the empty prefix has no match; once keys are there it matches row 0, as
    // the first case below shows.
    QCOMPARE(index.firstMatch(QString()), -1);
    // The order of appending gives the rows: H2SO4 is 0, H 1, HCL 2, H2O 3, H2SO4*5H2O 4 and NA 5.
    for (const char* key : {"H2SO4", "H", "HCL", "H2O", "H2SO4*5H2O", "NA"}) {
        index.append(QString::fromLatin1(key));
    }
    struct Case {
        const char* prefix;
        int row;
    };
    // The lowest row that begins with the prefix wins, and an exact key has no preference: "H"
    // gives 0 although row 1 is exactly H. "H2SO4*" passes over row 0, which is too short, and
    // gives 4.
    const Case cases[] = {
        {"", 0},         {"H", 0},        {"HC", 2}, {"H2O", 3},  {"H2SO4", 0}, {"H2SO4*", 4},
        {"H2SO4*5H", 4}, {"H2SO4*6", -1}, {"N", 5},  {"NAX", -1}, {"X", -1},
    };
    for (const Case& c : cases) {
        QVERIFY2(index.firstMatch(QString::fromLatin1(c.prefix)) == c.row, c.prefix);
    }

    // A key shorter than a long prefix never matches, even where the next key would continue it.
    KeySearchIndex adjacent;
    // The first two keys read one after the other spell ABCDEFGHIJK, the prefix searched below. A
    // match must stay within one key, so the answer is row 2.
    for (const char* key : {"ABCDEFGHI", "JK", "ABCDEFGHIJKL"}) {
        adjacent.append(QString::fromLatin1(key));
    }
    QCOMPARE(adjacent.firstMatch(QStringLiteral("ABCDEFGHIJK")), 2);
    // Here rows 0 and 2 both fit, and the earlier one is returned.
    QCOMPARE(adjacent.firstMatch(QStringLiteral("ABCDEFGHI")), 0);
}

void CompoundComboBoxTest::upperKeyTextKeepsLengthAndCyrillic() {
    // Full upper-casing would turn ß into SS and make the text longer; it stays as it is, so every
    // character keeps its position.
    QCOMPARE(upperKeyText(u"h2so4 жёлтый ß"_qs), u"H2SO4 ЖЁЛТЫЙ ß"_qs);
    QCOMPARE(upperKeyText(QString()), QString());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(CompoundComboBoxTest)
#include "compound_combo_box_test.moc"
