// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/word_document.h"

#include "app/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace molverix::output {

namespace {

// Reads a string expression of literals and Chr$(n) joined by "+"; false when it is not one.
bool parseStringExpression(std::string_view text, std::string& value) {
    // A failed parse can leave the terms read so far in `value`, so callers have to go by the
    // result alone. `"a" + Chr$(9) + "b"` gives a, TAB, b.
    value.clear();
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
    };
    // Each pass reads one term and then needs either the end of the text or a "+". After a "+" the
    // next pass insists on another term, so a trailing "+" is refused, and so is an empty text.
    for (;;) {
        skipBlanks();
        if (pos < text.size() && text[pos] == '"') {
            const std::size_t end = text.find('"', pos + 1);
            if (end == std::string_view::npos) {
                return false;
            }
            // A literal has no escape for the quote itself: it ends at the next quote, and
            // `"a""b"` fails because no "+" follows the first literal. A quote inside a text has
            // to come in as Chr$(34).
            value += text.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        } else if (text.substr(pos, 5) == "Chr$(") {
            // The number must fill the brackets exactly, since from_chars has to stop at the ")".
            // Empty brackets or a number too large for an int leave `code` at 0, which the range
            // check then turns down. The test for a missing ")" comes first because the pointer
            // sums need a real `end`.
            const std::size_t end = text.find(')', pos);
            int code = 0;
            if (end == std::string_view::npos ||
                std::from_chars(text.data() + pos + 5, text.data() + end, code).ptr !=
                    text.data() + end ||
                code < 1 || code > 255) {
                return false;
            }
            value += app::encodeUtf8(static_cast<char32_t>(code));
            pos = end + 1;
        } else {
            return false;
        }
        skipBlanks();
        if (pos == text.size()) {
            return true;
        }
        if (text[pos] != '+') {
            return false;
        }
        ++pos;
    }
}

// Reads the leading integer and ignores what follows it, so "12pt" gives 12. from_chars leaves
// `value` untouched when there is no number or it overflows, which is how the fallback survives.
int integerOf(const std::string& text, int fallback = 0) {
    int value = fallback;
    const std::string trimmed = app::TrimText(text);
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return value;
}

// Works in one pass over the source, so the "&" of an entity just written is not escaped again.
// Going byte by byte is fine for UTF-8, whose multi-byte sequences hold no ASCII bytes.
std::string htmlEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The colour value keeps red in its lowest byte, while HTML wants red first, so the bytes are
// written from the low end up: 0xC08040 becomes "#4080c0".
std::string hexColour(int wordColour) {
    const std::uint32_t value = wordColorValue(wordColour);
    static const char* const kDigits = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint32_t byte : {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF}) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// Border widths in points of the line styles 1 (thin) to 4 (heavy).
double borderPoints(int style) {
    // Style 1 gives 0.75 pt, 2 gives 1.5 and 4 gives 3; anything above 4 is drawn as 4, and zero
    // or less means no line.
    return style <= 0 ? 0 : 0.75 * std::min(style, 4);
}

// The line styles of one cell after the table's and the rows' settings have been merged; zero or
// less means no line.
struct CellBorders {
    int top, left, bottom, right;
};

// Starts from the table's settings, taking the outer line at an edge and the inner one elsewhere,
// then lets the row's own settings replace them. In a table of three rows, the first cell of the
// middle row begins with `horizontal` above and below and `left` on its left. `row` must be a
// valid index; `column` may lie beyond the cells of a short row.
CellBorders bordersOf(const DocTable& table, std::size_t row, std::size_t column) {
    const std::size_t columns = table.columns();
    CellBorders borders{row == 0 ? table.top : table.horizontal,
                        column == 0 ? table.left : table.vertical,
                        row + 1 == table.rows.size() ? table.bottom : table.horizontal,
                        column + 1 == columns ? table.right : table.vertical};
    const DocBorders& own = table.rows[row].borders;
    // An unset side keeps the table's line, but a side set to 0 counts as set and removes it.
    borders.top = own.top.value_or(borders.top);
    borders.bottom = own.bottom.value_or(borders.bottom);
    // A row's left and right lines frame the row as a whole, so they touch just its outermost
    // cells; the lines between its cells stay with the table.
    if (column == 0) {
        borders.left = own.left.value_or(borders.left);
    }
    if (column + 1 == columns) {
        borders.right = own.right.value_or(borders.right);
    }
    // The row above may have asked for a heavier line between the two.
    if (row > 0 && table.rows[row - 1].borders.bottom) {
        borders.top = std::max(borders.top, *table.rows[row - 1].borders.bottom);
    }
    return borders;
}

