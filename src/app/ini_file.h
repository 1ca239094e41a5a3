// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's INI (profile) file: a text of "[section]" headers and "key=value" lines.
//
// `IniFile::load` reads a whole file once; the `read...` methods answer from memory with the
// rules the program's settings rely on: section and key names match without regard to case,
// text values are cut to 255 characters, integers are decimal or "0x" hexadecimal, and a value
// that is missing or not a number gives the caller's default. `IniFile::writeKeys` updates or
// adds keys of one section and replaces the file atomically, keeping every other line byte for
// byte.
//
// Each line is read as UTF-8 when it is valid UTF-8 and as Windows-1251 otherwise, so one line
// of either kind does not change how the others read. A byte-order mark at the start is skipped
// when reading and kept when writing. Only a regular file of at most `kMaxFileBytes` is read; a
// FIFO, a device, a directory or a larger file reads as an empty profile and is never replaced.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace molverix::app {

class IniFile {
public:
    // Longest text value handed out, in characters.
    static constexpr std::size_t kMaxValueChars = 255;
    // Largest file read: far above any settings file, small enough to read at once.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads the file at `path`. A missing, unreadable, too large or not regular file gives an
    // empty profile (every read then answers its default).
    static IniFile load(const std::string& path);
    // A profile from the bytes of a file already in memory (same rules as `load`).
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
    // leaves the old file whole. Lines not written keep their bytes and line ends; written lines
    // are UTF-8 and end as the file's lines do (CR LF when any line does). Returns false,
    // changing nothing, when the file is there but cannot be read whole (not a regular file,
    // larger than `kMaxFileBytes`, no read permission), when its permissions do not let this
    // user write it (a read-only file of one's own, another user's file in one's folder), and
    // when the new file could not be written.
    static bool writeKeys(const std::string& path, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values);

    // Whether the permission bits and the access rules let this process write the existing
    // file at `path`; false for a file that is not there.
    static bool mayReplace(const std::string& path);

private:
    const std::string* find(std::string_view section, std::string_view key) const;

    // Values by lower-cased "section\nkey"; the first line of a key wins.
    std::unordered_map<std::string, std::string> m_values;
};

// Parses an integer the way the INI file writes them. Returns false for anything else.
bool parseIniInteger(std::string_view text, int& value);

} // namespace molverix::app
