// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/catalog.h"

#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>

#include <algorithm>
#include <cstdint>
#include <set>

namespace molverix::app {

namespace {

// The gettext domain of every catalog, and the folder the lookups are told to read them from:
// no file is read, the callback answers from the embedded bytes.
constexpr const char* kDomain = "molverix";
// Part of a path that exists only in memory: for the tag "ru" the constructor builds
// "embedded/ru/LC_MESSAGES/molverix.mo", and the callback answers to that name alone. The search
// path and the compared name must both start with this folder.
constexpr const char* kEmbeddedFolder = "embedded";

// The first word of a catalog as `readWord` gives it with `swapped` false. The bytes de 12 04 95
// of a little-endian catalog read as 0x950412de; a big-endian one starts with 95 04 12 de and
// reads as the second constant.
constexpr std::uint32_t kMoMagic = 0x950412de;
constexpr std::uint32_t kMoMagicSwapped = 0xde120495;
// The least `moIds` accepts. The header words it reads, at 0, 8 and 12, all end below this size
// and so need no check of their own.
constexpr std::size_t kMoHeaderBytes = 28;

// Builds the word from single bytes, the most significant first, so neither the byte order nor the
// alignment rules of the machine matter. With `swapped` false the last of the four bytes leads,
// otherwise the first. Nothing is checked here: the caller must have made sure that `at + 4` is
// not beyond the end.
std::uint32_t readWord(std::span<const unsigned char> bytes, std::size_t at, bool swapped) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t byte = bytes[at + (swapped ? i : 3 - i)];
        value = (value << 8) | byte;
    }
    return value;
}

// The message ids of a compiled catalog, the header entry "" left out; nullopt when the bytes
// are no catalog or any table or string lies outside them.
std::optional<std::vector<std::string>> moIds(std::span<const unsigned char> mo) {
    if (mo.size() < kMoHeaderBytes) {
        return std::nullopt;
    }
    const std::uint32_t magic = readWord(mo, 0, false);
    if (magic != kMoMagic && magic != kMoMagicSwapped) {
        return std::nullopt;
    }
    const bool swapped = magic == kMoMagicSwapped;
    const std::uint64_t count = readWord(mo, 8, swapped);
    const std::uint64_t originals = readWord(mo, 12, swapped);
    // An entry of the table is 8 bytes, a length and then an offset. The words were widened to 64
    // bits, so neither the product nor the sum can wrap round to a small number and pass. Once
    // this holds, the reads of the loop stay inside the bytes.
    if (originals + count * 8 > mo.size()) {
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t entry = static_cast<std::size_t>(originals + i * 8);
        const std::uint64_t length = readWord(mo, entry, swapped);
        const std::uint64_t offset = readWord(mo, entry + 4, swapped);
        if (offset + length >= mo.size()) { // the string's closing NUL lies inside too
            return std::nullopt;
        }
        if (length > 0) {
            ids.emplace_back(reinterpret_cast<const char*>(mo.data() + offset),
                             static_cast<std::size_t>(length));
        }
    }
    return ids;
}

// The value of the header field `name` ("Language") in a catalog's header entry.
std::string headerField(std::string_view header, std::string_view name) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos) {
            end = header.size();
        }
        const std::string_view line = header.substr(start, end - start);
        // The size test comes first, so that there is a character after the name to look at. The
        // colon keeps "Language-Team: ..." from being taken for "Language".
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            // "Language: ru" gives "ru". Only leading spaces are dropped; a trailing one stays in
            // the value and counts when it is compared with the tag.
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            return std::string(value);
        }
        start = end + 1;
    }
    return {};
}

} // namespace

// A message facet together with the locale that keeps it alive. Facets are reference counted by
// locales, so `facet` stays valid when this struct is moved or copied with its `locale`.
struct Catalog::Messages {
    std::locale locale; // owns the facet
    const boost::locale::message_format<char>* facet = nullptr;
};

