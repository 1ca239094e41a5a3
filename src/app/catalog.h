// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts of the program, one gettext catalog per language, looked up by message id.
//
//   Catalog       the languages of a language table, each with its compiled catalog (.mo)
//   Language      one of them: a row of the table and the way to its texts; a small value
//   text()        the text of an id in a language, with its placeholders filled
//
// Message ids are symbolic and stable ("worksheet.verdict.unique", "main.menu.database"); the
// catalogs (data/locale/<tag>.po) hold the texts exactly as the program shows them. A text with
// values inserted marks them "{1}", "{2}" ...; each language places them where its grammar
// wants them. A text that is empty in one language is written "{empty}" there, since gettext
// reads an empty translation as a missing one.
//
// The build compiles every catalog with msgfmt and embeds the bytes in the programs, after
// checking that all catalogs hold the same ids, none of them empty or fuzzy, with the same
// placeholders (app/catalog_check.h); so no run depends on finding a file, and the lookups of
// the program's own ids cannot miss. A typical call, in a core function that takes the
// language as a parameter:
//
//   return text(language, "table.inUse", {tableName});   // "File OUR.DB is in use by ..."
//
// The program's catalog is `programCatalog()` (app/program_catalog.h); the current language of
// a process is held by its `Localization` (app/localization.h), not here.

#include "app/languages.h"

#include <initializer_list>
#include <locale>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

// The compiled catalog (.mo bytes) of the language with this tag.
struct CatalogSource {
    std::string_view tag;
    std::span<const unsigned char> mo;
};

// A language without its catalog, a catalog of no language, or a catalog that cannot be read.
// The program's own catalogs are checked when they are built, so this is a fault of the build,
// never of a run; it is thrown rather than letting a language show another language's texts.
class CatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalog;

// A language of a catalog. Compares equal to the same language of the same catalog; valid as
// long as its catalog lives.
class Language {
public:
    const LanguageRow& row() const;
    std::string_view code() const { return row().code; }
    std::string_view tag() const { return row().tag; }
    int helpOffset() const { return row().helpOffset; }
    // The language's name in itself, as the Language menu shows it (English: "English").
    std::string name() const;
    const Catalog& catalog() const { return *m_catalog; }

    friend bool operator==(const Language& a, const Language& b) = default;

private:
    friend class Catalog;
    Language(const Catalog& catalog, std::size_t index) : m_catalog(&catalog), m_index(index) {}

    const Catalog* m_catalog;
    std::size_t m_index;
};

class Catalog {
public:
    // The languages of `rows`, in their order, each with the source of its tag. Throws
    // CatalogError when a row has no source, a source has no row, two rows share a code or a
    // tag, or a source is no catalog of its language (unreadable, or its Language header names
    // another tag). `rows` and `sources` must outlive the catalog (the program's are static).
    Catalog(std::span<const LanguageRow> rows, std::span<const CatalogSource> sources);
    ~Catalog();
    // Languages point at their catalog, so a catalog stays where it was made.
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // In the order of the rows; never empty.
    const std::vector<Language>& languages() const { return m_languages; }
    // The first row's language: the language of a first start.
    Language first() const { return m_languages.front(); }
    // The language stored as `code` (CONFIG.DB record 101), or nullopt for any other text ("",
    // "0", " 1").
    std::optional<Language> byCode(std::string_view code) const;
    // The language tagged `tag` (molverix-cli --lang), exactly as written: "ru", not "RU".
    std::optional<Language> byTag(std::string_view tag) const;

    // Every message id of the catalogs, sorted; the header entry is none.
    const std::vector<std::string>& ids() const { return m_ids; }

    // The text of `id` in `language` as the catalog has it, placeholders unfilled, "{empty}"
    // given as ""; nullopt for an id the catalog lacks, the empty id included.
    std::optional<std::string> find(Language language, std::string_view id) const;
    // The text of `id` in `language` with "{n}" replaced by `args[n-1]`. An unknown id gives the
    // id itself, so that a fault shows where the text should be and nothing fails; the build
    // check of the ids the sources use keeps that from happening in the program.
    std::string text(Language language, std::string_view id,
                     std::initializer_list<std::string_view> args = {}) const;
    std::string text(Language language, std::string_view id,
                     std::span<const std::string_view> args) const;
    // Whether `text` is the text of `id` in some language: for texts that were stored in a table
    // or shown in a label in whatever language was current then.
    bool isTextOf(std::string_view id, std::string_view text) const;

private:
    friend class Language;
    struct Messages;

    std::vector<LanguageRow> m_rows;
    std::vector<Messages> m_messages; // one per row
    std::vector<Language> m_languages;
    std::vector<std::string> m_ids;
};

// `language.catalog().text(language, id, args)`: the call every core function and window uses.
std::string text(Language language, std::string_view id,
                 std::initializer_list<std::string_view> args = {});
std::string text(Language language, std::string_view id, std::span<const std::string_view> args);

// Replaces each "{n}" of `text` (n = 1, 2, ... in decimal) by `args[n-1]`, left to right in one
// pass, so that an argument holding "{2}" stays as it is. A placeholder without its argument,
// and every other brace, stays as written.
std::string fillPlaceholders(std::string_view text, std::span<const std::string_view> args);

// The text a catalog writes for a text that is empty in its language.
constexpr std::string_view kEmptyText = "{empty}";

} // namespace molverix::app
