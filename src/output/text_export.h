// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The protocol as text for the clipboard: a fixed-width table for any editor and tab-separated
// lines for a spreadsheet. Both follow the protocol options of the preview window, use the
// report's captions and show the same lines as the report (`lineSelected`).
//
// A typical call: the preview's text command builds `plainTextProtocol(lines, options,
// captions, vesselWeight, now)` and puts the whole text on the clipboard.

#include "output/protocol.h"
#include "output/report_captions.h"

#include <string>

namespace molverix::output {

// The molar mass as the plain text shows it: fixed with 4 decimals, or 3, 2, 1, 0 while that
// is longer than 8 characters (the 0-decimal form even when it is longer still).
std::string plainMoleMassText(double moleMass);

// The fixed-width protocol: 72 characters a line, 80 with the vessel column; lines end with
// CR LF. `now` is the date and time printed after the date label.
std::string plainTextProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                              const ReportCaptions& captions, double vesselWeight,
                              const std::string& now);

// The tab-separated protocol: a heading line and one line per selected worksheet line, CR LF
// after each; nothing padded.
std::string spreadsheetProtocol(const ProtocolLines& lines, const ProtocolOptions& options,
                                const ReportCaptions& captions, double vesselWeight);

} // namespace molverix::output
