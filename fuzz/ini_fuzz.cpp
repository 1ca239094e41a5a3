// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes as the program's INI file.
//
// Checks that reading answers every input without a crash or a sanitizer report, that a text
// value is never longer than 255 characters and is valid UTF-8 whatever the bytes, that a
// byte-order mark changes nothing, and that writing keys into such a file keeps the rule of
// the writer: afterwards the written keys read back as written, every other key of every section
// reads as before, and no temporary file is left.

#include "app/ini_file.h"
#include "app/text_helpers.h"
#include "fuzz_support.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using molverix::app::IniFile;
using molverix::fuzz::check;

// A folder of this run in memory when there is one, so that the writes cost no disk.
const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        std::filesystem::path own = base / ("molverix-ini-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(own);
        return own;
    }();
    return folder;
}

// Keys the settings use, a few spellings the file may have, and a few the input brings.
const char* const kKeys[] = {"DBPATH", "dbpath", "PRINTFONTSIZE",  "GRAPHFONTNAME",
                             "a",      "key",    "PrintFontColor", "x"};
const char* const kSections[] = {"config", "CONFIG", "other", "", "a"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IniFile ini = IniFile::fromText(text);
    const IniFile marked = IniFile::fromText("\xEF\xBB\xBF" + text);
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            const std::string value = ini.readString(section, key, "\x01");
            check(molverix::app::charCount(value) <= IniFile::kMaxValueChars);
            check(molverix::app::isValidUtf8(value));
            if (text.rfind("\xEF\xBB\xBF", 0) != 0) {
                check(marked.readString(section, key, "\x01") == value);
            }
            int number = 0;
            check(ini.readInteger(section, key, 7) ==
                  (molverix::app::parseIniInteger(ini.readString(section, key, ""), number) &&
                           value != "\x01"
                       ? number
                       : 7));
        }
    }

    // The file as the font command would rewrite it.
    const std::filesystem::path path = workFolder() / "molverix.INI";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::vector<std::pair<std::string, std::string>> values = {{"PRINTFONTSIZE", "9"},
                                                                     {"PrintFontName", "Шрифт"}};
    check(IniFile::writeKeys(path.string(), "config", values));
    const IniFile after = IniFile::load(path.string());
    check(after.readString("config", "printfontsize", "") == "9");
    check(after.readString("CONFIG", "PRINTFONTNAME", "") == "Шрифт");
    for (const char* section : kSections) {
        const bool written =
            std::string_view(section) == "config" || std::string_view(section) == "CONFIG";
        for (const char* key : kKeys) {
            if (written && std::string_view(key) == "PRINTFONTSIZE") {
                continue;
            }
            check(after.readString(section, key, "\x01") == ini.readString(section, key, "\x01"));
        }
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder())) {
        static_cast<void>(entry);
        ++files;
    }
    check(files == 1);
    return 0;
}