// Each run becomes a span with its own font and size. Runs without text are left out, so a list of
// empty runs gives an empty string.
std::string htmlRuns(const std::vector<DocRun>& runs) {
    std::string html;
    for (const DocRun& run : runs) {
        if (run.text.empty()) {
            continue;
        }
        const std::string text = htmlEscape(run.text);
        html += "<span style=\"font-family:'" + htmlEscape(run.font) +
                "'; font-size:" + std::to_string(run.size) + "pt\">" +
                (run.subscript ? "<sub>" + text + "</sub>" : text) + "</span>";
    }
    return html;
}

// Alignment numbers other than 1 and 2 fall back to left.
const char* htmlAlign(int alignment) {
    return alignment == 1 ? "center" : (alignment == 2 ? "right" : "left");
}

std::string htmlBorder(const char* side, int style, const std::string& colour) {
    if (style <= 0) {
        return std::string("border-") + side + ":none;";
    }
    return std::string("border-") + side + ":" + fixedText(borderPoints(style), 2) + "pt solid " +
           colour + ";";
}

std::string rtfText(std::string_view text) {
    std::string rtf;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        std::size_t length = app::utf8SequenceLength(text, pos);
        // A length of 0 means no sequence starts here; the byte is dropped and reading resumes at
        // the next one.
        if (length == 0) {
            ++pos;
            continue;
        }
        if (c < 0x80) {
            // Backslash and braces are RTF syntax, so they need a backslash in front to count as
            // text.
            if (c == '\\' || c == '{' || c == '}') {
                rtf += '\\';
                rtf += static_cast<char>(c);
            } else if (c == '\t') {
                // The space ends the control word and is not shown; without it, letters that
                // follow would be read as part of "\tab". Other control characters are dropped.
                rtf += "\\tab ";
            } else if (c >= 0x20) {
                rtf += static_cast<char>(c);
            }
        } else {
            char32_t code = c & (0xFF >> (length + 1));
            for (std::size_t i = 1; i < length; ++i) {
                code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
            }
            if (code > 0xFFFF) {
                rtf += "?";
            } else {
                // RTF keeps \u values as signed 16-bit numbers.
                rtf += "\\u" + std::to_string(static_cast<std::int16_t>(code)) + "?";
            }
        }
        pos += length;
    }
    return rtf;
}

// \fs counts half points, so size 10 is written as \fs20. The braces around each run keep its size
// and \sub from reaching the next one. The font name is not written here; runs use the document's
// default font \f0.
std::string rtfRuns(const std::vector<DocRun>& runs) {
    std::string rtf;
    for (const DocRun& run : runs) {
        if (run.text.empty()) {
            continue;
        }
        rtf += "{\\fs" + std::to_string(run.size * 2) + (run.subscript ? "\\sub " : " ") +
               rtfText(run.text) + "}";
    }
    return rtf;
}

// RTF measures the width in twips, 20 to a point: style 1 is 0.75 pt and becomes \brdrw15, style 4
// becomes \brdrw60. \brdrcf1 points at the first entry of the colour table, which documentToRtf
// fills with the border colour.
std::string rtfBorder(const char* side, int style) {
    if (style <= 0) {
        return "";
    }
    return std::string("\\clbrdr") + side + "\\brdrs\\brdrw" +
           std::to_string(static_cast<int>(borderPoints(style) * 20)) + "\\brdrcf1";
}

} // namespace

std::string DocParagraph::plainText() const {
    std::string text;
    for (const DocRun& run : runs) {
        text += run.text;
    }
    return text;
}

// Rows may differ in length, so the widest one counts; a table without rows has 0 columns. The
// HTML and RTF writers pad shorter rows up to this number.
std::size_t DocTable::columns() const {
    std::size_t columns = 0;
    for (const DocRow& row : rows) {
        columns = std::max(columns, row.cells.size());
    }
    return columns;
}

// Opening does not touch the document, the cursor or the font; a fresh document comes from the
// FileNew command.
bool DocumentTransport::open() {
    m_open = true;
    return true;
}

