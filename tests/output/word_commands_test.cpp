// SPDX-License-Identifier: GPL-3.0-or-later

// The command stream of the word export, its batches, and the program's own executor of it.

#include "output/word_commands.h"

#include "app/text_helpers.h"
#include "export_fixture.h"
#include "output/word_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::output;

// Each call returns a fresh input, so a test can change its options or font without affecting the
// others.
WordProtocolInput exampleInput() {
    WordProtocolInput input;
    input.captions = captionsFor(app::Language::Russian);
    input.now = "20.12.1999 14:05:00";
    return input; // default options, report font "Arial Cyr" 10 bold black
}

// Starts from an empty list, so the result holds nothing but the commands for this one name.
std::vector<std::string> chemCommands(const std::string& name) {
    WordCommands commands;
    commands.insertChemTextCommands(name);
    return commands.commands();
}

// Records the batches it is sent; refuses the one numbered `refuse` (0: none).
class RecordingTransport : public WordTransport {
public:
    bool available() const override { return isAvailable; }
    bool open() override { return opens; }
    bool execute(const std::string& batch) override {
        batches.push_back(batch);
        // The batch is stored before the answer is given, so a refused batch is counted too. The
        // size is then the batch's number starting from 1, which is why 0 in `refuse` matches
        // none.
        return static_cast<int>(batches.size()) != refuse;
    }
    void close() override { ++closed; }

    bool isAvailable = true;
    bool opens = true;
    int refuse = 0;
    // A count and not a flag, so that closing twice would show.
    int closed = 0;
    std::vector<std::string> batches;
};

// A name opens with an empty insert and subscript off, then alternates between baseline and
// lowered runs. Digits after a letter or a closing bracket are lowered. The last run shares one
// command with the final "[Subscript 0]", so the text that follows starts on the baseline.
TEST(WordCommandsTest, ChemicalTextRuns) {
    EXPECT_EQ(chemCommands("H2SO4"),
              (std::vector<std::string>{"[Insert \"\"]", "[Subscript 0]", "[Insert \"H\"]",
                                        "[Subscript 1]", "[Insert \"2\"]", "[Subscript 0]",
                                        "[Insert \"SO\"]", "[Subscript 1]",
                                        "[Insert \"4\"][Subscript 0]"}));
    EXPECT_EQ(chemCommands("CuSO4*5H2O"),
              (std::vector<std::string>{"[Insert \"\"]", "[Subscript 0]", "[Insert \"CuSO\"]",
                                        "[Subscript 1]", "[Insert \"4\"]", "[Subscript 0]",
                                        "[Insert \"\u00B75H\"]", "[Subscript 1]", "[Insert \"2\"]",
                                        "[Subscript 0]", "[Insert \"O\"][Subscript 0]"}));
    const auto fe = chemCommands("Fe2(SO4)3");
    EXPECT_EQ(fe.back(), "[Insert \"3\"][Subscript 0]");
    EXPECT_EQ(fe[fe.size() - 2], "[Subscript 1]");
    // Digits at the start of a name are a multiplier too and share the run of the letters after
    // them.
    EXPECT_EQ(chemCommands("2H2"),
              (std::vector<std::string>{"[Insert \"\"]", "[Subscript 0]", "[Insert \"2H\"]",
                                        "[Subscript 1]", "[Insert \"2\"][Subscript 0]"}));
    // Without any run the opening insert itself takes the closing subscript command, so an empty
    // name still yields one command.
    EXPECT_EQ(chemCommands(""), (std::vector<std::string>{"[Insert \"\"][Subscript 0]"}));
}

// Commands are joined until the batch is longer than 1800 characters, and the one that crosses the
// limit still goes along. The first command has exactly 1800 and is not sent yet; "[B]" makes it
// 1803 and releases it; "[C]" is left for a last batch. A command is not split between batches.
TEST(WordCommandsTest, BatchIsSentOnlyOnceItPassesTheThreshold) {
    WordCommands commands;
    commands.add(std::string(1800, 'A'));
    commands.add("[B]");
    commands.add("[C]");
    RecordingTransport transport;
    ASSERT_TRUE(sendWordCommands(commands, transport));
    ASSERT_EQ(transport.batches.size(), 2u);
    EXPECT_EQ(transport.batches[0], std::string(1800, 'A') + "[B]");
    EXPECT_EQ(transport.batches[1], "[C]");
}

