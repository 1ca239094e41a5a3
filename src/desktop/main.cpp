// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/program.h"

#include <QApplication>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// Whether an X server answers at `display`, asked the way the windowing system will ask it:
// through the X protocol library, loaded only for this question so that the program does not
// depend on it. Without that library no X display can be used at all.
bool xDisplayReachable(const char* display) {
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    bool reachable = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(display, nullptr);
        if (connection != nullptr) {
            reachable = hasError(connection) == 0;
            disconnect(connection); // also frees a connection that failed
        }
    }
    ::dlclose(library);
    return reachable;
}

// Without a display the windowing system cannot start; say so plainly instead of Qt's abort.
// A platform chosen by name other than X is left to Qt; so is a Wayland session.
bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (isSet(platform) && std::string_view(platform).rfind("xcb", 0) != 0) {
        return true;
    }
    if (!isSet(platform) && isSet(std::getenv("WAYLAND_DISPLAY"))) {
        return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    return isSet(x11) && xDisplayReachable(x11);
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
    return molverix::desktop::runMolverix(application);
}
