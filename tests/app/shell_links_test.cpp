// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/shell_links.h"

#include <gtest/gtest.h>

#include <string>

namespace molverix::app {
namespace {

// Two tables of cases pin down how a web page gets opened: which program path is taken out of a
// browser's open command, and which addresses are let through at all. Each row runs under
// SCOPED_TRACE, and EXPECT_EQ lets the loop go on after a mismatch, so one run names every row
// that fails.
TEST(ShellLinksTest, BrowserPathFromOpenCommand) {
    struct Case {
        const char* name;
        std::string command;
        std::string path;
    };
    // One rule fits all rows: skip the leading quotes, then take the text up to the next quote or
    // the end. So /usr/bin/firefox "%1" gives the path with its trailing blank, and an unquoted
    // command comes back whole, arguments included.
    const Case cases[] = {
        {"quoted path and quoted placeholder", R"("C:\Program Files\Web\browser.exe" "%1")",
         R"(C:\Program Files\Web\browser.exe)"},
        {"quoted path and bare placeholder", R"("/opt/web/browser" %1)", "/opt/web/browser"},
        {"unquoted path keeps its arguments", "/usr/bin/firefox -url %1",
         "/usr/bin/firefox -url %1"},
        {"unquoted path and quoted placeholder", R"(/usr/bin/firefox "%1")", "/usr/bin/firefox "},
        {"several leading quotes", R"("""/opt/web/browser" -new)", "/opt/web/browser"},
        {"bare program name", "firefox", "firefox"},
        {"a lone quote", R"(")", ""},
        {"empty command", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browserPathFromCommand(c.command), c.path);
    }
}

TEST(ShellLinksTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* name;
        std::string address;
        bool accepted;
    };
    // The scheme is matched without case, and something must follow it. The last row is 20 + 2100
    // = 2120 characters long, so only its length can rule it out.
    const Case cases[] = {
        {"https page", "https://molverix.example.org/", true},
        {"http page with query", "http://example.org/ask?topic=1", true},
        {"scheme in capitals", "HTTPS://example.org", true},
        {"mail address", "mailto:author@example.org", true},
        {"empty", "", false},
        {"scheme only", "https://", false},
        {"no host", "https:///etc/passwd", false},
        {"empty mail address", "mailto:", false},
        {"local file", "file:///etc/passwd", false},
        {"script", "javascript:alert(1)", false},
        {"local path", "/usr/bin/xterm", false},
        {"relative address", "example.org", false},
        {"blank inside", "https://example.org/a b", false},
        {"line break inside", "https://example.org/\n-e", false},
        {"too long", "https://example.org/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isWebAddress(c.address), c.accepted);
    }
}

} // namespace
} // namespace molverix::app
