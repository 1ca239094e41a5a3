// SPDX-License-Identifier: GPL-3.0-or-later

// The two programs run as processes: dispatch, help, version, exit codes, and the generator of
// the delivered tables.

#include "app/tables.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using molverix::testing::TempDir;

// Starts the built programs through a shell and judges them by exit code, combined output and the
// files they leave. Tests compose a command line from quoted paths, hand it to one runner and
// compare the result it returns. Temporary folders stand in for the user's working folder and for
// the generator's input and output, so a test controls which tables a program can find. Some
// checks open the resulting tables directly through the application's table classes.
struct Process {
    int code;
    std::string output; // standard output and standard error
};

// Runs a shell command line and collects its output and exit code.
Process runProgram(const std::string& commandLine) {
    // The code stays -1 if the shell cannot be started.
    Process p{-1, {}};
    // The redirection is appended to the end, so in a compound command line it covers the last
    // command only.
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return p;
    }
    char buffer[4096];
    std::size_t read = 0;
    // The pipe is read to its end before pclose waits; a program with much output would otherwise
    // block on a full pipe.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        p.output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    // This is the shell's exit status. A shell that is itself ended by a signal has none and gives
    // -1.
    p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return p;
}

// Keeps brackets, stars and spaces from the shell. The text must not contain a single quote, which
// would end the quoting.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Returns an empty string if the file cannot be opened, so callers see a failed comparison and no
// exception.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CliProgramTest, VersionHelpAndUnknownCommand) {
    const Process version = runProgram(quoted(MOLVERIX_CLI) + " --version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output, "molverix-cli 0.1.0\n");

    const Process help = runProgram(quoted(MOLVERIX_CLI) + " --help");
    EXPECT_EQ(help.code, 0);
    for (const char* word :
         {"formula [--db DIR] [--json] TEXT...", "--db DIR", "--json", "--version", "Exit code"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(help.output.find(word), std::string::npos);
    }
    const Process commandHelp = runProgram(quoted(MOLVERIX_CLI) + " formula --help");
    EXPECT_EQ(commandHelp.code, 0);
    EXPECT_NE(commandHelp.output.find("--json"), std::string::npos);

    // An unknown command and no command at all are both usage errors.
    EXPECT_EQ(runProgram(quoted(MOLVERIX_CLI) + " frobnicate").code, 64);
    EXPECT_EQ(runProgram(quoted(MOLVERIX_CLI)).code, 64);
}

// An input without line ends never ends a line: the run says at once that the line is too long
// to be an equation and then reads on, holding none of it, until it is stopped.
TEST(CliProgramTest, BatchOfAnEndlessLineSaysSoAtOnceInLittleMemory) {
    const TempDir dir;
    // The program runs in the background with its standard output in a file, so the pipe carries
    // only the shell's report: the peak memory line from /proc and the exit code. After a kill by
    // SIGTERM, wait gives 128 + 15 = 143; a program that had finished by itself would show another
    // code.
    const Process p = runProgram(
        quoted(MOLVERIX_CLI) + " balance --db " + quoted(MOLVERIX_TABLES_DIR) +
        " --batch /dev/zero >" + quoted(dir.file("out")) +
        " & pid=$!; sleep 1; grep VmHWM /proc/$pid/status; kill $pid; wait $pid; echo rc=$?");
    EXPECT_NE(p.output.find("rc=143"), std::string::npos) << p.output; // still reading
    const std::string out = readText(dir.file("out"));
    // A search backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(out.rfind("{\"equation\":\"\\u0000\\u0000", 0), 0u) << out.substr(0, 200);
    EXPECT_NE(out.find("\"error\":\"line longer than 65536 bytes: no equation\"}\n"),
              std::string::npos);
    const std::size_t peak = p.output.find("VmHWM:");
    // Has to stop the test: without a match, the offset below would wrap round and point at
    // unrelated text. The number read there is in KiB, so the limit of 256 * 1024 means 256 MiB.
    ASSERT_NE(peak, std::string::npos) << p.output;
    // The sanitizers' own memory included; reading the line whole takes gigabytes in a second.
    EXPECT_LT(std::stol(p.output.substr(peak + 6)), 256L * 1024) << "KiB at the peak";
}

TEST(CliProgramTest, FindsTheDeliveredTablesBesideItself) {
    const TempDir home; // a working folder without tables of its own
    // Any MOLVERIX_TABLES inherited from the environment is removed, since it would name the
    // tables and bypass the search being tested.
    const Process p = runProgram("env -u MOLVERIX_TABLES MOLVERIX_HOME=" + quoted(home.str()) +
                                 " " + quoted(MOLVERIX_CLI) +
                                 " formula 'K4[Fe(CN)6]' 'Al2(SO4)3' '2H2O' 'CuSO4.5H2O' h2o");
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.output, "K4[Fe(CN)6]  K 4  Fe 1  C 6  N 6  368.3426\n"
                        "Al2(SO4)3  Al 2  S 3  O 12  342.150876\n"
                        "2H2O  H 4  O 2  36.03056\n"
                        "CuSO4.5H2O  Cu 1  S 1  O 5.5  H 2  185.62358\n"
                        "h2o  not a formula: unexpected character at 1\n");
}

