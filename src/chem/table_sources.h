// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The text sources of the delivered tables, read into records for the table layer:
//
//   readElementCsv     data/elements.csv  -> the records of MENDELEV.DB
//   readCompoundList   data/compounds.txt -> the records of OUR.DB (compositions by the parser)
//
// The table generator (molverix-makedb) writes the records out; a fault names the line, and the
// build stops on it.

#include "app/tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::chem {

class Elements;

// Why a source line was refused. `line` counts from 1; `text` is the line as read.
struct SourceFault {
    int line = 0;
    std::string text;
    std::string reason;
};

// "line 12: <reason>: <text>"
std::string describeFault(const SourceFault& fault);

struct ElementSource {
    std::vector<app::ElementRecord> records;
    std::optional<SourceFault> fault; // set when the text was refused; `records` is then empty
};

// Reads the element CSV: UTF-8, a header line naming at least the columns Number, Symbol, Mass,
// Row, Col, Left, NameRu and NameEn (in any order), then one line per element; LF or CRLF line
// ends; fields may be quoted with '"' (a doubled quote inside stands for one); empty lines are
// skipped. NameRu becomes the field Name, NameEn the field Name2. Refused: a missing column, a
// line with another number of fields, a number that is not a whole number from 1 to 32767 or
// that repeats, a symbol that is empty or longer than 2 characters, a mass that is no number,
// a Row or Col that is not a whole number, Left other than "true"/"false", a name longer than
// 30 characters, and a file without elements.
ElementSource readElementCsv(std::string_view text);

struct CompoundSource {
    std::vector<app::CompoundRecord> records; // in line order, IDs 0
    std::optional<SourceFault> fault;
};

// Reads the starter compound list: one compound a line, LF or CRLF line ends; empty lines and
// lines of blanks only are skipped. The whole line (without its line end) is the compound's
// name; its formula token is the text up to the first blank, and the composition is
// `NameToFormula` of that token with `elements`. Refused: a line whose formula token does not
// parse (also a line that starts with a blank), and a line longer than the 80 characters of a
// compound name.
CompoundSource readCompoundList(std::string_view text, const Elements& elements);

} // namespace molverix::chem
