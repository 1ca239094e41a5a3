// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/po_file.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace molverix::app {

namespace {

// The carriage return is cut at the end only, which lets files with CRLF line ends read like the
// others.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// substr stops at the end of the text, so a text shorter than `start` simply compares unequal.
bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of a quoted string with C escapes, as msgfmt reads it; nullopt with `fault` set when
// the quotes or an escape are wrong.
std::optional<std::string> unquote(std::string_view quoted, std::string& fault) {
    // The length is tested first because a lone double quote would pass as both the opening and
    // the closing one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        fault = "a string must stand in double quotes";
        return std::nullopt;
    }
    const std::string_view body = quoted.substr(1, quoted.size() - 2);
    std::string value;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"') {
            fault = "a double quote inside a string must be written \\\"";
            return std::nullopt;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        // The increment steps from the backslash to the character it escapes. The closing quote is
        // already cut off, so running out here means the backslash was the last character of the
        // body.
        if (++i == body.size()) {
            fault = "a string ends in a lone backslash";
            return std::nullopt;
        }
        switch (body[i]) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case 'a':
            value += '\a';
            break;
        case 'b':
            value += '\b';
            break;
        case 'f':
            value += '\f';
            break;
        case 'v':
            value += '\v';
            break;
        case '\\':
        case '"':
        case '\'':
        case '?':
            value += body[i];
            break;
        case 'x': {
            int code = 0;
            std::size_t digits = 0;
            // At most two digits are taken, so \x41B gives the byte 0x41 ('A') and then a plain B.
            // Each ++i leaves i on the last digit used, and the loop's own increment then moves
            // past it.
            while (i + 1 < body.size() && hexDigit(body[i + 1]) >= 0 && digits < 2) {
                code = code * 16 + hexDigit(body[++i]);
                ++digits;
            }
            if (digits == 0) {
                fault = "\\x without hexadecimal digits";
                return std::nullopt;
            }
            value += static_cast<char>(code);
            break;
        }
        default:
            // An octal escape has one to three digits: \101 gives 1, then 8, then 65, which is
            // 'A'.
            if (body[i] >= '0' && body[i] <= '7') {
                int code = body[i] - '0';
                for (int digits = 1;
                     digits < 3 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7';
                     ++digits) {
                    code = code * 8 + (body[++i] - '0');
                }
                value += static_cast<char>(code);
                break;
            }
            fault = std::string("unknown escape \\") + body[i];
            return std::nullopt;
        }
    }
    return value;
}

// The value of header field `name` in the header text, "" when it is absent.
std::string headerValue(std::string_view header, std::string_view name) {
    std::istringstream lines{std::string(header)};
    std::string line;
    while (std::getline(lines, line)) {
        // The colon must follow the name directly, so "Language" does not match a "Language-Team:"
        // line. The length test keeps the index inside the line.
        if (line.size() > name.size() && startsWith(line, name) && line[name.size()] == ':') {
            return std::string(trimmed(std::string_view(line).substr(name.size() + 1)));
        }
    }
    return {};
}

// Takes the lines in file order and holds at most one open entry. A msgid opens it, quoted lines
// go on to the string m_target points at, and finish() files it when a blank line, a comment, the
// next msgid or the end of the text arrives.
class Reader {
public:
    explicit Reader(std::string name) { m_file.name = std::move(name); }

