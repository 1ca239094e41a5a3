// SPDX-License-Identifier: GPL-3.0-or-later

// The plain-text and spreadsheet protocols, and the one rule for which lines a protocol shows.

#include "output/text_export.h"

#include "app/text_helpers.h"
#include "export_fixture.h"
#include "output/protocol_report.h"
#include "output/word_commands.h"
#include "output/word_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::output;
using molverix::testing::line;
using molverix::testing::nitrogenDioxideLines;

// Passed in as an argument instead of read from the clock, so the date line of a protocol can be
// compared character by character.
const std::string kNow = "20.12.1999 14:05:00";

// Splits at each CR LF and keeps empty lines: "a\r\n\r\n" gives "a" and "". Text after the last CR
// LF is not returned but makes the check at the end fail. An empty text passes and gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // EXPECT, not ASSERT: a fatal assertion returns without a value and would not compile in a
    // function that returns a vector.
    EXPECT_EQ(start, text.size()) << "the text does not end with CR LF";
    return lines;
}

// With the default options the text has 15 lines: three blank, the date, one blank, two of title
// with a rule, two of headings with a rule, then each side's row with a rule after it. The
// expected text fixes the column positions too, so a change of one column width shows up here.
TEST(TextExportTest, RussianExampleWithDefaultOptions) {
    const std::string text = plainTextProtocol(nitrogenDioxideLines(), ProtocolOptions{},
                                               captionsFor(app::Language::Russian), 0, kNow);
    const std::vector<std::string> expected = {
        "",
        "",
        "",
        "                                Дата и время печати  20.12.1999 14:05:00",
        "",
        "                             Расчет навесок                             ",
        "             Произведен при помощи программы Molverix v.2.1             ",
        "------------------------------------------------------------------------",
        "Коэффициент          Химическое соединение           Молярная   Масса   ",
        "в уравнении                                            масса   реагента ",
        "------------------------------------------------------------------------",
        "          2                   NO2                     46.0055        10 ",
        "------------------------------------------------------------------------",
        "          1                   N2O4                    92.0110  10.00000 ",
        "------------------------------------------------------------------------",
    };
    EXPECT_EQ(linesOf(text), expected);
    for (const std::string& line : expected) {
        if (!line.empty()) {
            // Counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so size()
            // would differ between the headings and the rows although they are equally wide.
            EXPECT_EQ(app::charCount(line), 72u) << line;
        }
    }
}

// The vessel column adds eight characters on the right, 72 to 80, and no line. Its heading carries
// the vessel weight with five decimals, and its cells hold the mass plus that weight.
TEST(TextExportTest, EnglishWithVesselColumn) {
    ProtocolOptions options;
    options.vesselColumn = true;
    const std::string text = plainTextProtocol(nitrogenDioxideLines(), options,
                                               captionsFor(app::Language::English), 12.5, kNow);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 15u);
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            EXPECT_EQ(app::charCount(lines[i]), 80u) << lines[i];
        }
    }
    EXPECT_EQ(lines[8], "Equation               Chemical compound               Mole    "
                        "Compound Weight +");
    EXPECT_EQ(lines[9], "coefficient                                            mass     "
                        "weight  12.50000");
    // Offset 72 is where the added column starts. Both masses are 10, so both sums are 10 + 12.5 =
    // 22.5. A byte offset works here because the rows are pure ASCII.
    EXPECT_EQ(lines[11].substr(72), "22.50000");
    EXPECT_EQ(lines[13].substr(72), "22.50000");
}

