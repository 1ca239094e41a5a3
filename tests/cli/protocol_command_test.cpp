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
    return molverix::testing::RunCommand(kProtocolCommand, args);
}

std::string Shell(const std::string& commandLine, int& code) {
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

    std::string error;
    output::ProtocolOptions options;
    EXPECT_TRUE(ParseProtocolOptions("header, vessel,,top", options, error));
    EXPECT_TRUE(options.NHeader && options.NPlus && options.NTop && options.NCenter);
    EXPECT_FALSE(options.NIsh || options.NTimeDate || options.NNullMass);
    EXPECT_FALSE(ParseProtocolOptions("left,right", options, error));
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
    if (Shell("command -v pdftotext", code).empty()) {
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup installs poppler-utils)";
    }
    const molverix::testing::TempDir dir;
    const std::string pdf = dir.file("protocol.pdf");
    Shell(std::string("QT_QPA_PLATFORM=offscreen '") + MOLVERIX_CLI + "' protocol --db '" +
              MOLVERIX_TABLES_DIR + "' --lang en --vessel 12.5 --date '20.12.1999 14:05:00' " +
              "--pdf '" + pdf + "' '2 NO2 = N2O4' --mass NO2=10",
          code);
    ASSERT_EQ(code, 0);
    const std::string info = Shell("pdfinfo '" + pdf + "'", code);
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(app::TrimText(info.substr(pages + 6, info.find('\n', pages) - pages - 6)), "1");
    const std::string text = Shell("pdftotext -layout '" + pdf + "' -", code);
    for (const char* expected : {"Mass calculation", "Printing date and time 20.12.1999 14:05:00",
                                 "Weight +", "12.50000", "22.50000", "46.0055", "92.011"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

} // namespace
