// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/text_export.h"

#include "app/text_helpers.h"

namespace molverix::output {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kCompoundChars = 40;

std::string Padded(std::string text, int width, void (*pad)(std::string&, int)) {
    pad(text, width);
    return text;
}

} // namespace

std::string PlainMoleMassText(double moleMass) {
    std::string text;
    for (int decimals = 4; decimals >= 0; --decimals) {
        text = FixedText(moleMass, decimals);
        if (app::CharCount(text) <= 8) {
            break;
        }
    }
    return text;
}

std::string PlainTextProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                              const ReportCaptions& captions, double vesselWeight,
                              const std::string& now) {
    const int width = options.NPlus ? 80 : 72;
    const std::string rule = std::string(static_cast<std::size_t>(width), '-') + kLineEnd;
    std::string text;
    for (int i = 0; i < (options.NTop ? 3 : 1); ++i) {
        text += kLineEnd;
    }
    if (options.NTimeDate) {
        text += Padded(captions.dateText + " " + now, width, app::PadLeft) + kLineEnd;
        text += kLineEnd;
    }
    if (options.NHeader) {
        text += Padded(captions.title, width, app::PadCenter) + kLineEnd;
        text += Padded(captions.programLine, width, app::PadCenter) + kLineEnd;
        text += rule;
    }
    text += Padded(captions.QRLabel1, 11, app::PadRight) +
            Padded(captions.QRLabel5, 42, app::PadCenter) +
            Padded(captions.QRLabel6, 9, app::PadCenter) +
            Padded(captions.QRLabel7, 10, app::PadCenter);
    if (options.NPlus) {
        text += Padded(captions.QRL7_d, 8, app::PadLeft);
    }
    text += kLineEnd;
    text += Padded(captions.QRLabel2, 11, app::PadRight) + std::string(42, ' ') +
            Padded(captions.QRLabel3, 9, app::PadCenter) +
            Padded(captions.QRLabel8, 10, app::PadCenter);
    if (options.NPlus) {
        text += Padded(FixedText(vesselWeight, 5), 8, app::PadLeft);
    }
    text += kLineEnd;
    text += rule;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        if (line && line->Num == i && LineSelected(*line, options)) {
            text += Padded(line->Koeff, 11, app::PadLeft);
            text += Padded(app::CutToChars(line->Compound, kCompoundChars), 42, app::PadCenter);
            text += Padded(PlainMoleMassText(line->MoleMass), 8, app::PadLeft) + " ";
            text += Padded(line->Mass, 9, app::PadLeft) + " ";
            if (options.NPlus) {
                text +=
                    Padded(MassPlusVessel(line->Mass, vesselWeight).value_or(""), 8, app::PadLeft);
            }
            text += kLineEnd;
        }
        if (i == kReagentLines && options.NIsh && options.NProd) {
            text += rule;
        }
        if (i == kProtocolLines && (options.NIsh || options.NProd)) {
            text += rule;
        }
    }
    return text;
}

std::string SpreadsheetProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                                const ReportCaptions& captions, double vesselWeight) {
    std::string text = captions.QRLabel1 + " " + captions.QRLabel2 + "\t" + captions.QRLabel5 +
                       "\t" + captions.QRLabel6 + " " + captions.QRLabel3 + "\t" +
                       captions.QRLabel7 + " " + captions.QRLabel8;
    if (options.NPlus) {
        text += "\t" + captions.QRL7_d + " " + FixedText(vesselWeight, 5);
    }
    text += kLineEnd;
    for (int i = 1; i <= kProtocolLines; ++i) {
        const auto& line = lines[static_cast<std::size_t>(i - 1)];
        if (!line || line->Num != i || !LineSelected(*line, options)) {
            continue;
        }
        text += line->Koeff + "\t" + line->Compound + "\t" + FixedText(line->MoleMass, 4) + "\t" +
                line->Mass;
        if (options.NPlus) {
            // A mass that is no number gives one blank (appended as characters: g++ 12 warns
            // about an overlap that cannot happen when short literals are concatenated here).
            text += '\t';
            const auto plus = MassPlusVessel(line->Mass, vesselWeight);
            text.append(plus ? *plus : std::string(1, ' '));
        }
        text += kLineEnd;
    }
    return text;
}

} // namespace molverix::output