// Commands run as soon as they are cut out of the batch, so when a later one is malformed the
// earlier ones have already taken effect. The next "[" must follow the "]" directly: even a blank
// or line break between commands refuses the rest. An empty batch succeeds.
bool DocumentTransport::execute(const std::string& batch) {
    if (!m_open) {
        return false;
    }
    std::size_t pos = 0;
    while (pos < batch.size()) {
        if (batch[pos] != '[') {
            return false;
        }
        std::size_t end = pos + 1;
        bool quoted = false;
        // A "]" inside a string does not end the command: in `[Insert "a]b"]` the quotes switch
        // `quoted` on and off, and only the last bracket counts. An unclosed string therefore runs
        // to the end of the batch and is refused below.
        while (end < batch.size() && (quoted || batch[end] != ']')) {
            quoted = batch[end] == '"' ? !quoted : quoted;
            ++end;
        }
        if (end == batch.size()) {
            return false;
        }
        const std::string body = batch.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        // The name ends at the first blank. Without one, as in "[EditCut]", the whole body is the
        // name and the argument list stays empty.
        const std::size_t blank = body.find(' ');
        const std::string name = body.substr(0, blank);
        std::vector<Argument> arguments;
        if (blank != std::string::npos) {
            // Arguments are separated by commas outside strings.
            std::vector<std::string> parts(1);
            bool inString = false;
            for (std::size_t i = blank + 1; i < body.size(); ++i) {
                // The quotes stay in the part, because parseStringExpression needs them to
                // recognise a literal.
                if (body[i] == '"') {
                    inString = !inString;
                }
                if (body[i] == ',' && !inString) {
                    parts.emplace_back();
                } else {
                    parts.back() += body[i];
                }
            }
            for (const std::string& part : parts) {
                std::string text = app::TrimText(part);
                Argument argument;
                // ".Alignment=1" gives the name "Alignment" and the value "1". A bare ".Add" gets
                // an empty value, so such flags are tested by the presence of their name.
                if (!text.empty() && text[0] == '.') {
                    const std::size_t equals = text.find('=');
                    argument.name = text.substr(1, equals == std::string::npos ? std::string::npos
                                                                               : equals - 1);
                    text =
                        equals == std::string::npos ? "" : app::TrimText(text.substr(equals + 1));
                }
                // Only values that begin like a string expression are evaluated, and a broken one
                // refuses the batch. Others, such as numbers, are kept as written and read later
                // with integerOf.
                if (!text.empty() && (text[0] == '"' || text.rfind("Chr$(", 0) == 0)) {
                    if (!parseStringExpression(text, argument.value)) {
                        return false;
                    }
                } else {
                    argument.value = text;
                }
                arguments.push_back(std::move(argument));
            }
        }
        if (!run(name, arguments)) {
            return false;
        }
    }
    return true;
}

// Adds text at the end of the cursor's paragraph and starts a new paragraph at each CR LF.
// "a\r\nb" puts a in the current paragraph and b in a new one, where the cursor then stays. The
// cursor must be a valid paragraph index on entry.
void DocumentTransport::insert(const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t lineEnd = text.find("\r\n", start);
        const std::string piece =
            text.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        // Empty pieces add no run, so a blank line is a paragraph with no runs at all. TextToTable
        // relies on this to spot the empty last paragraph.
        if (!piece.empty()) {
            m_document.paragraphs[m_cursorParagraph].runs.push_back(
                {piece, m_font, m_size, m_subscript});
        }
        if (lineEnd == std::string::npos) {
            return;
        }
        DocParagraph next;
        // A new paragraph takes over the alignment of the one it follows, so one FormatParagraph
        // covers the lines inserted after it.
        next.alignment = m_document.paragraphs[m_cursorParagraph].alignment;
        m_document.paragraphs.insert(m_document.paragraphs.begin() +
                                         static_cast<std::ptrdiff_t>(m_cursorParagraph + 1),
                                     next);
        ++m_cursorParagraph;
        start = lineEnd + 2;
    }
}

// Gives the borders of the row under the cursor while a row is selected, otherwise null. The
// pointer leads into the table's own rows, so it must not be kept across a change to them.
DocBorders* DocumentTransport::selectedBorders() {
    if (m_selection == Selection::Row && m_document.table &&
        m_row < m_document.table->rows.size()) {
        return &m_document.table->rows[m_row].borders;
    }
    return nullptr;
}

