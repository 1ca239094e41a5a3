// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// molverix-cli formula [--db DIR] [--json] TEXT...
//
// Parses each text as a formula on the element table of DIR (default: the delivered tables)
// and prints its composition in slot order and its molar mass. Exit code 0 when every text
// parsed, 2 when one did not, 1 when the element table cannot be used.

#include "cli/cli_command.h"

namespace molverix::cli {

constexpr int kExitNotParsed = 2;

extern const Command kFormulaCommand;

} // namespace molverix::cli
