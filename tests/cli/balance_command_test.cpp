// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/balance_command.h"

#include "app/tables.h"
#include "support/chem_fixture.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace molverix::cli {
namespace {

using molverix::testing::CommandRun;

// The equation travels as one element of the list, blanks included. The tests read the exit code,
// the standard output and the error output separately from the result.
CommandRun runBalance(const std::vector<std::string>& args) {
    return molverix::testing::runCommand(kBalanceCommand, args);
}

TEST(BalanceCommandTest, WaterWithAMassOnTheDeliveredTables) {
    const CommandRun r =
        runBalance({"--db", MOLVERIX_TABLES_DIR, "H2 + O2 = H2O", "--mass", "H2=4"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, "1  2  H2    2.0159  4         reference\n"
                     "2  1  O2   31.9988  31.74673\n"
                     "9  2  H2O  18.0153  35.74673\n"
                     "Решение единственно\n"
                     "Материальный баланс ПОЛНЫЙ\n");
    EXPECT_EQ(r.err, "");
}

// A typed coefficient is locked, and with both locked there is nothing left to solve, so the
// solution is "none" whatever the numbers are. The balance is judged apart from that: 3 against 2
// is incomplete, 3 against 3 is full. Without a reference mass the mass column shows "-".
TEST(BalanceCommandTest, EveryLineLockedGivesTheVerdictOfTheTypedCoefficients) {
    const CommandRun r = runBalance({"--db", MOLVERIX_TABLES_DIR, "3 H2 = 2 H2"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, "1  3  H2  2.0159  -  locked\n"
                     "9  2  H2  2.0159  -  locked\n"
                     "Решение отсутствует\n"
                     "Некоторые пропорции между элементами в заданных условиях соблюсти "
                     "невозможно. Может быть, стоит разблокировать некоторые коэффициенты?\n"
                     "Материальный баланс НЕПОЛНЫЙ\n");
    const CommandRun json = runBalance({"--json", "--db", MOLVERIX_TABLES_DIR, "3 H2 = 3 H2"});
    EXPECT_NE(json.out.find("\"solution\":\"none\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"balance\":\"full\""), std::string::npos) << json.out;
}

// Both tables exist and can be opened, so the missing rows are the sole cause of the refusal. It
// ends as a table error that names the file and folder, with nothing on the standard output.
TEST(BalanceCommandTest, AnElementTableWithoutElementsIsRefused) {
    const testing::TempDir dir;
    app::ElementTable::create(dir.file("MENDELEV.DB"), {});
    app::CompoundTable::create(dir.file("OUR.DB"), {});
    const CommandRun r = runBalance({"--db", dir.str(), "H2 + O2 = H2O"});
    EXPECT_EQ(r.code, kExitTableError);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "Database engine (SQLite) error on a database file MENDELEV.DB in the folder " +
                  dir.str() + "; restore the file from the delivered tables\n");
}

TEST(BalanceCommandTest, PermanganateAsJsonOnTheDeliveredTables) {
    const CommandRun r = runBalance(
        {"--json", "--db", MOLVERIX_TABLES_DIR, "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_NE(r.out.find("\"solution\":\"unique\",\"solution_text\":\"Решение единственно\","
                         "\"balance\":\"full\""),
              std::string::npos)
        << r.out;
    // Product lines run on from 9. The numbers balance: chlorine 16 = 2 + 2 x 2 + 5 x 2, oxygen 2
    // x 4 = 8. Coefficients are JSON strings, not numbers.
    const char* coefficients[] = {"\"line\":1,\"coefficient\":\"2\",\"compound\":\"KMnO4\"",
                                  "\"line\":2,\"coefficient\":\"16\",\"compound\":\"HCl\"",
                                  "\"line\":9,\"coefficient\":\"2\",\"compound\":\"KCl\"",
                                  "\"line\":10,\"coefficient\":\"2\",\"compound\":\"MnCl2\"",
                                  "\"line\":11,\"coefficient\":\"5\",\"compound\":\"Cl2\"",
                                  "\"line\":12,\"coefficient\":\"8\",\"compound\":\"H2O\""};
    for (const char* c : coefficients) {
        EXPECT_NE(r.out.find(c), std::string::npos) << c;
    }
    // A solved equation still carries the reasons object, with empty lists and a null label, so a
    // reader of the JSON finds the same keys in both cases.
    EXPECT_NE(r.out.find("\"reasons\":{\"reagents_only\":[],\"products_only\":[],\"label\":null}"),
              std::string::npos);
}

TEST(BalanceCommandTest, RunsTheWindowsOrderOnTheFixture) {
    testing::ChemFixture chem;
    const std::string db = chem.dir().str();

    // Three locked H2 hold 6 H, which makes 3 H2O and needs 1.5 O2. 54 of water is 3 x 18, so the
    // scale is 1: H2 weighs 3 x 2 = 6 and O2 1.5 x 32 = 48.
    const CommandRun locked =
        runBalance({"--db", db, "--lang", "en", "3 H2 + O2 -> H2O", "--mass", "H2O=54"});
    EXPECT_EQ(locked.code, kExitOk);
    EXPECT_EQ(locked.out, "1  3    H2    2.0000  6.00000   locked\n"
                          "2  1.5  O2   32.0000  48.00000\n"
                          "9  3    H2O  18.0000  54        reference\n"
                          "One Solution\n"
                          "Balance Ok\n");

    // With --manual nothing is solved, so the solution is "off" with an empty text. The two masses
    // also cover both spellings of the option, "--mass X" and "--mass=X".
    const CommandRun manual = runBalance(
        {"--db", db, "--manual", "--json", "H2 + 1 O2 = 1 H2O", "--mass", "H2=2", "--mass=O2=16"});
    EXPECT_EQ(manual.code, kExitOk);
    // H2 has no coefficient: its mass is refused, O2 becomes the reference.
    EXPECT_NE(manual.err.find("Нельзя задавать массу"), std::string::npos);
    EXPECT_NE(manual.out.find("{\"solution\":\"off\",\"solution_text\":\"\",\"balance\":"
                              "\"incomplete\""),
              std::string::npos)
        << manual.out;
    // H2 has no coefficient and adds no hydrogen on the left, while H2O brings 2 on the right.
    // Oxygen stands at 2 against 1. Both elements are therefore unbalanced.
    EXPECT_NE(manual.out.find("\"unbalanced\":[\"H\",\"O\"],\"balanced\":[]"), std::string::npos);
    EXPECT_NE(manual.out.find("\"compound\":\"O2\",\"locked\":true,\"molar_mass\":32,"
                              "\"mass\":\"16\",\"reference\":true"),
              std::string::npos);
    // O2 is the reference: 16 / (1 x 32) = 0.5, so H2O weighs 0.5 x 1 x 18 = 9.
    EXPECT_NE(manual.out.find("\"compound\":\"H2O\",\"locked\":true,\"molar_mass\":18,"
                              "\"mass\":\"9.00000\""),
              std::string::npos);

    // The two locks fix hydrogen at 4 on the left and 2 on the right. No coefficient of the free
    // O2 can mend that, so the label is the one for locks that cannot be kept.
    const CommandRun reasons = runBalance({"--db", db, "--json", "2 H2 + O2 = 1 H2O"});
    EXPECT_NE(reasons.out.find("\"solution\":\"none\""), std::string::npos);
    EXPECT_NE(reasons.out.find("\"label\":\"Label6\""), std::string::npos);

    // A formula the table does not hold is used for this run and not stored.
    const CommandRun transient = runBalance({"--db", db, "N2 + H2 = NH3"});
    EXPECT_EQ(transient.code, kExitOk);
    EXPECT_NE(transient.out.find("1  1  N2   28.0000"), std::string::npos) << transient.out;
    EXPECT_NE(transient.out.find("9  2  NH3  17.0000"), std::string::npos);
    // Looks in the table itself after the run, since the output alone would not show whether NH3
    // had been stored.
    EXPECT_FALSE(chem.compounds().findByName("NH3"));
}

TEST(BalanceCommandTest, RefusesBadInput) {
    testing::ChemFixture chem;
    const std::string db = chem.dir().str();
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {"unknown compound", {"H2 + Xy = H2O"}, kExitBadEquation, "unknown compound 'Xy'"},
        {"no separator", {"H2 + O2"}, kExitBadEquation, "no \"=\""},
        {"two separators", {"H2 = O2 = H2O"}, kExitBadEquation, "more than one"},
        {"empty item", {"H2 + + O2 = H2O"}, kExitBadEquation, "an empty item"},
        {"empty side", {"H2 + O2 = "}, kExitBadEquation, "an empty item"},
        {"nine reagents",
         {"H2+H2+H2+H2+H2+H2+H2+H2+H2 = H2O"},
         kExitBadEquation,
         "more than eight"},
        {"mass of a compound not in the equation",
         {"H2 + O2 = H2O", "--mass", "CO2=1"},
         kExitBadEquation,
         "no such compound"},
        {"mass without a name", {"H2 = H2", "--mass", "=1"}, kExitUsage, "NAME=VALUE"},
        {"bad language", {"--lang", "de", "H2 = H2"}, kExitUsage, "ru or en"},
        {"no equation", {}, kExitUsage, "no equation"},
        {"unknown option", {"--fast", "H2 = H2"}, kExitUsage, "unknown option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--db", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandRun r = runBalance(args);
        EXPECT_EQ(r.code, c.code);
        // A refused run prints no partial result.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A folder that exists but holds no tables is a table error, not a usage error.
    const testing::TempDir missing;
    EXPECT_EQ(runBalance({"--db", missing.str(), "H2 = H2"}).code, kExitTableError);
}

TEST(BalanceCommandTest, ParseEquation) {
    // The coefficient stays as typed, with its decimal comma. A name may contain blanks, and
    // blanks around it are dropped. The 2 of "2-бутанол" is followed by a hyphen rather than a
    // blank, so it belongs to the name.
    const Equation e = parseEquation(" 2,5 H2SO4 конц. +Fe->  FeSO4 + 2-бутанол ");
    ASSERT_TRUE(e.error.empty());
    ASSERT_EQ(e.reagents.size(), 2u);
    EXPECT_EQ(e.reagents[0].coefficient, "2,5");
    EXPECT_EQ(e.reagents[0].compound, "H2SO4 конц.");
    EXPECT_EQ(e.reagents[1].coefficient, "");
    EXPECT_EQ(e.reagents[1].compound, "Fe");
    ASSERT_EQ(e.products.size(), 2u);
    EXPECT_EQ(e.products[1].compound, "2-бутанол");
    // With an arrow, "=" may stand inside a name.
    const Equation arrow = parseEquation("CH2=CH2 + H2 -> C2H6");
    ASSERT_TRUE(arrow.error.empty());
    EXPECT_EQ(arrow.reagents[0].compound, "CH2=CH2");
}

// Feeds random texts of 0 to 39 bytes to the parser, and every tenth one to the whole command. The
// seed is fixed, so a failing text comes back on the next run.
TEST(BalanceCommandTest, AnyTextGivesAnAnswer) {
    testing::ChemFixture chem;
    const std::string db = chem.dir().str();
    // Mostly characters that mean something in an equation, so separators, signs and numbers meet
    // in odd orders. The last two bytes are not valid UTF-8 next to this ASCII text.
    const char alphabet[] = "HOC2 3+=->,.Fe\xff\xd0";
    std::mt19937 random(99);
    for (int trial = 0; trial < 300; ++trial) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // The array ends with a zero byte; minus 1 keeps it out of the draw.
            text += alphabet[random() % (sizeof alphabet - 1)];
        }
        SCOPED_TRACE(text);
        const Equation equation = parseEquation(text);
        // The rule for callers: a parse either gives reagents or an error, never both and never
        // neither.
        EXPECT_EQ(equation.error.empty(), !equation.reagents.empty());
        if (trial % 10 == 0) {
            // After "--" a text that starts with "-" is taken as the equation and not as an
            // option.
            const CommandRun r = runBalance({"--db", db, "--json", "--", text});
            EXPECT_TRUE(r.code == kExitOk || r.code == kExitBadEquation) << r.err;
        }
    }
}

} // namespace
} // namespace molverix::cli