TEST(WordCommandsTest, DoubleQuotesNeverEndTheString) {
    // A quote closes the string, is added by its character code and the string is opened again.
    // When the name ends in a quote, as in the next check, an empty string is left at the end.
    EXPECT_EQ(quoteForWord("a\"b"), "a\" + Chr$(34) + \"b");
    const auto commands = chemCommands("NaCl \"pure\"");
    EXPECT_EQ(commands.back(),
              "[Insert \"NaCl \" + Chr$(34) + \"pure\" + Chr$(34) + \"\"][Subscript 0]");

    // The executor shows the quote in the document.
    auto lines = molverix::testing::emptyLines();
    lines[0] = molverix::testing::line(1, "1", "NaCl \"pure\"", "1", 58.44);
    WordCommands stream;
    buildWordProtocol(stream, lines, exampleInput());
    std::optional<WordDocument> cut;
    DocumentTransport transport([&](const WordDocument& document) { cut = document; });
    ASSERT_TRUE(sendWordCommands(stream, transport));
    ASSERT_TRUE(cut && cut->table);
    // The executor has to evaluate the joined pieces for this to hold: the document shows plain
    // quotes and no trace of Chr$.
    EXPECT_NE(documentToPlainText(*cut).find("1\tNaCl \"pure\"\t58.4400\t1"), std::string::npos);
}

TEST(WordCommandsTest, ColourNumbers) {
    EXPECT_EQ(wordColorIndex(0x000000), 1);
    // Number 6 is red in Word, so the low byte of the value holds the red part.
    EXPECT_EQ(wordColorIndex(0x0000FF), 6);
    EXPECT_EQ(wordColorIndex(0xC0C0C0), 16);
    // A colour outside the table gives 0 and not the nearest entry.
    EXPECT_EQ(wordColorIndex(0x123456), 0);
    // The round trip also proves that the sixteen values differ, since two equal ones could not
    // both return their own number.
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(wordColorIndex(wordColorValue(i)), i);
    }
}

TEST(WordCommandsTest, ExampleStreamAndItsTwoBatches) {
    WordCommands stream;
    buildWordProtocol(stream, molverix::testing::nitrogenDioxideLines(), exampleInput());
    const auto& commands = stream.commands();
    // Fatal, because the checks below use fixed positions up to 49.
    ASSERT_EQ(commands.size(), 50u);
    EXPECT_EQ(commands[0], "[FileNew]");
    EXPECT_EQ(commands[1], "[Insert \"\r\n\"][Font \"Arial Cyr\", 10]");
    EXPECT_EQ(commands[5], "[Insert \"Дата и время печати  20.12.1999 14:05:00\"]"
                           "[FormatParagraph .Alignment=2]");
    EXPECT_EQ(commands[6], "[Insert \"\r\n\"][Font \"Arial Cyr\", 16]");
    EXPECT_EQ(commands[7], "[Insert \"Расчет навесок\"][FormatParagraph .Alignment=1]");
    // The bookmark is set before the heading cells go in at 14, so it marks where the text of the
    // table starts.
    EXPECT_EQ(commands[12], "[EditBookMark .Name=\"TableBeginning\", .Add]");
    EXPECT_EQ(commands[13], "[FormatParagraph .Alignment=1]");
    EXPECT_EQ(commands[14], "[Insert \"Коэффициент в уравнении\tХимическое соединение\t"
                            "Молярная масса\tМасса реагента\"]");
    // The coefficient and its tab come first, then the five commands of NO2 at 17 to 21, then the
    // remaining cells at 22. N2O4 needs nine commands, 25 to 33, which puts the end of its row at
    // 34.
    EXPECT_EQ(commands[16], "[Insert \"2\t\"]");
    EXPECT_EQ(commands[22], "[Insert \"\t46.0055\t10\"]");
    EXPECT_EQ(commands[34], "[Insert \"\t92.0110\t10.00000\"]");
    // The cursor goes to the first heading cell and then one cell at a time: four columns times
    // one reagent row is four steps, ending in the first cell of the last reagent row. The row
    // selected there gets the heavy border, so a wrong step count would mark another row.
    EXPECT_EQ(commands[41], "[StartOfRow][StartOfColumn]");
    for (std::size_t i = 42; i < 46; ++i) {
        EXPECT_EQ(commands[i], "[NextCell]");
    }
    EXPECT_EQ(commands[46], "[TableSelectRow][FormatBordersAndShading .BottomBorder=4]");
    EXPECT_EQ(commands[48], "[FormatFont .Bold=1, .Underline=0, .Italic=0, .Strikethrough=0, "
                            ".Color=1]");
    EXPECT_EQ(commands[49], "[EditCut][FileClose 2]");
    std::size_t total = 0;
    for (const std::string& command : commands) {
        // Characters again, not bytes, because the Russian captions would otherwise count double.
        total += app::charCount(command);
    }
    EXPECT_EQ(total, 1823u);

    RecordingTransport transport;
    ASSERT_TRUE(sendWordCommands(stream, transport));
    // The first 49 commands come to 1801 characters, just over the limit, so the final command of
    // 22 travels alone: 1801 + 22 = 1823. A caption one character shorter would bring everything
    // into a single batch.
    ASSERT_EQ(transport.batches.size(), 2u);
    EXPECT_EQ(transport.batches[1], "[EditCut][FileClose 2]");
    EXPECT_EQ(app::charCount(transport.batches[0]), 1801u);
    EXPECT_EQ(transport.closed, 1);
    EXPECT_EQ(stream.size(), 0u); // emptied after a successful send
}