// Applies one command to the document. A command that is unknown, or that does not fit the current
// state, changes nothing and still returns true, so the batch goes on.
bool DocumentTransport::run(const std::string& name, const std::vector<Argument>& arguments) {
    // Finds the first argument with exactly this name, or null when it was not given; many
    // branches below treat "absent" as "leave as it is".
    const auto named = [&](const char* key) -> const std::string* {
        for (const Argument& argument : arguments) {
            if (argument.name == key) {
                return &argument.value;
            }
        }
        return nullptr;
    };
    const bool needsDocument = name != "FileNew";
    if (needsDocument && !m_hasDocument) {
        return true; // nothing to work on: a word processor would ignore the command
    }
    // Taken before the command runs. FileNew and TextToTable replace what it looks at, so those
    // branches must not use it after that step.
    DocTable* table = m_document.table ? &*m_document.table : nullptr;
    if (name == "FileNew") {
        m_document = WordDocument{};
        // The one empty paragraph gives `insert` a valid place to write to. Font and size are not
        // reset, so they carry over from the commands before.
        m_document.paragraphs.emplace_back();
        m_hasDocument = true;
        m_cursorParagraph = 0;
        m_bookmarks.clear();
        m_selection = Selection::None;
        m_subscript = false;
    } else if (name == "Insert") {
        // Text goes in only before there is a table: the conversion removes paragraphs and can
        // leave the cursor just past the last one, where `insert` would index out of range.
        if (!arguments.empty() && !table) {
            insert(arguments[0].value);
        }
    } else if (name == "Font") {
        if (!arguments.empty()) {
            m_font = arguments[0].value;
        }
        if (arguments.size() > 1) {
            // A size that can't be read keeps the current one.
            m_size = integerOf(arguments[1].value, m_size);
        }
    } else if (name == "Subscript") {
        m_subscript = !arguments.empty() && integerOf(arguments[0].value) != 0;
    } else if (name == "FormatParagraph") {
        if (const std::string* alignment = named("Alignment"); alignment && !table) {
            m_document.paragraphs[m_cursorParagraph].alignment = integerOf(*alignment);
        }
    } else if (name == "EditBookMark") {
        // A bookmark remembers only a paragraph index. Since TextToTable shortens the list, Goto
        // checks the index again before it moves the cursor, and it drops the selection.
        const std::string* mark = named("Name");
        if (mark && named("Add")) {
            m_bookmarks[*mark] = m_cursorParagraph;
        } else if (mark && named("Goto") && m_bookmarks.count(*mark) &&
                   m_bookmarks[*mark] < m_document.paragraphs.size()) {
            m_cursorParagraph = m_bookmarks[*mark];
            m_selection = Selection::None;
        }
    } else if (name == "EndOfDocument") {
        // An argument of 1 extends the selection from the cursor's paragraph to the end, which
        // TextToTable requires; otherwise the selection is cleared.
        m_selection = !arguments.empty() && integerOf(arguments[0].value) == 1 ? Selection::ToEnd
                                                                               : Selection::None;
    } else if (name == "TextToTable") {
        // Needs a selection that reaches to the end and a document without a table, as the model
        // holds just one. The usual order is Goto a bookmark, EndOfDocument 1, then this command.
        if (m_selection != Selection::ToEnd || table ||
            m_cursorParagraph >= m_document.paragraphs.size()) {
            return true;
        }
        auto& paragraphs = m_document.paragraphs;
        std::size_t end = paragraphs.size();
        // The document's last paragraph mark stays outside the table.
        if (end > m_cursorParagraph + 1 && paragraphs.back().runs.empty()) {
            // With the paragraphs "a TAB b", "c TAB d" and an empty one, all selected, `end` drops
            // from 3 to 2 and the table gets two rows. The test on the cursor keeps at least one
            // paragraph to convert.
            --end;
        }
        DocTable converted;
        converted.alignment = paragraphs[m_cursorParagraph].alignment;
        for (std::size_t p = m_cursorParagraph; p < end; ++p) {
            DocRow row;
            // A row starts with one cell and each TAB opens another, so an empty paragraph still
            // becomes a row with one empty cell. Cells are not tied to runs: the runs "H", a
            // lowered "2" and "O TAB x" give one cell of three runs and one holding x.
            row.cells.emplace_back();
            for (const DocRun& run : paragraphs[p].runs) {
                std::size_t start = 0;
                for (;;) {
                    const std::size_t tab = run.text.find('\t', start);
                    // Copying the whole run lets each piece keep the font, size and subscript of
                    // the text it was cut from.
                    DocRun piece = run;
                    piece.text = run.text.substr(start, tab == std::string::npos ? std::string::npos
                                                                                 : tab - start);
                    if (!piece.text.empty()) {
                        row.cells.back().push_back(piece);
                    }
                    if (tab == std::string::npos) {
                        break;
                    }
                    row.cells.emplace_back();
                    start = tab + 1;
                }
            }
            converted.rows.push_back(std::move(row));
        }
        // Once the converted paragraphs are gone, the first one after them sits at the cursor's
        // index, which is why that index can serve as `tableAt`. If none is left, it equals the
        // size of the list.
        paragraphs.erase(paragraphs.begin() + static_cast<std::ptrdiff_t>(m_cursorParagraph),
                         paragraphs.begin() + static_cast<std::ptrdiff_t>(end));
        m_document.tableAt = m_cursorParagraph;
        m_document.table = std::move(converted);
        m_selection = Selection::Table;
        m_row = 0;
        m_column = 0;
    } else if (name == "TableAutoFormat") {
        if (table) {
            const std::string* borders = named("Borders");
            // A missing Borders argument counts as 0 and clears the table's lines. Borders set on
            // single rows are not touched and still win in bordersOf.
            const int style = borders && integerOf(*borders) != 0 ? 1 : 0;
            table->top = table->left = table->bottom = table->right = style;
            table->horizontal = table->vertical = style;
            table->autoFit = named("AutoFit") && integerOf(*named("AutoFit")) != 0;
        }
    } else if (name == "FormatBordersAndShading") {
        if (!table) {
            return true;
        }
        // Keeps "not given" apart from 0: a side that is not named keeps its style, while a 0
        // takes its line away.
        const auto style = [&](const char* key) -> std::optional<int> {
            const std::string* value = named(key);
            return value ? std::optional<int>(integerOf(*value)) : std::nullopt;
        };
        // The table has a single border colour, so this applies whatever is selected.
        if (const std::string* colour = named("TopColor")) {
            table->colour = integerOf(*colour);
        }
        // With a row selected the styles go into that row's own borders, and the inner lines
        // HorizBorder and VertBorder are not read. With the table or everything selected they
        // change the table's defaults instead.
        if (DocBorders* row = selectedBorders()) {
            if (auto v = style("TopBorder")) {
                row->top = v;
            }
            if (auto v = style("LeftBorder")) {
                row->left = v;
            }
            if (auto v = style("BottomBorder")) {
                row->bottom = v;
            }
            if (auto v = style("RightBorder")) {
                row->right = v;
            }
        } else if (m_selection == Selection::Table || m_selection == Selection::All) {
            table->top = style("TopBorder").value_or(table->top);
            table->left = style("LeftBorder").value_or(table->left);
            table->bottom = style("BottomBorder").value_or(table->bottom);
            table->right = style("RightBorder").value_or(table->right);
            table->horizontal = style("HorizBorder").value_or(table->horizontal);
            table->vertical = style("VertBorder").value_or(table->vertical);
        }
    } else if (name == "TableSelectTable") {
        if (table) {
            m_selection = Selection::Table;
            m_row = 0;
            m_column = 0;
        }
    } else if (name == "StartOfRow") {
        // Moving the cell position leaves the selection alone. selectedBorders reads `m_row` at
        // the time of its call, so moving while a row is selected also changes which row gets the
        // borders.
        m_column = 0;
    } else if (name == "StartOfColumn") {
        m_row = 0;
    } else if (name == "NextCell") {
        // Past the last column the position wraps to the first cell of the next row: with two
        // columns, (0, 1) goes to (1, 0). In the last row it wraps to that row's own start, and no
        // row is added.
        if (table && ++m_column >= table->columns()) {
            m_column = 0;
            if (m_row + 1 < table->rows.size()) {
                ++m_row;
            }
        }
    } else if (name == "TableSelectRow") {
        if (table) {
            m_selection = Selection::Row;
        }
    } else if (name == "EditSelectAll") {
        m_selection = Selection::All;
    } else if (name == "FormatFont") {
        // The character format belongs to the whole document, so it is taken only after
        // EditSelectAll. Flags that are not named keep their value.
        if (m_selection == Selection::All) {
            const auto flag = [&](const char* key, bool& field) {
                if (const std::string* value = named(key)) {
                    field = integerOf(*value) != 0;
                }
            };
            flag("Bold", m_document.bold);
            flag("Italic", m_document.italic);
            flag("Underline", m_document.underline);
            flag("Strikethrough", m_document.strikeout);
            if (const std::string* colour = named("Color")) {
                m_document.colour = integerOf(*colour);
            }
        }
    } else if (name == "EditCut") {
        // The sink gets the document by reference while the command is still running, and only if
        // everything is selected. The document is not emptied by the cut.
        if (m_selection == Selection::All && m_cut) {
            m_cut(m_document);
        }
    } else if (name == "FileClose") {
        // Only the flag is cleared: document() still returns the last content, and further
        // commands are ignored until the next FileNew.
        m_hasDocument = false;
    }
    return true;
}