    void line(int number, std::string_view text) {
        m_line = number;
        const std::string_view content = trimmed(text);
        if (content.empty()) {
            finish();
            return;
        }
        if (startsWith(content, "#~")) {
            finish(); // an obsolete entry, which msgfmt leaves out too
            return;
        }
        if (content.front() == '#') {
            // Comments stand before the entry they belong to, so one also closes the entry above
            // it.
            finish();
            if (startsWith(content, "#,")) {
                readFlags(content.substr(2));
            }
            return;
        }
        if (content.front() == '"') {
            append(content);
            return;
        }
        if (startsWith(content, "msgctxt") || startsWith(content, "msgid_plural") ||
            startsWith(content, "msgstr[")) {
            fault("contexts and plural forms are not used by the program");
            // With no target, the quoted lines that continue this one are reported as well,
            // instead of being added to the string before it.
            m_target = nullptr;
            return;
        }
        if (startsWith(content, "msgid ")) {
            // Entries need no blank line between them: the previous one must be filed before
            // m_entry is overwritten.
            finish();
            m_entry = PoEntry{};
            m_entry->line = number;
            m_entry->fuzzy = m_fuzzy;
            m_fuzzy = false;
            m_target = &m_entry->id;
            // 6 is the length of "msgid ". The string may be empty here and go on over the next
            // lines, since append() adds to what is there.
            append(trimmed(content.substr(6)));
            return;
        }
        if (startsWith(content, "msgstr ")) {
            // This catches a msgstr after its entry was closed, for instance by a blank line, and
            // a second msgstr in one entry.
            if (!m_entry || m_hasText) {
                fault("msgstr without its msgid");
                m_target = nullptr;
                return;
            }
            m_hasText = true;
            m_target = &m_entry->text;
            append(trimmed(content.substr(7)));
            return;
        }
        fault("a line of no known kind");
    }

    PoFile end() {
        // The last entry may have no line after it that would close it. The result is moved out,
        // so the reader is spent after this call.
        finish();
        return std::move(m_file);
    }

private:
    void fault(const std::string& what) {
        m_file.problems.push_back(m_file.name + ":" + std::to_string(m_line) + ": " + what);
    }

    void readFlags(std::string_view flags) {
        std::size_t start = 0;
        // For " fuzzy, c-format" the pieces are "fuzzy" and "c-format" once trimmed. The last
        // piece ends at the size, which sets start one past it and stops the loop.
        while (start <= flags.size()) {
            std::size_t comma = flags.find(',', start);
            if (comma == std::string_view::npos) {
                comma = flags.size();
            }
            if (trimmed(flags.substr(start, comma - start)) == "fuzzy") {
                m_fuzzy = true;
            }
            start = comma + 1;
        }
    }

    void append(std::string_view quoted) {
        if (m_target == nullptr) {
            fault("a string outside an entry");
            return;
        }
        std::string why;
        if (const std::optional<std::string> value = unquote(quoted, why)) {
            *m_target += *value;
        } else {
            // A faulty piece is left out and reported; the entry keeps its other pieces.
            fault(why);
        }
    }

    void finish() {
        // m_target points into m_entry, so it is cleared before the entry is moved away or reset.
        // With no open entry this is all that happens, which lets every kind of line call finish()
        // freely.
        m_target = nullptr;
        if (!m_entry) {
            return;
        }
        if (!m_hasText) {
            // The fault is reported at the msgid, not at the later line that closed the entry.
            m_line = m_entry->line;
            fault("msgid without msgstr");
        } else if (m_entry->id.empty()) {
            if (m_file.hasHeader) {
                m_line = m_entry->line;
                fault("a second header entry");
            }
            m_file.hasHeader = true;
            m_file.language = headerValue(m_entry->text, "Language");
            const std::string type = headerValue(m_entry->text, "Content-Type");
            const std::size_t charset = type.find("charset=");
            // 8 is the length of "charset=": "text/plain; charset=UTF-8" gives "UTF-8".
            m_file.charset = charset == std::string::npos ? "" : type.substr(charset + 8);
        } else {
            m_file.entries.push_back(std::move(*m_entry));
        }
        m_entry.reset();
        m_hasText = false;
    }

    PoFile m_file;
    std::optional<PoEntry> m_entry;
    std::string* m_target = nullptr; // the string that a continuation line goes on
    bool m_hasText = false;
    bool m_fuzzy = false; // the flags read for the next entry
    int m_line = 0;
};

} // namespace

PoFile readPoText(std::string_view text, std::string name) {
    Reader reader(std::move(name));
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Lines count from 1, as editors show them. A newline at the very end of the text starts
        // no further line.
        reader.line(++number, text.substr(start, end - start));
        start = end + 1;
    }
    return reader.end();
}

PoFile readPoFile(const std::string& path) {
    // Binary mode hands the bytes over unchanged; trimmed() deals with carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PoFile file;
        file.name = path;
        file.problems.push_back(path + ": cannot be read");
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readPoText(text.str(), path);
}

} // namespace molverix::app