// Sending can fail at three stages: availability, opening and a refused batch. The same stream
// serves all three attempts, which works only because a failed send leaves its commands in place.
TEST(WordCommandsTest, SendFailures) {
    WordCommands stream;
    buildWordProtocol(stream, molverix::testing::nitrogenDioxideLines(), exampleInput());
    RecordingTransport unavailable;
    unavailable.isAvailable = false;
    EXPECT_FALSE(sendWordCommands(stream, unavailable));
    EXPECT_TRUE(unavailable.batches.empty());

    RecordingTransport closedLink;
    closedLink.opens = false;
    EXPECT_FALSE(sendWordCommands(stream, closedLink));

    RecordingTransport refusing;
    refusing.refuse = 1;
    EXPECT_FALSE(sendWordCommands(stream, refusing));
    EXPECT_EQ(refusing.batches.size(), 1u); // nothing after the refused batch
    // The link is closed after a refusal as well, once it has been opened.
    EXPECT_EQ(refusing.closed, 1);
    EXPECT_EQ(stream.size(), 50u); // the stream is kept

    // An empty list still sends its one (empty) batch.
    WordCommands empty;
    RecordingTransport transport;
    EXPECT_TRUE(sendWordCommands(empty, transport));
    EXPECT_EQ(transport.batches, std::vector<std::string>{""});
}

TEST(WordCommandsTest, HeavyLineNeedsReagentsAndBothSides) {
    const auto count = [](const WordCommands& stream, const std::string& what) {
        std::size_t n = 0;
        for (const std::string& c : stream.commands()) {
            // Compares whole commands, so a text that appears only as part of a longer command is
            // not counted.
            n += c == what;
        }
        return n;
    };
    WordProtocolInput input = exampleInput();
    WordCommands stream;
    buildWordProtocol(stream, molverix::testing::emptyLines(), input);
    EXPECT_EQ(count(stream, "[NextCell]"), 0u);
    // Without a reagent row even the move to the table's start is left out, not just the steps.
    EXPECT_EQ(count(stream, "[StartOfRow][StartOfColumn]"), 0u);

    input.options.reagents = false;
    buildWordProtocol(stream, molverix::testing::nitrogenDioxideLines(), input);
    EXPECT_EQ(count(stream, "[NextCell]"), 0u);

    auto lines = molverix::testing::nitrogenDioxideLines();
    lines[1] = molverix::testing::line(2, "1", "H2", "", 2);
    lines[2] = molverix::testing::line(3, "1", "O2", "", 32);
    input.options = ProtocolOptions{};
    input.options.vesselColumn = true;
    input.vesselWeight = 1;
    // This value is not in the colour table, so the font command checked at the end must carry
    // colour 0.
    input.font.printFontColor = 0x123456;
    buildWordProtocol(stream, lines, input);
    // Three reagent rows times five columns, since the vessel column is on. The step count follows
    // the column count and is not fixed at four.
    EXPECT_EQ(count(stream, "[NextCell]"), 15u);
    EXPECT_EQ(count(stream, "[Insert \"\t   \"]"), 2u); // empty masses: three blanks
    EXPECT_EQ(stream.commands()[stream.size() - 2],
              "[FormatFont .Bold=1, .Underline=0, .Italic=0, .Strikethrough=0, .Color=0]");
}