// Writes the paragraphs before the table, then one line per row, then the rest. CR LF stands
// between lines, not after the last one.
std::string documentToPlainText(const WordDocument& document) {
    std::vector<std::string> lines;
    const auto addParagraphs = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < document.paragraphs.size(); ++i) {
            lines.push_back(document.paragraphs[i].plainText());
        }
    };
    addParagraphs(0, document.table ? document.tableAt : document.paragraphs.size());
    if (document.table) {
        for (const DocRow& row : document.table->rows) {
            std::string line;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                // Rows are not padded here, so a short row simply has fewer TABs.
                line += c == 0 ? "" : "\t";
                for (const DocRun& run : row.cells[c]) {
                    line += run.text;
                }
            }
            lines.push_back(line);
        }
        addParagraphs(document.tableAt, document.paragraphs.size());
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return text;
}

std::string documentToHtml(const WordDocument& document) {
    const std::string colour = hexColour(document.colour);
    std::string style = "color:" + colour + ";";
    style += document.bold ? "font-weight:bold;" : "font-weight:normal;";
    style += document.italic ? "font-style:italic;" : "";
    // Both decorations share one declaration, because a second text-decoration would replace the
    // first.
    if (document.underline || document.strikeout) {
        style += std::string("text-decoration:") + (document.underline ? " underline" : "") +
                 (document.strikeout ? " line-through" : "") + ";";
    }
    std::string html =
        "<html><head><meta charset=\"utf-8\"></head><body style=\"" + style + "\">\n";
    const auto paragraphs = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < document.paragraphs.size(); ++i) {
            const DocParagraph& p = document.paragraphs[i];
            // A paragraph without runs gets a non-breaking space, as an empty <p> would collapse
            // and the blank line would vanish. The zero margin keeps paragraphs as close as lines
            // of text.
            html += std::string("<p align=\"") + htmlAlign(p.alignment) +
                    "\" style=\"margin:0;\">" + (p.runs.empty() ? "&nbsp;" : htmlRuns(p.runs)) +
                    "</p>\n";
        }
    };
    paragraphs(0, document.table ? document.tableAt : document.paragraphs.size());
    if (document.table) {
        const DocTable& table = *document.table;
        const std::string borderColour = hexColour(table.colour);
        // The character style is repeated on the table because the page has no doctype, and in the
        // quirks mode this brings, tables do not inherit font weight and style from the body.
        // Collapsed borders let neighbouring cells share one line.
        html += std::string("<table align=\"") + htmlAlign(table.alignment) +
                "\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;" + style +
                "\">\n";
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            html += "<tr>";
            // Runs over the table's full width, so a short row is filled up with empty cells that
            // still carry their borders.
            for (std::size_t c = 0; c < table.columns(); ++c) {
                const CellBorders b = bordersOf(table, r, c);
                html += std::string("<td align=\"") + htmlAlign(table.alignment) + "\" style=\"" +
                        htmlBorder("top", b.top, borderColour) +
                        htmlBorder("left", b.left, borderColour) +
                        htmlBorder("bottom", b.bottom, borderColour) +
                        htmlBorder("right", b.right, borderColour) + "\">";
                const auto& cells = table.rows[r].cells;
                html += c < cells.size() ? htmlRuns(cells[c]) : "";
                html += "</td>";
            }
            html += "</tr>\n";
        }
        html += "</table>\n";
        paragraphs(document.tableAt, document.paragraphs.size());
    }
    return html + "</body></html>\n";
}

