// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Formula text <-> composition.
//
//   NameToFormula            'CuSO4*5H2O' -> Cu 1, S 1, O 9, H 10 (a recursive scan over views)
//   matchBracket             the closer that matches an opening bracket
//   ElementTerm              one symbol/count pair of an editor as text ("Fe", "2" -> "Fe2")
//   FormulaFromComposition   the eight pairs of an editor -> 'H2SO4'
//
// A typical call: the compound editor's "formula from name" command runs
// `NameToFormula(elements, "K4[Fe(CN)6]", c)`; the bracket group is parsed on its own, scaled by
// 6 and merged, giving K 4, Fe 1, C 6, N 6.

#include "chem/composition.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace molverix::chem {

class Elements;

// Longest formula text the parser reads, in bytes (every text it accepts is ASCII).
constexpr std::size_t kMaxFormulaChars = 255;

// Returned by `matchBracket` when there is no matching closer.
constexpr std::size_t kNoBracket = static_cast<std::size_t>(-1);

// The 0-based position of the closer matching the opening bracket "(", "[" or "{" at `open`:
// the first expected closer (")", "]", "}") after it that is not inside a nested bracket pair of
// any kind, where each nested opener must find its own closer the same way. Closers of the other
// kinds are skipped. `kNoBracket` when `open` is past the end, the character there is no
// opening bracket, no closer follows, or the nesting is deeper than `kMaxFormulaChars`.
std::size_t matchBracket(std::string_view text, std::size_t open);

// Why a formula text was refused.
enum class FormulaFault {
    None,
    EmptyText,           // the text, or a part that must hold a formula, is empty: '', '()',
                         // the scope of '2*H2O'
    TooLong,             // more than `kMaxFormulaChars` bytes
    UnknownSymbol,       // a capital (and small letter) that is no element: 'Xy'
    BadNumber,           // a count or multiplier `TextToReal` refuses: 'H1.2.3'
    MultiplierAlone,     // a leading multiplier with nothing after it: '2', '(2)'
    UnmatchedBracket,    // an opening bracket without its closer: '(H2O', '(Cu]'
    TrailingAdductSign,  // 'H2O*'
    TooManyElements,     // a ninth element in the formula or in one of its groups
    UnexpectedCharacter, // a blank, a closing bracket, '+', a small letter not after a capital
                         // ('h2o'), any byte outside the formula alphabet
};

struct FormulaResult {
    FormulaFault fault = FormulaFault::None;
    std::size_t position = 0; // 0-based byte offset of the fault in the whole text

    bool ok() const { return fault == FormulaFault::None; }
};

// Reads a formula text into `c` (cleared first), symbols resolved with `ElementNumber`.
// Grammar, scanned left to right, the text not trimmed:
//   - a capital letter, optionally followed by one small letter, is an element symbol ('Co' is
//     cobalt, 'CO' carbon and oxygen), optionally followed by a count: the longest run of
//     digits, "." and ",", read with `TextToReal` (so "." and "," are decimal separators and
//     'CuSO4.5H2O' has 4.5 oxygen); no count means 1;
//   - a group in "()", "[]" or "{}", optionally followed by a count that scales it;
//   - a leading multiplier, only at the very start, scales everything up to the first "*"
//     outside brackets ('2H2O' is H 4, O 2);
//   - "*" starts an adduct: the rest of the text, which may begin with its own multiplier
//     ('CuSO4*5H2O').
// Counts of a repeated element add up in the slot of its first appearance.
// The result names the first fault and where it stands: the start of the unknown symbol or the
// unreadable number, the opening bracket without closer, the "*" with nothing after it, the place
// where an empty part begins (the "*" of '2*H2O'), the symbol, group or adduct that brought a
// ninth element, the unexpected character. After a failure `c` holds whatever was merged before
// it; callers ignore it. Any bytes, invalid UTF-8 included, give a result; the scan allocates
// nothing and its recursion is bounded by the text length.
FormulaResult parseFormula(const Elements& elements, std::string_view text, Composition& c);

// `parseFormula(...).ok()`: true when the whole text is a formula. False for the empty text, a
// text longer than `kMaxFormulaChars` bytes, an unknown symbol ('Xy', 'h2o'), a count that
// `TextToReal` cannot read, a multiplier with nothing after it ('2'), an empty multiplier scope
// ('2*H2O', 'CuSO4*5*H2O'), a trailing "*" ('H2O*'), an unmatched or empty bracket ('(H2O',
// '(Cu]', '()'), a blank or any other character ('H2O 2', 'H2O+'), and a ninth element.
bool NameToFormula(const Elements& elements, std::string_view text, Composition& c);

// The text of one pair as the editor shows it: both texts trimmed of blanks; "" when either is
// then empty; the symbol alone when the count is "1"; otherwise symbol followed by count, the
// count used exactly as given ("0.5" stays "0.5").
std::string ElementTerm(std::string_view symbol, std::string_view count);

// The symbol text and count text of one pair of the compound editor.
struct ElementTermText {
    std::string symbol;
    std::string count;
};

// The concatenation of `ElementTerm` over the eight pairs in order (pairs with an empty symbol or
// count add nothing), cut to `kMaxFormulaChars` characters. H/2, S/1, O/4 and five empty pairs
// give "H2SO4".
std::string FormulaFromComposition(const std::array<ElementTermText, kCompositionSlots>& pairs);

} // namespace molverix::chem
