// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's own executor of the word-processor command stream (word_commands.h): it runs
// the commands into a small document model (paragraphs of formatted runs, one table with its
// borders) and, at the cut command, hands the finished document to a sink. The document is
// written as HTML, RTF and plain text, so that it pastes as a formatted table into any word
// processor.
//
//   WordDocument        paragraphs, the table, the character format applied to everything
//   DocumentTransport   a `WordTransport` that executes each batch into a document
//   documentToHtml, documentToRtf, documentToPlainText
//
// A typical export: `sendWordCommands(commands, transport)` sends the batches; at
// "[EditCut]" the transport calls its sink, which puts the three forms on the clipboard.

#include "output/word_commands.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace molverix::output {

struct DocRun {
    std::string text; // TAB separates cells until the text becomes a table
    std::string font;
    int size = 10;
    bool subscript = false;
};

struct DocParagraph {
    std::vector<DocRun> runs;
    int alignment = 0; // 0 left, 1 centre, 2 right
    std::string plainText() const;
};

// Border line styles as the commands give them: 0 none, 1 thin, 2 medium, 4 heavy.
struct DocBorders {
    std::optional<int> top, left, bottom, right;
};

struct DocRow {
    std::vector<std::vector<DocRun>> cells;
    DocBorders borders; // set on the selected row; they win over the table's
};

struct DocTable {
    std::vector<DocRow> rows;
    int alignment = 0;
    int top = 0, left = 0, bottom = 0, right = 0, horizontal = 0, vertical = 0;
    int colour = 0; // word colour number
    bool autoFit = false;
    std::size_t columns() const;
};

struct WordDocument {
    std::vector<DocParagraph> paragraphs;
    std::optional<DocTable> table;
    std::size_t tableAt = 0; // the table stands before paragraph `tableAt`
    bool bold = false, italic = false, underline = false, strikeout = false;
    int colour = 0;
};

// Executes command batches. Each batch is a run of "[Name arguments]" commands; a batch that
// is not a sequence of whole commands (an open bracket or string) is refused. Commands it does
// not know are ignored, as a word processor ignores what it cannot do.
class DocumentTransport : public WordTransport {
public:
    explicit DocumentTransport(std::function<void(const WordDocument&)> cut)
        : m_cut(std::move(cut)) {}

    bool available() const override { return true; }
    bool open() override;
    bool execute(const std::string& batch) override;
    void close() override { m_open = false; }

    const WordDocument& document() const { return m_document; }

private:
    struct Argument {
        std::string name; // ".Alignment" without the point; "" for a positional one
        std::string value;
    };
    bool run(const std::string& name, const std::vector<Argument>& arguments);
    void insert(const std::string& text);
    DocBorders* selectedBorders();

    std::function<void(const WordDocument&)> m_cut;
    WordDocument m_document;
    bool m_open = false;
    bool m_hasDocument = false;
    std::string m_font = "Arial Cyr";
    int m_size = 10;
    bool m_subscript = false;
    std::map<std::string, std::size_t> m_bookmarks;
    std::size_t m_cursorParagraph = 0;
    enum class Selection { None, ToEnd, Table, Row, All } m_selection = Selection::None;
    std::size_t m_row = 0, m_column = 0;
};

std::string documentToPlainText(const WordDocument& document);
// A whole HTML page: paragraphs with their alignment, font and size, subscripts as <sub>, the
// table with its borders in CSS.
std::string documentToHtml(const WordDocument& document);
// An RTF document with the same content (Unicode escapes for non-ASCII characters).
std::string documentToRtf(const WordDocument& document);

} // namespace molverix::output
