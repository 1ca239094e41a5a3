// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"
#include "app/atomic_file.h"
#include "app/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molverix::app {
namespace {

using molverix::testing::TempDir;
namespace fs = std::filesystem;

// The id of a process that has just ended, so no process runs with it.
long gonePid() {
    const pid_t child = ::fork();
    // In the child, _exit skips the exit handlers and the flushing of stdio buffers copied from
    // the parent, so test output is not written twice.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The wait has reaped the child by now. Before that it would be a zombie, whose id still
    // counts as existing when it is probed with a signal.
    return static_cast<long>(child);
}

// Directory iteration has no fixed order, so the names are sorted; the list they are compared with
// has to be sorted too.
std::vector<std::string> fileNames(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a test its own directory for molverix.INI and takes it through the steps of start-up:
// resetSettings points the shared settings at the directory and restores the defaults, then
// readSettings fills them from the file there.
class SettingsTest : public ::testing::Test {
protected:
    // The settings belong to the whole process, so the next test would otherwise begin with the
    // path and values of this one.
    void TearDown() override { resetSettings("."); }

    // Reads `iniText` as the program does at start-up and returns the settings.
    AppSettings readFrom(const std::string& iniText) {
        m_dir.write("molverix.INI", iniText);
        // This has to come before the read: readSettings takes no argument and relies on the path
        // held in the settings.
        resetSettings(m_dir.str());
        readSettings();
        // The return type makes a copy, which keeps its values when the shared settings are reset
        // or read again.
        return settings();
    }

    TempDir m_dir;
};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    // No file is written first, so the values below are the defaults alone, while the path already
    // names the file that would be read.
    resetSettings(m_dir.str());
    readSettings();
    const AppSettings& s = settings();
    EXPECT_EQ(s.iniPath, m_dir.str() + "/molverix.INI");
    EXPECT_EQ(s.dbPath, "");
    EXPECT_EQ(s.helpFileName, "MOLVERIX.HLP");
    EXPECT_EQ(s.graphFontName, "Arial Cyr");
    EXPECT_EQ(s.graphFontSize, 14);
    EXPECT_EQ(s.printFontName, "Arial Cyr");
    EXPECT_EQ(s.printFontSize, 10);
    EXPECT_TRUE(s.printFontBold);
    EXPECT_FALSE(s.printFontItalic);
    EXPECT_FALSE(s.printFontStrikeout);
    EXPECT_FALSE(s.printFontUnderline);
    EXPECT_EQ(s.printFontColor, 0u);
    EXPECT_EQ(currentLanguage(), Language::Russian);
    EXPECT_FALSE(printAvailable());
}

TEST_F(SettingsTest, ReadsValuesWithTheirRules) {
    // The 99 stands in another section and must not count, while [Config] and the lower-case keys
    // match all the same. 0x10 is hexadecimal for 16. A flag is on for a number other than 0, so 7
    // turns italic on.
    const AppSettings s = readFrom("; a comment\r\n"
                                   "[other]\r\nGRAPHFONTSIZE=99\r\n"
                                   "[Config]\r\n"
                                   "dbpath = /data/tables\r\n"
                                   "GRAPHFONTSIZE=0x10\r\n"
                                   "PRINTFONTSIZE=abc\r\n"
                                   "PRINTFONTBold=0\r\n"
                                   "printfontitalic=7\r\n"
                                   "PRINTFONTUnderline=1\r\n"
                                   "PrintFontColor=0x00FF0000\r\n"
                                   "GRAPHFONTNAME=" +
                                   std::string(100, 'F') + "\r\n");
    EXPECT_EQ(s.dbPath, "/data/tables");
    EXPECT_EQ(s.graphFontSize, 16);
    EXPECT_EQ(s.printFontSize, 10) << "letters keep the default";
    EXPECT_FALSE(s.printFontBold);
    EXPECT_TRUE(s.printFontItalic) << "keys match without regard to case";
    EXPECT_TRUE(s.printFontUnderline) << "PRINTFONTUnderline is the key PRINTFONTUnderLine";
    EXPECT_EQ(s.printFontColor, 0x00FF0000u);
    // The 100 letters in the file are cut to 80.
    EXPECT_EQ(s.graphFontName, std::string(80, 'F'));
    EXPECT_EQ(s.printFontName, "Arial Cyr");
}

TEST_F(SettingsTest, WebAddressesComeFromTheIniFile) {
    // The first read has no file and gives the built-in addresses. The second has a file that sets
    // one address and leaves the other empty.
    resetSettings(m_dir.str());
    readSettings();
    EXPECT_EQ(settings().homePageUrl, "https://molverix.example.org/");
    EXPECT_EQ(settings().questionUrl, "https://molverix.example.org/question.html");

    const AppSettings s = readFrom("[config]\nhomepageurl= https://lab.example.net/molverix \n"
                                   "QUESTIONURL=\n");
    EXPECT_EQ(s.homePageUrl, "https://lab.example.net/molverix") << "blanks trimmed";
    EXPECT_EQ(s.questionUrl, "https://molverix.example.org/question.html")
        << "an empty address keeps the default";
}

TEST_F(SettingsTest, AnIniPathThatIsNoFileGivesDefaults) {
    // A directory takes the name of the file, so the path exists but has no settings to read.
    // Reading must fall back to the defaults, and writing must fail without putting a file in its
    // place.
    std::filesystem::create_directory(m_dir.file("molverix.INI"));
    resetSettings(m_dir.str());
    readSettings();
    EXPECT_EQ(settings().graphFontSize, 14);
    EXPECT_FALSE(
        IniFile::writeKeys(m_dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("molverix.INI")));
}

TEST_F(SettingsTest, ReadsWindows1251File) {
    // "Шрифт" in Windows-1251 is not valid UTF-8.
    const AppSettings s = readFrom("[config]\nGRAPHFONTNAME=\xD8\xF0\xE8\xF4\xF2\n");
    // The five Windows-1251 bytes come back as ten bytes of UTF-8, two for each Cyrillic letter.
    EXPECT_EQ(s.graphFontName, "\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82");
}

TEST(IniFileTest, IntegersAndStrings) {
    // The values probe the borders of the number syntax. "0x" has no digits, "12abc" has a tail
    // and 99999999999 does not fit, and each gives the caller's default instead of the part that
    // could be read.
    const IniFile ini = IniFile::fromText("[config]\n"
                                          "a=12\nb=-5\nc=0x1F\nd=0x\ne=12abc\nf=\n"
                                          "g=99999999999\nh=\"quoted\"\ni=0xFFFFFFFF\n"
                                          "long=" +
                                          std::string(300, 'x') + "\n");
    EXPECT_EQ(ini.readInteger("config", "a", 1), 12);
    EXPECT_EQ(ini.readInteger("config", "b", 1), -5);
    EXPECT_EQ(ini.readInteger("CONFIG", "C", 1), 31);
    EXPECT_EQ(ini.readInteger("config", "d", 1), 1);
    EXPECT_EQ(ini.readInteger("config", "e", 1), 1);
    EXPECT_EQ(ini.readInteger("config", "f", 1), 1);
    EXPECT_EQ(ini.readInteger("config", "g", 1), 1) << "outside 32 bits";
    // Eight hexadecimal digits fill the 32 bits and are taken as a signed bit pattern, hence -1,
    // whereas a decimal number beyond the range gives the default.
    EXPECT_EQ(ini.readInteger("config", "i", 1), -1);
    EXPECT_EQ(ini.readInteger("config", "missing", 4), 4);
    // The quotes around the value are not part of it.
    EXPECT_EQ(ini.readString("config", "h", ""), "quoted");
    // A string value is cut at 255 characters; the line holds 300.
    EXPECT_EQ(ini.readString("config", "long", "").size(), 255u);
    EXPECT_EQ(ini.readString("nosection", "a", "dflt"), "dflt");
    // The value is -5, and a negative number counts as true as well.
    EXPECT_TRUE(ini.readBool("config", "b", false));
    EXPECT_FALSE(ini.readBool("config", "missing", false));
}

TEST(IniFileTest, WriteUpdatesKeysAndKeepsOtherLines) {
    TempDir dir;
    // PRINTFONTSIZE occurs twice: in [Other], where 33 must stay, and in lower case in [CONFIG],
    // where it is to change. The blank line before [last] shows where a new key is put.
    const std::string original = "; user notes\r\n"
                                 "[Other]\r\n"
                                 "PRINTFONTSIZE=33\r\n"
                                 "\r\n"
                                 "[CONFIG]\r\n"
                                 "DBPATH=C:\\tables\r\n"
                                 "printfontsize=12\r\n"
                                 "\r\n"
                                 "[last]\r\n"
                                 "x=1\r\n";
    dir.write("molverix.INI", original);
    ASSERT_TRUE(
        IniFile::writeKeys(dir.file("molverix.INI"), "config",
                           {{"PRINTFONTNAME", "Liberation Sans"}, {"PRINTFONTSIZE", "14"}}));
    // The key that was found keeps its place but takes the caller's spelling. The one that was
    // missing goes after the last key of its section, ahead of the blank line, so it does not slip
    // into [last]. Both lines end in CRLF like the others.
    EXPECT_EQ(dir.read("molverix.INI"), "; user notes\r\n"
                                        "[Other]\r\n"
                                        "PRINTFONTSIZE=33\r\n"
                                        "\r\n"
                                        "[CONFIG]\r\n"
                                        "DBPATH=C:\\tables\r\n"
                                        "PRINTFONTSIZE=14\r\n"
                                        "PRINTFONTNAME=Liberation Sans\r\n"
                                        "\r\n"
                                        "[last]\r\n"
                                        "x=1\r\n");
    // The directory held one file before the write, so a temporary file left behind would show as
    // a second entry.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "molverix.INI") << "no temporary file is left";
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(IniFileTest, WriteCreatesMissingFileInKeyOrder) {
    TempDir dir;
    // Sets the path of the settings file, which the copy in s takes along. The file does not exist
    // yet, so the write has to create the section header as well.
    resetSettings(dir.str());
    AppSettings s = settings();
    s.printFontName = "DejaVu Sans";
    s.printFontSize = 12;
    s.printFontItalic = true;
    s.printFontColor = 0x000000FF;
    ASSERT_TRUE(writeReportFont(s));
    // PRINTFONTBold=1 is the default, since the test does not set it. With no earlier lines to
    // follow, the new file gets plain LF line ends.
    EXPECT_EQ(dir.read("molverix.INI"), "[config]\n"
                                        "PRINTFONTNAME=DejaVu Sans\n"
                                        "PRINTFONTSIZE=12\n"
                                        "PRINTFONTBold=1\n"
                                        "PRINTFONTItalic=1\n"
                                        "PRINTFONTUnderline=0\n"
                                        "PRINTFONTStrikeout=0\n"
                                        "PrintFontColor=0x000000FF\n");
    // Reading the file back shows that the reader accepts the forms the writer uses, the
    // hexadecimal colour among them.
    readSettings();
    EXPECT_EQ(settings().printFontName, "DejaVu Sans");
    EXPECT_EQ(settings().printFontColor, 0xFFu);
    // This test runs without the settings fixture, so it has to put the shared settings back
    // itself.
    resetSettings(".");
}

TEST(IniFileTest, WriteRefusesAFileItCannotRead) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    TempDir dir;
    const std::string original = "[config]\nDBPATH=/data/tables\nHELPFILENAME=own.hlp\n";
    dir.write("molverix.INI", original);
    namespace fs = std::filesystem;
    // The owner may now write the file but not read it.
    fs::permissions(dir.file("molverix.INI"), fs::perms::owner_write);
    // Writing only the font keys would drop the lines it could not read.
    EXPECT_FALSE(IniFile::writeKeys(dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    // Read permission has to return before the test can compare the contents.
    fs::permissions(dir.file("molverix.INI"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.read("molverix.INI"), original);
}

TEST(IniFileTest, WriteKeepsPermissionsAndFollowsALink) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directory(dir.path() / "real");
    dir.write("real/molverix.INI", "[config]\nDBPATH=x\n");
    // A mode unlike the usual one for new files, so a replacement that failed to carry it over
    // would show.
    fs::permissions(dir.path() / "real/molverix.INI", fs::perms(0640));
    // The link is the name given to writeKeys. Renaming a new file onto it would destroy the link
    // and leave the real file as it was, so the writer has to resolve the link first.
    fs::create_symlink(dir.path() / "real/molverix.INI", dir.path() / "molverix.INI");
    ASSERT_TRUE(IniFile::writeKeys(dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "molverix.INI")) << "the link stays a link";
    EXPECT_EQ(dir.read("real/molverix.INI"), "[config]\nDBPATH=x\nPRINTFONTSIZE=9\n");
    EXPECT_EQ(fs::status(dir.path() / "real/molverix.INI").permissions(), fs::perms(0640));
}

TEST(IniFileTest, WriteIntoUnwritableDirectoryFailsAndKeepsNothing) {
    // The folder does not exist, so no file can be created in it; the return value reports this
    // and nothing is thrown.
    EXPECT_FALSE(IniFile::writeKeys("/nonexistent-dir/molverix.INI", "config", {{"a", "1"}}));
}

TEST(IniFileTest, ReadingIsLinearInTheNumberOfKeys) {
    // About 2.5 MB of distinct keys: comparing each key with every earlier one takes minutes.
    constexpr int kKeys = 120000;
    std::string text = "[config]\n";
    for (int i = 0; i < kKeys; ++i) {
        text += "Key" + std::to_string(i) + "=value of key " + std::to_string(i) + "\n";
    }
    // The duplicate comes last, with section and key spelt in another case. The rule that the
    // first line wins therefore has to hold across repeated sections and spellings.
    text += "[CONFIG]\nkey7=late duplicate\n";
    // The steady clock does not jump when the system time is set, so the measured span stays true.
    const auto start = std::chrono::steady_clock::now();
    const IniFile ini = IniFile::fromText(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ini.readString("Config", "KEY119999", ""), "value of key 119999");
    EXPECT_EQ(ini.readString("config", "key7", ""), "value of key 7") << "the first line wins";
    // The limit is meant to tell linear from quadratic growth, not to measure speed: comparing
    // 120000 keys in pairs takes about 7.2 billion comparisons.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST(IniFileTest, WhatIsNoRegularFileOrTooLargeGivesDefaultsAndIsNeverWritten) {
    TempDir dir;
    const std::string ini = dir.file("molverix.INI");
    // A FIFO: opening it for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
    EXPECT_EQ(IniFile::load(ini).readInteger("config", "GRAPHFONTSIZE", 14), 14);
    EXPECT_FALSE(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}));
    // Replacing the path by a new file would have turned the FIFO into a regular file.
    EXPECT_TRUE(fs::is_fifo(ini));
    fs::remove(ini);

    // A link to an endless device.
    fs::create_symlink("/dev/zero", ini);
    EXPECT_EQ(IniFile::load(ini).readInteger("config", "GRAPHFONTSIZE", 14), 14);
    // Since a write follows links, the kind of the target has to be checked and not that of the
    // link itself.
    EXPECT_FALSE(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_EQ(fs::read_symlink(ini), "/dev/zero");
    fs::remove(ini);

    // One byte more than a settings file may have; the limit itself is read.
    for (const std::size_t size : {IniFile::kMaxFileBytes + 1, IniFile::kMaxFileBytes}) {
        // The text is a real setting followed by a comment line that is padded with x, so the
        // padding does not affect what is read. Cutting at size - 1 leaves room for the final line
        // end, which makes the file exactly size bytes long.
        std::string big = "[config]\nGRAPHFONTSIZE=20\n;";
        big.resize(size - 1, 'x');
        big += '\n';
        dir.write("molverix.INI", big);
        const bool tooLarge = size > IniFile::kMaxFileBytes;
        // 14 is the default passed in and 20 the value in the file, so the answer tells whether
        // the file was read.
        EXPECT_EQ(IniFile::load(ini).readInteger("config", "GRAPHFONTSIZE", 14),
                  tooLarge ? 14 : 20);
        EXPECT_EQ(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}), !tooLarge);
        if (tooLarge) {
            // A refused write must leave the large file byte for byte as it was.
            EXPECT_EQ(dir.read("molverix.INI"), big);
        }
    }
}

