// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes as the program's help file.
//
// Checks that reading answers every input without a crash or a sanitizer report, and that every
// topic of a file it accepts is what the help window may hand to Qt's rich-text engine: only
// tags and text, every element closed in order, no more than kMaxTopicNesting elements and
// kMaxTableNesting tables open inside one another, and the same text when rewritten again.

#include "app/help_file.h"
#include "app/help_topic.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using molverix::fuzz::check;

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' ||
           c == '.';
}

// Walks a rewritten topic: every "<" opens a start or end tag with a lower-case name, every end
// tag closes the innermost open element, nothing stays open, and the nesting keeps the limits.
void checkTopic(std::string_view html) {
    std::vector<std::string_view> open;
    std::size_t tables = 0;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        const bool end = pos + 1 < html.size() && html[pos + 1] == '/';
        const std::size_t nameStart = pos + (end ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && isNameChar(html[nameEnd])) {
            ++nameEnd;
        }
        check(nameEnd > nameStart && html[nameStart] >= 'a' && html[nameStart] <= 'z');
        const std::size_t close = html.find('>', nameEnd);
        check(close != std::string_view::npos);
        const std::string_view name = html.substr(nameStart, nameEnd - nameStart);
        if (end) {
            check(close == nameEnd && !open.empty() && open.back() == name);
            open.pop_back();
            if (name == "table") {
                --tables;
            }
        } else {
            open.push_back(name);
            check(open.size() <= molverix::app::kMaxTopicNesting);
            if (name == "table") {
                check(++tables <= molverix::app::kMaxTableNesting);
            }
        }
        pos = close + 1;
    }
    check(open.empty());
    const molverix::app::HelpTopicHtml again = molverix::app::normalizeHelpTopic(html);
    check(again.fault == molverix::app::HelpFileFault::None && again.html == html);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const molverix::app::HelpFileContents file = molverix::app::parseHelpFile(text);
    if (file.status == molverix::app::HelpFileStatus::Ok) {
        for (const auto& [number, html] : file.topics) {
            check(number > 0);
            checkTopic(html);
        }
    } else {
        check(file.topics.empty());
    }
    // The topic rewrite alone, on the whole input, as a topic the section reader never sees.
    const molverix::app::HelpTopicHtml topic = molverix::app::normalizeHelpTopic(text);
    if (topic.fault == molverix::app::HelpFileFault::None) {
        checkTopic(topic.html);
    } else {
        check(topic.html.empty() && topic.offset <= size);
    }
    return 0;
}
