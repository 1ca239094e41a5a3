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
    bool canLock = false; // lock
    bool canFree = false; // unlock
};
LockMenu lockMenuFor(bool locked, bool holdsNumber);
std::string lockCommandText(app::Language language); // canLock
std::string freeCommandText(app::Language language); // canFree

} // namespace molverix::worksheet
