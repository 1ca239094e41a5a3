// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Process-wide settings: their defaults, the INI file they are read from, and the few values
// fixed at start-up (`CurrentLanguage`, `PrintAvailable`, `BrowserAvailable`).
//
// Start-up sets the defaults (`ResetSettings`), then reads the INI file `IniPath`, section
// "config" (`ReadSettings`). Windows read `Settings()` directly; only the preview's font command
// changes the report-font fields later and writes them back with `WriteReportFont`.

#include <cstdint>
#include <string>

namespace molverix::app {

struct AppSettings {
    std::string IniPath; // current directory at start + "/molverix.INI"
    std::string DbPath;  // directory of the three tables; empty: the current directory
    std::string HelpFileName = "MOLVERIX.HLP";
    std::string GraphFontName = "Arial Cyr"; // column headings of the main window
    int GraphFontSize = 14;                  // points
    std::string PrintFontName = "Arial Cyr"; // report font
    int PrintFontSize = 10;
    bool PrintFontBold = true;
    bool PrintFontItalic = false;
    bool PrintFontStrikeout = false;
    bool PrintFontUnderline = false;
    std::uint32_t PrintFontColor = 0; // 0x00BBGGRR
    // WHOLECOEFFICIENTS=1: unique solutions without locks as the smallest whole numbers, also
    // where the multiplier search stops at 19 (off by default).
    bool WholeCoefficients = false;
    // Addresses of the help menu's web commands: the program's home page and the page with the
    // form for questions to the developer.
    std::string HomePageUrl = "https://molverix.example.org/";
    std::string QuestionUrl = "https://molverix.example.org/question.html";
};

// Interface language: 1 = Russian, 2 = English; no other value is ever set.
enum class Language : int { Russian = 1, English = 2 };

constexpr const char* kIniFileName = "molverix.INI";
constexpr const char* kIniSection = "config";
// Font names longer than this are cut when read.
constexpr std::size_t kFontNameChars = 80;

// The process-wide settings record.
AppSettings& Settings();
Language& CurrentLanguage();
bool& PrintAvailable();
bool& BrowserAvailable();

// Sets every setting to its default; `IniPath` becomes `currentDirectory` + "/molverix.INI".
// The language becomes Russian, `PrintAvailable` false.
void ResetSettings(const std::string& currentDirectory);

// Reads the INI file named by `Settings().IniPath` into the settings, in the start-up order:
// DBPATH, HELPFILENAME, GRAPHFONTNAME, PRINTFONTNAME, GRAPHFONTSIZE, PRINTFONTSIZE, PRINTFONTBold,
// PRINTFONTItalic, PRINTFONTStrikeout, PRINTFONTUnderLine, PrintFontColor, then the program's own
// WHOLECOEFFICIENTS and the web addresses HOMEPAGEURL and QUESTIONURL. Each missing or bad value
// keeps the value already set (an empty address too). A missing file changes nothing.
void ReadSettings();

// Writes the report-font keys in their fixed order into the INI file. False when writing failed.
bool WriteReportFont(const AppSettings& settings);

// The directory a table file lives in: `DbPath`, or the current directory when it is empty.
std::string TableDirectory();

} // namespace molverix::app
