// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/word_commands.h"

#include "app/text_helpers.h"
#include "chem/chem_text_rules.h"

#include <array>
#include <cmath>

namespace molverix::output {

namespace {

// Turns the protocol into a list of word-processor macro commands and sends that list through a
// transport in batches. Rows are first written as tab-separated paragraphs after a bookmark, then
// converted to a table and given borders, so the order of the commands matters throughout. Text
// goes through quoting before it enters a command, and colours are translated between values and
// numbers by their position in this table.
constexpr std::array<std::uint32_t, 16> kWordColours{
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

std::string insert(std::string_view text) {
    return "[Insert \"" + quoteForWord(text) + "\"]";
}

} // namespace

// Only the double quote is replaced; other characters, line breaks included, pass unchanged. The
// text a"b becomes a" + Chr$(34) + "b, which inside the outer quotes reads as three joined
// strings.
std::string quoteForWord(std::string_view text) {
    std::string quoted;
    for (const char c : text) {
        if (c == '"') {
            quoted += "\" + Chr$(34) + \"";
        } else {
            quoted += c;
        }
    }
    return quoted;
}

// Only an exact match counts: 0x0000FF is in slot 5 and gives 6, while 0x0000FE gives 0.
int wordColorIndex(std::uint32_t colour) {
    for (std::size_t i = 0; i < kWordColours.size(); ++i) {
        if (kWordColours[i] == colour) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::uint32_t wordColorValue(int index) {
    return index >= 1 && index <= 16 ? kWordColours[static_cast<std::size_t>(index - 1)] : 0;
}

// The line break comes before the font command, so the font applies to the text inserted next and
// not to the paragraph just ended.
void WordCommands::insertFontCommand(const std::string& fontName, int size) {
    add("[Insert \"\r\n\"][Font \"" + quoteForWord(fontName) + "\", " + std::to_string(size) + "]");
}

void WordCommands::insertChemTextCommands(std::string_view name) {
    // Starting with true makes a normal first run count as a change, which switches subscript off
    // before any text. For the runs H, lowered 2 and O, the insertions are empty, H, 2 and O, with
    // subscript set to 0, 1, 0 and 0 after them.
    bool announcedLowered = true;
    std::string run;
    for (const chem::ChemRun& chemRun : chem::chemTextRuns(name)) {
        // Every run differs in class from the one before, so each starts with an announcement.
        if (chemRun.lowered != announcedLowered) {
            // The collected text must go out before the switch, because the switch affects what is
            // inserted after it.
            add(insert(run));
            add(chemRun.lowered ? "[Subscript 1]" : "[Subscript 0]");
            announcedLowered = chemRun.lowered;
            run.clear();
        }
        run += chemRun.glyphs;
    }
    // The last run has no change after it to send it, so it is inserted here; subscript is turned
    // off so the next cell starts normal.
    add(insert(run) + "[Subscript 0]");
}

void buildWordProtocol(WordCommands& commands, const ProtocolLines& lines,
                       const WordProtocolInput& input) {
    const ProtocolOptions& options = input.options;
    const ReportCaptions& captions = input.captions;
    const std::string& font = input.font.printFontName;
    const int size = input.font.printFontSize;
    // The title is 1.6 times the report size, rounded to a whole number: 10 gives 16, 11 gives 18
    // and 12 gives 19.
    const int titleSize = static_cast<int>(std::nearbyint(1.6 * size));
    const std::string colour = std::to_string(wordColorIndex(input.font.printFontColor));
    const int columns = options.vesselColumn ? 5 : 4;
    // Left alignment wins when both flags are set; with neither, the table is aligned right.
    const int alignment = options.leftAligned ? 0 : (options.centered ? 1 : 2);
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };

    commands.clear();
    commands.add("[FileNew]");
    if (options.topSpace) {
        for (int i = 0; i < 3; ++i) {
            commands.insertFontCommand(font, size);
        }
    }
    if (options.dateTime) {
        commands.insertFontCommand(font, size);
        commands.add(insert(captions.dateText + " " + input.now) +
                     "[FormatParagraph .Alignment=2]");
    }
    if (options.header) {
        commands.insertFontCommand(font, titleSize);
        commands.add(insert(captions.title) + "[FormatParagraph .Alignment=1]");
        commands.insertFontCommand(font, size);
        commands.add(insert(captions.programLine) + "[FormatParagraph .Alignment=1]");
        commands.insertFontCommand(font, size);
    }
    commands.insertFontCommand(font, size);
    // The bookmark marks where the table text starts, so that the conversion below can return here
    // and leave the title blocks out.
    commands.add("[EditBookMark .Name=\"TableBeginning\", .Add]");
    commands.add("[FormatParagraph .Alignment=" + std::to_string(alignment) + "]");
    commands.add(insert(captions.coefficientHeading + " " + captions.coefficientHeading2 + "\t" +
                        captions.compoundHeading + "\t" + captions.moleMassHeading + " " +
                        captions.moleMassHeading2 + "\t" + captions.massHeading + " " +
                        captions.massHeading2));
    // No paragraph break was inserted since the headings, so this text becomes the fifth cell of
    // the same row.
    if (options.vesselColumn) {
        commands.add(
            insert("\t" + captions.vesselMassHeading + " " + fixedText(input.vesselWeight, 5)));
    }
    commands.insertFontCommand(font, size);
    int reagentRows = 0;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        // A row is written only when its slot is filled, its stored number matches the slot and
        // the options select it; a skipped line leaves no empty row.
        if (!line || line->number != i || !lineSelected(*line, options)) {
            continue;
        }
        commands.add(insert(line->coefficient + "\t"));
        commands.insertChemTextCommands(line->compound);
        // The cells are appended piece by piece: g++ 12 warns about an overlap that cannot
        // happen when short literals are concatenated here.
        std::string cells(1, '\t');
        cells.append(fixedText(line->moleMass, 4)).append(1, '\t').append(line->mass);
        commands.add(insert(cells));
        if (options.vesselColumn) {
            const auto plus = massPlusVessel(line->mass, input.vesselWeight);
            std::string cell(1, '\t');
            // Without a sum the cell gets three spaces, so the row still has its fifth column.
            cell.append(plus ? *plus : std::string(3, ' '));
            commands.add(insert(cell));
        }
        commands.insertFontCommand(font, size);
        if (i <= kReagentLines) {
            ++reagentRows;
        }
    }
    // Going to the bookmark and extending to the end of the document selects just the rows, which
    // the tabs then split into cells.
    commands.add("[EditBookMark .Name=\"TableBeginning\", .Goto][EndOfDocument 1]"
                 "[TextToTable .ConvertFrom=1]");
    commands.add("[TableAutoFormat .Borders=1, .AutoFit=1]");
    commands.add(
        "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, "
        ".HorizBorder=1, .VertBorder=1, .TopColor=" +
        colour + ", .LeftColor=" + colour + ", .BottomColor=" + colour + ", .RightColor=" + colour +
        ", .HorizColor=" + colour + ", .VertColor=" + colour + "]");
    commands.add("[TableSelectTable][StartOfRow][StartOfColumn][TableSelectRow]");
    commands.add(
        "[FormatBordersAndShading .TopBorder=2, .LeftBorder=2, .BottomBorder=2, .RightBorder=2, "
        ".TopColor=" +
        colour + ", .LeftColor=" + colour + ", .BottomColor=" + colour + ", .RightColor=" + colour +
        "]");
    if (reagentRows > 0 && options.reagents && options.products) {
        commands.add("[StartOfRow][StartOfColumn]");
        // The walk starts in the first heading cell and moves one cell per step. With 2 reagent
        // rows and 4 columns, 8 steps pass the heading and the first reagent row and end in the
        // second, whose bottom border becomes the heavy line.
        for (int i = 0; i < reagentRows * columns; ++i) {
            commands.add("[NextCell]");
        }
        commands.add("[TableSelectRow][FormatBordersAndShading .BottomBorder=4]");
    }
    // The selection made here serves both the font command and the cut that follows.
    commands.add("[EditSelectAll]");
    commands.add("[FormatFont .Bold=" + flag(input.font.printFontBold) +
                 ", .Underline=" + flag(input.font.printFontUnderline) +
                 ", .Italic=" + flag(input.font.printFontItalic) + ", .Strikethrough=" +
                 flag(input.font.printFontStrikeout) + ", .Color=" + colour + "]");
    commands.add("[EditCut][FileClose 2]");
}

bool sendWordCommands(WordCommands& commands, WordTransport& transport) {
    // Nothing is closed on this path, because the link was never opened.
    if (!transport.available() || !transport.open()) {
        return false;
    }
    std::string batch;
    std::size_t count = 0;
    for (const std::string& command : commands.commands()) {
        batch += command;
        count += app::charCount(command);
        // The length is checked after a whole command is added, so commands are never split: 1790
        // characters plus 30 go out as 1820, while exactly 1800 wait for the next command.
        if (count > kWordBatchThreshold) {
            if (!transport.execute(batch)) {
                transport.close();
                return false;
            }
            batch.clear();
            count = 0;
        }
    }
    // The remainder is sent even when empty, and its result decides whether the list is cleared or
    // kept for another attempt.
    const bool result = transport.execute(batch);
    transport.close();
    if (result) {
        commands.clear();
    }
    return result;
}

} // namespace molverix::output