TEST(IniFileTest, WriteRefusesAFileThisUserMayNotWrite) {
    TempDir dir;
    const std::string ini = dir.file("molverix.INI");
    const std::string original = "[config]\nDBPATH=/data/tables\n";
    dir.write("molverix.INI", original);
    // Made read-only by its owner: refused even for the superuser, who could write it.
    fs::permissions(ini, fs::perms(0444));
    // The directory is writable, so renaming a new file into place would succeed whatever the mode
    // of the old one. The writer therefore has to look at the permissions of the file itself.
    EXPECT_FALSE(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_EQ(dir.read("molverix.INI"), original);
    EXPECT_EQ(fs::status(ini).permissions(), fs::perms(0444));
    fs::permissions(ini, fs::perms(0644));
    // Once the owner's write bit is back the file may be replaced, so the refusal above came from
    // the mode.
    EXPECT_TRUE(IniFile::mayReplace(ini));

    // Another user's file in a folder of one's own.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another user";
    }
    // chown takes a bare number, so no account with this id has to exist.
    ASSERT_EQ(::chown(ini.c_str(), 54321, 54321), 0);
    // The mode is 0644 here: the new owner may write, others may not. The process is the
    // superuser, yet it is held to the permissions of an ordinary other user.
    EXPECT_FALSE(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}));
    struct stat info {};
    ASSERT_EQ(::stat(ini.c_str(), &info), 0);
    // A new file renamed into place would belong to the writer, so the owner shows whether the
    // file was exchanged.
    EXPECT_EQ(info.st_uid, 54321u) << "the file still belongs to its owner";
    EXPECT_EQ(dir.read("molverix.INI"), original);
    fs::permissions(ini, fs::perms(0666));
    EXPECT_TRUE(IniFile::writeKeys(ini, "config", {{"PRINTFONTSIZE", "9"}}))
        << "a file every user may write is written";
}

