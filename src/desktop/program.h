// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QApplication;

namespace molverix::desktop {

// Runs the desktop program on an application object the caller has made: settings defaults, the
// start-up screen (which reads the INI file of the current directory), the main loop. Returns the
// program's exit code. With the argument --user-folder (the desktop menu entry) the program first
// prepares the per-user working folder (`prepareWorkingFolder`) and works there.
int runMolverix(QApplication& application);

} // namespace molverix::desktop
