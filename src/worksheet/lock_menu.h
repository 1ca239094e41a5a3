// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The lock menu of a coefficient edit: which of its two commands applies, and their texts.

#include "app/app_settings.h"

#include <string>

namespace molverix::worksheet {

// "Заблокировать" / "Fix" is enabled on a free edit that
// holds a number (a lock keeps a value; a blank one would keep nothing), "Разблокировать" /
// "Free" on a locked one, whatever it holds.
struct LockMenu {
    bool N5 = false; // lock
    bool N6 = false; // unlock
};
LockMenu PopupMenu1Popup(bool locked, bool holdsNumber);
std::string LockCommandText(app::Language language);   // N5
std::string UnlockCommandText(app::Language language); // N6

} // namespace molverix::worksheet