TEST(IniFileTest, EncodingIsDecidedPerLineAndUntouchedLinesKeepTheirBytes) {
    TempDir dir;
    // A byte-order mark, a UTF-8 path, a Windows-1251 comment ("; Шрифт") and a 1251 value.
    const std::string utf8Path = "/home/user/\xD1\x82\xD0\xB0\xD0\xB1"; // "таб"
    const std::string comment = "; \xD8\xF0\xE8\xF4\xF2";
    // The last two lines break the pattern of the others: [other] ends in LF and x=1 has no line
    // end at all. Neither may be evened out by the write.
    const std::string original = "\xEF\xBB\xBF[config]\r\nDBPATH=" + utf8Path + "\r\n" + comment +
                                 "\r\nGRAPHFONTNAME=\xD8\xF0\xE8\xF4\xF2\r\nPRINTFONTSIZE=12\r\n"
                                 "[other]\nx=1";
    dir.write("molverix.INI", original);
    const IniFile ini = IniFile::load(dir.file("molverix.INI"));
    // The path is valid UTF-8 and stays as it is, although other lines of the file are not.
    // Finding it also shows that the byte-order mark does not hide the section header after it.
    EXPECT_EQ(ini.readString("config", "DBPATH", ""), utf8Path);
    // These bytes are not valid UTF-8, so this line is converted from Windows-1251.
    EXPECT_EQ(ini.readString("config", "GRAPHFONTNAME", ""),
              "\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82");
    // One key is replaced and one is added. The added value is UTF-8 and is written as such, next
    // to lines that remain in Windows-1251.
    ASSERT_TRUE(IniFile::writeKeys(dir.file("molverix.INI"), "config",
                                   {{"PRINTFONTSIZE", "9"}, {"PRINTFONTNAME", "\xD0\xA8"}}));
    EXPECT_EQ(dir.read("molverix.INI"),
              "\xEF\xBB\xBF[config]\r\nDBPATH=" + utf8Path + "\r\n" + comment +
                  "\r\nGRAPHFONTNAME=\xD8\xF0\xE8\xF4\xF2\r\nPRINTFONTSIZE=9\r\n"
                  "PRINTFONTNAME=\xD0\xA8\r\n[other]\nx=1");
}