// The heavy line between the sides is drawn under the last reagent row only while both sides
// are shown and a reagent row was written; in the document it is that row's bottom border.
TEST(WordDocumentTest, HeavyLineUnderTheLastReagentRowOnlyWithBothSides) {
    auto threeReagents = molverix::testing::nitrogenDioxideLines();
    threeReagents[1] = molverix::testing::line(2, "1", "H2", "1", 2);
    // Leaves slot 2 without a reagent on purpose. The third reagent has line number 4 but stands
    // in table row 3, so the expected row shows that written rows are counted and not line
    // numbers.
    threeReagents[3] = molverix::testing::line(4, "1", "O2", "1", 32);
    auto productsOnly = molverix::testing::nitrogenDioxideLines();
    // Replaces the only reagent by a blank entry. Both sides stay switched on, yet there is no
    // reagent row to carry the border.
    productsOnly[0] = molverix::testing::line(1, "", "  ", "", 0);
    const struct {
        const char* name;
        ProtocolLines lines;
        bool ish, prod, plus;
        int heavyRow; // the row of the table with the heavy bottom border; -1 none
    } cases[] = {
        {"both sides", molverix::testing::nitrogenDioxideLines(), true, true, false, 1},
        {"three reagents and the fifth column", threeReagents, true, true, true, 3},
        {"products not shown", threeReagents, true, false, false, -1},
        {"reagents not shown", threeReagents, false, true, false, -1},
        {"no reagent row", productsOnly, true, true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordProtocolInput input = exampleInput();
        input.options.reagents = c.ish;
        input.options.products = c.prod;
        input.options.vesselColumn = c.plus;
        WordCommands stream;
        buildWordProtocol(stream, c.lines, input);
        std::optional<WordDocument> cut;
        DocumentTransport transport([&](const WordDocument& document) { cut = document; });
        ASSERT_TRUE(sendWordCommands(stream, transport));
        ASSERT_TRUE(cut && cut->table);
        int heavy = -1;
        int heavyRows = 0;
        for (std::size_t row = 0; row < cut->table->rows.size(); ++row) {
            // The value 4 is the one given to .BottomBorder in the command stream. Row 0 holds the
            // headings, so a single reagent stands in row 1.
            if (cut->table->rows[row].borders.bottom == 4) {
                heavy = static_cast<int>(row);
                ++heavyRows;
            }
        }
        EXPECT_EQ(heavy, c.heavyRow);
        // `heavy` keeps only the last match, so a second heavy row above it would pass unnoticed
        // without this count. Zero is right for the cases that expect -1.
        EXPECT_LE(heavyRows, 1);
    }
}

TEST(WordDocumentTest, ExampleBecomesABorderedTableWithSubscripts) {
    WordCommands stream;
    buildWordProtocol(stream, molverix::testing::nitrogenDioxideLines(), exampleInput());
    std::optional<WordDocument> cut;
    DocumentTransport transport([&](const WordDocument& document) { cut = document; });
    ASSERT_TRUE(sendWordCommands(stream, transport));
    ASSERT_TRUE(cut.has_value());
    ASSERT_TRUE(cut->table.has_value());
    const DocTable& table = *cut->table;
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.columns(), 4u);
    // The same centring value that the stream sends as .Alignment=1.
    EXPECT_EQ(table.alignment, 1);
    EXPECT_EQ(table.top, 2);
    EXPECT_EQ(table.horizontal, 1);
    EXPECT_EQ(table.rows[0].borders.top, 2);
    EXPECT_EQ(table.rows[1].borders.bottom, 4); // the heavy line after the reagent row
    EXPECT_TRUE(cut->bold);
    EXPECT_EQ(cut->colour, 1);
    // NO2: "NO" on the baseline, "2" lowered.
    const auto& compound = table.rows[1].cells[1];
    // The empty insert that opens each compound leaves no run behind, so only the two visible
    // pieces remain. The size is checked fatally because both are indexed next.
    ASSERT_EQ(compound.size(), 2u);
    EXPECT_EQ(compound[0].text, "NO");
    EXPECT_FALSE(compound[0].subscript);
    EXPECT_EQ(compound[1].text, "2");
    EXPECT_TRUE(compound[1].subscript);

    const std::string plain = documentToPlainText(*cut);
    EXPECT_NE(plain.find("Расчет навесок\r\n"), std::string::npos);
    EXPECT_NE(plain.find("2\tNO2\t46.0055\t10\r\n1\tN2O4\t92.0110\t10.00000"), std::string::npos);
    const std::string html = documentToHtml(*cut);
    EXPECT_NE(html.find("<sub>2</sub>"), std::string::npos);
    // Border number 4 is written as 3 points in HTML.
    EXPECT_NE(html.find("border-bottom:3.00pt solid"), std::string::npos);
    const std::string rtf = documentToRtf(*cut);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\sub 2"), std::string::npos);
    // Groups in RTF are enclosed in braces, and the example's own text contains none, so unequal
    // counts would mean an unclosed group.
    EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
}