TEST(TextExportTest, MoleMassShrinksItsDecimalsToEightCharacters) {
    EXPECT_EQ(plainMoleMassText(12345.678), "12345.68");
    EXPECT_EQ(plainMoleMassText(46.0055), "46.0055");
    EXPECT_EQ(plainMoleMassText(0), "0.0000");
    EXPECT_EQ(plainMoleMassText(1234567.5), "1234568");
    EXPECT_EQ(plainMoleMassText(123456789.4), "123456789");

    auto lines = molverix::testing::emptyLines();
    // The arguments are the line number, coefficient, compound, mass and molar mass. The output
    // puts the molar mass before the mass, so the order differs from this call.
    lines[0] = line(1, "1", "X", "1", 12345.678);
    const std::string tsv =
        spreadsheetProtocol(lines, ProtocolOptions{}, captionsFor(app::Language::Russian), 0);
    // The spreadsheet has no column width to keep, so the same molar mass retains its four
    // decimals here.
    EXPECT_NE(tsv.find("1\tX\t12345.6780\t1\r\n"), std::string::npos) << tsv;
}

// The spreadsheet form is one heading row and the shown lines, cells split by tabs and rows ended
// by CR LF. It has no title, date or rules, even though the default options turn the title and
// date on in plain text.
TEST(TextExportTest, SpreadsheetExample) {
    ProtocolOptions options;
    EXPECT_EQ(spreadsheetProtocol(nitrogenDioxideLines(), options,
                                  captionsFor(app::Language::Russian), 0),
              "Коэффициент в уравнении\tХимическое соединение\tМолярная масса\tМасса реагента\r\n"
              "2\tNO2\t46.0055\t10\r\n"
              "1\tN2O4\t92.0110\t10.00000\r\n");
    options.vesselColumn = true;
    auto lines = nitrogenDioxideLines();
    // A decimal comma is accepted for the sum, 1.5 + 0.25 = 1.75, while the mass cell keeps the
    // text as it was typed.
    lines[0]->mass = "1,5";
    lines[8]->mass = "about 3";
    EXPECT_EQ(spreadsheetProtocol(lines, options, captionsFor(app::Language::English), 0.25),
              "Equation coefficient\tChemical compound\tMole mass\tCompound weight\tWeight + "
              "0.25000\r\n"
              "2\tNO2\t46.0055\t1,5\t1.75000\r\n"
              "1\tN2O4\t92.0110\tabout 3\t \r\n");
}

TEST(TextExportTest, RulesFollowTheShownSidesNotTheRows) {
    ProtocolOptions options;
    options.topSpace = false;
    options.dateTime = false;
    options.header = false;
    const auto captions = captionsFor(app::Language::Russian);
    // Counts the lines made of dashes alone. The empty test is needed because find_first_not_of
    // returns npos for an empty string too, which would count blank lines as rules.
    const auto rules = [](const std::string& text) {
        std::size_t count = 0;
        for (const std::string& line : linesOf(text)) {
            count += !line.empty() && line.find_first_not_of('-') == std::string::npos;
        }
        return count;
    };
    // Nothing selected: headings, the rule under them, the rules after 8 and 16.
    const std::string empty =
        plainTextProtocol(molverix::testing::emptyLines(), options, captions, 0, kNow);
    // One blank line, two heading lines and three rules. The rule above the headings belongs to
    // the title and goes away with it.
    EXPECT_EQ(linesOf(empty).size(), 6u);
    EXPECT_EQ(rules(empty), 3u);
    EXPECT_EQ(spreadsheetProtocol(molverix::testing::emptyLines(), options, captions, 0),
              "Коэффициент в уравнении\tХимическое соединение\tМолярная масса\tМасса реагента\r\n");

    options.products = false;
    // Hiding a side removes its closing rule along with its rows: the rule under the headings and
    // one side's rule remain. With both sides off only the first is left.
    EXPECT_EQ(rules(plainTextProtocol(nitrogenDioxideLines(), options, captions, 0, kNow)), 2u);
    options.products = true;
    options.reagents = false;
    const std::string products =
        plainTextProtocol(nitrogenDioxideLines(), options, captions, 0, kNow);
    EXPECT_EQ(rules(products), 2u);
    EXPECT_EQ(products.find("NO2 "), std::string::npos);
    EXPECT_NE(products.find("N2O4"), std::string::npos);

    options.products = false;
    EXPECT_EQ(rules(plainTextProtocol(nitrogenDioxideLines(), options, captions, 0, kNow)), 1u);

    // Starts again from the defaults so that the title is back on. One blank line stays ahead of
    // it even without the top space, which puts the title at index 1.
    options = ProtocolOptions{};
    options.topSpace = false;
    options.dateTime = false;
    const auto lines =
        linesOf(plainTextProtocol(nitrogenDioxideLines(), options, captions, 0, kNow));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(app::TrimText(lines[1]), "Расчет навесок");
}

