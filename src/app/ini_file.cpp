#include "app/ini_file.h"

#include "app/atomic_file.h"
#include "app/text_helpers.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <system_error>
#include <utility>

namespace molverix::app {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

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
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    key = trimSpace(trimmed.substr(0, equals));
    value = trimSpace(trimmed.substr(equals + 1));
    return !key.empty();
}

std::string readWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) {
        return {};
    }
    try {
        // A read error (the path is a directory, a failing disk) throws from the stream buffer.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    } catch (const std::ios_base::failure&) {
        ok = false;
        return {};
    }
}

std::string decodeFileText(std::string text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    if (!IsValidUtf8(text)) {
        return Cp1251ToUtf8(text);
    }
    return text;
}

std::string keyLine(const std::string& key, const std::string& value) {
    std::string line = key;
    line += '=';
    line += value;
    return line;
}

} // namespace

bool ParseIniInteger(std::string_view text, int& value) {
    text = trimSpace(text);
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
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

IniFile IniFile::load(const std::string& path) {
    bool ok = false;
    const std::string raw = readWholeFile(path, ok);
    return fromText(decodeFileText(raw));
}

IniFile IniFile::fromText(std::string_view text) {
    IniFile file;
    std::string section;
    bool inSection = false;
    for (const std::string_view line : SplitLines(text)) {
        std::string name;
        if (sectionOf(line, name)) {
            section = name;
            inSection = true;
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (inSection && keyOf(line, key, value)) {
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            // The first line of a key wins, as with the system's own profile reader.
            if (file.find(section, key) == nullptr) {
                file.m_entries.push_back({section, lowerAscii(key), std::string(value)});
            }
        }
    }
    return file;
}

const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const {
    const std::string wantedSection = lowerAscii(section);
    const std::string wantedKey = lowerAscii(key);
    for (const Entry& entry : m_entries) {
        if (entry.section == wantedSection && entry.key == wantedKey) {
            return &entry;
        }
    }
    return nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const Entry* entry = find(section, key);
    if (entry == nullptr) {
        return std::string(fallback);
    }
    return CutToChars(entry->value, kMaxValueChars);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    const Entry* entry = find(section, key);
    int value = 0;
    if (entry == nullptr || !ParseIniInteger(entry->value, value)) {
        return fallback;
    }
    return value;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::writeKeys(const std::string& path, std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& values) {
    bool readable = false;
    const std::string raw = readWholeFile(path, readable);
    std::error_code statusError;
    if (!readable && std::filesystem::symlink_status(path, statusError).type() !=
                         std::filesystem::file_type::not_found) {
        // A file that is there but cannot be read whole would lose its other lines.
        return false;
    }
    const bool crlf = raw.find("\r\n") != std::string::npos;
    const std::string decoded = decodeFileText(raw);
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(decoded)) {
        lines.emplace_back(line);
    }

    const std::string wantedSection = lowerAscii(section);
    std::vector<bool> written(values.size(), false);
    bool sectionFound = false;
    bool inSection = false;
    std::size_t insertAt = lines.size(); // after the last key line of the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (sectionOf(lines[i], name)) {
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
        if (keyOf(lines[i], key, value)) {
            const std::string lowered = lowerAscii(key);
            for (std::size_t v = 0; v < values.size(); ++v) {
                if (!written[v] && lowerAscii(values[v].first) == lowered) {
                    lines[i] = keyLine(values[v].first, values[v].second);
                    written[v] = true;
                    break;
                }
            }
            insertAt = i + 1;
        } else if (!trimSpace(lines[i]).empty()) {
            insertAt = i + 1;
        }
    }
    std::vector<std::string> added;
    if (!sectionFound) {
        if (!lines.empty() && !trimSpace(lines.back()).empty()) {
            lines.emplace_back();
        }
        std::string header = "[";
        header.append(section);
        header += ']';
        lines.push_back(std::move(header));
        insertAt = lines.size();
    }
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (!written[v]) {
            added.push_back(keyLine(values[v].first, values[v].second));
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added.begin(), added.end());

    const char* newline = crlf ? "\r\n" : "\n";
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += newline;
    }

    return WriteFileAtomically(path, out);
}

} // namespace molverix::app
