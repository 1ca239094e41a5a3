// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/text_export.h"

#include "app/text_helpers.h"

namespace molverix::output {

namespace {

// Turns the protocol lines into clipboard text in two forms: a padded table for reading and
// tab-separated rows for a spreadsheet. Both walk the worksheet numbers in order, skip empty or
// unselected lines and take headings from the captions passed in. They keep no state, so the
// result depends on the arguments alone. Padding is used only in the first form, whose heading and
// row widths must add up to the same total.
constexpr const char* kLineEnd = "\r\n";
// Two characters less than the 42-character compound column, so a long name keeps a gap from its
// neighbours.
constexpr std::size_t kCompoundChars = 40;

// The pad functions change a string in place; taking the text by value leaves the caption or line
// untouched.
std::string padded(std::string text, int width, void (*pad)(std::string&, int)) {
    pad(text, width);
    return text;
}

} // namespace

// 123.4567 has exactly 8 characters and keeps four decimals; 1234.5678 has 9, so it is formatted
// again with three as 1234.568.
std::string plainMoleMassText(double moleMass) {
    std::string text;
    for (int decimals = 4; decimals >= 0; --decimals) {
        text = fixedText(moleMass, decimals);
        if (app::charCount(text) <= 8) {
            break;
        }
    }
    return text;
}

std::string plainTextProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                              const ReportCaptions& captions, double vesselWeight,
                              const std::string& now) {
    // The columns are 11 + 42 + 9 + 10 = 72 characters, and the vessel column adds 8.
    const int width = options.vesselColumn ? 80 : 72;
    const std::string rule = std::string(static_cast<std::size_t>(width), '-') + kLineEnd;
    std::string text;
    for (int i = 0; i < (options.topSpace ? 3 : 1); ++i) {
        text += kLineEnd;
    }
    if (options.dateTime) {
        text += padded(captions.dateText + " " + now, width, app::PadLeft) + kLineEnd;
        text += kLineEnd;
    }
    if (options.header) {
        text += padded(captions.title, width, app::PadCenter) + kLineEnd;
        text += padded(captions.programLine, width, app::PadCenter) + kLineEnd;
        text += rule;
    }
    text += padded(captions.coefficientHeading, 11, app::PadRight) +
            padded(captions.compoundHeading, 42, app::PadCenter) +
            padded(captions.moleMassHeading, 9, app::PadCenter) +
            padded(captions.massHeading, 10, app::PadCenter);
    if (options.vesselColumn) {
        text += padded(captions.vesselMassHeading, 8, app::PadLeft);
    }
    text += kLineEnd;
    text += padded(captions.coefficientHeading2, 11, app::PadRight) + std::string(42, ' ') +
            padded(captions.moleMassHeading2, 9, app::PadCenter) +
            padded(captions.massHeading2, 10, app::PadCenter);
    if (options.vesselColumn) {
        text += padded(fixedText(vesselWeight, 5), 8, app::PadLeft);
    }
    text += kLineEnd;
    text += rule;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        // A slot counts only if it holds the line whose number matches its position.
        if (line && line->number == i && lineSelected(*line, options)) {
            text += padded(line->coefficient, 11, app::PadLeft);
            text += padded(app::cutToChars(line->compound, kCompoundChars), 42, app::PadCenter);
            // 8 characters and a space fill the 9 of the heading, and below 9 and a space fill its
            // 10.
            text += padded(plainMoleMassText(line->moleMass), 8, app::PadLeft) + " ";
            text += padded(line->mass, 9, app::PadLeft) + " ";
            if (options.vesselColumn) {
                text +=
                    padded(massPlusVessel(line->mass, vesselWeight).value_or(""), 8, app::PadLeft);
            }
            text += kLineEnd;
        }
        // The dividing rule makes sense only when both halves of the table are shown; the closing
        // rule needs just one of them.
        if (i == kReagentLines && options.reagents && options.products) {
            text += rule;
        }
        if (i == kProtocolLines && (options.reagents || options.products)) {
            text += rule;
        }
    }
    return text;
}

// The two heading lines of the printed table are joined by a space into one cell per column.
std::string spreadsheetProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                                const ReportCaptions& captions, double vesselWeight) {
    std::string text = captions.coefficientHeading + " " + captions.coefficientHeading2 + "\t" +
                       captions.compoundHeading + "\t" + captions.moleMassHeading + " " +
                       captions.moleMassHeading2 + "\t" + captions.massHeading + " " +
                       captions.massHeading2;
    if (options.vesselColumn) {
        text += "\t" + captions.vesselMassHeading + " " + fixedText(vesselWeight, 5);
    }
    text += kLineEnd;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        if (!line || line->number != i || !lineSelected(*line, options)) {
            continue;
        }
        // Four decimals are kept whatever the length, as no column width limits a cell here.
        text += line->coefficient + "\t" + line->compound + "\t" + fixedText(line->moleMass, 4) +
                "\t" + line->mass;
        if (options.vesselColumn) {
            // A mass that is no number gives one blank (appended as characters: g++ 12 warns
            // about an overlap that cannot happen when short literals are concatenated here).
            text += '\t';
            const auto plus = massPlusVessel(line->mass, vesselWeight);
            text.append(plus ? *plus : std::string(1, ' '));
        }
        text += kLineEnd;
    }
    return text;
}

} // namespace molverix::output
