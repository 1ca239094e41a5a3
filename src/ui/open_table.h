// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `openTable`: the one way a window opens a table of the table directory. A table that is
// missing, that the database engine cannot use or that another program keeps locked ends the
// program: the box (caption "Error", stop icon, one button) with the table's message and, on a
// line of its own, the folder it was looked for in; then exit code 1.

#include "app/app_settings.h"
#include "app/tables.h"

#include <QString>

class QWidget;

namespace molverix::ui {

// Shows the fatal table box with `text` and returns when the user has answered it.
void showFatalTableBox(const QString& text);

// Shows the box for `error` and ends the program with exit code 1. Never returns.
[[noreturn]] void endWithTableError(const app::TableOpenError& error);

// Opens table `T` (ElementTable, CompoundTable or ConfigTable) in the table directory
// (`dbPath`, or the current directory when it is empty). Returns only when the table is open.
template <typename T> T openTable() {
    try {
        return T::open(app::settings().dbPath);
    } catch (const app::TableOpenError& error) {
        endWithTableError(error);
    }
}

} // namespace molverix::ui
