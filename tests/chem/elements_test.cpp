// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/elements.h"

#include "delivered_elements.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using molverix::app::ElementRecord;
using molverix::chem::ElementNumber;
using molverix::chem::Elements;
using molverix::chem::ElementSymbol;
using molverix::chem::removeBlanks;

// Checks the two-way lookup between element numbers and symbols, first on small hand-made tables,
// then on a table file and on the delivered element data. The hand-made records are padded and
// unsorted on purpose, so the lookups must cope with blanks and order by themselves. One test
// compares a table loaded from disk with one built from the same records, so both ways of making
// it must answer alike. The last test walks through the delivered elements from number to symbol
// and back.
ElementRecord record(int number, std::string symbol, double mass = 1.0) {
    ElementRecord r;
    r.number = number;
    r.element = std::move(symbol);
    r.mass = mass;
    return r;
}

// A few elements as a table file may hold them: two-character symbols padded with blanks, out
// of order.
std::vector<ElementRecord> smallTable() {
    // Numbers 3 to 5 are missing and 27 is the highest, which gives the lookups both a gap and an
    // upper end to meet.
    return {record(26, "Fe", 55.845), record(1, "H ", 1.00794),    record(2, "He", 4.002602),
            record(8, " O", 15.9994), record(27, "Co", 58.933195), record(6, "C", 12.0107)};
}

TEST(ElementsTest, RemoveBlanksDropsEveryBlankButKeepsTabs) {
    EXPECT_EQ(removeBlanks(" F e "), "Fe");
    EXPECT_EQ(removeBlanks("   "), "");
    EXPECT_EQ(removeBlanks("\tFe"), "\tFe");
}