std::string documentToRtf(const WordDocument& document) {
    const std::uint32_t value = wordColorValue(document.colour);
    const std::uint32_t border = wordColorValue(document.table ? document.table->colour : 0);
    const auto rgb = [](std::uint32_t v) {
        return "\\red" + std::to_string(v & 0xFF) + "\\green" + std::to_string((v >> 8) & 0xFF) +
               "\\blue" + std::to_string((v >> 16) & 0xFF) + ";";
    };
    // The document names one font, taken from the first paragraph outside the table that has a
    // run; Arial stays if there is none.
    std::string font = "Arial";
    for (const DocParagraph& p : document.paragraphs) {
        if (!p.runs.empty()) {
            font = p.runs.front().font;
            break;
        }
    }
    // The order of the colours matters: the lone ";" is entry 0, the automatic colour, the border
    // colour is entry 1 for \brdrcf1, and the text colour is entry 2 for \cf2.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss " + rtfText(font) +
                      ";}}{\\colortbl;" + rgb(border) + rgb(value) + "}\n";
    std::string format = "\\cf2";
    format += document.bold ? "\\b" : "\\b0";
    format += document.italic ? "\\i" : "";
    format += document.underline ? "\\ul" : "";
    format += document.strikeout ? "\\strike" : "";
    const auto align = [](int alignment) {
        return std::string(alignment == 1 ? "\\qc" : (alignment == 2 ? "\\qr" : "\\ql"));
    };
    const auto paragraphs = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < document.paragraphs.size(); ++i) {
            const DocParagraph& p = document.paragraphs[i];
            // \pard clears the settings of the paragraph before, so each one states its alignment
            // anew. The blank after the format ends its last control word.
            rtf +=
                "\\pard" + align(p.alignment) + "{" + format + " " + rtfRuns(p.runs) + "}\\par\n";
        }
    };
    paragraphs(0, document.table ? document.tableAt : document.paragraphs.size());
    if (document.table) {
        const DocTable& table = *document.table;
        const std::size_t columns = table.columns();
        // Column widths from the longest text of each column, in twips.
        std::vector<int> widths(columns, 600);
        for (const DocRow& row : table.rows) {
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                std::size_t chars = 0;
                int size = 10;
                for (const DocRun& run : row.cells[c]) {
                    chars += app::charCount(run.text);
                    size = run.size;
                }
                // Allows 0.6 of the font size per character, which is 12 twips per point, plus 240
                // for padding. Eight characters at size 10 need 960 + 240 = 1200 twips; an empty
                // cell stays at the minimum of 600. The size is that of the cell's last run.
                widths[c] = std::max(widths[c], static_cast<int>(chars) * size * 12 + 240);
            }
        }
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            rtf += "\\trowd\\trgaph108" +
                   std::string(table.alignment == 1 ? "\\trqc"
                                                    : (table.alignment == 2 ? "\\trqr" : "")) +
                   "\n";
            // \cellx gives a cell's right edge, not its width, so the widths are added up: 600 and
            // 1200 become 600 and 1800. A cell's border words must stand before its \cellx.
            int right = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                const CellBorders b = bordersOf(table, r, c);
                right += widths[c];
                rtf += rtfBorder("t", b.top) + rtfBorder("l", b.left) + rtfBorder("b", b.bottom) +
                       rtfBorder("r", b.right) + "\\cellx" + std::to_string(right) + "\n";
            }
            // The row needs as many \cell marks as it has \cellx edges, so missing cells are
            // written empty.
            for (std::size_t c = 0; c < columns; ++c) {
                const auto& cells = table.rows[r].cells;
                // \intbl has to follow \pard, which would otherwise take the paragraph out of the
                // table again.
                rtf += "\\pard\\intbl" + align(table.alignment) + "{" + format + " " +
                       (c < cells.size() ? rtfRuns(cells[c]) : "") + "}\\cell\n";
            }
            rtf += "\\row\n";
        }
        paragraphs(document.tableAt, document.paragraphs.size());
    }
    return rtf + "}\n";
}

} // namespace molverix::output
