// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/worksheet.h"

#include "app/tables.h"
#include "lines/line_tests.h"
#include "lines/memory_worksheet.h"
#include "support/chem_fixture.h"
#include "worksheet/worksheet_store.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace molverix::worksheet {

using namespace molverix::lines;
namespace {

// One run of the program on the fixture's table directory: its own worksheet table connection,
// lines and worksheet, started as the main window starts (marks first, then the rebuild).
struct ProgramRun {
    // The table connection is this run's own, but the compound catalog belongs to `chem`, so the
    // fixture must outlive the run. Two runs on one fixture share nothing of the worksheet except
    // what is stored in the table directory.
    explicit ProgramRun(testing::ChemFixture& chem, app::Language language = app::Language::Russian)
        : config(app::ConfigTable::open(chem.dir().str())),
          sheet(lines, chem.catalog(), &config, language) {}

    // Returns the saved language when it differs from the one the sheet was built with, and
    // nullopt when there is nothing to switch. The caller therefore learns of a language change
    // only through this result.
    std::optional<app::Language> start() {
        sheet.restoreFixedMarks();
        return sheet.buildItems();
    }
    // Selecting in the in-memory lines does not tell the sheet anything; compoundChosen does, and
    // that call starts the calculation. The false means the list is no longer dropped down, so the
    // choice counts as final.
    void choose(int line, const std::string& compound) {
        lines.selectCompound(line, compound);
        sheet.compoundChosen(line, false);
    }

