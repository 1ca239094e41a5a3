// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/table_sources.h"

#include "app/text_helpers.h"
#include "chem/formula.h"

#include <array>
#include <charconv>
#include <set>

namespace molverix::chem {

namespace {

// The fields of one CSV line; nothing when a quote is left open.
std::optional<std::vector<std::string>> splitFields(std::string_view line) {
    // Starting with one field makes an empty line yield one empty field, and n commas outside
    // quotes yield n + 1 fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character. The extra step of `i`
            // keeps the second one from closing the field: "a ""b"", c" in quotes reads as a "b",
            // c.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    return fields;
}

// Succeeds when the number uses up the whole text: "12" and "-3" pass, while "12a", "+5" and a
// value too large for int fail. `value` may have been changed even on failure, as with "12a", so
// callers must test the result.
bool readWhole(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The order here fixes the indexes passed to `field` in `readElementCsv`: 0 is Number, 7 is
// NameEn. Change both together.
constexpr std::array<const char*, 8> kElementColumns = {"Number", "Symbol", "Mass",   "Row",
                                                        "Col",    "Left",   "NameRu", "NameEn"};

} // namespace

std::string describeFault(const SourceFault& fault) {
    return "line " + std::to_string(fault.line) + ": " + fault.reason + ": " + fault.text;
}

// Finds the header, maps the needed columns by name, then checks and converts the rows in file
// order. The first fault ends the reading.
ElementSource readElementCsv(std::string_view text) {
    ElementSource source;
    const auto refuse = [&source](int line, std::string_view lineText, std::string reason) {
        // A refused source carries no records, so a caller never sees the rows read before the
        // fault.
        source.records.clear();
        source.fault = SourceFault{line, std::string(lineText), std::move(reason)};
        return source;
    };
    const std::vector<std::string_view> lines = app::splitLines(text);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) {
        ++first;
    }
    if (first == lines.size()) {
        return refuse(1, "", "no header line");
    }
    const auto header = splitFields(lines[first]);
    if (!header) {
        return refuse(static_cast<int>(first) + 1, lines[first], "unclosed quote");
    }
    // Maps each needed column to its position in this file, so columns may stand in any order and
    // extra ones are ignored. A header starting "Symbol,Number" gives `column[0]` = 1 and
    // `column[1]` = 0. When a name repeats, the leftmost column is used.
    std::array<std::size_t, kElementColumns.size()> column{};
    for (std::size_t c = 0; c < kElementColumns.size(); ++c) {
        std::size_t found = 0;
        while (found < header->size() && app::TrimText((*header)[found]) != kElementColumns[c]) {
            ++found;
        }
        if (found == header->size()) {
            return refuse(static_cast<int>(first) + 1, lines[first],
                          std::string("no column ") + kElementColumns[c]);
        }
        column[c] = found;
    }
    std::set<int> numbers;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        // Counted from 1 over all lines, skipped empty ones included, so it matches what a text
        // editor shows.
        const int lineNumber = static_cast<int>(i) + 1;
        if (lines[i].empty()) {
            continue;
        }
        const auto fields = splitFields(lines[i]);
        if (!fields) {
            return refuse(lineNumber, lines[i], "unclosed quote");
        }
        // This check must precede `field`, which indexes the row with positions taken from the
        // header.
        if (fields->size() != header->size()) {
            return refuse(lineNumber, lines[i],
                          "expected " + std::to_string(header->size()) + " fields");
        }
        const auto field = [&](std::size_t c) { return app::TrimText((*fields)[column[c]]); };
        app::ElementRecord record;
        if (!readWhole(field(0), record.number) || record.number < 1 || record.number > 32767) {
            return refuse(lineNumber, lines[i], "the number is not a whole number 1..32767");
        }
        // `Elements` silently drops a repeated number; a source file that has one is refused
        // instead.
        if (!numbers.insert(record.number).second) {
            return refuse(lineNumber, lines[i], "the number repeats");
        }
        record.element = field(1);
        // Length is measured in characters, not bytes, so a non-ASCII symbol isn't refused for its
        // encoding.
        if (record.element.empty() || app::charCount(record.element) > app::kElementSymbolChars) {
            return refuse(lineNumber, lines[i], "the symbol must have 1 or 2 characters");
        }
        if (!app::TextToReal(field(2), record.mass)) {
            return refuse(lineNumber, lines[i], "the mass is no number");
        }
        // Row and Col have no range check here; zero and negative values pass.
        if (!readWhole(field(3), record.row) || !readWhole(field(4), record.column)) {
            return refuse(lineNumber, lines[i], "Row and Col must be whole numbers");
        }
        const std::string left = field(5);
        if (left != "true" && left != "false") {
            return refuse(lineNumber, lines[i], "Left must be true or false");
        }
        record.left = left == "true";
        record.name = field(6);
        record.englishName = field(7);
        if (app::charCount(record.name) > app::kElementNameChars ||
            app::charCount(record.englishName) > app::kElementNameChars) {
            return refuse(lineNumber, lines[i], "a name is longer than 30 characters");
        }
        source.records.push_back(std::move(record));
    }
    // A header without any rows counts as a fault and is reported at the header line.
    if (source.records.empty()) {
        return refuse(static_cast<int>(first) + 1, lines[first], "no elements");
    }
    return source;
}

// Turns each line that isn't blank into one compound: the whole line becomes the name, and the
// text before its first blank is parsed as the formula. "H2O water" is stored under that full name
// with H 2, O 1. Repeated lines give repeated records, and a text without compounds gives an empty
// list and no fault.
CompoundSource readCompoundList(std::string_view text, const Elements& elements) {
    CompoundSource source;
    const std::vector<std::string_view> lines = app::splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            continue;
        }
        const auto refuse = [&](std::string reason) {
            // One bad line discards the compounds already read, as in `readElementCsv`.
            source.records.clear();
            source.fault =
                SourceFault{static_cast<int>(i) + 1, std::string(line), std::move(reason)};
            return source;
        };
        if (app::charCount(line) > app::kCompoundNameChars) {
            return refuse("longer than the 80 characters of a compound name");
        }
        // Without a blank, `find` returns npos and the whole line is the formula. A line that
        // begins with a blank gives an empty formula, which the parser refuses.
        const std::string_view formula = line.substr(0, line.find(' '));
        Composition composition;
        if (!NameToFormula(elements, formula, composition)) {
            return refuse("the formula does not parse");
        }
        app::CompoundRecord record;
        record.name = std::string(line);
        storeComposition(composition, record);
        source.records.push_back(std::move(record));
    }
    return source;
}

} // namespace molverix::chem
