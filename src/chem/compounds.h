// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The compound table OUR.DB through the table layer: finding a compound by name and molar
// masses, plus the display format of a composition count.
//
// A typical call: the mass calculation asks `MoleMassByName(compounds, elements, "H2O")`; the
// name is searched exactly as passed, the first record of that name in index order is taken and
// its eight slots are weighed with the caller's element table: 18.0153 g/mol.
//
// The table functions let `app::TableError` through when a statement fails on an open table.

#include "app/tables.h"
#include "chem/composition.h"

#include <optional>
#include <string>
#include <string_view>

namespace molverix::chem {

class Elements;

// The compound whose Name equals `name` exactly (byte for byte, case and blanks included; the
// name is not trimmed), the first in index order when several share it. Nothing for a name that
// is empty or blanks only, and for a name no record carries.
std::optional<app::CompoundRecord> findCompound(const app::CompoundTable& compounds,
                                                std::string_view name);

// The ID of `findCompound`, or 0 when it finds nothing.
int FindCompoundId(const app::CompoundTable& compounds, std::string_view name);

// Molar mass in g/mol of one compound record with the caller's element table: the sum over the
// slots with N(i) > 0 of K(i) x Mass, the product in extended precision, the sum in double.
// A slot whose element the table lacks adds nothing; a record without filled slots weighs 0.
double CompoundMoleMass(const app::CompoundRecord& compound, const Elements& elements);

// `CompoundMoleMass` of the compound `findCompound` finds, or 0 when it finds none.
double MoleMassByName(const app::CompoundTable& compounds, const Elements& elements,
                      std::string_view name);

// A count as the compound editors show it (format "#0.####;;#"): at least one digit before the
// point, at most four after it, rounded half away from zero on the value's 15-digit decimal form,
// no trailing zeros, and "" for exactly 0. 0.5 -> "0.5", 2 -> "2", 1.23456 -> "1.2346",
// -0.5 -> "-0.5"; a value that rounds to zero but is not 0 shows as "0". Not-a-number and the
// infinities show as "NAN", "INF" and "-INF".
std::string formatCount(double count);

} // namespace molverix::chem
