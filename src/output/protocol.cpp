// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/protocol.h"

#include "app/text_helpers.h"
#include "chem/compounds.h"
#include "chem/elements.h"

#include <charconv>
#include <cmath>

namespace molverix::output {

// Both record functions go through this order, so moving an entry would give saved marks to the
// wrong ticks. The pointers lead into this object and must not outlive it.
std::array<bool*, 14> ProtocolOptions::marks() {
    return {&header,      &reagents,    &products,     &dateTime, &emptyMasses,  &emptyCoefficients,
            &leftAligned, &centered,    &rightAligned, &topSpace, &zoomOneToOne, &zoomToWidth,
            &zoomToFit,   &vesselColumn};
}

// Must list the same order as the overload above: records are written through this one and read
// through the other.
std::array<const bool*, 14> ProtocolOptions::marks() const {
    return {&header,      &reagents,    &products,     &dateTime, &emptyMasses,  &emptyCoefficients,
            &leftAligned, &centered,    &rightAligned, &topSpace, &zoomOneToOne, &zoomToWidth,
            &zoomToFit,   &vesselColumn};
}

// The reference is writable: an assignment through it changes the weight for every later caller.
// No lock guards it.
double& vesselWeight() {
    static double weight = 0;
    return weight;
}

std::string optionsRecordText(const ProtocolOptions& options) {
    // Starting from all "-" leaves the marks after the fourteenth unticked. The default options
    // give "+++++--+-+--+-" and then 26 more "-".
    std::string text(kOptionMarks, '-');
    const auto marks = options.marks();
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (*marks[k]) {
            text[k] = '+';
        }
    }
    return text;
}

// Every tick is overwritten, so a short text does not keep earlier values: "+" leaves the header
// alone ticked, and an empty text unticks all 14.
void applyOptionsRecordText(std::string_view text, ProtocolOptions& options) {
    const auto marks = options.marks();
    std::size_t k = 0;
    std::size_t pos = 0;
    while (k < marks.size()) {
        if (pos >= text.size()) {
            *marks[k++] = false;
            continue;
        }
        // k counts ticks and pos counts bytes, so a character of several bytes uses up one tick:
        // "+é+" ticks the first and the third.
        const std::size_t length = app::utf8SequenceLength(text, pos);
        *marks[k++] = text[pos] == '+';
        pos += length == 0 ? 1 : length;
    }
}

std::string vesselRecordText(double vesselWeight) {
    char buffer[64];
    // to_chars ignores the locale, so the separator is a point everywhere. Fifteen digits hide
    // binary noise: 0.1 + 0.2 is stored as 0.3.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, vesselWeight, std::chars_format::general, 15);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

double vesselFromRecordText(std::string_view text) {
    if (app::TrimText(text).empty()) {
        return 0;
    }
    double value = 0;
    return app::TextToReal(text, value) ? value : 0;
}

ProtocolLines readProtocolLines(const app::ConfigTable& config, const app::CompoundTable& compounds,
                                const chem::Elements& elements) {
    ProtocolLines lines;
    for (int num = 1; num <= kProtocolLines; ++num) {
        const auto record = config.read(num);
        // The slot of a missing record stays empty and later lines do not move up, so slot n - 1
        // still belongs to line n.
        if (!record) {
            continue;
        }
        ProtocolLine line;
        line.number = num;
        line.coefficient = record->coefficient;
        line.compound = record->compound;
        line.mass = record->mass;
        line.moleMass = chem::MoleMassByName(compounds, elements, line.compound);
        lines[static_cast<std::size_t>(num - 1)] = line;
    }
    return lines;
}

namespace {

// Empty as the worksheet means it: nothing but blanks. The compound list's first entry, "  ",
// is how the worksheet stores a line without a compound.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

bool lineSelected(const ProtocolLine& line, const ProtocolOptions& options) {
    return line.number >= 1 && line.number <= kProtocolLines &&
           (!isBlank(line.coefficient) || options.emptyCoefficients) && !isBlank(line.compound) &&
           (!isBlank(line.mass) || options.emptyMasses) &&
           (line.number <= kReagentLines || options.products) &&
           (line.number > kReagentLines || options.reagents);
}

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    }
    // The largest double has 309 digits before the point, so with sign and point there is room for
    // 89 decimals; a longer result falls back to "0".
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("0");
    // With 5 decimals -0.000001 prints as "-0.00000", which holds no digit but 0 and loses its
    // sign; "-0.00001" keeps it.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::optional<std::string> massPlusVessel(std::string_view mass, double vesselWeight) {
    double value = 0;
    if (!app::TextToReal(mass, value)) {
        return std::nullopt;
    }
    // Rounding comes after the addition: 1.5 plus 0.22587 gives "1.72587".
    return fixedText(value + vesselWeight, 5);
}

} // namespace molverix::output
