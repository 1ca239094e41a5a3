#pragma once

class QApplication;

namespace molverix::app {

// Runs the desktop program on an application object the caller has made: settings defaults, the
// start-up screen (which reads the INI file of the current directory), the main loop. Returns the
// program's exit code.
int RunMolverix(QApplication& application);

} // namespace molverix::app
