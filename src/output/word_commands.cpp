// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/word_commands.h"

#include "app/text_helpers.h"
#include "chem/chem_text_rules.h"

#include <array>
#include <cmath>

namespace molverix::output {

namespace {

constexpr std::array<std::uint32_t, 16> kWordColours{
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

std::string Insert(std::string_view text) {
    return "[Insert \"" + QuoteForWord(text) + "\"]";
}

} // namespace

std::string QuoteForWord(std::string_view text) {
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

int WordColorIndex(std::uint32_t colour) {
    for (std::size_t i = 0; i < kWordColours.size(); ++i) {
        if (kWordColours[i] == colour) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::uint32_t WordColorValue(int index) {
    return index >= 1 && index <= 16 ? kWordColours[static_cast<std::size_t>(index - 1)] : 0;
}

void WordCommands::InsertFontCommand(const std::string& fontName, int size) {
    add("[Insert \"\r\n\"][Font \"" + QuoteForWord(fontName) + "\", " + std::to_string(size) + "]");
}

void WordCommands::InsertChemTextCommands(std::string_view name) {
    bool announcedLowered = true;
    std::string run;
    for (const chem::ChemRun& chemRun : chem::ChemTextRuns(name)) {
        // Every run differs in class from the one before, so each starts with an announcement.
        if (chemRun.lowered != announcedLowered) {
            add(Insert(run));
            add(chemRun.lowered ? "[Subscript 1]" : "[Subscript 0]");
            announcedLowered = chemRun.lowered;
            run.clear();
        }
        run += chemRun.glyphs;
    }
    add(Insert(run) + "[Subscript 0]");
}

void BuildWordProtocol(WordCommands& commands, const ProtocolLines& lines,
                       const WordProtocolInput& input) {
    const ProtocolOptions& options = input.options;
    const ReportCaptions& captions = input.captions;
    const std::string& font = input.font.PrintFontName;
    const int size = input.font.PrintFontSize;
    const int titleSize = static_cast<int>(std::nearbyint(1.6 * size));
    const std::string colour = std::to_string(WordColorIndex(input.font.PrintFontColor));
    const int columns = options.vesselColumn ? 5 : 4;
    const int alignment = options.leftAligned ? 0 : (options.centered ? 1 : 2);
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };

    commands.clear();
    commands.add("[FileNew]");
    if (options.topSpace) {
        for (int i = 0; i < 3; ++i) {
            commands.InsertFontCommand(font, size);
        }
    }
    if (options.dateTime) {
        commands.InsertFontCommand(font, size);
        commands.add(Insert(captions.dateText + " " + input.now) +
                     "[FormatParagraph .Alignment=2]");
    }
    if (options.header) {
        commands.InsertFontCommand(font, titleSize);
        commands.add(Insert(captions.title) + "[FormatParagraph .Alignment=1]");
        commands.InsertFontCommand(font, size);
        commands.add(Insert(captions.programLine) + "[FormatParagraph .Alignment=1]");
        commands.InsertFontCommand(font, size);
    }
    commands.InsertFontCommand(font, size);
    commands.add("[EditBookMark .Name=\"TableBeginning\", .Add]");
    commands.add("[FormatParagraph .Alignment=" + std::to_string(alignment) + "]");
    commands.add(Insert(captions.coefficientHeading + " " + captions.coefficientHeading2 + "\t" +
                        captions.compoundHeading + "\t" + captions.moleMassHeading + " " +
                        captions.moleMassHeading2 + "\t" + captions.massHeading + " " +
                        captions.massHeading2));
    if (options.vesselColumn) {
        commands.add(
            Insert("\t" + captions.vesselMassHeading + " " + FixedText(input.vesselWeight, 5)));
    }
    commands.InsertFontCommand(font, size);
    int reagentRows = 0;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        if (!line || line->number != i || !LineSelected(*line, options)) {
            continue;
        }
        commands.add(Insert(line->coefficient + "\t"));
        commands.InsertChemTextCommands(line->Compound);
        // The cells are appended piece by piece: g++ 12 warns about an overlap that cannot
        // happen when short literals are concatenated here.
        std::string cells(1, '\t');
        cells.append(FixedText(line->MoleMass, 4)).append(1, '\t').append(line->Mass);
        commands.add(Insert(cells));
        if (options.vesselColumn) {
            const auto plus = MassPlusVessel(line->Mass, input.vesselWeight);
            std::string cell(1, '\t');
            cell.append(plus ? *plus : std::string(3, ' '));
            commands.add(Insert(cell));
        }
        commands.InsertFontCommand(font, size);
        if (i <= kReagentLines) {
            ++reagentRows;
        }
    }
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
        for (int i = 0; i < reagentRows * columns; ++i) {
            commands.add("[NextCell]");
        }
        commands.add("[TableSelectRow][FormatBordersAndShading .BottomBorder=4]");
    }
    commands.add("[EditSelectAll]");
    commands.add("[FormatFont .Bold=" + flag(input.font.PrintFontBold) +
                 ", .Underline=" + flag(input.font.PrintFontUnderline) +
                 ", .Italic=" + flag(input.font.PrintFontItalic) + ", .Strikethrough=" +
                 flag(input.font.PrintFontStrikeout) + ", .Color=" + colour + "]");
    commands.add("[EditCut][FileClose 2]");
}

bool SendWordCommands(WordCommands& commands, WordTransport& transport) {
    if (!transport.available() || !transport.open()) {
        return false;
    }
    std::string batch;
    std::size_t count = 0;
    for (const std::string& command : commands.commands()) {
        batch += command;
        count += app::CharCount(command);
        if (count > kWordBatchThreshold) {
            if (!transport.execute(batch)) {
                transport.close();
                return false;
            }
            batch.clear();
            count = 0;
        }
    }
    const bool result = transport.execute(batch);
    transport.close();
    if (result) {
        commands.clear();
    }
    return result;
}

} // namespace molverix::output
