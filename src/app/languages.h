// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The languages of the interface: one row each, and every fact about a language that is not one
// of its texts. The texts themselves are in the language's catalog, data/locale/<tag>.po
// (app/catalog.h); the catalog of a language also holds its own name (id "language.name").
//
// Adding a language is one row here and one catalog file; the build refuses a row without a
// catalog and a catalog without a row.

#include <span>
#include <string_view>

namespace molverix::app {

// Where the element table MENDELEV.DB keeps the names of the elements in a language: the field
// `Name` (Russian), the field `Name2` (English), or none, when the periodic table shows the
// number alone.
enum class ElementNames { Name, Name2, None };

struct LanguageRow {
    // The language as CONFIG.DB stores it: record 101, field `Koeff`. Never changes once shipped,
    // or a saved choice would be read as another language.
    std::string_view code;
    // The tag of the catalog (data/locale/<tag>.po) and of molverix-cli --lang.
    std::string_view tag;
    // Added to a help context number to reach the language's topic of the help file.
    int helpOffset;
    // The objectName of the language's item in the main window's Language menu.
    std::string_view menuItem;
    // The language of Qt's own texts (message box buttons, the file dialog): the language part of
    // Qt's catalogue qtbase_<qtTexts>.qm, or "" where Qt's built-in English serves.
    std::string_view qtTexts;
    ElementNames elementNames;
};

// The program's languages, in the order of the Language menu. The first one is the language of
// a first start, until a saved choice is read.
std::span<const LanguageRow> programLanguages();

} // namespace molverix::app
