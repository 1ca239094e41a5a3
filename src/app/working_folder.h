// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The per-user working folder of an installed program: where `molverix --user-folder` (the
// desktop menu entry) starts, with the delivered tables copied in on first use.
//
//   userWorkingFolder      $MOLVERIX_HOME (a relative one against the current directory), else
//                          $XDG_DATA_HOME/molverix, else $HOME/.local/share/molverix
//                          (`userWorkingDirectory`, the folder molverix-cli reads too)
//   prepareWorkingFolder   creates the folder and copies the delivered tables into it when it
//                          holds none of them

#include <string>

namespace molverix::app {

// The folder named above; "" when neither MOLVERIX_HOME, XDG_DATA_HOME nor HOME is set.
std::string userWorkingFolder();

// Creates `folder` (and its parents) when missing. A folder without any of MENDELEV.DB, OUR.DB
// and CONFIG.DB gets the three from `deliveredTables`, copied under temporary names and then
// renamed into place; a folder that has some is the user's own and is left as it is (a missing
// table there is reported by the program itself). Returns "" on success, else the reason in a
// sentence naming the path.
std::string prepareWorkingFolder(const std::string& folder, const std::string& deliveredTables);

} // namespace molverix::app
