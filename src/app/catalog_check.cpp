// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/catalog_check.h"

#include "app/catalog.h"

#include <algorithm>
#include <map>
#include <set>

namespace molverix::app {

namespace {

// Checks parsed gettext catalogs, and C++ sources against the ids of the catalogs, collecting the
// faults as lines of text instead of stopping at the first. `checkCatalogs` passes on the problems
// met in reading, applies the rules of a single catalog to each file, and then compares the files
// with a table holding the first entry of each id. `checkSourceIds` scans a source for string
// literals. Both judge ids by `isMessageId`, so a change there shifts what is demanded of the
// catalogs and what is noticed in the sources. Nothing is kept between calls.
bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool isLetter(char c) {
    return isLower(c) || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The language a catalog file is for: its name without folders and ".po".
std::string tagOf(const std::string& name) {
    // Without a slash `find_last_of` gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken.
    std::string base = name.substr(name.find_last_of('/') + 1);
    if (base.size() > 3 && base.compare(base.size() - 3, 3, ".po") == 0) {
        base.resize(base.size() - 3);
    }
    return base;
}

// The numbers as a translator writes them: 1 and 3 give "{1}, {3}".
std::string listOf(const std::vector<int>& numbers) {
    if (numbers.empty()) {
        return "none";
    }
    std::string list;
    for (const int n : numbers) {
        list += (list.empty() ? "{" : ", {") + std::to_string(n) + "}";
    }
    return list;
}

// The start of a fault about one entry, as "ru.po:12: main.menu.database: ". `checkCatalogs`
// leaves it out for a missing text, which has no line of its own.
std::string at(const PoFile& file, const PoEntry& entry) {
    return file.name + ":" + std::to_string(entry.line) + ": " + entry.id + ": ";
}

// The rules of one catalog alone.
void checkOne(const PoFile& file, std::vector<std::string>& faults) {
    const std::string tag = tagOf(file.name);
    if (!file.hasHeader) {
        faults.push_back(file.name + ": no header entry (msgid \"\")");
    } else {
        if (file.language != tag) {
            faults.push_back(file.name + ": the header names the language \"" + file.language +
                             "\", the file is for \"" + tag + "\"");
        }
        if (file.charset != "UTF-8") {
            faults.push_back(file.name + ": the header must say charset=UTF-8, not \"" +
                             file.charset + "\"");
        }
    }
    std::map<std::string, int> seen;
    for (const PoEntry& entry : file.entries) {
        if (!isMessageId(entry.id)) {
            faults.push_back(at(file, entry) +
                             "not a message id: words joined by dots, as main.menu.database");
        }
        // `emplace` keeps the entry that is there already, so each further copy of an id is
        // reported with the line of the first one.
        if (const auto [first, added] = seen.emplace(entry.id, entry.line); !added) {
            faults.push_back(at(file, entry) + "given twice (first at line " +
                             std::to_string(first->second) + ")");
        }
        if (entry.fuzzy) {
            faults.push_back(at(file, entry) +
                             "marked fuzzy: check the text, then remove the mark");
        }
        if (entry.text.empty()) {
            faults.push_back(at(file, entry) + "no text; a text empty on purpose is written " +
                             std::string(kEmptyText));
        } else if (entry.text != kEmptyText && entry.text.find(kEmptyText) != std::string::npos) {
            faults.push_back(at(file, entry) + std::string(kEmptyText) +
                             " stands alone, for a text that is empty");
        }
        // The numbers come sorted and without repeats, so the one at position i must be i + 1. For
        // 1 and 3 the second is 3 instead of 2, which is a fault; "{2} of {1}" is fine, as the
        // order within the text is free. One report covers the whole list, hence the break.
        const std::vector<int> placeholders = placeholdersOf(entry.text);
        for (std::size_t i = 0; i < placeholders.size(); ++i) {
            if (placeholders[i] != static_cast<int>(i) + 1) {
                faults.push_back(at(file, entry) + "placeholders " + listOf(placeholders) +
                                 ": they are numbered from {1} without gaps");
                break;
            }
        }
    }
}

} // namespace

// Reads placeholders by the same rules as `fillPlaceholders`: one to nine digits between braces,
// with a value of at least 1. The two must change together, or the check would pass texts that are
// filled differently. Nine digits give at most 999999999, which fits an int of 32 bits.
std::vector<int> placeholdersOf(std::string_view text) {
    std::set<int> numbers;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            continue;
        }
        std::size_t end = i + 1;
        int number = 0;
        while (end < text.size() && end - i <= 9 && isDigit(text[end])) {
            number = number * 10 + (text[end] - '0');
            ++end;
        }
        if (end > i + 1 && end < text.size() && text[end] == '}' && number >= 1) {
            numbers.insert(number);
        }
    }
    return {numbers.begin(), numbers.end()};
}

