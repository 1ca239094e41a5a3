#include "app/app_settings.h"
#include "app/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace molverix::app {
namespace {

using molverix::testing::TempDir;

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSettings("."); }

    // Reads `iniText` as the program does at start-up and returns the settings.
    AppSettings readFrom(const std::string& iniText) {
        m_dir.write("molverix.INI", iniText);
        ResetSettings(m_dir.str());
        ReadSettings();
        return Settings();
    }

    TempDir m_dir;
};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    ResetSettings(m_dir.str());
    ReadSettings();
    const AppSettings& s = Settings();
    EXPECT_EQ(s.IniPath, m_dir.str() + "/molverix.INI");
    EXPECT_EQ(s.DbPath, "");
    EXPECT_EQ(s.HelpFileName, "MOLVERIX.HLP");
    EXPECT_EQ(s.GraphFontName, "Arial Cyr");
    EXPECT_EQ(s.GraphFontSize, 14);
    EXPECT_EQ(s.PrintFontName, "Arial Cyr");
    EXPECT_EQ(s.PrintFontSize, 10);
    EXPECT_TRUE(s.PrintFontBold);
    EXPECT_FALSE(s.PrintFontItalic);
    EXPECT_FALSE(s.PrintFontStrikeout);
    EXPECT_FALSE(s.PrintFontUnderline);
    EXPECT_EQ(s.PrintFontColor, 0u);
    EXPECT_EQ(CurrentLanguage(), Language::Russian);
    EXPECT_FALSE(PrintAvailable());
}

TEST_F(SettingsTest, ReadsValuesWithTheirRules) {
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
    EXPECT_EQ(s.DbPath, "/data/tables");
    EXPECT_EQ(s.GraphFontSize, 16);
    EXPECT_EQ(s.PrintFontSize, 10) << "letters keep the default";
    EXPECT_FALSE(s.PrintFontBold);
    EXPECT_TRUE(s.PrintFontItalic) << "keys match without regard to case";
    EXPECT_TRUE(s.PrintFontUnderline) << "PRINTFONTUnderline is the key PRINTFONTUnderLine";
    EXPECT_EQ(s.PrintFontColor, 0x00FF0000u);
    EXPECT_EQ(s.GraphFontName, std::string(80, 'F'));
    EXPECT_EQ(s.PrintFontName, "Arial Cyr");
}

TEST_F(SettingsTest, WebAddressesComeFromTheIniFile) {
    ResetSettings(m_dir.str());
    ReadSettings();
    EXPECT_EQ(Settings().HomePageUrl, "https://molverix.example.org/");
    EXPECT_EQ(Settings().QuestionUrl, "https://molverix.example.org/question.html");

    const AppSettings s = readFrom("[config]\nhomepageurl= https://lab.example.net/molverix \n"
                                   "QUESTIONURL=\n");
    EXPECT_EQ(s.HomePageUrl, "https://lab.example.net/molverix") << "blanks trimmed";
    EXPECT_EQ(s.QuestionUrl, "https://molverix.example.org/question.html")
        << "an empty address keeps the default";
}

TEST_F(SettingsTest, AnIniPathThatIsNoFileGivesDefaults) {
    std::filesystem::create_directory(m_dir.file("molverix.INI"));
    ResetSettings(m_dir.str());
    ReadSettings();
    EXPECT_EQ(Settings().GraphFontSize, 14);
    EXPECT_FALSE(
        IniFile::writeKeys(m_dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("molverix.INI")));
}

TEST_F(SettingsTest, ReadsWindows1251File) {
    // "Шрифт" in Windows-1251 is not valid UTF-8.
    const AppSettings s = readFrom("[config]\nGRAPHFONTNAME=\xD8\xF0\xE8\xF4\xF2\n");
    EXPECT_EQ(s.GraphFontName, "\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82");
}

TEST(IniFileTest, IntegersAndStrings) {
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
    EXPECT_EQ(ini.readInteger("config", "i", 1), -1);
    EXPECT_EQ(ini.readInteger("config", "missing", 4), 4);
    EXPECT_EQ(ini.readString("config", "h", ""), "quoted");
    EXPECT_EQ(ini.readString("config", "long", "").size(), 255u);
    EXPECT_EQ(ini.readString("nosection", "a", "dflt"), "dflt");
    EXPECT_TRUE(ini.readBool("config", "b", false));
    EXPECT_FALSE(ini.readBool("config", "missing", false));
}

TEST(IniFileTest, WriteUpdatesKeysAndKeepsOtherLines) {
    TempDir dir;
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
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "molverix.INI") << "no temporary file is left";
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(IniFileTest, WriteCreatesMissingFileInKeyOrder) {
    TempDir dir;
    ResetSettings(dir.str());
    AppSettings s = Settings();
    s.PrintFontName = "DejaVu Sans";
    s.PrintFontSize = 12;
    s.PrintFontItalic = true;
    s.PrintFontColor = 0x000000FF;
    ASSERT_TRUE(WriteReportFont(s));
    EXPECT_EQ(dir.read("molverix.INI"), "[config]\n"
                                        "PRINTFONTNAME=DejaVu Sans\n"
                                        "PRINTFONTSIZE=12\n"
                                        "PRINTFONTBold=1\n"
                                        "PRINTFONTItalic=1\n"
                                        "PRINTFONTUnderline=0\n"
                                        "PRINTFONTStrikeout=0\n"
                                        "PrintFontColor=0x000000FF\n");
    ReadSettings();
    EXPECT_EQ(Settings().PrintFontName, "DejaVu Sans");
    EXPECT_EQ(Settings().PrintFontColor, 0xFFu);
    ResetSettings(".");
}

TEST(IniFileTest, WriteRefusesAFileItCannotRead) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    TempDir dir;
    const std::string original = "[config]\nDBPATH=/data/tables\nHELPFILENAME=own.hlp\n";
    dir.write("molverix.INI", original);
    namespace fs = std::filesystem;
    fs::permissions(dir.file("molverix.INI"), fs::perms::owner_write);
    // Writing only the font keys would drop the lines it could not read.
    EXPECT_FALSE(IniFile::writeKeys(dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    fs::permissions(dir.file("molverix.INI"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.read("molverix.INI"), original);
}

TEST(IniFileTest, WriteKeepsPermissionsAndFollowsALink) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directory(dir.path() / "real");
    dir.write("real/molverix.INI", "[config]\nDBPATH=x\n");
    fs::permissions(dir.path() / "real/molverix.INI", fs::perms(0640));
    fs::create_symlink(dir.path() / "real/molverix.INI", dir.path() / "molverix.INI");
    ASSERT_TRUE(IniFile::writeKeys(dir.file("molverix.INI"), "config", {{"PRINTFONTSIZE", "9"}}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "molverix.INI")) << "the link stays a link";
    EXPECT_EQ(dir.read("real/molverix.INI"), "[config]\nDBPATH=x\nPRINTFONTSIZE=9\n");
    EXPECT_EQ(fs::status(dir.path() / "real/molverix.INI").permissions(), fs::perms(0640));
}

TEST(IniFileTest, WriteIntoUnwritableDirectoryFailsAndKeepsNothing) {
    EXPECT_FALSE(IniFile::writeKeys("/nonexistent-dir/molverix.INI", "config", {{"a", "1"}}));
}

} // namespace
} // namespace molverix::app
