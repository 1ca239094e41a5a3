// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// molverix-cli balance [--db DIR] [--lang ru|en] [--manual] [--whole] [--json] EQUATION
//                      [--mass NAME=VALUE]...
// molverix-cli balance --batch FILE|- [same options]
//
// Balances an equation and computes masses on the same worksheet core as the main window: the
// reagents go to lines 1, 2, ..., the products to lines 9, 10, ..., and the edits are applied
// in the window's order (compounds, then typed coefficients, then masses). Exit code 0 when it
// computed, whatever the verdict; 2 for a malformed equation or an unknown compound; 1 when a
// table cannot be used; 64 for a usage error. With --batch each line of the file is one
// equation and gives one JSON object; the run goes on past a bad line (also one too long to be an
// equation) and exits with 2 when there was one, 66 when the file cannot be read.

#include "app/app_settings.h"
#include "cli/cli_command.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::cli {

constexpr int kExitBadEquation = 2;
constexpr int kExitNoInput = 66; // the batch file cannot be read
// Items a side, as the worksheet has lines.
constexpr std::size_t kMaxItemsPerSide = 8;

struct EquationItem {
    std::string coefficient; // as typed, "" when none was given
    std::string compound;
};

struct Equation {
    std::vector<EquationItem> reagents;
    std::vector<EquationItem> products;
    std::string error; // not empty when the text was refused
};

// Reads "REAGENTS = PRODUCTS" (or "->"), items separated by "+", each item a compound name
// optionally preceded by a coefficient and a blank ("3 H2"); blanks around items are ignored.
// Refused: no separator or more than one, an empty side or item, more than eight items a side.
Equation parseEquation(std::string_view text);

// The pieces every command that sets up a worksheet from an equation reads the same way.

// An item on its worksheet line: reagents on lines 1, 2, ..., products on lines 9, 10, ....
struct Placed {
    int line;
    EquationItem item;
};
std::vector<Placed> placeEquation(const Equation& equation);

// A mass given as --mass NAME=VALUE.
struct TypedMass {
    std::string compound; // trimmed
    std::string value;    // as typed
};

// Takes every "--mass VALUE" and "--mass=VALUE" before "--" out of `args` into `masses`, in
// order, and the other arguments into `rest`. Returns false when "--mass" has no value.
bool takeMassOptions(const std::vector<std::string>& args, std::vector<std::string>& masses,
                     std::vector<std::string>& rest);
// Reads the masses taken out by takeMassOptions; false when one is not NAME=VALUE with a name.
bool parseTypedMasses(const std::vector<std::string>& masses, std::vector<TypedMass>& typed);
// "--lang ru|en" into `language` (Russian when absent); false for any other value.
bool readLanguageOption(const ParsedOptions& options, app::Language& language);
// The operands joined by single blanks: the equation text.
std::string joinOperands(const std::vector<std::string>& operands);

// The longest line of a batch that is read as an equation, in bytes without the line end. An
// equation has at most sixteen items, each a coefficient and a compound name of at most 80
// characters (320 bytes of UTF-8 at most): some 5.3 KB even with a coefficient of eight
// characters on every item and blanks between. A longer line is no equation; it is never held
// in memory beyond this length.
constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;

enum class BatchLine {
    Read,    // `text` holds the line without its line end
    TooLong, // `text` holds its first kMaxBatchLineBytes bytes; the rest is still unread
    End,     // nothing is left
};
// Reads the next line of a batch into `text`, stopping at kMaxBatchLineBytes bytes. A last line
// without a line end is read like any other.
BatchLine readBatchLine(std::istream& in, std::string& text);
// Discards the rest of a line that was too long, through its line end, holding none of it.
void skipBatchLine(std::istream& in);

extern const Command kBalanceCommand;

} // namespace molverix::cli
