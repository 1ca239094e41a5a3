// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the program finds the tables it is delivered with.
//
// In the build tree every executable sits in <build>/bin and the generated tables in
// <build>/bin/tables; in an installed tree the executables sit in <prefix>/bin and the tables in
// <prefix>/share/molverix/tables. The environment variable MOLVERIX_TABLES overrides both.

#include <string>

namespace molverix::app {

// The directory of the running executable (from /proc/self/exe); "" when it cannot be read.
std::string executableDirectory();

// The directory of the delivered tables: $MOLVERIX_TABLES when set and not empty; otherwise
// <executable dir>/tables when that is a directory; otherwise
// <executable dir>/../share/molverix/tables (returned even when missing, so that opening a
// table there reports the missing file by name).
std::string deliveredTablesDirectory();

// The user's working folder, the one `scripts/run` prepares and starts the desktop program in:
// $MOLVERIX_HOME when set and not empty (a relative one against the current directory), else
// $XDG_DATA_HOME/molverix, else $HOME/.local/share/molverix; "" when none of them is set.
std::string userWorkingDirectory();

// The folder the desktop program reads its tables from when started in `workingDirectory`:
// DBPATH of the molverix.INI there (a relative one against `workingDirectory`), else the folder.
std::string tablesDirectoryOf(const std::string& workingDirectory);

// Whether `directory` holds any of the three table files (then they are the user's own, and a
// missing one is reported rather than taken from elsewhere).
bool holdsTables(const std::string& directory);

} // namespace molverix::app
