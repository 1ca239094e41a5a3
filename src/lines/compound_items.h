// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The compound list that all sixteen compound controls carry:
//
//   index 0    "  " (two blanks): no compound
//   index 1    the new-compound entry of the language
//   index 2..  every compound name, sorted without regard to case (Latin and Cyrillic alike)

#include "app/app_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace molverix::lines {

// The blank first entry.
constexpr const char* kBlankItem = "  ";

// "Новое соединение" / "New compound".
std::string newCompoundItem(app::Language language);

struct CompoundItems {
    std::vector<std::string> items;
    // One entry per pair of equal neighbours in the sorted names (a name present three times is
    // listed twice), in list order.
    std::vector<std::string> duplicates;
};

// Orders two names alphabetically without regard to case: Latin A-Z and the Cyrillic letters of
// the Russian alphabet and its neighbours (including Ё, which follows Е) compare by their small
// letter; other characters by code point. Names equal in that order compare by their bytes, so
// equal names always end up next to each other.
bool compoundNameLess(std::string_view a, std::string_view b);

// The list for `names` (any order, duplicates allowed).
CompoundItems buildCompoundItems(const std::vector<std::string>& names, app::Language language);

// The warning for a name found more than once: the language's text, a line break, and the name
// in double quotes followed by a full stop.
std::string duplicateNameMessage(std::string_view name, app::Language language);

} // namespace molverix::lines
