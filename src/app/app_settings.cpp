// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"

#include "app/ini_file.h"
#include "app/text_helpers.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace molverix::app {

AppSettings& Settings() {
    static AppSettings settings;
    return settings;
}

Language& CurrentLanguage() {
    static Language language = Language::Russian;
    return language;
}

bool& PrintAvailable() {
    static bool available = false;
    return available;
}

bool& BrowserAvailable() {
    static bool available = false;
    return available;
}

void ResetSettings(const std::string& currentDirectory) {
    AppSettings& settings = Settings();
    settings = AppSettings{};
    settings.IniPath = currentDirectory + "/" + kIniFileName;
    CurrentLanguage() = Language::Russian;
    PrintAvailable() = false;
}

void ReadSettings() {
    AppSettings& s = Settings();
    const IniFile ini = IniFile::load(s.IniPath);
    const std::string_view section = kIniSection;
    s.DbPath = ini.readString(section, "DBPATH", "");
    s.HelpFileName = ini.readString(section, "HELPFILENAME", "MOLVERIX.HLP");
    s.GraphFontName =
        CutToChars(ini.readString(section, "GRAPHFONTNAME", s.GraphFontName), kFontNameChars);
    s.PrintFontName =
        CutToChars(ini.readString(section, "PRINTFONTNAME", s.PrintFontName), kFontNameChars);
    s.GraphFontSize = ini.readInteger(section, "GRAPHFONTSIZE", s.GraphFontSize);
    s.PrintFontSize = ini.readInteger(section, "PRINTFONTSIZE", s.PrintFontSize);
    s.PrintFontBold = ini.readBool(section, "PRINTFONTBold", s.PrintFontBold);
    s.PrintFontItalic = ini.readBool(section, "PRINTFONTItalic", s.PrintFontItalic);
    s.PrintFontStrikeout = ini.readBool(section, "PRINTFONTStrikeout", s.PrintFontStrikeout);
    s.PrintFontUnderline = ini.readBool(section, "PRINTFONTUnderLine", s.PrintFontUnderline);
    s.PrintFontColor = static_cast<std::uint32_t>(
        ini.readInteger(section, "PrintFontColor", static_cast<int>(s.PrintFontColor)));
    s.WholeCoefficients = ini.readBool(section, "WHOLECOEFFICIENTS", s.WholeCoefficients);
    // An empty address would only disable the command silently; the default serves better.
    for (auto [key, value] : {std::pair<const char*, std::string*>{"HOMEPAGEURL", &s.HomePageUrl},
                              {"QUESTIONURL", &s.QuestionUrl}}) {
        std::string address = TrimText(ini.readString(section, key, *value));
        if (!address.empty()) {
            *value = std::move(address);
        }
    }
}

bool WriteReportFont(const AppSettings& s) {
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    // 0x00BBGGRR, eight upper-case hex digits, as the colour is written by hand.
    std::string colour = "0x00000000";
    for (int digit = 0; digit < 8; ++digit) {
        const unsigned nibble = (s.PrintFontColor >> (4 * (7 - digit))) & 0xFU;
        colour[2 + digit] = "0123456789ABCDEF"[nibble];
    }
    return IniFile::writeKeys(s.IniPath, kIniSection,
                              {{"PRINTFONTNAME", s.PrintFontName},
                               {"PRINTFONTSIZE", std::to_string(s.PrintFontSize)},
                               {"PRINTFONTBold", flag(s.PrintFontBold)},
                               {"PRINTFONTItalic", flag(s.PrintFontItalic)},
                               {"PRINTFONTUnderline", flag(s.PrintFontUnderline)},
                               {"PRINTFONTStrikeout", flag(s.PrintFontStrikeout)},
                               {"PrintFontColor", colour}});
}

std::string TableDirectory() {
    const std::string& dir = Settings().DbPath;
    if (!dir.empty()) {
        return dir;
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

} // namespace molverix::app
