#pragma once

// The program's INI (profile) file: a text of "[section]" headers and "key=value" lines.
//
// `IniFile::load` reads a whole file once; the `read...` methods answer from memory with the
// rules the program's settings rely on: section and key names match without regard to case,
// text values are cut to 255 characters, integers are decimal or "0x" hexadecimal, and a value
// that is missing or not a number gives the caller's default. `IniFile::writeKeys` updates or
// adds keys of one section and replaces the file atomically, keeping every other line.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace molverix::app {

class IniFile {
public:
    // Longest text value handed out, in characters.
    static constexpr std::size_t kMaxValueChars = 255;

    // Reads the file at `path`. A missing or unreadable file gives an empty profile (every read
    // then answers its default). The file is read as UTF-8; a file that is not valid UTF-8 is
    // read as Windows-1251.
    static IniFile load(const std::string& path);
    // A profile from a text already in memory (same rules as `load`).
    static IniFile fromText(std::string_view text);

    // The value of `key` in `section`, cut to 255 characters, or `fallback` when missing.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // A 32-bit integer, decimal ("-12") or hexadecimal with "0x"; `fallback` when the key is
    // missing, empty, not a number or outside 32 bits.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // An integer read as a boolean: non-zero is true; `fallback` when missing or not a number.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Writes `values` into `section` of the file at `path`: a key already in the section has its
    // line replaced where it stands, the others are added at the end of the section in the
    // given order, and a missing section is added at the end of the file. Every other line stays
    // as it was. The new file is written beside the old one and renamed over it, so a failure
    // leaves the old file whole. Returns false, changing nothing, when the file is there but
    // cannot be read, and when the new file could not be written.
    static bool writeKeys(const std::string& path, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values);

private:
    struct Entry {
        std::string section; // lower case
        std::string key;     // lower case
        std::string value;
    };
    const Entry* find(std::string_view section, std::string_view key) const;

    std::vector<Entry> m_entries;
};

// Parses an integer the way the INI file writes them. Returns false for anything else.
bool ParseIniInteger(std::string_view text, int& value);

} // namespace molverix::app