TEST(ElementsTest, SymbolOfNumber) {
    const Elements elements(smallTable());
    struct Case {
        const char* name;
        int number;
        const char* symbol;
    };
    // Number 0 means no element and gives the empty text; a number without a record gives "--",
    // whether it is negative, in a gap or past the end.
    const Case cases[] = {
        {"zero is the empty text", 0, ""},
        {"negative number", -3, "--"},
        {"beyond the last element", 27 + 1, "--"},
        {"a gap in the numbering", 3, "--"},
        {"far beyond every element", 1'000'000, "--"},
        {"plain symbol", 26, "Fe"},
        {"stored with a trailing blank", 1, "H"},
        {"stored with a leading blank", 8, "O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElementSymbol(elements, c.number), c.symbol);
    }
}

TEST(ElementsTest, NumberOfSymbol) {
    const Elements elements(smallTable());
    struct Case {
        const char* name;
        const char* symbol;
        int number;
    };
    // Blanks are dropped on both sides, so "F e" finds "Fe" and "H" finds the stored "H ". The
    // empty text gives 0 but a single blank gives -1, so emptiness is judged on the text as given.
    // Case has to match exactly.
    const Case cases[] = {
        {"empty text", "", 0},
        {"a single blank matches nothing", " ", -1},
        {"blanks around the symbol", " Fe ", 26},
        {"a blank inside the symbol", "F e", 26},
        {"capitals only", "FE", -1},
        {"small letters only", "fe", -1},
        {"stored with a trailing blank, asked without", "H", 1},
        {"stored with a leading blank, asked without", "O", 8},
        {"two letters are not the first letter", "Cx", -1},
        {"longer than any symbol", "Fee", -1},
        {"a long text of blanks around a symbol", "                    Co                  ", 27},
        {"invalid UTF-8", "\xff\xfe", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElementNumber(elements, c.symbol), c.number);
    }
}

TEST(ElementsTest, RepeatedNumbersAndSymbolsKeepTheFirstInKeyOrder) {
    // Number 0 and negative numbers are no elements; the first of a repeated number stays; of a
    // repeated symbol the lower number answers; a blank symbol is never found.
    const Elements elements({record(5, "Xx"), record(0, "Zz"), record(-4, "Yy"), record(3, "Xx"),
                             record(5, "Qq"), record(7, "  ")});
    // Numbers 3 and 5 both carry "Xx", and 3 answers although its record comes later in the list.
    EXPECT_EQ(ElementNumber(elements, "Xx"), 3);
    EXPECT_EQ(ElementSymbol(elements, 5), "Xx");
    // "Qq" was dropped with the second record of number 5, so its symbol must not be found either.
    EXPECT_EQ(ElementNumber(elements, "Qq"), -1);
    EXPECT_EQ(ElementNumber(elements, "Zz"), -1);
    EXPECT_EQ(ElementNumber(elements, "Yy"), -1);
    EXPECT_EQ(ElementNumber(elements, "  "), -1);
    // Number 7 is a known element with a blank symbol, hence the empty text and not "--".
    EXPECT_EQ(ElementSymbol(elements, 7), "");
    // Six records go in and 3, 5 and 7 remain.
    EXPECT_EQ(elements.size(), 3u);
    ASSERT_NE(elements.find(3), nullptr);
    // The records are kept in ascending number, not in the order given.
    EXPECT_EQ(elements.records().front().number, 3);
}

TEST(ElementsTest, EmptyTableKnowsNothing) {
    const Elements elements;
    EXPECT_EQ(ElementSymbol(elements, 1), "--");
    EXPECT_EQ(ElementNumber(elements, "H"), -1);
    // The empty text means no element even when the table has none.
    EXPECT_EQ(ElementNumber(elements, ""), 0);
}

TEST(ElementsTest, LoadedFromTheTableFileAnswersAsTheRecords) {
    const molverix::testing::TempDir dir;
    molverix::app::ElementTable::create(dir.file("MENDELEV.DB"), smallTable());
    const Elements loaded = Elements::load(dir.str());
    const Elements built(smallTable());
    // The loop below visits the built records only, so the equal size is what rules out extra
    // records in the loaded table.
    ASSERT_EQ(loaded.size(), built.size());
    for (const ElementRecord& r : built.records()) {
        SCOPED_TRACE(r.element);
        EXPECT_EQ(ElementSymbol(loaded, r.number), ElementSymbol(built, r.number));
        EXPECT_EQ(ElementNumber(loaded, r.element), r.number);
        // Stops the test before the next line would go through a null pointer.
        ASSERT_NE(loaded.find(r.number), nullptr);
        EXPECT_DOUBLE_EQ(loaded.find(r.number)->mass, r.mass);
    }
}

TEST(ElementsTest, LoadReportsAMissingTable) {
    const molverix::testing::TempDir dir;
    try {
        Elements::load(dir.str());
        // Reached only if the load returns normally; an error of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error for a missing MENDELEV.DB";
    } catch (const molverix::app::TableOpenError& error) {
        EXPECT_EQ(error.failure(), molverix::app::TableFailure::NotFound);
        // The error carries the bare file name, without the directory.
        EXPECT_EQ(error.tableName(), "MENDELEV.DB");
    }
}

TEST(ElementsTest, DeliveredElementsRoundTripEverySymbol) {
    const Elements& elements = molverix::testing::deliveredElements();
    // Stops first on a wrong size, since an empty table would pass the loop without checking
    // anything.
    ASSERT_EQ(elements.size(), 110u);
    for (const ElementRecord& r : elements.records()) {
        SCOPED_TRACE(r.element);
        // This also proves the symbols distinct: if two elements shared one, the lower number
        // would answer for both and the higher one would fail.
        EXPECT_EQ(ElementNumber(elements, ElementSymbol(elements, r.number)), r.number);
    }
    EXPECT_EQ(ElementNumber(elements, "Fe"), 26);
    // Together with the size, this fixes 110 as the last number.
    EXPECT_EQ(ElementSymbol(elements, 110), "Ds");
    EXPECT_EQ(ElementSymbol(elements, 111), "--");
}

} // namespace
