// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::app {
namespace {

// Pins down the two steps by which a font name of the design becomes a list of usable families:
// fontFamilyWithoutCharset drops one trailing charset word, and fontStandIns names the families to
// try in its place. Both run as tables of cases, with SCOPED_TRACE naming the row that failed. The
// second table relies on the first step, since a name with a charset yields its bare family before
// the substitutes.
TEST(FontNamesTest, ACharsetSuffixNamesTheFamilyWithoutIt) {
    struct Case {
        const char* name;
        std::string family;
        std::string expected;
    };
    // A suffix counts when a blank stands before it and something other than blanks remains:
    // "Arial  Cyr" loses both blanks, while " Cyr" comes back whole, so a name is not reduced to
    // nothing.
    const Case cases[] = {
        {"Cyrillic", "Arial Cyr", "Arial"},
        {"Central European", "Times New Roman CE", "Times New Roman"},
        {"Greek", "Courier New Greek", "Courier New"},
        {"Turkish", "Arial Tur", "Arial"},
        {"Baltic", "Arial Baltic", "Arial"},
        {"blind to case", "arial cyr", "arial"},
        {"more blanks before the suffix", "Arial  Cyr", "Arial"},
        {"only the last suffix", "Arial CE Cyr", "Arial CE"},
        {"no suffix", "Liberation Sans", "Liberation Sans"},
        {"suffix without a blank", "ArialCyr", "ArialCyr"},
        {"suffix inside the name", "Arial Cyrillic", "Arial Cyrillic"},
        {"nothing but a suffix", " Cyr", " Cyr"},
        {"blanks and a suffix", "   CE", "   CE"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fontFamilyWithoutCharset(c.family), c.expected);
    }
}

TEST(FontNamesTest, StandInsKeepTheLetterWidthsOfTheDesign) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string family;
        Names expected;
    };
    // The bare family leads the list when it differs from the name asked for: "Arial Cyr" offers
    // "Arial" first, "Arial" itself does not.
    const Case cases[] = {
        {"Arial with its charset", "Arial Cyr", {"Arial", "Liberation Sans", "DejaVu Sans"}},
        {"Arial itself", "Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Times New Roman",
         "Times New Roman Baltic",
         {"Times New Roman", "Liberation Serif", "DejaVu Serif"}},
        {"Courier New", "COURIER NEW", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"Arial Narrow",
         "Arial Narrow CE",
         {"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"}},
        {"the system font of the design", "MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"another family with a charset", "Tahoma Cyr", {"Tahoma"}},
        {"a family without a charset", "Liberation Sans", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fontStandIns(c.family), c.expected);
    }
}

} // namespace
} // namespace molverix::app
