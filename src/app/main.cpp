/*
 * Starts the desktop program: it looks for a display, builds the QApplication and lets RunMolverix
 * run on it, whose result becomes the exit code.
 */
#include "app/program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display the windowing system cannot start; say so plainly instead of Qt's abort.
bool displayAvailable() {
    // A platform plugin named here, such as offscreen, may need no display, so the variable alone
    // passes the check.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fputs("molverix: no display found; use the command-line program molverix-cli "
                   "instead (molverix-cli --help)\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    return molverix::app::RunMolverix(application);
}
