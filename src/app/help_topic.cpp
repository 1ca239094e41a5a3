// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/help_topic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace molverix::app {

namespace {

// What an element is to the tree: the places it may stand in and what it may hold.
enum class Kind : std::uint8_t {
    Other,
    Paragraph, // p
    ListItem,  // li
    List,      // ul, ol
    TermList,  // dl
    Term,      // dt, dd
    Table,     // table
    Section,   // thead, tbody, tfoot
    Caption,   // caption
    Row,       // tr
    Cell,      // td, th
};

enum class Content : std::uint8_t {
    Normal,
    Empty,   // holds nothing: written with its end tag at once
    Dropped, // the tag is left out, its content kept
    Raw,     // holds text only, up to its end tag (style sheets, scripts)
};

struct ElementRule {
    std::string_view name;
    Kind kind;
    Content content;
    // A block in the engine's sense: a paragraph climbs over the elements that are not, to close
    // an open paragraph. Only elements that are blocks in every version of the engine are marked;
    // an element wrongly left unmarked only makes this code close more than the engine would.
    bool block;
};

// Sorted by name for the binary search.
constexpr std::array kRules{
    ElementRule{"area", Kind::Other, Content::Empty, false},
    ElementRule{"base", Kind::Other, Content::Empty, false},
    ElementRule{"blockquote", Kind::Other, Content::Normal, true},
    ElementRule{"body", Kind::Other, Content::Dropped, true},
    ElementRule{"br", Kind::Other, Content::Empty, false},
    ElementRule{"caption", Kind::Caption, Content::Normal, true},
    ElementRule{"center", Kind::Other, Content::Normal, true},
    ElementRule{"col", Kind::Other, Content::Empty, false},
    ElementRule{"dd", Kind::Term, Content::Normal, true},
    ElementRule{"div", Kind::Other, Content::Normal, true},
    ElementRule{"dl", Kind::TermList, Content::Normal, true},
    ElementRule{"dt", Kind::Term, Content::Normal, true},
    ElementRule{"embed", Kind::Other, Content::Empty, false},
    ElementRule{"h1", Kind::Other, Content::Normal, true},
    ElementRule{"h2", Kind::Other, Content::Normal, true},
    ElementRule{"h3", Kind::Other, Content::Normal, true},
    ElementRule{"h4", Kind::Other, Content::Normal, true},
    ElementRule{"h5", Kind::Other, Content::Normal, true},
    ElementRule{"h6", Kind::Other, Content::Normal, true},
    ElementRule{"hr", Kind::Other, Content::Empty, true},
    ElementRule{"html", Kind::Other, Content::Dropped, false},
    ElementRule{"img", Kind::Other, Content::Empty, false},
    ElementRule{"input", Kind::Other, Content::Empty, false},
    ElementRule{"li", Kind::ListItem, Content::Normal, true},
    ElementRule{"link", Kind::Other, Content::Empty, false},
    ElementRule{"meta", Kind::Other, Content::Empty, false},
    ElementRule{"ol", Kind::List, Content::Normal, true},
    ElementRule{"p", Kind::Paragraph, Content::Normal, true},
    ElementRule{"param", Kind::Other, Content::Empty, false},
    ElementRule{"pre", Kind::Other, Content::Normal, true},
    ElementRule{"qt", Kind::Other, Content::Dropped, true},
    ElementRule{"script", Kind::Other, Content::Raw, false},
    ElementRule{"source", Kind::Other, Content::Empty, false},
    ElementRule{"style", Kind::Other, Content::Raw, false},
    ElementRule{"table", Kind::Table, Content::Normal, false},
    ElementRule{"tbody", Kind::Section, Content::Normal, false},
    ElementRule{"td", Kind::Cell, Content::Normal, true},
    ElementRule{"tfoot", Kind::Section, Content::Normal, false},
    ElementRule{"th", Kind::Cell, Content::Normal, true},
    ElementRule{"thead", Kind::Section, Content::Normal, false},
    ElementRule{"tr", Kind::Row, Content::Normal, false},
    ElementRule{"track", Kind::Other, Content::Empty, false},
    ElementRule{"ul", Kind::List, Content::Normal, true},
    ElementRule{"wbr", Kind::Other, Content::Empty, false},
};

ElementRule ruleOf(std::string_view name) {
    const auto found = std::lower_bound(
        kRules.begin(), kRules.end(), name,
        [](const ElementRule& rule, std::string_view key) { return rule.name < key; });
    if (found != kRules.end() && found->name == name) {
        return *found;
    }
    return {name, Kind::Other, Content::Normal, false};
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Whether `text` at `pos` starts with the lower-case ASCII `word`, blind to case.
bool startsWithAt(std::string_view text, std::size_t pos, std::string_view word) {
    if (pos > text.size() || text.size() - pos < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[pos + i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i]) {
            return false;
        }
    }
    return true;
}

struct Attribute {
    std::string name; // lower case
    std::string_view value;
};

struct OpenElement {
    std::string name;
    Kind kind;
    bool block;
};

class TopicWriter {
public:
    explicit TopicWriter(std::string_view text) : m_text(text) { m_out.reserve(text.size()); }