bool isMessageId(std::string_view id) {
    if (id.empty() || !isLower(id.front())) {
        return false;
    }
    int words = 0;
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing dot is seen: for "main." the second
    // round starts at 5, finds an empty word and returns false. After a proper last word `start`
    // is one past the size and the loop ends.
    while (start <= id.size()) {
        std::size_t dot = id.find('.', start);
        if (dot == std::string_view::npos) {
            dot = id.size();
        }
        const std::string_view word = id.substr(start, dot - start);
        if (word.empty() || !isLetter(word.front()) ||
            !std::all_of(word.begin(), word.end(),
                         [](char c) { return isLetter(c) || isDigit(c); })) {
            return false;
        }
        ++words;
        start = dot + 1;
    }
    // A single word such as "main" is no id, which keeps ordinary one-word literals of the sources
    // out of the check.
    return words >= 2;
}

std::vector<std::string> checkCatalogs(std::span<const PoFile> catalogs) {
    std::vector<std::string> faults;
    if (catalogs.empty()) {
        faults.emplace_back("no catalog");
        return faults;
    }
    for (const PoFile& file : catalogs) {
        faults.insert(faults.end(), file.problems.begin(), file.problems.end());
    }
    for (const PoFile& file : catalogs) {
        checkOne(file, faults);
    }

    // Every id, with the catalog and entry that first has it: the reference the others are
    // compared with.
    std::map<std::string, std::pair<const PoFile*, const PoEntry*>> reference;
    // `emplace` ignores ids it has already, so the order of the catalogs decides which one is the
    // reference. The table points into `catalogs`, whose elements must stay in place during the
    // call.
    for (const PoFile& file : catalogs) {
        for (const PoEntry& entry : file.entries) {
            reference.emplace(entry.id, std::make_pair(&file, &entry));
        }
    }
    for (const PoFile& file : catalogs) {
        // Keeps the first of repeated entries, just as `reference` does, so both sides of the
        // comparison follow the same rule; the repeat itself was reported by `checkOne`.
        std::map<std::string, const PoEntry*> own;
        for (const PoEntry& entry : file.entries) {
            own.emplace(entry.id, &entry);
        }
        for (const auto& [id, first] : reference) {
            const auto [otherFile, otherEntry] = first;
            const auto found = own.find(id);
            if (found == own.end()) {
                faults.push_back(file.name + ": " + id + ": missing (" + otherFile->name + ":" +
                                 std::to_string(otherEntry->line) + " has it)");
                continue;
            }
            // The reference entry is this file's own, and comparing it with itself would tell
            // nothing. Comparing each other file with the one reference is enough, since equal
            // lists are equal among themselves too.
            if (otherFile == &file) {
                continue;
            }
            const std::vector<int> mine = placeholdersOf(found->second->text);
            const std::vector<int> theirs = placeholdersOf(otherEntry->text);
            if (mine != theirs) {
                faults.push_back(at(file, *found->second) + "placeholders " + listOf(mine) +
                                 ", but " + listOf(theirs) + " in " + otherFile->name + ":" +
                                 std::to_string(otherEntry->line));
            }
        }
    }
    return faults;
}

std::vector<std::string> checkSourceIds(std::string_view source, std::string_view name,
                                        std::span<const std::string> ids) {
    const std::set<std::string_view> known(ids.begin(), ids.end());
    // The first words of the ids, "main" for "main.menu.database". A literal such as "ru.po" has
    // the form of an id too, and is left alone unless some id starts with "ru.".
    std::set<std::string_view> groups;
    for (const std::string& id : ids) {
        groups.insert(std::string_view(id).substr(0, id.find('.')));
    }
    std::vector<std::string> faults;
    int line = 1;
    std::size_t i = 0;
    // Moves on to `end`, counting the line breaks passed over, so that `line` stays right across
    // block comments. Every jump over more than one character must go through here.
    const auto skipTo = [&](std::size_t end) {
        line +=
            static_cast<int>(std::count(source.begin() + static_cast<std::ptrdiff_t>(i),
                                        source.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        i = end;
    };
    while (i < source.size()) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            // Stops at the line break, not behind it; the last branch of the loop then counts it.
            const std::size_t end = source.find('\n', i);
            skipTo(end == std::string_view::npos ? source.size() : end);
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const std::size_t end = source.find("*/", i + 2);
            skipTo(end == std::string_view::npos ? source.size() : end + 2);
        } else if (c == '"' || c == '\'') {
            // A digit separator (1'000) is no character literal.
            if (c == '\'' && i > 0 && isDigit(source[i - 1])) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. That step can carry `end` past the source, which is why it is cut back
            // afterwards. A line break ends the literal as well, so a stray quote spoils no more
            // than its own line.
            while (end < source.size() && source[end] != c && source[end] != '\n') {
                end += source[end] == '\\' ? 2 : 1;
            }
            end = std::min(end, source.size());
            // Character literals are passed over but not checked; they are scanned so that '"'
            // does not open a string. The fault is written before `skipTo` runs, while `line` is
            // still the one the literal starts on.
            if (c == '"') {
                const std::string_view literal = source.substr(i + 1, end - i - 1);
                if (isMessageId(literal) && groups.count(literal.substr(0, literal.find('.'))) &&
                    !known.count(literal)) {
                    faults.push_back(std::string(name) + ":" + std::to_string(line) + ": " +
                                     std::string(literal) + ": no such text");
                }
            }
            skipTo(std::min(end + 1, source.size()));
        } else {
            if (c == '\n') {
                ++line;
            }
            ++i;
        }
    }
    return faults;
}

} // namespace molverix::app
