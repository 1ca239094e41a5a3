// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt's own texts in the program's language: the buttons of message boxes ("Отмена"), the file
// dialog, the context menus of edits. The program's texts are its own Russian/English pairs;
// these come from Qt's translation catalogue (`qtbase_ru.qm`, Debian package
// qt6-translations-l10n) in Qt's translations folder.
//
// The language switch of every window (`WindowSet::applyLanguageToAll`) calls `useQtTranslations`
// first, so a switch at run time reaches Qt's texts as it reaches the program's: widgets that
// show them already are told by Qt's language-change event, the others read them when shown.

#include "app/app_settings.h"

namespace molverix::ui {

// Installs Qt's Russian catalogue for Russian and removes it for English, whose texts are Qt's
// own. The catalogue is read once and kept. Returns false when the Russian catalogue cannot be
// found or read: Qt's texts then stay English and nothing else changes. Needs the application
// object.
bool useQtTranslations(app::Language language);

} // namespace molverix::ui