    HelpTopicHtml run() {
        while (m_pos < m_text.size()) {
            const std::size_t tag = m_text.find('<', m_pos);
            m_out.append(m_text.substr(m_pos, tag - m_pos));
            if (tag == std::string_view::npos) {
                break;
            }
            if (!markup(tag)) {
                return failure();
            }
        }
        closeDownTo(0);
        HelpTopicHtml result;
        result.html = std::move(m_out);
        return result;
    }

private:
    // Reads the markup that starts with the "<" at `pos`; false on a fault.
    bool markup(std::size_t pos) {
        const char next = pos + 1 < m_text.size() ? m_text[pos + 1] : '\0';
        if (startsWithAt(m_text, pos, "<!--")) {
            const std::size_t end = m_text.find("-->", pos + 4);
            if (end == std::string_view::npos) {
                return fail(HelpFileFault::UnclosedComment, pos);
            }
            m_pos = end + 3;
            return true;
        }
        if (next == '!' || next == '?') { // a declaration or processing instruction
            const std::size_t end = m_text.find('>', pos);
            if (end == std::string_view::npos) {
                return fail(HelpFileFault::UnclosedTag, pos);
            }
            m_pos = end + 1;
            return true;
        }
        if (next == '/' && pos + 2 < m_text.size() && isLetter(m_text[pos + 2])) {
            return endTag(pos);
        }
        if (isLetter(next)) {
            return startTag(pos);
        }
        // A "<" that opens no tag is text.
        m_out += "&lt;";
        m_pos = pos + 1;
        return true;
    }

    bool endTag(std::size_t pos) {
        std::size_t i = pos + 2;
        const std::size_t nameStart = i;
        while (i < m_text.size() && isNameChar(m_text[i])) {
            ++i;
        }
        const std::string name = lowerAscii(m_text.substr(nameStart, i - nameStart));
        const std::size_t end = m_text.find('>', i);
        if (end == std::string_view::npos) {
            return fail(HelpFileFault::UnclosedTag, pos);
        }
        m_pos = end + 1;
        const ElementRule rule = ruleOf(name);
        if (rule.content == Content::Dropped || rule.content == Content::Empty) {
            return true;
        }
        // An end tag closes the nearest open element of its name, and everything inside it, but
        // does not reach out of the table cell it stands in (or, for a cell, row or table part,
        // out of its table).
        const auto stopsAt = [&rule](Kind kind) {
            switch (rule.kind) {
            case Kind::Table:
                return false;
            case Kind::Cell:
            case Kind::Row:
            case Kind::Section:
            case Kind::Caption:
                return kind == Kind::Table;
            default:
                return kind == Kind::Table || kind == Kind::Cell || kind == Kind::Caption;
            }
        };
        for (std::size_t index = m_open.size(); index-- > 0;) {
            if (m_open[index].name == name) {
                closeDownTo(index);
                return true;
            }
            if (stopsAt(m_open[index].kind)) {
                return true;
            }
        }
        return true;
    }

