// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// molverix-cli protocol [--db DIR] [--lang ru|en] [--format text|tsv|html] [--options LIST]
//                       [--vessel GRAMS] [--date TEXT] [--pdf FILE] EQUATION
//                       [--mass NAME=VALUE]...
//
// Sets up the worksheet as `balance` does (reagents on lines 1.., products on 9.., the edits in
// the window's order) and writes its protocol: the fixed-width text or the tab-separated text
// of the preview's clipboard commands, the HTML of its word-document command, or a PDF file
// drawn by the same painter as the preview (when the program was built with its windows).

#include "cli/cli_command.h"
#include "output/protocol.h"

#include <string>

namespace molverix::cli {

// Writes the PDF; false with a message when the file cannot be written.
using ProtocolPdfWriter = bool (*)(const output::ProtocolRequest& request, std::string& error);

// Installed by the program when it has a painter; without one --pdf is refused.
void setProtocolPdfWriter(ProtocolPdfWriter writer);

// Reads the --options list (names separated by commas): header, reagents, products, date,
// emptymass, emptycoeff, left, center, right, top, vessel. Nothing ticks what is not named;
// without a placement the table is centred. False with a message for an unknown name or two
// placements.
bool parseProtocolOptions(std::string_view list, output::ProtocolOptions& options,
                          std::string& error);

extern const Command kProtocolCommand;

} // namespace molverix::cli
