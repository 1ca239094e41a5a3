// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The HTML of one help topic as the help window hands it to Qt's rich-text engine.
//
// The engine's work grows with the nesting of elements: its import with the depth of every
// element, its layout exponentially with the number of tables inside one another (20 take
// minutes), and it recurses once per nested table (3000 overflow the stack). It also mends
// careless HTML on its own, moving elements up the tree, so the nesting of the text is not what
// it builds. `normalizeHelpTopic` therefore reads a topic as a browser would (optional end tags,
// cells and rows outside a table, unknown elements) and writes it back so that the engine builds
// exactly the tree counted here:
//
//   - every element explicitly closed, innermost first, and nothing left open at the end;
//   - a cell always inside a row, a row inside a table or its head, body or foot, list terms
//     inside a list, a paragraph never inside another: missing elements are written in, ended
//     ones are closed;
//   - element and attribute names in lower case, attribute values in double quotes;
//   - comments, declarations and the tags `html`, `body` and `qt` left out (their content stays);
//   - every "<" that opens no tag written as "&lt;".
//
// A topic with more than kMaxTopicNesting elements open inside one another, or more than
// kMaxTableNesting tables inside one another's cells, is refused with HelpFileFault::TooDeep.
// A typical call: `parseHelpFile` hands each section's inner HTML here and keeps the result.

#include "app/help_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace molverix::app {

// Elements open inside one another in one topic, implied ones included. The delivered topics
// need fewer than ten; at this depth the engine's import stays linear in the topic's length.
constexpr std::size_t kMaxTopicNesting = 64;
// Tables inside one another's cells. Eight lay out in a few milliseconds; each further one
// roughly doubles the time.
constexpr std::size_t kMaxTableNesting = 8;

struct HelpTopicHtml {
    HelpFileFault fault = HelpFileFault::None;
    std::size_t offset = 0; // byte offset of the fault in the topic
    std::string html;       // the topic as rewritten; empty on a fault
};

// Rewrites a topic's inner HTML as described above. Faults: TooDeep at the start tag that
// nests too deeply, UnclosedTag at a tag without its ">" (or with an unclosed attribute quote),
// UnclosedComment at a "<!--" without "-->". The empty text gives the empty topic.
HelpTopicHtml normalizeHelpTopic(std::string_view topic);

} // namespace molverix::app