    bool startTag(std::size_t pos) {
        std::size_t i = pos + 1;
        const std::size_t nameStart = i;
        while (i < m_text.size() && isNameChar(m_text[i])) {
            ++i;
        }
        const std::string name = lowerAscii(m_text.substr(nameStart, i - nameStart));
        std::vector<Attribute> attributes;
        bool selfClosing = false;
        if (!readAttributes(i, attributes, selfClosing)) {
            return fail(HelpFileFault::UnclosedTag, pos);
        }
        m_pos = i;
        const ElementRule rule = ruleOf(name);
        if (rule.content == Content::Dropped) {
            return true;
        }
        if (!makeRoomFor(rule, pos)) {
            return false;
        }
        if (!open(name, rule, attributes, pos)) {
            return false;
        }
        if (rule.content == Content::Empty || selfClosing) {
            closeDownTo(m_open.size() - 1);
        } else if (rule.content == Content::Raw) {
            rawText(name);
        }
        return true;
    }

    // Reads the attributes from `i` up to and past the tag's ">". False when the tag or a quoted
    // value does not end.
    bool readAttributes(std::size_t& i, std::vector<Attribute>& attributes, bool& selfClosing) {
        const auto skipSpace = [&] {
            while (i < m_text.size() && isSpace(m_text[i])) {
                ++i;
            }
        };
        while (true) {
            skipSpace();
            if (i >= m_text.size()) {
                return false;
            }
            const char c = m_text[i];
            if (c == '>') {
                ++i;
                return true;
            }
            if (c == '/') {
                ++i;
                skipSpace();
                selfClosing = i < m_text.size() && m_text[i] == '>';
                continue;
            }
            const std::size_t nameStart = i;
            while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '>' &&
                   m_text[i] != '/' && m_text[i] != '=') {
                ++i;
            }
            const std::string_view name = m_text.substr(nameStart, i - nameStart);
            selfClosing = false;
            skipSpace();
            std::string_view value;
            if (i < m_text.size() && m_text[i] == '=') {
                ++i;
                skipSpace();
                if (i >= m_text.size()) {
                    return false;
                }
                if (m_text[i] == '"' || m_text[i] == '\'') {
                    const std::size_t end = m_text.find(m_text[i], i + 1);
                    if (end == std::string_view::npos) {
                        return false;
                    }
                    value = m_text.substr(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const std::size_t valueStart = i;
                    while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != '>') {
                        ++i;
                    }
                    value = m_text.substr(valueStart, i - valueStart);
                }
            }
            // A name the engine could read differently (quotes, "<", "&") is left out.
            if (!name.empty() && isLetter(name.front()) &&
                std::all_of(name.begin(), name.end(), isNameChar)) {
                attributes.push_back({lowerAscii(name), value});
            }
        }
    }

    // Closes what the new element may not stand in and writes in the elements it needs around
    // it, so that the engine keeps it where it is written.
    bool makeRoomFor(const ElementRule& rule, std::size_t pos) {
        switch (rule.kind) {
        case Kind::Cell: {
            const std::size_t place = nearest(
                [](Kind kind) {
                    return kind == Kind::Row || kind == Kind::Section || kind == Kind::Table;
                },
                [](Kind) { return false; });
            if (place == kNone) {
                return openImplied("table", pos) && openImplied("tr", pos);
            }
            closeDownTo(place + 1);
            return m_open[place].kind == Kind::Row || openImplied("tr", pos);
        }
        case Kind::Row:
        case Kind::Section:
        case Kind::Caption: {
            const bool row = rule.kind == Kind::Row;
            const std::size_t place = nearest(
                [row](Kind kind) { return kind == Kind::Table || (row && kind == Kind::Section); },
                [](Kind) { return false; });
            if (place == kNone) {
                return openImplied("table", pos);
            }
            closeDownTo(place + 1);
            return true;
        }
        case Kind::Term: {
            const std::size_t place =
                nearest([](Kind kind) { return kind == Kind::TermList; }, isTableBoundary);
            if (place == kNone) {
                return openImplied("dl", pos);
            }
            closeDownTo(place + 1);
            return true;
        }
        case Kind::ListItem: {
            // A new item ends the open item of the same list.
            const std::size_t place =
                nearest([](Kind kind) { return kind == Kind::ListItem; },
                        [](Kind kind) { return kind == Kind::List || isTableBoundary(kind); });
            if (place != kNone) {
                closeDownTo(place);
            }
            return true;
        }
        case Kind::Paragraph:
            // A paragraph ends an open paragraph it would stand in, over the inline elements
            // between them (as the engine does, which would otherwise move it up by itself).
            for (std::size_t index = m_open.size(); index-- > 0;) {
                if (m_open[index].kind == Kind::Paragraph) {
                    closeDownTo(index);
                    break;
                }
                if (m_open[index].block) {
                    break;
                }
            }
            return true;
        default:
            return true;
        }
    }

