// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The rules behind the program's links to the web browser, without the desktop itself.
//
//   browserPathFromCommand   the program file named by an "open" command line
//   isWebAddress             whether an address may be handed to the desktop as a web page
//
// The desktop side (`runWithBrowser`, `detectBrowser` in ui/web_browser.h) asks these before it
// starts anything.

#include <string>
#include <string_view>

namespace molverix::app {

// The program file of an open command such as `"/usr/bin/firefox" "%1"`: leading double quotes
// are removed, then everything from the first remaining double quote on. A quoted path with a
// quoted placeholder gives the bare path; an unquoted path followed by arguments keeps the
// arguments (and so names no file); the empty text gives "".
std::string browserPathFromCommand(std::string_view command);

// True for an address the web commands may open: an absolute http, https or mailto address
// (scheme compared blind to case) with something after the scheme, no blanks or control
// characters, at most 2048 bytes. Everything else (empty, relative, file:, javascript:, a local
// path) is refused, so a setting can never make the web command open a local file or program.
bool isWebAddress(std::string_view address);

} // namespace molverix::app