// One index serves `m_rows`, `m_messages` and `m_languages`: the constructor fills all three in
// row order, one element per row. A change that reorders one of them must reorder the others.
const LanguageRow& Language::row() const {
    return m_catalog->m_rows[m_index];
}

std::string Language::name() const {
    return m_catalog->text(*this, "language.name");
}

// Checks the rows and sources against each other first, then loads a facet for each row, and makes
// the languages last. A failure throws before the object exists, so nobody gets a catalog with
// only some of its languages.
Catalog::Catalog(std::span<const LanguageRow> rows, std::span<const CatalogSource> sources)
    : m_rows(rows.begin(), rows.end()) {
    if (m_rows.empty()) {
        throw CatalogError("no language");
    }
    std::set<std::string_view> codes;
    std::set<std::string_view> tags;
    for (const LanguageRow& row : m_rows) {
        // `second` is false when the value was in the set already. A row repeating a code or tag
        // could not be reached by it, since `byCode` and `byTag` return the first match.
        if (!codes.insert(row.code).second || !tags.insert(row.tag).second) {
            throw CatalogError("two languages share the code " + std::string(row.code) +
                               " or the tag " + std::string(row.tag));
        }
    }
    // The loop further down goes by rows and would pass over a source that belongs to none of
    // them, so that case is caught here.
    for (const CatalogSource& source : sources) {
        if (tags.count(source.tag) == 0) {
            throw CatalogError("the catalog " + std::string(source.tag) + " is of no language");
        }
    }

    std::set<std::string> ids;
    m_messages.reserve(m_rows.size());
    for (const LanguageRow& row : m_rows) {
        const auto source = std::find_if(sources.begin(), sources.end(),
                                         [&](const CatalogSource& s) { return s.tag == row.tag; });
        const std::string tag(row.tag);
        if (source == sources.end()) {
            throw CatalogError("the language " + tag + " has no catalog");
        }
        const auto sourceIds = moIds(source->mo);
        if (!sourceIds) {
            throw CatalogError("the catalog " + tag + " is not a compiled gettext catalog");
        }
        // The facet can look up an id but not list its ids, hence the separate reading by `moIds`.
        // The set merges the ids of all catalogs, so one that a single language has is listed too,
        // although `find` gives nullopt for it in the others.
        ids.insert(sourceIds->begin(), sourceIds->end());

        Messages& messages = m_messages.emplace_back();
        boost::locale::gnu_gettext::messages_info info;
        info.language = tag;
        info.encoding = "UTF-8";
        info.paths = {kEmbeddedFolder};
        info.domains = {boost::locale::gnu_gettext::messages_info::domain(kDomain)};
        // Must be spelled as the facet puts its file names together: path, language, LC_MESSAGES,
        // domain. For any other name the callback returns no bytes, which means that there is no
        // such file.
        const std::string file =
            std::string(kEmbeddedFolder) + "/" + tag + "/LC_MESSAGES/" + kDomain + ".mo";
        // Called while the facet is made, which keeps its own copy of the bytes.
        const std::span<const unsigned char> mo = source->mo;
        info.callback = [mo, file](const std::string& name, const std::string&) {
            return name == file ? std::vector<char>(mo.begin(), mo.end()) : std::vector<char>();
        };
        try {
            messages.locale =
                std::locale(std::locale::classic(),
                            boost::locale::gnu_gettext::create_messages_facet<char>(info));
        } catch (const std::exception& error) {
            throw CatalogError("the catalog " + tag + " cannot be read: " + error.what());
        }
        messages.facet = &std::use_facet<boost::locale::message_format<char>>(messages.locale);
        // The header entry names the catalog's language; a catalog compiled from another
        // language's file must not stand in for this one.
        const char* header = messages.facet->get(0, nullptr, "");
        // A null header means that the facet found no catalog or that the catalog has no header
        // entry, so a load that failed quietly ends here too. The comparison is exact: "Language:
        // RU" does not fit the tag "ru".
        if (header == nullptr || headerField(header, "Language") != tag) {
            throw CatalogError("the catalog given for " + tag + " is not written in " + tag);
        }
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_languages.push_back(Language(*this, i));
    }
    m_ids.assign(ids.begin(), ids.end());
}