    static bool isTableBoundary(Kind kind) {
        return kind == Kind::Table || kind == Kind::Cell || kind == Kind::Caption;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The innermost open element whose kind `wanted` accepts, searched outwards and not past an
    // element `stop` accepts; kNone when there is none.
    template <typename Wanted, typename Stop> std::size_t nearest(Wanted wanted, Stop stop) const {
        for (std::size_t index = m_open.size(); index-- > 0;) {
            if (wanted(m_open[index].kind)) {
                return index;
            }
            if (stop(m_open[index].kind)) {
                return kNone;
            }
        }
        return kNone;
    }

    bool openImplied(std::string_view name, std::size_t pos) {
        return open(std::string(name), ruleOf(name), {}, pos);
    }

    // Writes the start tag and opens the element, refusing one that nests too deeply.
    bool open(std::string name, const ElementRule& rule, const std::vector<Attribute>& attributes,
              std::size_t pos) {
        if (m_open.size() >= kMaxTopicNesting ||
            (rule.kind == Kind::Table && m_tables >= kMaxTableNesting)) {
            return fail(HelpFileFault::TooDeep, pos);
        }
        m_out += '<';
        m_out += name;
        for (const Attribute& attribute : attributes) {
            m_out += ' ';
            m_out += attribute.name;
            m_out += "=\"";
            for (const char c : attribute.value) {
                switch (c) {
                case '"':
                    m_out += "&quot;";
                    break;
                case '<':
                    m_out += "&lt;";
                    break;
                case '>':
                    m_out += "&gt;";
                    break;
                default:
                    m_out += c;
                }
            }
            m_out += '"';
        }
        m_out += '>';
        if (rule.kind == Kind::Table) {
            ++m_tables;
        }
        m_open.push_back({std::move(name), rule.kind, rule.block});
        return true;
    }

    // Writes the end tags of the open elements from the innermost down to `index`, included.
    void closeDownTo(std::size_t index) {
        while (m_open.size() > index) {
            const OpenElement& element = m_open.back();
            m_out += "</";
            m_out += element.name;
            m_out += '>';
            if (element.kind == Kind::Table) {
                --m_tables;
            }
            m_open.pop_back();
        }
    }

    // The text of a style sheet or script, up to its end tag (or the end of the topic), with no
    // "<" left in it.
    void rawText(const std::string& name) {
        const std::string endTag = "</" + name;
        std::size_t end = m_pos;
        while ((end = m_text.find('<', end)) != std::string_view::npos &&
               !(startsWithAt(m_text, end, endTag) && (end + endTag.size() == m_text.size() ||
                                                       !isNameChar(m_text[end + endTag.size()])))) {
            ++end;
        }
        const std::string_view raw = m_text.substr(
            m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
        for (const char c : raw) {
            if (c == '<') {
                m_out += "&lt;";
            } else {
                m_out += c;
            }
        }
        m_pos = end == std::string_view::npos ? m_text.size() : end;
    }

    bool fail(HelpFileFault fault, std::size_t pos) {
        m_fault = fault;
        m_faultOffset = pos;
        return false;
    }

    HelpTopicHtml failure() const {
        HelpTopicHtml result;
        result.fault = m_fault;
        result.offset = m_faultOffset;
        return result;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_out;
    std::vector<OpenElement> m_open;
    std::size_t m_tables = 0;
    HelpFileFault m_fault = HelpFileFault::None;
    std::size_t m_faultOffset = 0;
};

} // namespace

HelpTopicHtml normalizeHelpTopic(std::string_view topic) {
    return TopicWriter(topic).run();
}

} // namespace molverix::app
