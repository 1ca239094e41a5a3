// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/formula_command.h"

#include "app/tables.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using molverix::cli::kFormulaCommand;

using molverix::testing::CommandRun;

// Runs the formula command inside the test process and checks its exit code and both output
// streams. Each test passes an argument list through one helper, which returns the code, the
// standard output and the error text together. Results for texts, even those that do not parse,
// belong on standard output; table and usage errors leave it empty and go to the error stream.
CommandRun run(const std::vector<std::string>& args) {
    return molverix::testing::runCommand(kFormulaCommand, args);
}

TEST(FormulaCommandTest, PrintsCompositionsAndMolarMassesOfTheDeliveredTables) {
    // The dot and the star differ: in CuSO4.5H2O the .5 extends the oxygen count, 4.5 + 1 = 5.5,
    // while the star starts a part taken five times, 4 + 5 = 9.
    const CommandRun r = run({"--db", MOLVERIX_TABLES_DIR, "K4[Fe(CN)6]", "Al2(SO4)3", "2H2O",
                              "CuSO4.5H2O", "CuSO4*5H2O", "h2o"});
    // One text that does not parse, h2o, sets the code, yet the other five are still printed.
    EXPECT_EQ(r.code, molverix::cli::kExitNotParsed);
    EXPECT_EQ(r.out, "K4[Fe(CN)6]  K 4  Fe 1  C 6  N 6  368.3426\n"
                     "Al2(SO4)3  Al 2  S 3  O 12  342.150876\n"
                     "2H2O  H 4  O 2  36.03056\n"
                     "CuSO4.5H2O  Cu 1  S 1  O 5.5  H 2  185.62358\n"
                     "CuSO4*5H2O  Cu 1  S 1  O 9  H 10  249.685\n"
                     "h2o  not a formula: unexpected character at 1\n");
    EXPECT_EQ(r.err, "");
}

TEST(FormulaCommandTest, ExitCodeZeroWhenEveryTextParses) {
    const CommandRun r = run({"--db=" MOLVERIX_TABLES_DIR, "H2O", "NaCl"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "H2O  H 2  O 1  18.01528\nNaCl  Na 1  Cl 1  58.44277\n");
}

TEST(FormulaCommandTest, JsonObjectPerText) {
    // After "--" even a text that begins with dashes is a formula text and not an option. H0.5
    // weighs half a hydrogen atom, 0.50397.
    const CommandRun r =
        run({"--json", "--db", MOLVERIX_TABLES_DIR, "H0.5", "--", "--H2O", "\xff\"x"});
    EXPECT_EQ(r.code, molverix::cli::kExitNotParsed);
    EXPECT_EQ(r.out,
              "{\"text\":\"H0.5\",\"ok\":true,\"composition\":[{\"symbol\":\"H\",\"number\":1,"
              "\"count\":0.5}],\"molar_mass\":0.50397}\n"
              "{\"text\":\"--H2O\",\"ok\":false}\n"
              "{\"text\":\"\\ufffd\\\"x\",\"ok\":false}\n");
}

TEST(FormulaCommandTest, TableErrorsExitWithOneAndTheTableMessage) {
    const molverix::testing::TempDir missing;
    const CommandRun notFound = run({"--db", missing.str(), "H2O"});
    EXPECT_EQ(notFound.code, molverix::cli::kExitTableError);
    // The folder looked in is named, and there is no button to click.
    EXPECT_EQ(notFound.err, "File MENDELEV.DB not found in the folder " + missing.str() + "\n");
    EXPECT_EQ(notFound.out, "");

    const molverix::testing::TempDir damaged;
    // The file exists this time, so the failure comes from reading it and gets the engine's
    // message.
    damaged.write("MENDELEV.DB", "this is no table file, just some text of sufficient length");
    const CommandRun engine = run({"--db", damaged.str(), "H2O"});
    EXPECT_EQ(engine.code, molverix::cli::kExitTableError);
    EXPECT_EQ(engine.err, "Database engine (SQLite) error on a database file MENDELEV.DB in the "
                          "folder " +
                              damaged.str() + "; restore the file from the delivered tables\n");
}

TEST(FormulaCommandTest, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--db"}, {"--frobnicate", "H2O"}, {"--json=yes", "H2O"}, {"--db", "x"}};
    for (const auto& args : cases) {
        // The first case is empty, so args[0] may only be read after the check.
        SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
        const CommandRun r = run(args);
        EXPECT_EQ(r.code, molverix::cli::kExitUsage);
        EXPECT_NE(r.err.find("molverix-cli formula: "), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
