// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help file: topics keyed by context number, and where the program finds the file.
//
// The file is UTF-8 HTML. Each topic is one `<section id="N">` ... `</section>` element whose id
// is the topic's context number (Russian topics 71250 ... 71260, English ones 100 higher); the
// section's inner HTML, rewritten with every element closed (app/help_topic.h), is the topic.
// Everything outside the sections (the document head, a title, comments) is ignored; sections do
// not nest. Topics link to each other with `<a href="#N">`.
//
//   loadHelpFile      reads and parses a file, refusing a missing, unreadable or huge one
//   parseHelpFile     the parser on a text already read
//   locateHelpFile    the first existing file among the places the program looks in
//
// A typical call: the help window asks `locateHelpFile("MOLVERIX.HLP", cwd, exeDir)`, loads the
// path found and shows `topics.at(71252)`, or its own message for the status and fault.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

enum class HelpFileStatus {
    Ok,
    Missing,    // no file by that name
    Unreadable, // a directory, no permission, or a read error
    TooLarge,   // larger than kMaxHelpFileBytes
    Malformed,  // see HelpFileFault
};

enum class HelpFileFault {
    None,
    InvalidUtf8,     // the file is not UTF-8
    NoTopics,        // not one section
    BadTopicNumber,  // a section without an id of 1 to 9 digits, or with the number 0
    DuplicateTopic,  // two sections with one number
    NestedSection,   // a section opened inside another
    UnclosedSection, // a section without its `</section>`
    UnclosedTag,     // a `<section` without its closing `>`
    UnclosedComment, // a `<!--` without `-->`
    TooDeep,         // a topic nests elements or tables too deeply (app/help_topic.h)
};

// Help files larger than this are refused: the delivered one is far smaller, and a file this
// size is not help text.
constexpr std::size_t kMaxHelpFileBytes = 4 * 1024 * 1024;

struct HelpFileContents {
    HelpFileStatus status = HelpFileStatus::Ok;
    HelpFileFault fault = HelpFileFault::None;
    int line = 0;                      // 1-based line of the fault; 0 when none
    std::map<int, std::string> topics; // context number -> inner HTML; empty unless Ok
};

// Parses a help file's text. Each topic is kept as `normalizeHelpTopic` (app/help_topic.h)
// rewrites it. A malformed text, or one with a topic that nests too deeply or has a tag without
// its end, gives status Malformed, the fault and its line, and no topics at all (half a file is
// not shown as if it were the whole).
HelpFileContents parseHelpFile(std::string_view text);

// Reads the file at `path` and parses it. Missing, Unreadable and TooLarge are told apart before
// anything is parsed.
HelpFileContents loadHelpFile(const std::string& path);

// The places the help file `name` is looked for, in order. An absolute name is the one place.
// A relative name is looked for in `currentDirectory` (where the program was started, beside its
// INI file), then in the delivered data folders: `executableDirectory` itself (the build tree,
// where the file is copied beside the programs) and `executableDirectory`/../share/molverix (an
// installed tree). An empty `executableDirectory` adds no delivered places; an empty name gives
// no places.
std::vector<std::string> helpFileCandidates(const std::string& name,
                                            const std::string& currentDirectory,
                                            const std::string& executableDirectory);

// The first candidate that names an existing file that is not a directory; "" when none does.
std::string locateHelpFile(const std::string& name, const std::string& currentDirectory,
                           const std::string& executableDirectory);

} // namespace molverix::app
