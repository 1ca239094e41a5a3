// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ini_file.h"

#include "app/atomic_file.h"
#include "app/text_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace molverix::app {

namespace {

// Reads an INI file into a map of values and rewrites chosen keys in place. Reading goes from
// readWholeFile through fromText, which decodes each line, tracks the current section and stores
// values under a joined section and key; find then serves the typed readers from that map. Writing
// does not use the map: writeKeys reads the file again, splits it into raw lines, changes or
// inserts the wanted ones and hands the joined text to an atomic write. Both paths share
// sectionOf, keyOf and decodeLine, so a line that reads as a key is also recognised as one when
// writing.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The result is a view into the caller's text, so it is valid only as long as that text. The
// carriage return counts as space, which lets lines ending in CR LF parse like the others.
std::string_view trimSpace(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The section name of a "[name]" line, or false when the line is no section header.
bool sectionOf(std::string_view line, std::string& name) {
    line = trimSpace(line);
    if (line.size() < 2 || line.front() != '[') {
        return false;
    }
    // Text after the first closing bracket is ignored and the inner blanks are trimmed: "[ Main ]
    // x" gives "main", and "[]" gives an empty name.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    name = lowerAscii(trimSpace(line.substr(1, close - 1)));
    return true;
}

// The key of a "key=value" line, or false for comments and other lines.
bool keyOf(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = trimSpace(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return false;
    }
    // The first equals sign divides the line, so "a = b=c" gives the key "a" and the value "b=c".
    // Both results point into the line, which must outlive them.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    key = trimSpace(trimmed.substr(0, equals));
    value = trimSpace(trimmed.substr(equals + 1));
    return !key.empty();
}

// Missing and Refused are kept apart for writeKeys: it may create a file that is missing, but must
// not replace one whose contents it could not read.
enum class FileRead {
    Missing, // nothing at the path
    Read,    // a regular file, read whole
    Refused, // there, but not a regular file, too large or not readable
};

// Reads a settings file whole. A FIFO or device is recognised before any read, so opening one
// neither blocks nor reads forever.
FileRead readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        std::error_code error;
        // A symbolic link to a missing target also fails to open with ENOENT. Asking about the
        // link itself finds it, so such a path counts as Refused and not as Missing.
        const bool nothing =
            errno == ENOENT && std::filesystem::symlink_status(path, error).type() ==
                                   std::filesystem::file_type::not_found;
        return nothing ? FileRead::Missing : FileRead::Refused;
    }
    struct stat info {};
    FileRead result = FileRead::Refused;
    // The check is made on the open descriptor, not on the path, so it describes the very file
    // that is read below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) <= IniFile::kMaxFileBytes) {
        result = FileRead::Read;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result = FileRead::Refused;
                break;
            }
            if (got == 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (bytes.size() > IniFile::kMaxFileBytes) {
                result = FileRead::Refused; // it grew while being read
                break;
            }
        }
    }
    ::close(fd);
    // Bytes from a read that failed halfway are dropped, because load ignores the result and would
    // otherwise parse a partial file.
    if (result != FileRead::Read) {
        bytes.clear();
    }
    return result;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool startsWithMark(std::string_view text) {
    // substr shortens the count for a text of fewer than three bytes, so a short or empty text
    // simply compares unequal.
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// One line as UTF-8: kept when it is valid UTF-8, else read as Windows-1251.
std::string decodeLine(std::string_view line) {
    if (isValidUtf8(line)) {
        return std::string(line);
    }
    return cp1251ToUtf8(line);
}

// The line feed keeps the two parts distinct: section "ab" with key "c" differs from section "a"
// with key "bc". fromText and find both build their keys here, which is what makes lookups ignore
// ASCII case; other letters must match exactly.
std::string indexKey(std::string_view section, std::string_view key) {
    std::string index;
    index.reserve(section.size() + 1 + key.size());
    index.append(section);
    index += '\n';
    index.append(key);
    for (char& c : index) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return index;
}

// The value goes out as given. Since fromText trims outer blanks and strips one pair of quotes, a
// value whose outer blanks matter has to arrive already quoted.
std::string keyLine(const std::string& key, const std::string& value) {
    std::string line = key;
    line += '=';
    line += value;
    return line;
}

// One line of a file as it stands: its bytes without the line end, and the line end.
struct RawLine {
    std::string body;
    std::string end; // "\n", "\r\n" or "" for a last line without one
};

// Joining every body and end in order gives back the text exactly, which writeKeys relies on for
// untouched lines. "a\r\nb" becomes "a" with "\r\n" and "b" with an empty end; a final line feed
// adds no empty line after it.
std::vector<RawLine> splitRawLines(std::string_view text) {
    std::vector<RawLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({std::string(text.substr(start)), ""});
            break;
        }
        std::size_t bodyEnd = newline;
        // The comparison with start keeps an empty line from looking at a byte before its own
        // beginning.
        if (bodyEnd > start && text[bodyEnd - 1] == '\r') {
            --bodyEnd;
        }
        lines.push_back({std::string(text.substr(start, bodyEnd - start)),
                         std::string(text.substr(bodyEnd, newline + 1 - bodyEnd))});
        start = newline + 1;
    }
    return lines;
}

} // namespace

