// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/table_sources.h"

#include "chem/compounds.h"
#include "chem/elements.h"
#include "delivered_elements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using molverix::chem::Composition;
using molverix::chem::compositionOfRecord;
using molverix::chem::readCompoundList;
using molverix::chem::readElementCsv;
using molverix::testing::deliveredElements;
using molverix::testing::readDataFile;

const char* const kHeader = "Number,Symbol,Mass,Row,Col,Left,NameRu,NameEn\n";

TEST(ElementCsvTest, ReadsTheDeliveredElementData) {
    const auto source = readElementCsv(readDataFile("elements.csv"));
    ASSERT_FALSE(source.fault.has_value()) << molverix::chem::describeFault(*source.fault);
    ASSERT_EQ(source.records.size(), 110u);
    // Records keep the order of the file, one for each element from number 1, so the index is the
    // atomic number minus one: 25 holds number 26.
    const auto& iron = source.records[25];
    EXPECT_EQ(iron.number, 26);
    EXPECT_EQ(iron.element, "Fe");
    EXPECT_DOUBLE_EQ(iron.mass, 55.845);
    EXPECT_EQ(iron.row, 4);
    EXPECT_EQ(iron.column, 8);
    EXPECT_FALSE(iron.left);
    EXPECT_EQ(iron.name, "Железо");
    EXPECT_EQ(iron.englishName, "Iron");
    EXPECT_TRUE(source.records[0].left);
}

// The header decides which field a column fills: NameEn stands first here and still ends up in
// englishName. Inside quotes a comma belongs to the text and a doubled quote stands for one, and
// the carriage return does not stick to the last field.
TEST(ElementCsvTest, ColumnsInAnyOrderQuotesAndCrLf) {
    const auto source = readElementCsv("NameEn,Number,Symbol,Mass,Row,Col,Left,NameRu\r\n"
                                       "\"Hydro, gen\",1,H,1.00794,1,1,true,\"Во\"\"дород\"\r\n");
    ASSERT_FALSE(source.fault.has_value()) << molverix::chem::describeFault(*source.fault);
    ASSERT_EQ(source.records.size(), 1u);
    EXPECT_EQ(source.records[0].englishName, "Hydro, gen");
    EXPECT_EQ(source.records[0].name, "Во\"дород");
}

TEST(ElementCsvTest, RefusesBadLinesNamingThem) {
    struct Case {
        const char* name;
        std::string text;
        // Expected fault line, counted from 1 with the header included.
        int line;
    };
    const std::string h = kHeader;
    const std::string good = "1,H,1.00794,1,1,true,Водород,Hydrogen\n";
    const Case cases[] = {
        {"missing column", "Number,Symbol,Mass,Row,Col,Left,NameRu\n", 1},
        {"empty file", "", 1},
        {"header only", h, 1},
        {"too few fields", h + good + "2,He,4.0,1,11,true\n", 3},
        {"number not whole", h + "1.5,H,1,1,1,true,a,b\n", 2},
        {"number zero", h + "0,H,1,1,1,true,a,b\n", 2},
        {"number repeats", h + good + "1,He,4,1,11,true,a,b\n", 3},
        {"empty symbol", h + "1,,1,1,1,true,a,b\n", 2},
        {"symbol too long", h + "1,Hyd,1,1,1,true,a,b\n", 2},
        {"mass no number", h + "1,H,heavy,1,1,true,a,b\n", 2},
        {"row no number", h + "1,H,1,x,1,true,a,b\n", 2},
        {"left neither true nor false", h + "1,H,1,1,1,yes,a,b\n", 2},
        {"unclosed quote", h + "1,H,1,1,1,true,\"a,b\n", 2},
        {"name too long", h + "1,H,1,1,1,true," + std::string(31, 'a') + ",b\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = readElementCsv(c.text);
        // This must stop the test, because the next line reads through the optional.
        ASSERT_TRUE(source.fault.has_value());
        EXPECT_EQ(source.fault->line, c.line);
        // A fault leaves no records at all, even where a good row came before it, as in "too few
        // fields".
        EXPECT_TRUE(source.records.empty());
    }
}

// Empty lines and lines of blanks give no record, a carriage return is not part of the name, and
// the last line counts without a line end. Blanks inside a name stay as written, so the two after
// NaCl are kept.
TEST(CompoundListTest, WholeLineIsTheNameAndTheFirstTokenTheFormula) {
    const auto source = readCompoundList(
        "H2O\r\n\nCuSO4*5H2O медный купорос\n   \nNaCl  поваренная соль", deliveredElements());
    ASSERT_FALSE(source.fault.has_value()) << molverix::chem::describeFault(*source.fault);
    ASSERT_EQ(source.records.size(), 3u);
    EXPECT_EQ(source.records[0].name, "H2O");
    EXPECT_EQ(source.records[1].name, "CuSO4*5H2O медный купорос");
    EXPECT_EQ(source.records[2].name, "NaCl  поваренная соль");
    const auto& copper = source.records[1];
    EXPECT_EQ(copper.elements[0], 29);
    // Elements take slots in order of first appearance: Cu, S, O, H. The factor 5 covers the whole
    // of H2O, so O counts 4 + 5 x 1 = 9 and H 5 x 2 = 10. Element number 0 marks an unused slot.
    EXPECT_EQ(copper.counts[2], 9.0);
    EXPECT_EQ(copper.elements[3], 1);
    EXPECT_EQ(copper.counts[3], 10.0);
    EXPECT_EQ(copper.elements[4], 0);
    EXPECT_EQ(copper.counts[4], 0.0);
}

TEST(CompoundListTest, RefusesALineThatDoesNotParseNamingIt) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    // Symbols are case-sensitive, so "h2o" is no formula. A blank before a formula is refused,
    // although a line of nothing but blanks is skipped.
    const Case cases[] = {
        {"bad formula", "H2O\nNaCl\nh2o вода\n", 3},
        {"leading blank", "H2O\n H2O\n", 2},
        {"longer than a compound name", "H2O " + std::string(80, 'x') + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = readCompoundList(c.text, deliveredElements());
        ASSERT_TRUE(source.fault.has_value());
        EXPECT_EQ(source.fault->line, c.line);
        // The line number has to reach the message the user reads, not just the fault record.
        EXPECT_NE(molverix::chem::describeFault(*source.fault).find(std::to_string(c.line)),
                  std::string::npos);
        EXPECT_TRUE(source.records.empty());
    }
}

TEST(CompoundListTest, EveryDeliveredCompoundParsesAndWeighsSomething) {
    const auto source = readCompoundList(readDataFile("compounds.txt"), deliveredElements());
    ASSERT_FALSE(source.fault.has_value()) << molverix::chem::describeFault(*source.fault);
    // A lower bound, so compounds can be added to the delivered list without touching this test.
    EXPECT_GE(source.records.size(), 300u);
    for (const auto& record : source.records) {
        SCOPED_TRACE(record.name);
        EXPECT_GT(molverix::chem::CompoundMoleMass(record, deliveredElements()), 0.0);
    }
}

} // namespace
