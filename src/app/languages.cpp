// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/languages.h"

#include <array>

namespace molverix::app {

namespace {

// The English help topics carry the number of their Russian twin + 100.
constexpr std::array<LanguageRow, 2> kLanguages{{
    {"1", "ru", 0, "NRussian", "ru", ElementNames::Name},
    {"2", "en", 100, "NEnglish", "", ElementNames::Name2},
}};

} // namespace

std::span<const LanguageRow> programLanguages() {
    return kLanguages;
}

} // namespace molverix::app