TEST(CliProgramTest, EnvironmentVariableNamesTheTables) {
    const TempDir empty;
    // The folder named by the variable is used even though it holds no tables; there is no falling
    // back to the delivered ones.
    const Process p = runProgram("MOLVERIX_HOME=" + quoted(empty.str()) + " MOLVERIX_TABLES=" +
                                 quoted(empty.str()) + " " + quoted(MOLVERIX_CLI) + " formula H2O");
    EXPECT_EQ(p.code, 1);
    EXPECT_EQ(p.output, "File MENDELEV.DB not found in the folder " + empty.str() + "\n");
}

TEST(CliProgramTest, UsesTheTablesOfTheUsersWorkingFolder) {
    namespace fs = std::filesystem;
    const TempDir start;
    // A working folder of the user's own with a compound the delivered tables do not have.
    fs::create_directory(start.path() / "home");
    const std::string home = (start.path() / "home").string();
    fs::copy_file(std::string(MOLVERIX_TABLES_DIR) + "/MENDELEV.DB", home + "/MENDELEV.DB");
    molverix::app::CompoundRecord mine;
    mine.name = "Моя вода";
    // Elements are atomic numbers, and each count belongs to the element at the same position.
    // Here 1 and 8 with 2 and 1 make H2O; zeros fill the unused places.
    mine.elements = {1, 8, 0, 0, 0, 0, 0, 0};
    mine.counts = {2, 1, 0, 0, 0, 0, 0, 0};
    molverix::app::CompoundTable::create(home + "/OUR.DB", {mine});
    const std::string balance = " balance 'H2 + O2 = Моя вода'";
    const std::string cli = quoted(MOLVERIX_CLI);

    // A relative MOLVERIX_HOME is taken from the folder the program is started in.
    const Process own =
        runProgram("cd " + quoted(start.str()) + " && MOLVERIX_HOME=home " + cli + balance);
    EXPECT_EQ(own.code, 0) << own.output;
    EXPECT_NE(own.output.find("Моя вода"), std::string::npos);
    EXPECT_NE(own.output.find("Материальный баланс ПОЛНЫЙ"), std::string::npos);

    // --db still wins; the delivered tables do not know the compound.
    const Process delivered =
        runProgram("MOLVERIX_HOME=" + quoted(home) + " " + cli + " balance --db " +
                   quoted(MOLVERIX_TABLES_DIR) + " 'H2 + O2 = Моя вода'");
    EXPECT_EQ(delivered.code, 2) << delivered.output;

    // The DBPATH of the molverix.INI there names the tables, as for the desktop program.
    fs::create_directory(start.path() / "other");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the program reads it. The relative DBPATH leads from the folder of the INI file to
    // the home folder beside it.
    std::ofstream(start.path() / "other" / "molverix.INI") << "[config]\nDBPATH=../home\n";
    const Process viaIni =
        runProgram("MOLVERIX_HOME=" + quoted(start.str() + "/other") + " " + cli + balance);
    EXPECT_EQ(viaIni.code, 0) << viaIni.output;

    // A folder with a table of its own that is missing another reports the missing one there.
    fs::remove(home + "/MENDELEV.DB");
    // OUR.DB is still there, so the folder counts as the user's own and the delivered tables do
    // not fill the gap. The removal comes last because the earlier runs need the element table.
    const Process missing = runProgram("MOLVERIX_HOME=" + quoted(home) + " " + cli + balance);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.output, "File MENDELEV.DB not found in the folder " + home + "\n");
}

