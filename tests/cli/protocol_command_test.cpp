// SPDX-License-Identifier: GPL-3.0-or-later

// molverix-cli protocol: the protocol of the worksheet the balance command sets up, as text,
// tab-separated text, HTML, and (as a process of the program built with its windows) PDF.

#include "cli/protocol_command.h"

#include "app/text_helpers.h"
#include "cli/balance_command.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::cli;

using molverix::testing::CommandRun;

CommandRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--db", MOLVERIX_TABLES_DIR, "--date", "20.12.1999 14:05:00"});
    return molverix::testing::runCommand(kProtocolCommand, args);
}

std::string shell(const std::string& commandLine, int& code) {
    std::string output;
    FILE* pipe = ::popen((commandLine + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        code = -1;
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(ProtocolCommandTest, ExampleAsTextAndTabSeparated) {
    const CommandRun text = run({"2 NO2 = N2O4", "--mass", "NO2=10"});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_NE(text.out.find("\r\n          2                   NO2                     46.0055  "
                            "      10 \r\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("          1                   N2O4                    92.0110  "
                            "10.00000 \r\n"),
              std::string::npos);
    EXPECT_EQ(text.out.rfind("\r\n\r\n\r\n                                Дата и время печати  "
                             "20.12.1999 14:05:00\r\n",
                             0),
              0u);

    const CommandRun tsv = run({"--format", "tsv", "--lang", "en", "--vessel", "12,5",
                                "2 NO2 = N2O4", "--mass", "NO2=10"});
    EXPECT_EQ(tsv.out, "Equation coefficient\tChemical compound\tMole mass\tCompound weight\t"
                       "Weight + 12.50000\r\n"
                       "2\tNO2\t46.0055\t10\t22.50000\r\n"
                       "1\tN2O4\t92.0110\t10.00000\t22.50000\r\n");
}

TEST(ProtocolCommandTest, OptionsChooseTheBlocksAndLines) {
    const CommandRun bare = run({"--options", "reagents,products", "H2 + O2 = H2O"});
    EXPECT_EQ(bare.code, kExitOk);
    // No top, no date, no title; lines with empty masses hidden: only headings and rules.
    EXPECT_EQ(bare.out.find("Расчет"), std::string::npos);
    EXPECT_EQ(bare.out.find("H2O"), std::string::npos);
    EXPECT_EQ(bare.out.rfind("\r\nКоэффициент", 0), 0u);

    const CommandRun shown =
        run({"--options", "products,emptymass,right", "H2 + O2 = H2O", "--mass", "H2=4"});
    EXPECT_NE(shown.out.find("H2O"), std::string::npos);
    EXPECT_EQ(shown.out.find(" O2 "), std::string::npos);

    // Lines with empty coefficients and masses shown: the thirteen lines without a compound
    // still give no row, in the text and in the tab-separated text.
    const CommandRun all =
        run({"--options", "reagents,products,emptymass,emptycoeff", "H2 + O2 = H2O"});
    EXPECT_EQ(all.code, kExitOk) << all.err;
    EXPECT_EQ(all.out.find(" 0.0000 "), std::string::npos) << all.out;
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 9) << all.out;
    const CommandRun allTabs = run({"--format", "tsv", "--options",
                                    "emptymass,emptycoeff,"
                                    "reagents,products",
                                    "H2 + O2 = H2O"});
    EXPECT_EQ(std::count(allTabs.out.begin(), allTabs.out.end(), '\n'), 4) << allTabs.out;

    std::string error;
    output::ProtocolOptions options;
    EXPECT_TRUE(parseProtocolOptions("header, vessel,,top", options, error));
    EXPECT_TRUE(options.header && options.vesselColumn && options.topSpace && options.centered);
    EXPECT_FALSE(options.reagents || options.dateTime || options.emptyMasses);
    EXPECT_FALSE(parseProtocolOptions("left,right", options, error));
    EXPECT_NE(error.find("one of left"), std::string::npos);
}

TEST(ProtocolCommandTest, HtmlDocumentHasTheTable) {
    const CommandRun html = run({"--format", "html", "CuSO4*5H2O = CuSO4 + 5 H2O"});
    EXPECT_EQ(html.code, kExitOk);
    EXPECT_EQ(html.out.rfind("<html>", 0), 0u);
    EXPECT_NE(html.out.find("<table"), std::string::npos);
    EXPECT_NE(html.out.find("CuSO</span><span style=\"font-family:'Arial Cyr'; font-size:10pt\">"
                            "<sub>4</sub>"),
              std::string::npos)
        << html.out;
    EXPECT_NE(html.out.find("\u00B75H"), std::string::npos);
}

TEST(ProtocolCommandTest, RefusesBadInput) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {"bad format", {"--format", "rtf", "H2 = H2"}, kExitUsage, "text, tsv or html"},
        {"bad option name", {"--options", "header,bold", "H2 = H2"}, kExitUsage, "'bold'"},
        {"bad vessel", {"--vessel", "heavy", "H2 = H2"}, kExitUsage, "number of grams"},
        {"unknown compound", {"H2 + Xy = H2O"}, kExitBadEquation, "unknown compound 'Xy'"},
        {"no equation", {}, kExitUsage, "no equation"},
        {"pdf without the painter", {"--pdf", "x.pdf", "H2 = H2"}, kExitUsage, "windows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    const molverix::testing::TempDir missing;
    std::ostringstream out, err;
    EXPECT_EQ(
        kProtocolCommand.run(std::vector<std::string>{"--db", missing.str(), "H2 = H2"}, out, err),
        kExitTableError);
    EXPECT_EQ(err.str(), "File MENDELEV.DB not found in the folder " + missing.str() + "\n");
}

TEST(ProtocolCommandTest, PdfOfTheProgramHasThePageAndItsText) {
    int code = 0;
    if (shell("command -v pdftotext", code).empty()) {
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup installs poppler-utils)";
    }
    const molverix::testing::TempDir dir;
    const std::string pdf = dir.file("protocol.pdf");
    shell(std::string("QT_QPA_PLATFORM=offscreen '") + MOLVERIX_CLI + "' protocol --db '" +
              MOLVERIX_TABLES_DIR + "' --lang en --vessel 12.5 --date '20.12.1999 14:05:00' " +
              "--pdf '" + pdf + "' '2 NO2 = N2O4' --mass NO2=10",
          code);
    ASSERT_EQ(code, 0);
    const std::string info = shell("pdfinfo '" + pdf + "'", code);
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(app::TrimText(info.substr(pages + 6, info.find('\n', pages) - pages - 6)), "1");
    const std::string text = shell("pdftotext -layout '" + pdf + "' -", code);
    for (const char* expected : {"Mass calculation", "Printing date and time 20.12.1999 14:05:00",
                                 "Weight +", "12.50000", "22.50000", "46.0055", "92.011"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// A PDF that cannot be written is reported with exit code 1 and a message naming the reason,
// and whatever stood under the name before stays as it was, with nothing left beside it.
// Each case runs the program in a shell script that prepares the folder, runs it and reports.
struct PdfCase {
    const char* name;
    const char* prepare; // shell commands on the folder $d before the run
    const char* limit;   // shell commands in the run's subshell, before the program starts
    int code;
    const char* reason;  // in the message; "" when the save succeeds
    const char* old;     // what out.pdf holds afterwards; nullptr: a new PDF
    const char* files;   // the folder's entries afterwards, sorted
    bool mountNamespace; // the script runs in a mount namespace of its own (root only)
};

std::string runPdfCase(const molverix::testing::TempDir& dir, const PdfCase& c) {
    const std::string folder = dir.file("folder");
    std::string script = "d='" + folder + "'\nmkdir \"$d\"\n";
    script += c.prepare;
    script += "\n(" + std::string(c.limit) + " QT_QPA_PLATFORM=offscreen exec '" + MOLVERIX_CLI +
              "' protocol --db '" + MOLVERIX_TABLES_DIR +
              "' --pdf \"$d/out.pdf\" 'H2 + O2 = H2O' " + "2>'" + dir.file("err") + "')\n";
    script += "echo \"rc=$?\"\n"
              "if [ -L \"$d/out.pdf\" ] || [ ! -f \"$d/out.pdf\" ]; then echo 'old=(no file)';\n"
              "elif head -c 5 \"$d/out.pdf\" | grep -q '^%PDF-'; then echo 'old=(new PDF)';\n"
              "else echo \"old=$(cat \"$d/out.pdf\")\"; fi\n"
              "echo \"files=$(ls -A \"$d\" | sort | tr '\\n' ' ')\"\n"
              "chmod 755 \"$d\" 2>/dev/null\n";
    dir.write("case.sh", script);
    int code = 0;
    return shell((c.mountNamespace ? "unshare -m sh '" : "sh '") + dir.file("case.sh") + "'", code);
}

void checkPdfCase(const PdfCase& c) {
    SCOPED_TRACE(c.name);
    const molverix::testing::TempDir dir;
    const std::string report = runPdfCase(dir, c);
    EXPECT_NE(report.find("rc=" + std::to_string(c.code) + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("old=") + (c.old ? c.old : "(new PDF)") + "\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(std::string("files=") + c.files + "\n"), std::string::npos) << report;
    const std::string err = dir.read("err");
    if (*c.reason != '\0') {
        EXPECT_NE(err.find("molverix-cli protocol: cannot write the PDF file " +
                           dir.file("folder") + "/out.pdf: " + c.reason),
                  std::string::npos)
            << err;
    } else {
        EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
    }
}

TEST(ProtocolCommandTest, RefusedPdfLeavesTheOldFileAndSaysWhy) {
    const PdfCase cases[] = {
        {"a write fails half-way (a file size limit of 2 KiB)",
         "printf 'old protocol' > \"$d/out.pdf\"", "ulimit -f 4; trap '' XFSZ;", 1,
         "File too large", "old protocol", "out.pdf ", false},
        {"a read-only file", "printf 'old protocol' > \"$d/out.pdf\"; chmod 444 \"$d/out.pdf\"", "",
         1, "the file is read-only", "old protocol", "out.pdf ", false},
        {"a named pipe under the name", "mkfifo \"$d/out.pdf\"", "", 1, "not a regular file",
         "(no file)", "out.pdf ", false},
        {"a link under the name the old writer used for its temporary file",
         "printf 'victim' > \"$d/victim\"; ln -s \"$d/victim\" \"$d/out.pdf.part\"", "", 0, "",
         nullptr, "out.pdf out.pdf.part victim ", false},
        {"a link to the file: the file it names is replaced, the link stays",
         "printf 'old protocol' > \"$d/saved.pdf\"; ln -s saved.pdf \"$d/out.pdf\"", "", 0, "",
         "(no file)", "out.pdf saved.pdf ", false},
    };
    for (const PdfCase& c : cases) {
        checkPdfCase(c);
    }
    // The link's file holds the new PDF.
    const molverix::testing::TempDir dir;
    runPdfCase(dir, cases[4]);
    EXPECT_EQ(dir.read("folder/saved.pdf").rfind("%PDF-", 0), 0u);
}

// A full disk and a read-only folder as they really happen: a small tmpfs filled to the last
// page, and a tmpfs mounted read-only, each in a mount namespace of its own so that nothing
// stays mounted. That needs the superuser; other users check the read-only folder by its
// permission bits, which do not hold the superuser back.
TEST(ProtocolCommandTest, FullDiskAndReadOnlyFolderLeaveTheOldFile) {
    int code = 0;
    shell("unshare -m true", code);
    const bool namespaces = ::geteuid() == 0 && code == 0;
    if (::geteuid() != 0) {
        checkPdfCase({"a read-only folder",
                      "printf 'old protocol' > \"$d/out.pdf\"; chmod 555 \"$d\"", "", 1,
                      "Permission denied", "old protocol", "out.pdf ", false});
        GTEST_SKIP() << "a full disk needs the superuser to mount a small tmpfs";
    }
    if (!namespaces) {
        GTEST_SKIP() << "no mount namespace (unshare -m) for a small tmpfs here";
    }
    checkPdfCase({"a full disk",
                  "mount -t tmpfs -o size=64k none \"$d\" || exit 1\n"
                  "printf 'old protocol' > \"$d/out.pdf\"\n"
                  "head -c 1048576 /dev/zero > \"$d/filler\" 2>/dev/null",
                  "", 1, "No space left on device", "old protocol", "filler out.pdf ", true});
    // On a file system mounted read-only the file itself is read-only; a new file cannot be
    // made there either.
    checkPdfCase({"a read-only file system",
                  "mount -t tmpfs -o size=64k none \"$d\" || exit 1\n"
                  "printf 'old protocol' > \"$d/out.pdf\"\n"
                  "mount -o remount,ro \"$d\" || exit 1",
                  "", 1, "the file is read-only", "old protocol", "out.pdf ", true});
    checkPdfCase({"a new file on a read-only file system",
                  "mount -t tmpfs -o size=64k none \"$d\" || exit 1\n"
                  "mount -o remount,ro \"$d\" || exit 1",
                  "", 1, "Read-only file system", "(no file)", "", true});
}

} // namespace
