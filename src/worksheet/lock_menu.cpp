// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/lock_menu.h"

namespace molverix::worksheet {

namespace {

const char* pick(app::Language language, const char* russian, const char* english) {
    return language == app::Language::English ? english : russian;
}

} // namespace

// The values fill `LockMenu` in field order, `canLock` first. They are never both true, since one
// needs `locked` false and the other true; a free blank edit gives false for both.
LockMenu lockMenuFor(bool locked, bool holdsNumber) {
    return {!locked && holdsNumber, locked};
}

std::string lockCommandText(app::Language language) {
    return pick(language, "Заблокировать", "Fix");
}

std::string freeCommandText(app::Language language) {
    return pick(language, "Разблокировать", "Free");
}

} // namespace molverix::worksheet
