// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The help menu's web commands: whether the desktop can open web pages, and opening one.
//
// `detectBrowser` runs once at start and its answer is kept in `browserAvailable()`
// (app/app_settings.h); the two commands are enabled exactly when it is true. `runWithBrowser`
// hands the address to the desktop through QDesktopServices: no shell, no command line.

#include <string>

class QWidget;

namespace molverix::ui {

// The program the desktop opens web pages with, as found by `detectBrowser`; "" before or when
// none was found.
std::string& browserPath();

// Whether the desktop can open web pages: false on the offscreen and minimal platforms (no
// desktop at all); on a freedesktop system true when `xdg-open` is on the PATH or $BROWSER names
// an executable program (its command line read by `browserPathFromCommand`); on other systems
// true. Sets `browserPath`. Needs the application object.
bool detectBrowser();

// Opens `address` in the web browser. False without doing anything when `browserAvailable()` is
// false or the address is no web address (`isWebAddress`); otherwise the desktop's answer. A
// failed start is not reported to the user.
bool runWithBrowser(const std::string& address);

// The web commands: opens `address`, the value of the INI key `iniKey` (HOMEPAGEURL,
// QUESTIONURL), with `runWithBrowser`. When it cannot be opened (it is no web address, or the
// desktop does not take it) a warning box over `parent` says so, names the address and the key,
// and opens help topic `helpContext` on F1. Returns whether the address was opened.
bool openSettingsAddress(QWidget* parent, const std::string& address, const char* iniKey,
                         int helpContext);

} // namespace molverix::ui
