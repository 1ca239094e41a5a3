// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A reader of the gettext catalogs the program's texts are written in (data/locale/<tag>.po), for
// the checks the build runs on them (app/catalog_check.h). The programs themselves never read a
// .po file: they carry the compiled catalogs (app/catalog.h).
//
// The reader knows the part of the format the catalogs use: comments (the flags line "#," among
// them), the header entry, and entries of one msgid and one msgstr, each a string that may go on
// over the following lines. Contexts (msgctxt) and plural forms are reported as faults: the
// program's texts have neither, and a lookup by id alone would not see them.

#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

struct PoEntry {
    std::string id;
    std::string text;   // msgstr with its escapes resolved
    bool fuzzy = false; // "#, fuzzy": a translation nobody has checked since the text changed
    int line = 0;       // line of its msgid
};

struct PoFile {
    std::string name;             // the file as faults name it, "data/locale/ru.po"
    bool hasHeader = false;       // the entry msgid ""
    std::string language;         // its "Language:" field
    std::string charset;          // the charset of its "Content-Type:" field
    std::vector<PoEntry> entries; // in file order, the header left out
    // Faults of the format, each "name:line: what", in file order; empty for a readable file.
    std::vector<std::string> problems;
};

// Reads the text of a catalog. Never fails: whatever cannot be read is a line of `problems`, and
// the entries read up to it are kept.
PoFile readPoText(std::string_view text, std::string name);

// Reads the catalog file at `path`, named `path` in its faults; a file that cannot be opened gives
// a PoFile whose only problem says so.
PoFile readPoFile(const std::string& path);

} // namespace molverix::app