TEST(RunScriptTest, ARelativeWorkingFolderIsTakenFromWhereItWasStarted) {
    const TempDir start;
    // The test does not create work/here: the script only has to print the resolved path.
    const Process p =
        runProgram("cd " + quoted(start.str()) + " && MOLVERIX_HOME=work/here " +
                   quoted(std::string(MOLVERIX_SOURCE_DIR) + "/scripts/run") + " --where");
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.output, start.str() + "/work/here\n");
    const Process absolute =
        runProgram("MOLVERIX_HOME=/data/molverix " +
                   quoted(std::string(MOLVERIX_SOURCE_DIR) + "/scripts/run") + " --where");
    EXPECT_EQ(absolute.output, "/data/molverix\n");
}

TEST(DeliveredTablesTest, HoldTheStarterCompoundsWithTheirCompositions) {
    const auto compounds = molverix::app::CompoundTable::open(MOLVERIX_TABLES_DIR);
    EXPECT_GE(compounds.count(), 300);
    const auto vitriol = compounds.findByName("CuSO4*5H2O медный купорос");
    ASSERT_TRUE(vitriol.has_value());
    // The water of crystallisation is added in: oxygen 4 + 5 = 9 and hydrogen 5 * 2 = 10.
    EXPECT_EQ(vitriol->elements, (std::array<int, 8>{29, 16, 8, 1, 0, 0, 0, 0}));
    EXPECT_EQ(vitriol->counts, (std::array<double, 8>{1, 1, 9, 10, 0, 0, 0, 0}));
    const auto prussiate = compounds.findByName("K4[Fe(CN)6]");
    ASSERT_TRUE(prussiate.has_value());
    EXPECT_EQ(prussiate->elements, (std::array<int, 8>{19, 26, 6, 7, 0, 0, 0, 0}));

    const auto elements = molverix::app::ElementTable::open(MOLVERIX_TABLES_DIR).readAll();
    // The size is asserted before indexing. Records follow the atomic number, so iron, number 26,
    // is at index 25.
    ASSERT_EQ(elements.size(), 110u);
    EXPECT_EQ(elements[25].element, "Fe");
    EXPECT_EQ(elements[25].englishName, "Iron");

    const auto config = molverix::app::ConfigTable::open(MOLVERIX_TABLES_DIR);
    for (int line = 1; line <= 16; ++line) {
        const auto record = config.read(line);
        ASSERT_TRUE(record.has_value()) << line;
        EXPECT_TRUE(record->autoCoefficients) << "a first start balances automatically";
    }
}

// Gives each test fresh input and output folders with the real element list already in place. The
// compound list is left out on purpose: a test writes its own before calling makeDb, or checks
// what happens without one.
class MakeDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(MOLVERIX_DATA_DIR) + "/elements.csv",
                                   m_data.file("elements.csv"));
    }
    Process makeDb() const {
        return runProgram(quoted(MOLVERIX_MAKEDB) + " --data " + quoted(m_data.str()) + " --out " +
                          quoted(m_out.str()));
    }

    TempDir m_data;
    TempDir m_out;
};