// The plain-text compound column is 40 characters wide. Finding 40 letters between blanks and no
// run of 41 shows that the name is cut at exactly that width and still separated from its
// neighbours; the spreadsheet keeps all 50.
TEST(TextExportTest, LongCompoundIsCutToFortyInPlainTextOnly) {
    const std::string name(50, 'C');
    auto lines = molverix::testing::emptyLines();
    lines[0] = line(1, "1", name.c_str(), "1", 600);
    const auto captions = captionsFor(app::Language::Russian);
    const std::string plain = plainTextProtocol(lines, ProtocolOptions{}, captions, 0, kNow);
    EXPECT_NE(plain.find(" " + std::string(40, 'C') + " "), std::string::npos);
    EXPECT_EQ(plain.find(std::string(41, 'C')), std::string::npos);
    EXPECT_NE(spreadsheetProtocol(lines, ProtocolOptions{}, captions, 0).find(name),
              std::string::npos);
}

TEST(LineSelectionTest, OneRuleForEveryOutput) {
    struct Case {
        const char* name;
        ProtocolLine line;
        // Copied below to emptyCoefficients, emptyMasses, reagents and products, in this order.
        bool nullCoefficient, nullMass, ish, prod;
        bool selected;
    };
    const Case cases[] = {
        {"full reagent line", line(1, "2", "NO2", "10", 0), false, true, true, true, true},
        {"empty coefficient hidden", line(2, "", "NO2", "10", 0), false, true, true, true, false},
        {"empty coefficient shown", line(2, "", "NO2", "10", 0), true, true, true, true, true},
        {"no compound never", line(3, "1", "", "10", 0), true, true, true, true, false},
        {"blank entry is no compound", line(3, "1", "  ", "10", 0), true, true, true, true, false},
        {"blank entry with nothing else", line(11, "", "  ", "", 0), true, true, true, true, false},
        {"blanks around a compound", line(3, "1", " H2 ", "10", 0), false, true, true, true, true},
        {"blank coefficient hidden", line(2, "  ", "NO2", "10", 0), false, true, true, true, false},
        {"blank coefficient shown", line(2, "  ", "NO2", "10", 0), true, true, true, true, true},
        {"blank mass hidden", line(4, "1", "H2", " ", 0), false, false, true, true, false},
        {"empty mass shown", line(4, "1", "H2", "", 0), false, true, true, true, true},
        {"empty mass hidden", line(4, "1", "H2", "", 0), false, false, true, true, false},
        {"reagent without reagents", line(8, "1", "H2", "1", 0), false, true, false, true, false},
        {"product without products", line(9, "1", "H2", "1", 0), false, true, true, false, false},
        {"product with products only", line(16, "1", "H2", "1", 0), false, true, false, true, true},
        {"settings record", line(104, "1", "+++", "0", 0), true, true, true, true, false},
        {"number zero", line(0, "1", "H2", "1", 0), true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolOptions options;
        options.emptyCoefficients = c.nullCoefficient;
        options.emptyMasses = c.nullMass;
        options.reagents = c.ish;
        options.products = c.prod;
        EXPECT_EQ(lineSelected(c.line, options), c.selected);
    }
}

// The worksheet saves a line without a compound with the blank entry "  "; with every option
// that shows more lines ticked, the report and every export still show only the two lines of
// the reaction, and no row with molar mass 0.
TEST(LineSelectionTest, BlankEntryLinesAppearInNoOutput) {
    // The layout needs text widths. A fixed 6 units per character keeps the result independent of
    // the installed fonts.
    class Measure : public TextMeasure {
    public:
        int chemTextWidth(const ReportFont&, std::string_view text) const override {
            return 6 * static_cast<int>(app::charCount(text));
        }
    };
    ProtocolOptions options;
    options.emptyCoefficients = true;
    options.emptyMasses = true;
    const auto captions = captionsFor(app::Language::English);
    const ProtocolLines lines = nitrogenDioxideLines();

    ProtocolReport report;
    const ReportPages pages = report.layout(lines, options, 0, kNow, PageGeometry{}, Measure());
    std::size_t details = 0;
    // Each shown line gives one "Detail" band. at() throws if the layout made no page, which fails
    // the test instead of reading past the end.
    for (const auto& [name, top] : pages.pages.at(0).bands) {
        details += name == "Detail";
    }
    EXPECT_EQ(details, 2u);

    const std::string plain = plainTextProtocol(lines, options, captions, 0, kNow);
    // The blanks on both sides matter: they match a whole cell of zero molar mass and not the tail
    // of a number such as 10.0000.
    EXPECT_EQ(plain.find(" 0.0000 "), std::string::npos) << plain;
    EXPECT_EQ(linesOf(plain).size(), 15u) << plain; // 3 + 2 top, 3 title, 3 heading, 2 rows, 2

    const std::string tabs = spreadsheetProtocol(lines, options, captions, 0);
    // The heading row and two lines, each ended by one line feed.
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), '\n'), 3) << tabs;

    WordProtocolInput input;
    input.options = options;
    input.captions = captions;
    input.now = kNow;
    WordCommands stream;
    buildWordProtocol(stream, lines, input);
    std::optional<WordDocument> cut;
    // Copies the document out, so it can be examined after sending. The optional stays empty if
    // the receiver is not called, and the assertion below catches that before the table is read.
    DocumentTransport transport([&](const WordDocument& document) { cut = document; });
    ASSERT_TRUE(sendWordCommands(stream, transport));
    ASSERT_TRUE(cut && cut->table);
    EXPECT_EQ(cut->table->rows.size(), 3u); // the heading row and the two lines
}

