// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The protocol of a calculation: which worksheet lines it shows, the options that steer it, and
// the number formats every output (report, text, spreadsheet, word document) shares.
//
//   ProtocolOptions      the ticks of the preview menu, stored as the 40 marks of record 104
//   ProtocolLine         one worksheet line as saved in CONFIG.DB, with its molar mass
//   lineSelected         the one rule for which lines a protocol shows
//   readProtocolLines    lines 1..16 from the worksheet table
//
// A typical call: the text export reads the saved lines with `readProtocolLines`, asks
// `lineSelected(line, options)` for each of 1..16 and writes the selected ones.

#include "app/config_records.h"
#include "app/tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace molverix::chem {
class Elements;
}

namespace molverix::output {

constexpr std::size_t kOptionMarks = 40;
constexpr int kReagentLines = 8;
constexpr int kProtocolLines = 16;

// The option ticks of the preview window, in the order of their marks in record 104.
struct ProtocolOptions {
    bool header = true;             // title block
    bool reagents = true;           // reagent lines 1..8
    bool products = true;           // product lines 9..16
    bool dateTime = true;           // date and time line
    bool emptyMasses = true;        // also lines whose mass is empty
    bool emptyCoefficients = false; // also lines whose coefficient is empty
    bool leftAligned = false;       // placement: exactly one of the three
    bool centered = true;
    bool rightAligned = false;
    bool topSpace = true;      // one inch of space above
    bool zoomOneToOne = false; // zoom: exactly one of the three
    bool zoomToWidth = false;
    bool zoomToFit = true;
    bool vesselColumn = false; // the column with mass plus vessel weight

    // The fourteen ticks in record order (1 NHeader ... 14 NPlus).
    std::array<bool*, 14> marks();
    std::array<const bool*, 14> marks() const;
    friend bool operator==(const ProtocolOptions&, const ProtocolOptions&) = default;
};

// The 40 marks of record 104: character k is "+" when option k is ticked, "-" otherwise;
// characters 15 to 40 are always "-".
std::string optionsRecordText(const ProtocolOptions& options);
// Sets each of the 14 ticks from its character of `text` ("+" ticked, any other character or a
// position beyond the end unticked). Characters are code points.
void applyOptionsRecordText(std::string_view text, ProtocolOptions& options);
// `vesselWeight` as record 104 keeps it: the general decimal form with up to 15 significant
// digits and a point (0.22587, 12.5, 0).
std::string vesselRecordText(double vesselWeight);
// The vessel weight of record 104's `Mass`: read with `TextToReal`; empty or unreadable gives 0.
double vesselFromRecordText(std::string_view text);

// The weight of the vessel that the optional fifth column adds to each mass: process-wide,
// 0 at start, loaded, changed and stored by the preview window.
double& vesselWeight();

// One worksheet line of the saved worksheet.
struct ProtocolLine {
    int number = 0;
    std::string coefficient;
    std::string compound;
    std::string mass;
    double moleMass = 0; // of Compound in the compound table; 0 when it is not there
};

using ProtocolLines = std::array<std::optional<ProtocolLine>, kProtocolLines>;

// Lines 1..16 of the worksheet table (slot n - 1 holds line n; a missing record gives nothing),
// each with the molar mass of its compound from `compounds` and `elements`. Throws
// `app::TableError` when a statement fails.
ProtocolLines readProtocolLines(const app::ConfigTable& config, const app::CompoundTable& compounds,
                                const chem::Elements& elements);

// Everything a printed protocol needs besides the report font: what the command line hands to
// the PDF painter.
struct ProtocolRequest {
    ProtocolLines lines;
    ProtocolOptions options;
    double vesselWeight = 0;
    std::string now;
    int language = 1; // 1 Russian, 2 English
    std::string path; // the PDF file
};

// Whether a protocol shows the line: its number is 1..16, its coefficient is not empty or
// `emptyCoefficients` is ticked, its compound is not empty, its mass is not empty or `emptyMasses`
// is ticked, and its side is shown (`reagents` for 1..8, `products` for 9..16). A text of blanks is
// empty: the blank entry "  " of the compound lists is no compound, so a line without one never
// shows, whatever the options.
bool lineSelected(const ProtocolLine& line, const ProtocolOptions& options);

// `value` in fixed notation with `decimals` decimals, a point, no leading blanks, rounded to
// nearest; "-0.000" never appears (a value that rounds to zero shows unsigned).
std::string fixedText(double value, int decimals);
// The mass plus the vessel weight, 5 decimals, when `TextToReal` reads the mass; else nothing.
std::optional<std::string> massPlusVessel(std::string_view mass, double vesselWeight);

} // namespace molverix::output