    // The order of these members matters: `sheet` works on `lines` and holds a pointer to
    // `config`, so both must be built before it and destroyed after it.
    app::ConfigTable config;
    MemoryWorksheet lines;
    Worksheet sheet;
};

// Changes the worksheet table through a second, short-lived connection, closed on return, so it
// can be used while a run has the table open. OPEN_READWRITE does not create a file: the open
// throws if the table is not there yet.
void exec(const testing::ChemFixture& chem, const std::string& sql) {
    SQLite::Database db(chem.dir().file(app::ConfigTable::kFileName), SQLite::OPEN_READWRITE);
    db.exec(sql);
}

TEST(PersistenceTest, RoundTripOfTheWholeWorksheet) {
    testing::ChemFixture chem;
    {
        // The block ends this run before the next one opens the table, so everything the second
        // run shows must have come from disk.
        ProgramRun first(chem);
        EXPECT_FALSE(first.start());
        first.lines.setAutoCoefficients(true);
        first.sheet.toggleAutoCoefficients();
        first.choose(1, "H2");
        first.choose(2, "O2");
        first.choose(9, "H2O");
        first.lines.setCoefficientText(2, "1");
        first.sheet.coefficientTyped(2);
        // 4 g of H2 (molar mass 2) is 2 mol for coefficient 2, so 1 mol per unit. That makes O2 1
        // × 32 = 32 g and H2O 2 × 18 = 36 g. The typed text stays "4", while computed masses get
        // five decimals.
        first.lines.setMassText(1, "4");
        first.sheet.massTyped(1);
        first.lines.setPlacement({116, 93, 640, 420, false});
        first.sheet.setLanguage(app::Language::English);
        first.sheet.saveWorksheet();
    }
    ProgramRun second(chem);
    // The run was built with the default Russian, so the saved English is reported as a switch.
    EXPECT_EQ(second.start(), app::Language::English);
    EXPECT_EQ(second.sheet.language(), app::Language::English);
    const char* compounds[] = {"H2", "O2", "H2O"};
    const int usedLines[] = {1, 2, 9};
    const char* coefficients[] = {"2", "1", "2"};
    const char* masses[] = {"4", "32.00000", "36.00000"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(usedLines[i]);
        EXPECT_EQ(second.lines.compoundName(usedLines[i]), compounds[i]);
        EXPECT_EQ(second.lines.coefficientText(usedLines[i]), coefficients[i]);
        EXPECT_EQ(second.lines.massText(usedLines[i]), masses[i]);
    }
    EXPECT_EQ(second.lines.compoundIndex(3), 0);
    // Just the typed coefficient is locked and just the typed mass is the reference; the computed
    // values of the other lines must not come back as either.
    for (int line = 1; line <= kLineCount; ++line) {
        EXPECT_EQ(second.lines.locked(line), line == 2) << line;
        EXPECT_EQ(second.lines.reference(line), line == 1) << line;
    }
    EXPECT_EQ(second.lines.lastLine(), 1);
    EXPECT_TRUE(second.lines.autoCoefficients());
    EXPECT_EQ(second.lines.placement(), (WindowPlacement{116, 93, 640, 420, false}));
    // The labels of the rebuild are in the restored language.
    EXPECT_EQ(second.lines.balanceLabel().text, "Balance Ok");

    // The same worksheet in the new language: the rebuild finds nothing more to switch.
    second.sheet.setLanguage(app::Language::English);
    EXPECT_FALSE(second.sheet.buildItems());
    EXPECT_EQ(second.lines.compoundItems()[1], "New compound");

    second.lines.setPlacement({1, 2, 3, 4, true});
    second.sheet.saveWorksheet();
    ProgramRun third(chem);
    EXPECT_EQ(third.start(), app::Language::English);
    EXPECT_TRUE(third.lines.placement().maximized);
}

// Marks saved by an earlier version can lock a blank coefficient: the restored line is balanced
// as a free one and freed, instead of giving a unique solution of blank coefficients.
TEST(PersistenceTest, ARestoredLockWithoutANumberIsBalancedAsFree) {
    testing::ChemFixture chem;
    {
        ProgramRun first(chem);
        (void)first.start();
        first.lines.setAutoCoefficients(true);
        first.sheet.toggleAutoCoefficients();
        first.choose(1, "H2");
        first.choose(2, "O2");
        first.choose(9, "H2O");
        first.sheet.saveWorksheet();
    }
    exec(chem, "UPDATE CONFIG SET Koeff = '' WHERE Num IN (1, 2)");
    exec(chem, "UPDATE CONFIG SET Compound = '++' WHERE Num = 103");

    ProgramRun run(chem);
    run.lines.setAutoCoefficients(
        false); // as the window's box starts; restoring checks it and balances
    (void)run.start();
    // With both locks dropped the equation has no fixed value left, so the pass gives the smallest
    // whole numbers, 2, 1 and 2, and fills the blank edits.
    EXPECT_EQ(run.lines.coefficientText(1), "2");
    EXPECT_EQ(run.lines.coefficientText(2), "1");
    EXPECT_EQ(run.lines.coefficientText(9), "2");
    EXPECT_FALSE(run.lines.locked(1));
    EXPECT_FALSE(run.lines.locked(2));
    EXPECT_EQ(run.lines.solutionLabel().text, "Решение единственно");
}

TEST(PersistenceTest, RecordLayout) {
    testing::ChemFixture chem;
    ProgramRun run(chem);
    (void)run.start();
    // With automatic coefficients off, no pass replaces the values below. They are set directly on
    // the lines, without the typed handlers, so the save meets exactly these texts and marks.
    run.lines.setAutoCoefficients(false);
    run.choose(16, "NaCl");
    run.lines.setCoefficientText(16, "12345678901");
    // Five characters more than the record keeps: the mass is cut to 20 on saving, unlike the
    // coefficient.
    run.lines.setMassText(16, std::string(25, '7'));
    run.lines.setLocked(4, true);
    run.lines.setLastLine(16);
    run.lines.setPlacement({-8, 12, 1024, 700, true});
    run.sheet.saveWorksheet();

    const auto line16 = run.config.read(16);
    ASSERT_TRUE(line16);
    EXPECT_EQ(line16->coefficient, "12345678901") << "a coefficient is kept whole";
    EXPECT_EQ(line16->compound, "NaCl");
    EXPECT_EQ(line16->mass, std::string(20, '7'));
    EXPECT_EQ(line16->lastLine, 16);
    EXPECT_FALSE(line16->autoCoefficients);
    const auto line3 = run.config.read(3);
    EXPECT_EQ(line3->lastLine, 16);
    EXPECT_EQ(line3->compound, "  ");
    const auto placement = run.config.read(app::kPlacementRecord);
    // The placement borrows the fields of a line record: left, top and width are stored as texts
    // in coefficient, compound and mass, the height in lastLine and the maximized flag in
    // autoCoefficients.
    EXPECT_EQ(placement->coefficient, "-8");
    EXPECT_EQ(placement->compound, "12");
    EXPECT_EQ(placement->mass, "1024");
    EXPECT_EQ(placement->lastLine, 700);
    EXPECT_TRUE(placement->autoCoefficients);
    EXPECT_EQ(run.config.read(app::kLanguageRecord)->coefficient, "1");
    EXPECT_EQ(run.config.read(app::kFixedMarksRecord)->compound, "---+------------");
}

TEST(PersistenceTest, SaveConfIsOneTransaction) {
    testing::ChemFixture chem;
    ProgramRun run(chem);
    (void)run.start();
    run.choose(1, "H2");
    // This save must succeed first: it leaves H2 as the state to fall back to and makes sure
    // record 103 exists, because the trigger fires on an update and not on an insert.
    run.sheet.saveWorksheet();
    // The table refuses the fixed marks, the last record of a save.
    exec(chem, "CREATE TRIGGER refuse_marks BEFORE UPDATE ON CONFIG WHEN NEW.Num = 103 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    run.choose(1, "O2");
    run.lines.setCoefficientText(5, "9");
    EXPECT_THROW(run.sheet.saveWorksheet(), app::TableError);
    // Record 1 was written before the marks were refused, so finding H2 instead of O2 shows that
    // the failed save rolled back its earlier writes as well.
    EXPECT_EQ(run.config.read(1)->compound, "H2");
    EXPECT_EQ(run.config.read(5)->coefficient, "");
}

TEST(PersistenceTest, ARefusedSaveAroundTheCompoundEditorsKeepsTheLines) {
    testing::ChemFixture chem;
    ProgramRun run(chem);
    (void)run.start();
    run.choose(1, "H2");
    run.choose(9, "H2O");
    run.sheet.saveWorksheet();
    run.choose(2, "O2");
    run.lines.setCoefficientText(9, "7");
    // The worksheet table refuses every write from now on, as a write-protected file does.
    exec(chem, "CREATE TRIGGER refuse_updates BEFORE UPDATE ON CONFIG "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    exec(chem, "CREATE TRIGGER refuse_inserts BEFORE INSERT ON CONFIG "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_THROW(run.sheet.saveWorksheet(), app::TableError);

    // The database command still runs the browser, and the lines are not those of the save.
    bool browsed = false;
    // Adds a compound of one element, given by atomic number and atom count. It goes into the
    // compound table, which the triggers on CONFIG do not touch.
    const auto addCompound = [&chem](const std::string& name, int element, double count) {
        app::CompoundRecord record;
        record.name = name;
        record.elements[0] = element;
        record.counts[0] = count;
        chem.compounds().insert(record);
    };
    // Unlike the direct save above, openDatabase must not let the refused save escape as an
    // exception: the callback still runs, and the compound lists are rebuilt afterwards with the
    // lines as they stand.
    EXPECT_FALSE(run.sheet.openDatabase([&] {
        browsed = true;
        addCompound("O3", 8, 3);
    }));
    EXPECT_TRUE(browsed);
    EXPECT_EQ(run.lines.compoundName(1), "H2");
    EXPECT_EQ(run.lines.compoundName(2), "O2");
    EXPECT_EQ(run.lines.compoundName(9), "H2O");
    EXPECT_EQ(run.lines.coefficientText(9), "7");
    // Index 0 is the blank entry, which is also what a name missing from the list gives.
    EXPECT_NE(indexFromName(run.lines.compoundItems(), "O3"), 0);

    // So does the record dialog's new compound.
    addCompound("N2", 7, 2);
    run.lines.selectCompound(5, "N2");
    run.sheet.newCompoundConfirmed(5, "N2");
    EXPECT_EQ(run.lines.compoundName(5), "N2");
    EXPECT_EQ(run.lines.compoundName(2), "O2");
    EXPECT_EQ(run.lines.coefficientText(9), "7");
    EXPECT_NE(run.config.read(2)->compound, "O2"); // nothing was saved
}

TEST(PersistenceTest, FixedMarks) {
    const struct {
        const char* name;
        std::optional<std::string> marks;
        std::vector<int> locked;
    } cases[] = {
        {"no record 103", std::nullopt, {}},
        {"three marks", "+-+", {1, 3}},
        {"all sixteen",
         "++++++++++++++++",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"a Cyrillic character takes one place", "ё+", {2}},
        {"longer text", "-----------------+", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so that marks written for one cannot reach the next.
        testing::ChemFixture chem;
        if (c.marks) {
            app::ConfigTable config = app::ConfigTable::open(chem.dir().str());
            app::ConfigWrite write;
            write.number = app::kFixedMarksRecord;
            write.compound = *c.marks;
            config.write({write});
        }
        ProgramRun run(chem);
        // Locking every line first shows that restoring also clears locks. Without this, the lines
        // expected to be free would pass even if restoreFixedMarks did nothing.
        for (int line = 1; line <= kLineCount; ++line) {
            run.lines.setLocked(line, true);
        }
        run.sheet.restoreFixedMarks();
        for (int line = 1; line <= kLineCount; ++line) {
            const bool expected =
                std::find(c.locked.begin(), c.locked.end(), line) != c.locked.end();
            EXPECT_EQ(run.lines.locked(line), expected) << line;
        }
    }
}

TEST(PersistenceTest, RestoreCopesWithWhatTheTableHolds) {
    testing::ChemFixture chem;
    {
        ProgramRun run(chem);
        (void)run.start();
        run.choose(3, "NaCl");
        run.lines.setCoefficientText(3, "3");
        run.lines.setPlacement({5, 6, 7, 8, false});
        run.sheet.saveWorksheet();
    }
    ASSERT_TRUE(chem.compounds().remove(chem.compounds().findByName("NaCl")->id));
    exec(chem, "DELETE FROM CONFIG WHERE Num IN (5, 101)");
    exec(chem, "UPDATE CONFIG SET LastLine = 99, AutoKoeff = 1 WHERE Num = 16");
    exec(chem, "UPDATE CONFIG SET Koeff = 'left' WHERE Num = 100");

    ProgramRun run(chem);
    // These starting values differ from what the table holds, so a placement left alone and a box
    // checked by the restore can both be told apart from values that never changed.
    run.lines.setPlacement({1, 1, 1, 1, false});
    run.lines.setAutoCoefficients(false);
    EXPECT_FALSE(run.start());
    // The deleted compound comes back blank; its coefficient is kept.
    EXPECT_EQ(run.lines.compoundIndex(3), 0);
    EXPECT_EQ(run.lines.coefficientText(3), "3");
    // A reference line outside 1..16 is no reference line.
    EXPECT_EQ(run.lines.lastLine(), 0);
    // LastLine and AutoKoeff come from line 16.
    EXPECT_TRUE(run.lines.autoCoefficients());
    // A placement whose texts are not numbers is ignored.
    EXPECT_EQ(run.lines.placement(), (WindowPlacement{1, 1, 1, 1, false}));
    // The missing line record is created again.
    EXPECT_TRUE(run.config.read(5));
    // Starting recreates the missing line record but not the language record, which stays absent
    // until something saves it.
    EXPECT_FALSE(run.config.read(app::kLanguageRecord));
}

TEST(PersistenceTest, RecordParsers) {
    app::ConfigRecord placement;
    // Surrounding spaces and a leading plus sign are accepted in the number texts.
    placement.coefficient = " 10 ";
    placement.compound = "+20";
    placement.mass = "300";
    placement.lastLine = 400;
    EXPECT_EQ(placementFromRecord(placement), (WindowPlacement{10, 20, 300, 400, false}));
    placement.mass = "3e2";
    EXPECT_FALSE(placementFromRecord(placement));
    // The same unreadable width no longer matters once the flag is set: a maximized window is
    // restored even without a usable normal place.
    placement.autoCoefficients = true;
    ASSERT_TRUE(placementFromRecord(placement));
    EXPECT_TRUE(placementFromRecord(placement)->maximized);

    app::ConfigRecord language;
    const struct {
        const char* text;
        std::optional<app::Language> language;
    } cases[] = {{"1", app::Language::Russian},
                 {"2", app::Language::English},
                 {" 2", app::Language::English},
                 {"3", std::nullopt},
                 {"", std::nullopt},
                 {"two", std::nullopt},
                 {"0", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The coefficient text alone decides the language; the other fields of the record keep
        // their defaults.
        language.coefficient = c.text;
        EXPECT_EQ(languageFromRecord(language), c.language);
    }
}

TEST(PersistenceTest, FitPlacementBringsASavedPlaceOntoTheScreen) {
    // With these values an edge computed in int as left plus width would overflow, so the last
    // case needs arithmetic that avoids it.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const ScreenArea small{0, 0, 640, 480};
    const ScreenArea large{0, 0, 1280, 800};
    // Left, top, right and bottom. A placement describes the window without its frame, so the
    // small screen has room for 640 - 4 - 4 = 632 by 480 - 24 - 4 = 452, starting at (4, 24).
    const FrameMargins frame{4, 24, 4, 4};
    const struct {
        const char* name;
        ScreenArea area;
        WindowPlacement saved;
        WindowPlacement fitted;
    } cases[] = {
        {"fits: kept", large, {116, 93, 640, 375, false}, {116, 93, 640, 375, false}},
        {"fits exactly, frame included", small, {4, 24, 632, 452, false}, {4, 24, 632, 452, false}},
        {"small and fitting: not enlarged",
         small,
         {10, 30, 300, 200, false},
         {10, 30, 300, 200, false}},
        {"saved at 1280x800, started at 640x480",
         small,
         {80, 93, 1192, 375, false},
         {4, 93, 632, 375, false}},
        {"as large as the big screen: shrunk to the small one",
         small,
         {4, 24, 1272, 772, false},
         {4, 24, 632, 452, false}},
        {"past the right edge only: moved left, size kept",
         large,
         {1000, 93, 640, 375, false},
         {636, 93, 640, 375, false}},
        {"past the bottom only: moved up",
         large,
         {100, 600, 640, 375, false},
         {100, 421, 640, 375, false}},
        {"title bar above the screen: moved down",
         large,
         {100, -50, 640, 375, false},
         {100, 24, 640, 375, false}},
        {"left of the screen: moved right",
         large,
         {-300, 93, 640, 375, false},
         {4, 93, 640, 375, false}},
        {"screen smaller than the worksheet: top-left corner on it",
         {0, 0, 600, 300},
         {50, 50, 1000, 700, false},
         {4, 24, 632, 350, false}},
        {"a screen that does not start at 0",
         {1280, 0, 1024, 768},
         {100, 100, 640, 375, false},
         {1284, 100, 640, 375, false}},
        {"maximized: the normal place is fitted, the flag kept",
         small,
         {0, 0, 1272, 772, true},
         {4, 24, 632, 452, true}},
        {"numbers at the ends of int",
         small,
         {kMax, kMin, kMax, kMax, false},
         {4, 24, 632, 452, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 632 and 350 limit how far a window is shrunk; they do not enlarge a smaller one, so
        // 300x200 stays. Too far right on the large screen, the left edge becomes 1280 - 4 - 640 =
        // 636; too low, the top becomes 800 - 4 - 375 = 421. On the 600x300 screen even the
        // minimum does not fit, and the top-left corner wins.
        EXPECT_EQ(fitPlacement(c.saved, c.area, frame, 632, 350), c.fitted);
    }
}

} // namespace
} // namespace molverix::worksheet