TEST(ProtocolOptionsTest, RecordTextRoundTrip) {
    ProtocolOptions options;
    // One character per option, 14 in use and 26 dashes of filling, 40 in all.
    EXPECT_EQ(optionsRecordText(options), "+++++--+-+--+-" + std::string(26, '-'));
    ProtocolOptions read;
    // Only '+' turns an option on: the 'x' clears products, which is on by default. Positions past
    // the end of a short record read as off, not as the default.
    applyOptionsRecordText("-+x+", read);
    EXPECT_FALSE(read.header);
    EXPECT_TRUE(read.reagents);
    EXPECT_FALSE(read.products);
    EXPECT_TRUE(read.dateTime);
    EXPECT_FALSE(read.emptyMasses); // beyond the end
    EXPECT_FALSE(read.zoomToFit);
    options.vesselColumn = true;
    options.centered = false;
    options.rightAligned = true;
    // The target still holds the flags of the short record, so equality requires the full record
    // to overwrite whatever differs.
    applyOptionsRecordText(optionsRecordText(options), read);
    EXPECT_EQ(read, options);
    // A non-ASCII character counts as one position.
    applyOptionsRecordText("ё+", read);
    EXPECT_FALSE(read.header);
    EXPECT_TRUE(read.reagents);

    EXPECT_EQ(vesselRecordText(0), "0");
    EXPECT_EQ(vesselRecordText(0.22587), "0.22587");
    EXPECT_EQ(vesselRecordText(12.5), "12.5");
    EXPECT_DOUBLE_EQ(vesselFromRecordText("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(vesselFromRecordText(""), 0);
    EXPECT_DOUBLE_EQ(vesselFromRecordText("abc"), 0);
    // The value rounds to zero, and the minus sign must go with it: the text is not "-0.00000".
    EXPECT_EQ(fixedText(-0.000001, 5), "0.00000");
    EXPECT_EQ(*massPlusVessel("1,5", 0.2), "1.70000");
    // A mass that is no number gives an empty result, which callers must test before
    // dereferencing.
    EXPECT_FALSE(massPlusVessel("x", 0.2));
}

} // namespace
