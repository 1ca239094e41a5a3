// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/help_topic.h"

#include <gtest/gtest.h>

#include <string>

namespace molverix::app {
namespace {

// Checks normalizeHelpTopic, which rewrites loosely written HTML with its end tags in place: it
// ends what HTML lets stand open, supplies missing tables, rows and lists, and turns a stray "<"
// into text. Its output must come through a second pass unchanged. Markup that cannot be finished
// gives a fault and the offset where that markup starts. Two limits, kMaxTableNesting and
// kMaxTopicNesting, bound the depth of open elements, implied ones included, and the helpers here
// build topics that just meet or just pass them.
std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// The offset of the `n`th (1-based) occurrence of `what` in `text`.
std::size_t nthOffset(const std::string& text, const std::string& what, std::size_t n) {
    // npos means that nothing has been found yet, so the first search starts at 0 and the next one
    // past the last hit: for "<td><td>" and n = 2 the result is 4. A miss gives npos too and would
    // start the search over, so n must not exceed the number of occurrences.
    std::size_t pos = std::string::npos;
    for (std::size_t i = 0; i < n; ++i) {
        pos = text.find(what, pos == std::string::npos ? 0 : pos + 1);
    }
    return pos;
}

TEST(HelpTopicTest, WritesEveryElementClosedWhereTheEngineKeepsIt) {
    struct Case {
        const char* name;
        std::string topic;
        std::string expected;
    };
    // In "<p><b>a<p>b" the second paragraph first closes the b element, then the paragraph around
    // it. A div in between stops this, and the new paragraph opens inside the div. A cell is a
    // border for end tags in the same way: the </b> written in it is dropped, and the outer b ends
    // after the table. In attribute values the characters that could end the value or the tag
    // become entities; in text only "<" does.
    const Case cases[] = {
        {"well-formed topic stays as written",
         "<h1>Title</h1>\n<p>Text <b>bold</b> <a href=\"#71252\">link</a>.</p>",
         "<h1>Title</h1>\n<p>Text <b>bold</b> <a href=\"#71252\">link</a>.</p>"},
        {"names in lower case, values in double quotes", "<P CLASS=note Id='a'>x</P>",
         "<p class=\"note\" id=\"a\">x</p>"},
        {"paragraphs without end tags", "<p>a<p>b", "<p>a</p><p>b</p>"},
        {"a paragraph ends the one it stands in, over inline elements", "<p><b>a<p>b",
         "<p><b>a</b></p><p>b</p>"},
        {"a paragraph inside a block of a paragraph stays there", "<p><div>a<p>b",
         "<p><div>a<p>b</p></div></p>"},
        {"list items without end tags", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
        {"an item of an outer list after an inner one", "<ul><li>a<ul><li>b</ul><li>c</ul>",
         "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>"},
        {"cells and rows without end tags", "<table><tr><td>a<td>b<tr><th>c</table>",
         "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>"},
        {"a cell outside a table gets its table and row", "x<td>y",
         "x<table><tr><td>y</td></tr></table>"},
        {"a cell straight in a table gets its row", "<table><td>a</table>",
         "<table><tr><td>a</td></tr></table>"},
        {"a row in the body of a table", "<table><tbody><tr><td>a<tr><td>b</table>",
         "<table><tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>"},
        {"a caption after a cell", "<table><tr><td>a<caption>c</table>",
         "<table><tr><td>a</td></tr><caption>c</caption></table>"},
        {"terms outside a term list get one", "<dt>a<dd>b", "<dl><dt>a</dt><dd>b</dd></dl>"},
        {"end tags of elements not open are dropped", "<b>a</i></b></b>", "<b>a</b>"},
        {"an end tag does not reach out of the cell it stands in",
         "<b><table><tr><td>a</b>b</table>", "<b><table><tr><td>ab</td></tr></table></b>"},
        {"empty elements are closed at once", "a<br>b<img src=x>c<hr/>d<link rel=x>",
         "a<br></br>b<img src=\"x\"></img>c<hr></hr>d<link rel=\"x\"></link>"},
        {"a self-closing element holds nothing", "<div/>x<span />y", "<div></div>x<span></span>y"},
        {"comments, declarations and the document frame are left out",
         "<!DOCTYPE html><?xml x?><html><body><!-- <b> --><p>x</p></body></html>", "<p>x</p>"},
        {"a \"<\" that opens no tag is text", "a < b, 2<3, </ x> & <",
         "a &lt; b, 2&lt;3, &lt;/ x> & &lt;"},
        {"a tag spelt another way is no tag", "<\"table\"><t&#97;ble>< table>",
         "&lt;\"table\"><t>&lt; table></t>"},
        {"an attribute value cannot end the tag", "<a title='x\"><b>'>y</a>",
         "<a title=\"x&quot;&gt;&lt;b&gt;\">y</a>"},
        {"attribute names the engine could read otherwise are left out",
         "<p \"x\"=1 a&b=2 ok=3 checked>", "<p ok=\"3\" checked=\"\"></p>"},
        {"a style sheet is text up to its end tag",
         "<style>p > a { color: red } /* <b> </styles> */</STYLE>x",
         "<style>p > a { color: red } /* &lt;b> &lt;/styles> */</style>x"},
        {"open elements are closed at the end", "<div><span>x", "<div><span>x</span></div>"},
        {"the empty topic", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpTopicHtml topic = normalizeHelpTopic(c.topic);
        EXPECT_EQ(topic.fault, HelpFileFault::None);
        EXPECT_EQ(topic.html, c.expected);
        // What is written is read back as written.
        EXPECT_EQ(normalizeHelpTopic(topic.html).html, topic.html);
    }
}

TEST(HelpTopicTest, UnfinishedMarkupIsAFaultAtItsStart) {
    struct Case {
        const char* name;
        std::string topic;
        HelpFileFault fault;
        std::size_t offset;
    };
    // Offsets count from 0 and point at the "<" of the unfinished markup, not at the end of the
    // text where the lack shows: 4 in "<p>a<b". In the second case the open quote swallows the ">"
    // behind it, so the tag at 1 has no end.
    const Case cases[] = {
        {"start tag without its end", "<p>a<b", HelpFileFault::UnclosedTag, 4},
        {"attribute quote never closed", "x<a href=\"y>z</a>", HelpFileFault::UnclosedTag, 1},
        {"end tag without its end", "<b>x</b", HelpFileFault::UnclosedTag, 4},
        {"declaration without its end", "<!DOCTYPE", HelpFileFault::UnclosedTag, 0},
        {"comment never closed", "x<!-- y", HelpFileFault::UnclosedComment, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpTopicHtml topic = normalizeHelpTopic(c.topic);
        EXPECT_EQ(topic.fault, c.fault);
        EXPECT_EQ(topic.offset, c.offset);
        // Text converted before the fault, such as the "x" in front of the open comment, is not
        // handed out.
        EXPECT_TRUE(topic.html.empty());
    }
}

// However the tables are written inside one another, the ninth is refused at its start tag.
TEST(HelpTopicTest, TablesNestEightDeepAndNoDeeper) {
    struct Case {
        const char* name;
        std::string unit; // one table level, repeated
    };
    // The units differ in what stands between one table and the next, since the count must not
    // depend on it. The last two hold an end tag for an element outside the cell; if it closed the
    // cell and its table, the depth would start afresh and the limit would be missed.
    const Case cases[] = {
        {"rows and cells written", "<table><tr><td>"},
        {"cells without rows", "<table><td>"},
        {"in a block of the cell", "<table><tr><td><div>"},
        {"in an unknown element", "<table><tr><th><x-box>"},
        {"in a table body", "<table><tbody><tr><td>"},
        {"an inline end tag in the cell", "<b><table><tr><td></b>"},
        {"a list end tag in the cell", "<ul><li><table><tr><td></ul>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string eight = repeated(c.unit, kMaxTableNesting);
        EXPECT_EQ(normalizeHelpTopic(eight + "x").fault, HelpFileFault::None);
        const std::string nine = repeated(c.unit, kMaxTableNesting + 1) + "x";
        const HelpTopicHtml refused = normalizeHelpTopic(nine);
        EXPECT_EQ(refused.fault, HelpFileFault::TooDeep);
        // For the unit "<table><td>", 11 characters long, the ninth table starts at offset 88.
        EXPECT_EQ(refused.offset, nthOffset(nine, "<table", kMaxTableNesting + 1));
    }
}

TEST(HelpTopicTest, ElementsNestSixtyFourDeepAndNoDeeper) {
    const std::string deepest = repeated("<div>", kMaxTopicNesting);
    EXPECT_EQ(normalizeHelpTopic(deepest).fault, HelpFileFault::None);
    const HelpTopicHtml tooDeep = normalizeHelpTopic(deepest + "<i>x");
    EXPECT_EQ(tooDeep.fault, HelpFileFault::TooDeep);
    // The 64 open divs are still allowed; the <i> is the 65th element and starts right after them,
    // at 64 * 5 = 320.
    EXPECT_EQ(tooDeep.offset, deepest.size());

    // A cell at depth 62 brings its table and row: the cell itself is the 65th element.
    const std::string shallower = repeated("<span>", kMaxTopicNesting - 2);
    const HelpTopicHtml implied = normalizeHelpTopic(shallower + "<td>x");
    EXPECT_EQ(implied.fault, HelpFileFault::TooDeep);
    // The implied table and row have no place of their own in the text, so the fault points at the
    // written <td>.
    EXPECT_EQ(implied.offset, shallower.size());
    // One span fewer: 61 of them, the table and the row make 63, and the cell is the 64th element.
    EXPECT_EQ(normalizeHelpTopic(repeated("<span>", kMaxTopicNesting - 3) + "<td>x").fault,
              HelpFileFault::None);

    // Unclosed inline elements inside one another nest; closed ones do not.
    EXPECT_EQ(normalizeHelpTopic(repeated("<b>", kMaxTopicNesting + 1)).fault,
              HelpFileFault::TooDeep);
    // These 640 elements follow one another with one open at a time; the limit is on depth, not on
    // number.
    EXPECT_EQ(normalizeHelpTopic(repeated("<b>x</b>", 10 * kMaxTopicNesting)).fault,
              HelpFileFault::None);
}

// What HTML leaves open ends by itself: long topics written that way are not deep.
TEST(HelpTopicTest, ElementsThatEndThemselvesDoNotAddUp) {
    struct Case {
        const char* name;
        std::string topic;
    };
    // If the next element did not end the one before it, a thousand repeats would go far past 64
    // levels. In "<p><b>text" the new paragraph must end the open b as well, or the b elements
    // would pile up. Loose cells have to share one implied table, as a new one inside each cell
    // would break the table limit at the ninth.
    const Case cases[] = {
        {"paragraphs", repeated("<p>text", 1000)},
        {"paragraphs with an open inline element", repeated("<p><b>text", 1000)},
        {"list items", "<ul>" + repeated("<li>item", 1000) + "</ul>"},
        {"list items holding paragraphs", "<ol>" + repeated("<li><p>item", 1000) + "</ol>"},
        {"rows and cells", "<table>" + repeated("<tr><td>a<td>b", 1000) + "</table>"},
        {"cells outside a table", repeated("<td>cell", 1000)},
        {"terms", "<dl>" + repeated("<dt>term<dd>meaning", 1000) + "</dl>"},
        {"empty elements", repeated("a<br>b<img src=\"x\"><hr>", 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalizeHelpTopic(c.topic).fault, HelpFileFault::None);
    }
}

} // namespace
} // namespace molverix::app
