// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The current language of a process: the one place it lives. The desktop program owns one
// Localization for its run and hands it to its windows; a molverix-cli command makes its own from
// --lang. Core functions do not read it: they take the language as a parameter
// (`text(language, id)`), so the same function serves the windows, the command line and the tests
// in any language.
//
//   Localization localization(programCatalog());     // the first language of the table
//   if (const auto saved = localization.catalog().byCode(record101.Koeff)) {
//       localization.setCurrent(*saved);
//   }
//   box.setText(localization.text("main.question.clear"));   // picked when it is shown

#include "app/catalog.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace molverix::app {

class Localization {
public:
    // Starts in the first language of `catalog`, which must outlive it.
    explicit Localization(const Catalog& catalog)
        : m_catalog(&catalog), m_current(catalog.first()) {}

    const Catalog& catalog() const { return *m_catalog; }
    Language current() const { return m_current; }

    // Makes `language` current; false, and nothing changes, when it already is. A language of
    // another catalog is refused the same way, so the current one always has its texts here.
    bool setCurrent(Language language);

    // The text of `id` in the current language, at the moment of the call.
    std::string text(std::string_view id, std::initializer_list<std::string_view> args = {}) const {
        return m_catalog->text(m_current, id, args);
    }

private:
    const Catalog* m_catalog;
    Language m_current;
};

} // namespace molverix::app