TEST_F(MakeDbTest, WritesTheThreeTablesAndNoTemporaryFiles) {
    // The blank line must not become a compound, so two names are expected.
    m_data.write("compounds.txt", "H2O вода\n\nNaCl\n");
    const Process p = makeDb();
    ASSERT_EQ(p.code, 0) << p.output;
    const auto compounds = molverix::app::CompoundTable::open(m_out.str());
    EXPECT_EQ(compounds.readNames(), (std::vector<std::string>{"H2O вода", "NaCl"}));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_out.path())) {
        files.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before comparing. Comparing
    // the whole list also catches a leftover temporary file.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CONFIG.DB", "MENDELEV.DB", "OUR.DB"}));
}

TEST_F(MakeDbTest, ALineThatDoesNotParseFailsNamingItAndKeepsTheOldTables) {
    m_data.write("compounds.txt", "H2O\n");
    ASSERT_EQ(makeDb().code, 0);
    const std::string before = readText(m_out.file("OUR.DB"));

    // The bad line comes after two good ones, so the failure happens with part of the input
    // already accepted. The table must still match the earlier one byte for byte.
    m_data.write("compounds.txt", "H2O\nNaCl\nh2o вода\n");
    const Process p = makeDb();
    EXPECT_EQ(p.code, 1);
    EXPECT_NE(p.output.find("line 3"), std::string::npos) << p.output;
    EXPECT_NE(p.output.find("h2o вода"), std::string::npos) << p.output;
    EXPECT_EQ(readText(m_out.file("OUR.DB")), before);
}

TEST_F(MakeDbTest, RunsKilledHalfWayLeaveNothingBehindTheNextRun) {
    m_data.write("compounds.txt", "H2O вода\nNaCl\nCuSO4*5H2O\n");
    // The fixed seed repeats the same delays, between 0 and 30 ms, but where a kill lands in the
    // run still depends on the machine's speed.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    // Each child is killed and then waited for, so its process number is free again before the
    // next run starts. If the program cannot be started, the child leaves through _exit, without
    // running the test program's own exit handling.
    for (int kill = 0; kill < 15; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(MOLVERIX_MAKEDB, MOLVERIX_MAKEDB, "--data", m_data.str().c_str(), "--out",
                    m_out.str().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    // Files of others named almost like ours, and one of a process that still runs.
    const std::string alive = std::to_string(static_cast<long>(::getpid()));
    // The last name carries the number of this test process, which is alive during the next run,
    // so that file must survive while those of the killed runs go.
    const std::vector<std::string> others = {"OUR.DB.bak", ".OUR.DB.notes",
                                             ".OUR.DB." + alive + ".makedb.tmp"};
    for (const std::string& name : others) {
        m_out.write(name, "keep");
    }
    // One undisturbed run has to both clear the leftovers and write complete tables.
    ASSERT_EQ(makeDb().code, 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_out.path())) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {"CONFIG.DB", "MENDELEV.DB", "OUR.DB"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    EXPECT_EQ(molverix::app::CompoundTable::open(m_out.str()).count(), 3);
}

TEST_F(MakeDbTest, MissingSourceOrArgumentsFail) {
    EXPECT_EQ(makeDb().code, 1); // no compounds.txt
    // A folder under the expected name exists but cannot be read as a file, which is a different
    // failure from the missing file above.
    std::filesystem::create_directory(m_data.file("compounds.txt"));
    const Process unreadable = makeDb();
    EXPECT_EQ(unreadable.code, 1) << unreadable.output;
    EXPECT_NE(unreadable.output.find("cannot read"), std::string::npos) << unreadable.output;
    // An option without its value is a usage error, 64, unlike the 1 for bad input.
    EXPECT_EQ(runProgram(quoted(MOLVERIX_MAKEDB) + " --data").code, 64);
}

} // namespace
