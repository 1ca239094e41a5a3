// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rules the catalogs of the program's texts keep, checked by the build before it embeds them
// (src/cli/catalog_tool_main.cpp) and by the tests:
//
//   - every catalog holds every id of every other catalog, each once;
//   - no text is empty ("{empty}" stands for a text empty on purpose) or marked fuzzy;
//   - the placeholders of a text are {1} to {n} without gaps, the same in every language;
//   - each catalog's header says UTF-8 and names the language of its file (ru.po: "ru");
//   - ids are words joined by dots ("main.menu.database");
//   - every id the sources name is in the catalogs (`checkSourceIds`).
//
// So a lookup of the program's own ids cannot miss at run time, and no language falls back on
// another's texts.

#include "app/po_file.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

// The numbers of the placeholders "{n}" in `text`, ascending, each once.
std::vector<int> placeholdersOf(std::string_view text);

// Whether `id` is a message id: two or more words of ASCII letters and digits, each starting with
// a letter, the first in lower case, joined by dots.
bool isMessageId(std::string_view id);

// The faults of `catalogs` taken together, each "file:line: id: what" (the line left out where a
// text is missing), in file order; empty when every rule holds. The language of a catalog is the
// name of its file without ".po". The faults of reading a file come first.
std::vector<std::string> checkCatalogs(std::span<const PoFile> catalogs);

// The faults of the source text `source` (a C++ file, named `name` in the faults): each string
// literal that reads as an id of one of the groups the catalogs use (its first word is the first
// word of some id in `ids`) but is none of `ids`, as "name:line: id: no such text". Comments are
// skipped. Write ids whole in the sources, so that this check sees them.
std::vector<std::string> checkSourceIds(std::string_view source, std::string_view name,
                                        std::span<const std::string> ids);

} // namespace molverix::app
