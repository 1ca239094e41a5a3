// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The lock menu of a coefficient edit: which of its two commands applies, and their texts.

#include "app/app_settings.h"

#include <string>

namespace molverix::worksheet {

// Which commands the menu enables: locking ("Заблокировать" / "Fix") on a free edit that holds
// a number (a lock keeps a value; a blank one would keep nothing), freeing ("Разблокировать" /
// "Free") on a locked one, whatever it holds.
struct LockMenu {
    bool canLock = false;
    bool canFree = false;
};
LockMenu lockMenuFor(bool locked, bool holdsNumber);
// The texts of the two commands.
std::string lockCommandText(app::Language language);
std::string freeCommandText(app::Language language);

} // namespace molverix::worksheet