TEST(IniFileTest, TemporaryFileNamesOfOurWriters) {
    long pid = 0;
    struct Case {
        const char* name;
        bool ours;
        long pid;
    };
    // The accepted form is a dot, the file's name, a process id in digits, a tag of 1 to 16
    // letters or digits and .tmp, with dots between the parts; -journal, -wal or -shm may follow.
    // The last row has a tag of 17 letters, just over the limit.
    const Case cases[] = {
        {".molverix.INI.123.aB9xYz.tmp", true, 123},
        {".molverix.INI.123.makedb.tmp-journal", true, 123},
        {".molverix.INI.77.x.tmp-wal", true, 77},
        {".molverix.INI.77.x.tmp-shm", true, 77},
        {".molverix.INI.123..tmp", false, 0},                 // no tag
        {".molverix.INI.abc.xyz123.tmp", false, 0},           // no process id
        {".molverix.INI.-5.xyz123.tmp", false, 0},            // no process id
        {".molverix.INI.12.xy-z.tmp", false, 0},              // a tag of other characters
        {".molverix.INI.12.xyz.tmp.bak", false, 0},           // another suffix
        {".molverix.INI.12.xyz", false, 0},                   // no suffix
        {".molverix.INI.XXXXXX", false, 0},                   // an older writer's name: unknown pid
        {"molverix.INI.12.xyz.tmp", false, 0},                // not hidden
        {".other.INI.12.xyz.tmp", false, 0},                  // another file's
        {".molverix.INI2.12.xyz.tmp", false, 0},              // another file's
        {".molverix.INI.12.abcdefghijklmnopq.tmp", false, 0}, // a tag longer than 16
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that an id left by an earlier match cannot pass for a result of
        // this one.
        pid = 0;
        EXPECT_EQ(isTemporaryFileOf(c.name, "molverix.INI", pid), c.ours) << c.name;
        // The id is compared for matches alone; what a rejected name leaves in pid is not laid
        // down.
        if (c.ours) {
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
    // The function that builds names and the one that recognises them have to agree, or the
    // leftovers of this program would not be found again. The name built here must give back the
    // id of this process.
    const std::string own = temporaryFileName("CONFIG.DB", "abc");
    EXPECT_TRUE(isTemporaryFileOf(own, "CONFIG.DB", pid));
    EXPECT_EQ(pid, static_cast<long>(::getpid()));
}

TEST(IniFileTest, WriteRemovesOnlyStaleTemporaryFilesOfItsOwnFile) {
    TempDir dir;
    const std::string gone = std::to_string(gonePid());
    // The parent process stands in for another writer that is still running.
    const std::string alive = std::to_string(static_cast<long>(::getppid()));
    const std::string own = std::to_string(static_cast<long>(::getpid()));
    dir.write("molverix.INI", "[config]\n");
    // A leftover goes when its name has the form used for molverix.INI and the process in it no
    // longer runs. Both names meet this, the second with the added -journal.
    const std::vector<std::string> stale = {".molverix.INI." + gone + ".Ab12Cd.tmp",
                                            ".molverix.INI." + gone + ".makedb.tmp-journal"};
    // Each name fails one of the conditions for removal, as noted beside it; the last one does so
    // by the text after .tmp.
    const std::vector<std::string> kept = {
        ".molverix.INI." + alive + ".Ab12Cd.tmp", // its writer still runs
        ".molverix.INI." + own + ".Ab12Cd.tmp",   // another writer of this process
        ".molverix.INI.XXXXXX",                   // no process id to tell
        ".CONFIG.DB." + gone + ".Ab12Cd.tmp",     // another file's
        "molverix.INI.bak",                       // the user's
        ".molverix.INI." + gone + ".Ab12Cd.tmp.old",
    };
    for (const std::string& name : stale) {
        dir.write(name, "stale");
    }
    for (const std::string& name : kept) {
        dir.write(name, "keep");
    }
    // A link named like a temporary file is not a file of ours.
    fs::create_symlink(dir.file("molverix.INI.bak"),
                       dir.path() / (".molverix.INI." + gone + ".L.tmp"));
    // The cleaning is part of an ordinary write, so one successful call is enough to set it off.
    ASSERT_TRUE(IniFile::writeKeys(dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    // What must remain is the kept files, the settings file and the link, sorted in the same way
    // as the names read from the directory.
    std::vector<std::string> expected = kept;
    expected.push_back("molverix.INI");
    expected.push_back(".molverix.INI." + gone + ".L.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fileNames(dir), expected);
}

} // namespace
} // namespace molverix::app