TEST(WordDocumentTest, MalformedBatchIsRefused) {
    // No receiver is needed, since the test reads the transport's document directly.
    DocumentTransport transport(nullptr);
    ASSERT_TRUE(transport.open());
    // A bracket inside a quoted string is text and must not end the command.
    EXPECT_TRUE(transport.execute("[FileNew][Insert \"a]b\"]"));
    EXPECT_FALSE(transport.execute("[Insert \"open"));
    EXPECT_FALSE(transport.execute("text outside"));
    // The string is closed properly here, but 999 is no valid character code, so the whole batch
    // is refused.
    EXPECT_FALSE(transport.execute("[Insert \"a\" + Chr$(999)]"));
    // Still only the first insert: neither "open" nor the "a" before the bad code reached the
    // paragraph.
    EXPECT_EQ(transport.document().paragraphs[0].plainText(), "a]b");
}

TEST(WordDocumentTest, CommandsInAnyOrderDoNoHarm) {
    WordCommands stream;
    auto lines = molverix::testing::nitrogenDioxideLines();
    // A name with a bracketed group, a multiplier after '*' and quotes brings subscripts, the
    // middle dot and Chr$ into the mix.
    lines[2] = molverix::testing::line(3, "1", "Fe2(SO4)3*9H2O \"x\"", "", 0);
    buildWordProtocol(stream, lines, exampleInput());
    std::vector<std::string> commands = stream.commands();
    commands.push_back("[EditBookMark .Name=\"TableBeginning\", .Goto]");
    commands.push_back("[TextToTable .ConvertFrom=1]");
    // The fixed seed makes a failing order repeatable with the same standard library; the standard
    // does not prescribe how shuffle uses the generator.
    std::mt19937 random(20261221);
    for (int round = 0; round < 200; ++round) {
        std::shuffle(commands.begin(), commands.end(), random);
        // The cut command can land anywhere in a shuffled stream, so the document passed here may
        // be half built. The three conversions are run only to show that they cope with it, and
        // their results are dropped.
        DocumentTransport transport([](const WordDocument& document) {
            (void)documentToHtml(document);
            (void)documentToRtf(document);
            (void)documentToPlainText(document);
        });
        ASSERT_TRUE(transport.open());
        for (const std::string& command : commands) {
            // Each command goes as its own well-formed batch. One that makes no sense at its
            // place, such as a table command without a table, must still be accepted; refusal is
            // for malformed text.
            EXPECT_TRUE(transport.execute(command));
        }
        (void)documentToRtf(transport.document());
    }
}

} // namespace
