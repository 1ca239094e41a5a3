// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/compounds.h"

#include "chem/elements.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using molverix::app::CompoundRecord;
using molverix::app::CompoundTable;
using molverix::app::ElementRecord;
using molverix::chem::CompoundMoleMass;
using molverix::chem::Elements;
using molverix::chem::FindCompoundId;
using molverix::chem::formatCount;
using molverix::chem::MoleMassByName;

// Checks looking up compounds by name, summing their molar masses and writing element counts as
// text. The fixture writes a small compound table to a temporary directory and opens it again, so
// the lookups run against a real table file, while the element masses are built in memory. The
// tests outside the fixture need no file: one sums a hand-made record, the other formats plain
// numbers. The two small builders at the top turn short literals into records for both kinds of
// test.
CompoundRecord compound(std::string name, std::vector<std::pair<int, double>> slots) {
    CompoundRecord r;
    r.name = std::move(name);
    // Pair i goes to slot i unchanged, even with number 0 or a negative one, so a test can leave a
    // gap between elements. The list must not be longer than the record's slots, as the loop does
    // not check it.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        r.elements[i] = slots[i].first;
        r.counts[i] = slots[i].second;
    }
    return r;
}

ElementRecord element(int number, const char* symbol, double mass) {
    ElementRecord r;
    r.number = number;
    r.element = symbol;
    r.mass = mass;
    return r;
}

// A five-compound table on disk: two records share the name "NaCl", one names an element the
// element table lacks, one has no composition.
class CompoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before the table is opened. Creating takes the full file path,
        // opening takes the directory.
        CompoundTable::create(
            m_dir.file("OUR.DB"),
            {compound("H2O", {{1, 2.0}, {8, 1.0}}), compound("NaCl", {{11, 1.0}, {17, 1.0}}),
             compound("NaCl", {{11, 2.0}}), compound("H2OXx", {{1, 2.0}, {8, 1.0}, {999, 5.0}}),
             compound("Empty", {})});
        m_compounds.emplace(CompoundTable::open(m_dir.str()));
    }

    const CompoundTable& compounds() const { return *m_compounds; }

    // Members are destroyed in reverse order, so the table goes before the directory that holds
    // its file.
    molverix::testing::TempDir m_dir;
    // Optional because the table can be opened only after SetUp has written the file; compounds()
    // may be called from then on.
    std::optional<CompoundTable> m_compounds;
    const Elements m_elements{{element(1, "H", 1.008), element(8, "O", 15.999),
                               element(11, "Na", 22.98977), element(17, "Cl", 35.453)}};
};

TEST_F(CompoundsTest, FindsCompoundsByTheExactName) {
    struct Case {
        const char* name;
        std::string text;
        bool found;
    };
    const Case cases[] = {
        {"stored name", "H2O", true},        {"empty name", "", false},
        {"blanks only", "   ", false},       {"unknown name", "H2O2", false},
        {"leading blank", " H2O", false},    {"trailing blank", "H2O ", false},
        {"other case", "h2o", false},        {"prefix of a stored name", "H2", false},
        {"invalid UTF-8", "H2O\xff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = FindCompoundId(compounds(), c.text);
        // An id above 0 means found and 0 means not found. The name is compared as given, without
        // trimming or folding case, and an unknown name has the mass 0.0.
        EXPECT_EQ(id > 0, c.found);
        if (!c.found) {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(MoleMassByName(compounds(), m_elements, c.text), 0.0);
        }
    }
}

TEST_F(CompoundsTest, RepeatedNameGivesTheFirstRecordInIndexOrder) {
    const std::vector<CompoundRecord> all = compounds().readAll();
    int firstNaCl = 0;
    for (const CompoundRecord& r : all) {
        if (r.name == "NaCl") {
            firstNaCl = r.id;
            break;
        }
    }
    // Without this stop, a table that lost the name would leave 0 here, equal to the answer for an
    // unknown name, and the next check would pass for the wrong reason.
    ASSERT_GT(firstNaCl, 0);
    EXPECT_EQ(FindCompoundId(compounds(), "NaCl"), firstNaCl);
    // The first record gives 22.98977 + 35.453 = 58.44277; the second, with two Na and no Cl,
    // would give 45.97954.
    EXPECT_NEAR(MoleMassByName(compounds(), m_elements, "NaCl"), 58.44277, 1e-9);
}

TEST_F(CompoundsTest, MolarMasses) {
    // 2 * 1.008 + 15.999 = 18.015.
    EXPECT_NEAR(MoleMassByName(compounds(), m_elements, "H2O"), 18.015, 1e-12);
    // Element 999 is in no element table: the other components still count.
    EXPECT_NEAR(MoleMassByName(compounds(), m_elements, "H2OXx"), 18.015, 1e-12);
    // A mass of 0.0 does not tell an unknown name from a record without composition; the id does.
    EXPECT_EQ(MoleMassByName(compounds(), m_elements, "Empty"), 0.0);
    EXPECT_GT(FindCompoundId(compounds(), "Empty"), 0);
}

TEST(CompoundMoleMassTest, FreeSlotsInBetweenAndNegativeNumbersAddNothing) {
    const Elements elements({element(1, "H", 1.008), element(8, "O", 15.999)});
    // The free slot lies before oxygen, so the sum must pass over it rather than stop there: 2 *
    // 1.008 + 15.999 = 18.015, and neither 7.0 nor 3.0 counts.
    CompoundRecord r = compound("x", {{1, 2.0}, {0, 7.0}, {8, 1.0}, {-1, 3.0}});
    EXPECT_NEAR(CompoundMoleMass(r, elements), 18.015, 1e-12);
}

TEST(FormatCountTest, ShowsAtMostFourDecimals) {
    struct Case {
        const char* name;
        double count;
        const char* text;
    };
    // An exact zero gives the empty text, but a value that merely rounds to zero gives "0",
    // without a sign. 0.03125 is exact in binary, so it is a true half at the fourth decimal:
    // rounding half to even would give 0.0312, not 0.0313.
    const Case cases[] = {
        {"half", 0.5, "0.5"},
        {"whole number", 2.0, "2"},
        {"zero is empty", 0.0, ""},
        {"negative zero is empty", -0.0, ""},
        {"rounded to four decimals", 1.23456, "1.2346"},
        {"rounded down", 1.23454, "1.2345"},
        {"decimal half rounds away from zero", 2.00005, "2.0001"},
        {"binary half rounds away from zero", 0.03125, "0.0313"},
        {"rounding carries into the integer part", 9.99996, "10"},
        {"trailing zeros dropped", 1.5000, "1.5"},
        {"small value rounds to zero", 0.00001, "0"},
        {"small value rounds up", 0.00005, "0.0001"},
        {"negative", -0.25, "-0.25"},
        {"negative rounding to zero", -0.00001, "0"},
        {"large", 123456789.0, "123456789"},
        {"very large", 1e20, "100000000000000000000"},
        {"third of a unit", 1.0 / 3.0, "0.3333"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"infinity", std::numeric_limits<double>::infinity(), "INF"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatCount(c.count), c.text);
    }
}

} // namespace
