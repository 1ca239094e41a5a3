// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Process-wide settings: their defaults, the INI file they are read from, and the few values
// fixed at start-up (`currentLanguage`, `printAvailable`, `browserAvailable`).
//
// Start-up sets the defaults (`resetSettings`), then reads the INI file `iniPath`, section
// "config" (`readSettings`). Windows read `settings()` directly; only the preview's font command
// changes the report-font fields later and writes them back with `writeReportFont`.

#include <cstdint>
#include <string>

namespace molverix::app {

struct AppSettings {
    std::string iniPath; // current directory at start + "/molverix.INI"
    std::string dbPath;  // directory of the three tables; empty: the current directory
    std::string helpFileName = "MOLVERIX.HLP";
    std::string graphFontName = "Arial Cyr"; // column headings of the main window
    int graphFontSize = 14;                  // points
    std::string printFontName = "Arial Cyr"; // report font
    int printFontSize = 10;
    bool printFontBold = true;
    bool printFontItalic = false;
    bool printFontStrikeout = false;
    bool printFontUnderline = false;
    std::uint32_t printFontColor = 0; // 0x00BBGGRR
    // WHOLECOEFFICIENTS=1: unique solutions without locks as the smallest whole numbers, also
    // where the multiplier search stops at 19 (off by default).
    bool wholeCoefficients = false;
    // Addresses of the help menu's web commands: the program's home page and the page with the
    // form for questions to the developer.
    std::string homePageUrl = "https://molverix.example.org/";
    std::string questionUrl = "https://molverix.example.org/question.html";
};

// Interface language: 1 = Russian, 2 = English; no other value is ever set.
enum class Language : int { Russian = 1, English = 2 };

constexpr const char* kIniFileName = "molverix.INI";
constexpr const char* kIniSection = "config";
// Font names longer than this are cut when read.
constexpr std::size_t kFontNameChars = 80;

// The process-wide settings record.
AppSettings& settings();
Language& currentLanguage();
bool& printAvailable();
bool& browserAvailable();

// Sets every setting to its default; `iniPath` becomes `currentDirectory` + "/molverix.INI".
// The language becomes Russian, `printAvailable` false.
void resetSettings(const std::string& currentDirectory);

// Reads the INI file named by `settings().iniPath` into the settings, in the start-up order:
// DBPATH, HELPFILENAME, GRAPHFONTNAME, PRINTFONTNAME, GRAPHFONTSIZE, PRINTFONTSIZE, PRINTFONTBold,
// PRINTFONTItalic, PRINTFONTStrikeout, PRINTFONTUnderLine, PrintFontColor, then the program's own
// WHOLECOEFFICIENTS and the web addresses HOMEPAGEURL and QUESTIONURL. Each missing or bad value
// keeps the value already set (an empty address too). A missing file changes nothing.
void readSettings();

// Writes the report-font keys in their fixed order into the INI file. False when writing failed.
bool writeReportFont(const AppSettings& settings);

// The directory a table file lives in: `dbPath`, or the current directory when it is empty.
std::string tableDirectory();

} // namespace molverix::app