bool parseIniInteger(std::string_view text, int& value) {
    text = trimSpace(text);
    // A bare "0x" is too short for this branch and fails below, where decimal parsing stops at the
    // "x". "0xFFFFFFFF" is accepted here and becomes -1.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t bits = 0;
        const std::string_view digits = text.substr(2);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return false;
        }
        // Colours are written as 0x00BBGGRR; all 32 bits are kept, as the file's writers expect.
        value = static_cast<int>(bits);
        return true;
    }
    // from_chars accepts a minus sign but no plus sign, so the plus is removed first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    // Requiring the parse to reach the end rejects "12px", and the error code rejects 2147483648
    // as out of range. The caller's value is left untouched on failure.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

IniFile IniFile::load(const std::string& path) {
    std::string raw;
    readWholeFile(path, raw);
    return fromText(raw);
}

IniFile IniFile::fromText(std::string_view text) {
    IniFile file;
    if (startsWithMark(text)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::string section;
    bool inSection = false;
    for (const std::string_view rawLine : splitLines(text)) {
        // The decoded line is a local copy that key and value point into; the map makes its own
        // string from the value before the copy goes away.
        const std::string line = decodeLine(rawLine);
        std::string name;
        if (sectionOf(line, name)) {
            section = name;
            inSection = true;
            continue;
        }
        std::string_view key;
        std::string_view value;
        // Keys before the first header are dropped. A section name that appears again continues
        // the same section, so its new keys are added while repeated ones keep their first value.
        if (inSection && keyOf(line, key, value)) {
            // The size check keeps a lone quote from being taken as both the opening and the
            // closing one; a value of two quotes becomes empty.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            // The first line of a key wins, as with the system's own profile reader.
            file.m_values.try_emplace(indexKey(section, key), value);
        }
    }
    return file;
}

// The pointer refers to the string inside the map, so it must not be kept beyond the life of this
// object. Null means the key is absent, while a key with nothing after its equals sign gives an
// empty string.
const std::string* IniFile::find(std::string_view section, std::string_view key) const {
    const auto found = m_values.find(indexKey(section, key));
    return found == m_values.end() ? nullptr : &found->second;
}

bool IniFile::mayReplace(const std::string& path) {
    return mayWriteFile(path);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const std::string* value = find(section, key);
    if (value == nullptr) {
        return std::string(fallback);
    }
    return cutToChars(*value, kMaxValueChars);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    const std::string* text = find(section, key);
    int value = 0;
    if (text == nullptr || !parseIniInteger(*text, value)) {
        return fallback;
    }
    return value;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback passes through as 1 or 0, so a word such as "true", which is not a number, also
    // gives the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeKeys(const std::string& path, std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& values) {
    std::string raw;
    const FileRead read = readWholeFile(path, raw);
    if (read == FileRead::Refused) {
        // A file that is there but cannot be read whole would lose its other lines.
        return false;
    }
    // mayReplace is false for a file that is not there, so it is asked only after a successful
    // read; otherwise a new file could never be created.
    if (read == FileRead::Read && !mayReplace(path)) {
        return false;
    }
    std::string_view text = raw;
    const bool mark = startsWithMark(text);
    if (mark) {
        // The mark must be off before the lines are parsed, or a header on the first line would
        // not begin with its bracket.
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string newline = raw.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<RawLine> lines = splitRawLines(text);

    const std::string wantedSection = lowerAscii(section);
    // Each entry replaces at most one line. When the file repeats a key, its first line is the one
    // changed, which is also the one fromText uses.
    std::vector<bool> written(values.size(), false);
    bool sectionFound = false;
    bool inSection = false;
    std::size_t insertAt = lines.size(); // after the last key line of the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = decodeLine(lines[i].body);
        std::string name;
        if (sectionOf(line, name)) {
            if (inSection) {
                break; // the section ended; only its first occurrence is used
            }
            inSection = name == wantedSection;
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (keyOf(line, key, value)) {
            const std::string lowered = lowerAscii(key);
            for (std::size_t v = 0; v < values.size(); ++v) {
                if (!written[v] && lowerAscii(values[v].first) == lowered) {
                    lines[i].body = keyLine(values[v].first, values[v].second);
                    written[v] = true;
                    break;
                }
            }
            insertAt = i + 1;
        } else if (!trimSpace(line).empty()) {
            // Comments move the insertion point but blank lines do not. With "[a]", "x=1", a blank
            // line and "[b]", the point stays at 2, so new keys go before the blank line that
            // separates the sections.
            insertAt = i + 1;
        }
    }
    std::vector<RawLine> added;
    if (!sectionFound) {
        // A new section is set off by a blank line, unless the file is empty or already ends with
        // one.
        if (!lines.empty() && !trimSpace(decodeLine(lines.back().body)).empty()) {
            added.push_back({"", newline});
        }
        std::string header = "[";
        header.append(section);
        header += ']';
        added.push_back({std::move(header), newline});
        insertAt = lines.size();
    }
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (!written[v]) {
            added.push_back({keyLine(values[v].first, values[v].second), newline});
        }
    }
    // Inserting waits until the scan is over, so the indexes used there stay valid, and one
    // insertion keeps the new keys in the caller's order.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());

    std::string out;
    out.reserve(raw.size() + 256);
    if (mark) {
        out.append(kByteOrderMark);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].body;
        // A last line without a line end keeps it so, unless a line now follows it.
        out += lines[i].end.empty() && i + 1 < lines.size() ? newline : lines[i].end;
    }

    return writeFileAtomically(path, out);
}

} // namespace molverix::app
