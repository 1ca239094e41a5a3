// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"

#include "app/ini_file.h"
#include "app/text_helpers.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace molverix::app {

// Keeps the process-wide settings as function-local statics, built on first call and handed out by
// reference, so every caller reads and changes the same objects. `resetSettings` has to run first
// because it sets `iniPath`, which `readSettings` then loads over the defaults. `writeReportFont`
// sends the report-font fields back to the INI file named in the record it is given, and
// `tableDirectory` derives the table folder from `dbPath` on each call.
AppSettings& settings() {
    static AppSettings settings;
    return settings;
}

Language& currentLanguage() {
    static Language language = Language::Russian;
    return language;
}

bool& printAvailable() {
    static bool available = false;
    return available;
}

bool& browserAvailable() {
    static bool available = false;
    return available;
}

// Replacing the whole record also clears `iniPath`, so the path is set after the assignment.
// `browserAvailable` keeps its value.
void resetSettings(const std::string& currentDirectory) {
    AppSettings& current = settings();
    current = AppSettings{};
    current.iniPath = currentDirectory + "/" + kIniFileName;
    currentLanguage() = Language::Russian;
    printAvailable() = false;
}

// Most reads pass the field's present value as the fallback, so a missing key leaves it alone;
// DBPATH and HELPFILENAME fall back to fixed texts instead.
void readSettings() {
    AppSettings& s = settings();
    const IniFile ini = IniFile::load(s.iniPath);
    const std::string_view section = kIniSection;
    s.dbPath = ini.readString(section, "DBPATH", "");
    s.helpFileName = ini.readString(section, "HELPFILENAME", "MOLVERIX.HLP");
    s.graphFontName =
        cutToChars(ini.readString(section, "GRAPHFONTNAME", s.graphFontName), kFontNameChars);
    s.printFontName =
        cutToChars(ini.readString(section, "PRINTFONTNAME", s.printFontName), kFontNameChars);
    s.graphFontSize = ini.readInteger(section, "GRAPHFONTSIZE", s.graphFontSize);
    s.printFontSize = ini.readInteger(section, "PRINTFONTSIZE", s.printFontSize);
    s.printFontBold = ini.readBool(section, "PRINTFONTBold", s.printFontBold);
    s.printFontItalic = ini.readBool(section, "PRINTFONTItalic", s.printFontItalic);
    s.printFontStrikeout = ini.readBool(section, "PRINTFONTStrikeout", s.printFontStrikeout);
    s.printFontUnderline = ini.readBool(section, "PRINTFONTUnderLine", s.printFontUnderline);
    s.printFontColor = static_cast<std::uint32_t>(
        ini.readInteger(section, "PrintFontColor", static_cast<int>(s.printFontColor)));
    s.wholeCoefficients = ini.readBool(section, "WHOLECOEFFICIENTS", s.wholeCoefficients);
    // An empty address would only disable the command silently; the default serves better.
    for (auto [key, value] : {std::pair<const char*, std::string*>{"HOMEPAGEURL", &s.homePageUrl},
                              {"QUESTIONURL", &s.questionUrl}}) {
        // Trimming comes before the empty test, so an address of blanks alone also keeps the
        // present one.
        std::string address = TrimText(ini.readString(section, key, *value));
        if (!address.empty()) {
            *value = std::move(address);
        }
    }
}

bool writeReportFont(const AppSettings& s) {
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    // 0x00BBGGRR, eight upper-case hex digits, as the colour is written by hand.
    std::string colour = "0x00000000";
    for (int digit = 0; digit < 8; ++digit) {
        // The highest nibble comes first: for 0x00FF8000, digit 2 shifts by 20, gives 15 and puts
        // "F" at index 4, just past "0x" and two zeros.
        const unsigned nibble = (s.printFontColor >> (4 * (7 - digit))) & 0xFU;
        colour[2 + digit] = "0123456789ABCDEF"[nibble];
    }
    // Key lookup ignores case, so "PRINTFONTUnderline" here is found again as "PRINTFONTUnderLine"
    // by `readSettings`.
    return IniFile::writeKeys(s.iniPath, kIniSection,
                              {{"PRINTFONTNAME", s.printFontName},
                               {"PRINTFONTSIZE", std::to_string(s.printFontSize)},
                               {"PRINTFONTBold", flag(s.printFontBold)},
                               {"PRINTFONTItalic", flag(s.printFontItalic)},
                               {"PRINTFONTUnderline", flag(s.printFontUnderline)},
                               {"PRINTFONTStrikeout", flag(s.printFontStrikeout)},
                               {"PrintFontColor", colour}});
}

std::string tableDirectory() {
    const std::string& dir = settings().dbPath;
    if (!dir.empty()) {
        return dir;
    }
    // The `error_code` overload reports a failure, such as a deleted working directory, without
    // throwing; "." then stands in for the path.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

} // namespace molverix::app
