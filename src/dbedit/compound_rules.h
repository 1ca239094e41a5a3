// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rules the compound editors apply to one record of OUR.DB, without any window:
//
//   verifyComposition / compositionEmpty       normalising the eight pairs, and the test for "no
//   composition" largestCount / smallestCount    the largest and smallest positive count (divide
//   dialog, scaling) CompositionFromName          the pairs read from the name by the formula
//   parser NameFromComposition          the name built from the pairs as the editors show them
//   completeRecord               the step before a record is stored: store it, or remove it
//   panelMoleMass                the molar mass of what the composition panel shows
//   moleMassInRange              whether a record's molar mass is a number a store may keep
//   addSolutionPass, scaleSolution   the record of a solution from its two compounds
//   symbolCaseText                 the capitalisation of a typed element symbol
//
// A typical call: the browser is about to store a record named "H2O" without pairs;
// `completeRecord` normalises the pairs, finds the composition empty and reads H 2, O 1 from
// the name, and answers Store.

#include "app/tables.h"
#include "chem/formula.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace molverix::chem {
class Elements;
}

namespace molverix::dbedit {

// The two editors normalise pairs slightly differently: the browser empties every pair whose
// element number is below 1, the record dialog only pairs whose element number is exactly 0.
enum class VerifyRule { Browser, RecordDialog };

// Pair by pair: (Browser) an element number of 0 or less sets the count to 0, (RecordDialog) an
// element number of exactly 0 does; then a count of exactly 0 becomes 1 when the element number
// is above 0, otherwise the element number becomes 0.
void verifyComposition(app::CompoundRecord& record, VerifyRule rule);

// True when no pair has an element number above 0.
bool compositionEmpty(const app::CompoundRecord& record);

// The largest count above 0 (0 when none is), and the smallest count above 0 (0 when none is).
double largestCount(const app::CompoundRecord& record);
double smallestCount(const app::CompoundRecord& record);

// `NameToFormula` of the record's name; on success all eight pairs are written from the
// composition (zeros for free slots) and true is returned. On failure the record is unchanged.
bool compositionFromName(const chem::Elements& elements, app::CompoundRecord& record);

// The name built from the pairs as the editors show them: the symbol of each element number and
// the count in the format "#0.####;;#" (`chem::formatCount`), joined by `FormulaFromComposition`
// and cut to the 80 characters of a name. Pairs without element or count add nothing.
std::string nameFromComposition(const chem::Elements& elements, const app::CompoundRecord& record);

enum class BeforePost { Store, Remove };

// The step before a record is stored, whatever stores it: `verifyComposition`; a record without
// composition whose name is not empty gets its pairs from the name (a name the parser refuses
// leaves it without pairs, silently); a record without name gets the name built from its pairs.
// Remove when the record has then neither name nor composition.
BeforePost completeRecord(const chem::Elements& elements, app::CompoundRecord& record,
                          VerifyRule rule);

// One pair of the composition panel as it is shown: the element number the element editor holds
// and the text of the count editor.
struct PanelPair {
    int element = 0;
    std::string count;
};

// The molar mass of what the panel shows: the sum of atomic mass x count over the pairs whose
// element number is above 0 and known to the table. The count is `TextToReal` of its text; a
// text that does not read counts as 1 when it is empty and as 0 otherwise.
double panelMoleMass(const chem::Elements& elements,
                     const std::array<PanelPair, app::kCompoundSlots>& pairs);

// Whether the molar mass of the record's pairs (`chem::CompoundMoleMass`) is a finite number.
// Counts so large that atomic mass x count passes the range of a double (O 1e308) would give
// the worksheet infinite masses and meaningless coefficients, so the editors store no such
// record.
bool moleMassInRange(const chem::Elements& elements, const app::CompoundRecord& record);

// The slot (0 ... 7) of the pair that weighs most, atomic mass x count in extended precision
// and without sign; the first of equal weights, 0 when no pair has a known element.
std::size_t heaviestPair(const chem::Elements& elements, const app::CompoundRecord& record);

// A molar mass as the panel shows it: the general number format with 9 significant digits
// ("18.01528", "0" for 0).
std::string moleMassText(double mass);

// Adds the pairs of `compound` weighted by `weight` to `record`: a pair goes to the pair of the
// record that holds its element, else to the pair after the last used one. A pair whose weighted
// count comes out 0 (the solvent of a solution at fraction 1) is left out, so that the store
// does not turn it into a count of 1. False when an element finds no ninth pair: that pair is
// not written (the record keeps eight pairs at most), the others are.
bool addSolutionPass(app::CompoundRecord& record, const app::CompoundRecord& compound,
                     double weight);

// When the largest count m is 100 or more, every count is divided by 10^p with
// p = floor(log10 m) - 1, so that the largest count lies between 10 and 100.
void scaleSolution(app::CompoundRecord& record);

// A typed element symbol as the element editor shows it: ASCII capitals made small, then the
// first character made a capital when it is an ASCII small letter ("FE" and "fe" give "Fe").
// Other characters, Cyrillic letters included, are left alone.
std::string symbolCaseText(std::string_view text);

} // namespace molverix::dbedit
