// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/help_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace molverix::app {
namespace {

using molverix::testing::TempDir;

// Checks the way of a help file from its place on disk to the topics in it: helpFileCandidates
// lists the places, locateHelpFile picks the first that holds a file, loadHelpFile reads it up to
// a size limit, and parseHelpFile cuts the text into sections keyed by number. The status tells
// why nothing could be loaded; malformed text also carries a fault and a line, and its topic map
// is empty. The last test puts the delivered file through the loader and checks its topics and
// links.
TEST(HelpFileTest, ReadsEverySectionByItsNumber) {
    // The second section has its tag and attribute in upper case, a single-quoted id, a ">" inside
    // a quoted value and a blank in its end tag; the third has an id without quotes. "<sections"
    // merely begins like the tag and must not match.
    const std::string text = "<!DOCTYPE html>\n"
                             "<!-- <section id=\"1\">in a comment</section> -->\n"
                             "<html><head><title>Help</title></head><body>\n"
                             "<section id=\"71250\"><h1>Contents</h1><a href=\"#71252\">x</a>"
                             "</section>\n"
                             "<p>between the topics</p>\n"
                             "<SECTION lang=\"en\" ID='71350' class=\"a>b\">\n<p>English</p>\n"
                             "</Section >\n"
                             "<section id=71252><!-- </section> --><p>main</p></section>\n"
                             "<sections id=\"5\">not a topic</sections>\n"
                             "</body></html>\n";
    const HelpFileContents file = parseHelpFile(text);
    // Stops the test on a failed parse, where the map is empty and at() would throw.
    ASSERT_EQ(file.status, HelpFileStatus::Ok);
    EXPECT_EQ(file.fault, HelpFileFault::None);
    ASSERT_EQ(file.topics.size(), 3u);
    EXPECT_EQ(file.topics.at(71250), "<h1>Contents</h1><a href=\"#71252\">x</a>");
    EXPECT_EQ(file.topics.at(71350), "\n<p>English</p>\n");
    // The comment is no part of the topic: the "</section>" in it did not end the section.
    EXPECT_EQ(file.topics.at(71252), "<p>main</p>");
    EXPECT_EQ(file.topics.count(1), 0u) << "a commented-out section is no topic";
    EXPECT_EQ(file.topics.count(5), 0u);
}

TEST(HelpFileTest, MalformedFilesNameTheFaultAndItsLine) {
    struct Case {
        const char* name;
        std::string text;
        HelpFileFault fault;
        int line;
    };
    const Case cases[] = {
        {"empty file", "", HelpFileFault::NoTopics, 0},
        {"html without sections", "<html><body><p>x</p></body></html>", HelpFileFault::NoTopics, 0},
        {"section never closed", "<section id=\"1\">a</section>\n<section id=\"2\">\nb",
         HelpFileFault::UnclosedSection, 2},
        {"section inside a section", "<section id=\"1\">\n<section id=\"2\"></section>",
         HelpFileFault::NestedSection, 2},
        {"number of letters", "<section id=\"abc\"></section>", HelpFileFault::BadTopicNumber, 1},
        {"no number", "\n\n<section lang=\"ru\"></section>", HelpFileFault::BadTopicNumber, 3},
        {"number 0", "<section id=\"0\"></section>", HelpFileFault::BadTopicNumber, 1},
        {"negative number", "<section id=\"-5\"></section>", HelpFileFault::BadTopicNumber, 1},
        {"ten digits", "<section id=\"1234567890\"></section>", HelpFileFault::BadTopicNumber, 1},
        {"unclosed id quote", "<section id=\"12></section>", HelpFileFault::UnclosedTag, 1},
        {"one number twice", "<section id=\"7\"></section>\n<section id='7'></section>",
         HelpFileFault::DuplicateTopic, 2},
        {"tag without its end", "<section id=\"7\"", HelpFileFault::UnclosedTag, 1},
        {"closing tag without its end", "<section id=\"7\">a</section", HelpFileFault::UnclosedTag,
         1},
        {"comment never closed", "<section id=\"7\"></section>\n<!-- a",
         HelpFileFault::UnclosedComment, 2},
        {"comment inside a topic never closed", "<section id=\"7\">\n<!-- a</section>",
         HelpFileFault::UnclosedComment, 2},
        {"not UTF-8", "<section id=\"7\">\n\xCF\xF0\xE8</section>", HelpFileFault::InvalidUtf8, 2},
        {"tag inside a topic without its end", "<section id=\"7\">\n<p>a\n<b</section>",
         HelpFileFault::UnclosedTag, 3},
        {"tables nested too deeply",
         "<section id=\"7\"></section>\n<section id=\"8\">\n" +
             [] {
                 std::string tables;
                 for (int level = 1; level <= 9; ++level) {
                     tables += "<table><tr><td>\n";
                 }
                 return tables;
             }() +
             "</section>",
         HelpFileFault::TooDeep, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpFileContents file = parseHelpFile(c.text);
        EXPECT_EQ(file.status, HelpFileStatus::Malformed);
        EXPECT_EQ(file.fault, c.fault);
        EXPECT_EQ(file.line, c.line);
        EXPECT_TRUE(file.topics.empty()) << "no half of a broken file is shown";
    }
}

TEST(HelpFileTest, LoadingTellsMissingUnreadableAndHugeFilesApart) {
    const TempDir dir;
    EXPECT_EQ(loadHelpFile(dir.file("MOLVERIX.HLP")).status, HelpFileStatus::Missing);
    EXPECT_EQ(loadHelpFile(dir.str()).status, HelpFileStatus::Unreadable) << "a directory";

    // The padding alone is kMaxHelpFileBytes long, so the section in front takes the file over the
    // limit. That section is well formed, which leaves the size as the reason to refuse.
    dir.write("huge.hlp", "<section id=\"1\"></section>" + std::string(kMaxHelpFileBytes, ' '));
    EXPECT_EQ(loadHelpFile(dir.file("huge.hlp")).status, HelpFileStatus::TooLarge);

    dir.write("good.hlp", "<section id=\"71252\">main</section>");
    const HelpFileContents good = loadHelpFile(dir.file("good.hlp"));
    ASSERT_EQ(good.status, HelpFileStatus::Ok);
    EXPECT_EQ(good.topics.at(71252), "main");
    EXPECT_EQ(good.topics.count(71253), 0u) << "a topic the file lacks is simply absent";

    if (geteuid() != 0) { // root reads a file whatever its permissions
        // Mode 0 takes the read permission from the owner, so the file exists but cannot be
        // opened. This comes last because good.hlp is unreadable afterwards.
        ASSERT_EQ(chmod(dir.file("good.hlp").c_str(), 0), 0);
        EXPECT_EQ(loadHelpFile(dir.file("good.hlp")).status, HelpFileStatus::Unreadable);
    }
}

TEST(HelpFileTest, PlacesLookedInStartWithTheCurrentDirectory) {
    // A bare name is tried in the current directory, then beside the program, then in
    // share/molverix next to the program's directory: /opt/molverix/bin leads to
    // /opt/molverix/share/molverix.
    EXPECT_EQ(
        helpFileCandidates("MOLVERIX.HLP", "/home/chem/work", "/opt/molverix/bin"),
        (std::vector<std::string>{"/home/chem/work/MOLVERIX.HLP", "/opt/molverix/bin/MOLVERIX.HLP",
                                  "/opt/molverix/share/molverix/MOLVERIX.HLP"}));
    // An absolute path is the single candidate; neither directory is joined to it.
    EXPECT_EQ(helpFileCandidates("/srv/help/MY.HLP", "/home/chem/work", "/opt/molverix/bin"),
              (std::vector<std::string>{"/srv/help/MY.HLP"}));
    // Without a program directory the two places derived from it drop out. The folder in the
    // relative name is kept.
    EXPECT_EQ(helpFileCandidates("help/MY.HLP", "/w", ""),
              (std::vector<std::string>{"/w/help/MY.HLP"}));
    EXPECT_TRUE(helpFileCandidates("", "/w", "/opt/molverix/bin").empty());
}

// Files are added from the last place looked in to the first while the earlier ones stay, so each
// new file has to win over those already there. That proves the order and not mere existence.
TEST(HelpFileTest, TheFirstExistingFileIsUsed) {
    const TempDir dir;
    std::filesystem::create_directories(dir.path() / "work");
    std::filesystem::create_directories(dir.path() / "prefix" / "bin");
    std::filesystem::create_directories(dir.path() / "prefix" / "share" / "molverix");
    const std::string work = dir.file("work");
    const std::string bin = dir.file("prefix/bin");

    EXPECT_EQ(locateHelpFile("MOLVERIX.HLP", work, bin), "");
    dir.write("prefix/share/molverix/MOLVERIX.HLP", "x");
    EXPECT_EQ(locateHelpFile("MOLVERIX.HLP", work, bin),
              dir.file("prefix/share/molverix/MOLVERIX.HLP"));
    dir.write("prefix/bin/MOLVERIX.HLP", "x");
    EXPECT_EQ(locateHelpFile("MOLVERIX.HLP", work, bin), dir.file("prefix/bin/MOLVERIX.HLP"));
    // A directory of that name in the current directory is passed over.
    std::filesystem::create_directory(dir.path() / "work" / "MOLVERIX.HLP");
    EXPECT_EQ(locateHelpFile("MOLVERIX.HLP", work, bin), dir.file("prefix/bin/MOLVERIX.HLP"));
    // The directory has to go before a file can take its name.
    std::filesystem::remove(dir.path() / "work" / "MOLVERIX.HLP");
    dir.write("work/MOLVERIX.HLP", "x");
    EXPECT_EQ(locateHelpFile("MOLVERIX.HLP", work, bin), dir.file("work/MOLVERIX.HLP"));
}

// The delivered help file: every window's topic in both languages, and no link into nowhere.
TEST(HelpFileTest, DeliveredFileHasEveryTopicInBothLanguages) {
    const HelpFileContents file = loadHelpFile(MOLVERIX_HELP_SOURCE);
    ASSERT_EQ(file.status, HelpFileStatus::Ok) << "fault at line " << file.line;
    std::set<int> expected;
    // The English twin of a topic lies 100 higher, so 71250 to 71260 make 22 numbers in two
    // ranges. Comparing whole sets also catches a topic too many.
    for (int topic = 71250; topic <= 71260; ++topic) {
        expected.insert(topic);
        expected.insert(topic + 100);
    }
    std::set<int> found;
    for (const auto& [topic, html] : file.topics) {
        found.insert(topic);
    }
    EXPECT_EQ(found, expected);

    // The backslash keeps the last parenthesis of the pattern apart from the quote after it; side
    // by side they would end the raw string early. The group captures the digits of the target.
    const std::regex link(R"(href="#(\d+)\")");
    for (const auto& [topic, html] : file.topics) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        EXPECT_NE(html.find("<h1>"), std::string::npos) << "every topic has a heading";
        const bool english = topic >= 71350;
        // A default-constructed iterator marks the end. The matches point into html, which lives
        // in file.topics and so outlasts the loop.
        for (auto match = std::sregex_iterator(html.begin(), html.end(), link);
             match != std::sregex_iterator(); ++match) {
            const int target = std::stoi((*match)[1].str());
            EXPECT_EQ(file.topics.count(target), 1u) << "link to " << target;
            EXPECT_EQ(target >= 71350, english) << "link to " << target << " leaves the language";
        }
    }
}

} // namespace
} // namespace molverix::app