// Defined here because destroying `m_messages` needs the complete `Messages`, which the header
// only declares.
Catalog::~Catalog() = default;

std::optional<Language> Catalog::byCode(std::string_view code) const {
    for (const Language& language : m_languages) {
        if (language.code() == code) {
            return language;
        }
    }
    return std::nullopt;
}

std::optional<Language> Catalog::byTag(std::string_view tag) const {
    for (const Language& language : m_languages) {
        if (language.tag() == tag) {
            return language;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Catalog::find(Language language, std::string_view id) const {
    // The empty id would fetch the header entry as if it were a text. A language of another
    // catalog carries an index into that catalog's rows, which may lie outside `m_messages` here.
    if (id.empty() || &language.catalog() != this) {
        return std::nullopt;
    }
    // The facet takes a NUL-terminated string, which a string_view does not promise to be.
    const std::string key(id);
    const char* found = m_messages[language.m_index].facet->get(0, nullptr, key.c_str());
    if (found == nullptr) {
        return std::nullopt;
    }
    // Compares the characters, not the pointers, as `kEmptyText` is a string_view. Without this
    // step the mark itself would be shown, since `fillPlaceholders` leaves "{empty}" as it is.
    if (found == kEmptyText) {
        return std::string();
    }
    return std::string(found);
}

std::string Catalog::text(Language language, std::string_view id,
                          std::initializer_list<std::string_view> args) const {
    // The span looks into the array behind the list, which lives until the caller's full
    // expression ends and so outlasts this call.
    return text(language, id, std::span<const std::string_view>(args.begin(), args.size()));
}

std::string Catalog::text(Language language, std::string_view id,
                          std::span<const std::string_view> args) const {
    const std::optional<std::string> found = find(language, id);
    if (!found) {
        return std::string(id);
    }
    return fillPlaceholders(*found, args);
}

// Compares with the unfilled text: one that holds "{1}" is no longer recognised once a value has
// been put in. An id that no catalog has gives false.
bool Catalog::isTextOf(std::string_view id, std::string_view text) const {
    return std::any_of(m_languages.begin(), m_languages.end(), [&](const Language& language) {
        const std::optional<std::string> found = find(language, id);
        return found && *found == text;
    });
}

std::string text(Language language, std::string_view id,
                 std::initializer_list<std::string_view> args) {
    return language.catalog().text(language, id, args);
}

std::string text(Language language, std::string_view id, std::span<const std::string_view> args) {
    return language.catalog().text(language, id, args);
}

std::string fillPlaceholders(std::string_view text, std::span<const std::string_view> args) {
    std::string filled;
    filled.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            std::size_t end = i + 1;
            std::size_t number = 0;
            // Nine digits cannot overflow; no text has that many arguments.
            while (end < text.size() && end - i <= 9 && text[end] >= '0' && text[end] <= '9') {
                number = number * 10 + static_cast<std::size_t>(text[end] - '0');
                ++end;
            }
            // Needs at least one digit, a closing brace and an argument of that number. With one
            // argument "x", "a{1}b" gives "axb": the brace is at 1, `end` stops at 3 and copying
            // goes on at 4. "{0}", "{2}" and "{}" stay as written.
            if (end > i + 1 && end < text.size() && text[end] == '}' && number >= 1 &&
                number <= args.size()) {
                filled += args[number - 1];
                i = end + 1;
                continue;
            }
        }
        // A brace that opens no placeholder is copied alone and the scan goes on right behind it,
        // so "{{1}" with the argument "x" gives "{x".
        filled += text[i];
        ++i;
    }
    return filled;
}

} // namespace molverix::app
