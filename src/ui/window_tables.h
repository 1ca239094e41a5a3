// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two small tables every window is built from: its texts, as Russian/English pairs chosen
// for the current language, and the places of its controls.
//
//   const TextPair kCaption{"О программе", "About"};
//   constexpr ControlPlace kOkPlace{"OKBtn", 81, 160, 77, 27};
//   setWindowTitle(pickText(kCaption));
//   placeControl(new QPushButton(this), kOkPlace);

#include "app/app_settings.h"

#include <QString>
#include <QWidget>

namespace molverix::ui {

struct TextPair {
    const char* russian; // UTF-8
    const char* english;
};

// The text of `pair` for `currentLanguage()`, read at the moment of the call.
inline QString pickText(const TextPair& pair) {
    return QString::fromUtf8(app::currentLanguage() == app::Language::English ? pair.english
                                                                              : pair.russian);
}

// A control's object name and its design place in its window's client area, in pixels.
struct ControlPlace {
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

// Gives `widget` the name and place of `place`; returns it.
template <typename Widget> Widget* placeControl(Widget* widget, const ControlPlace& place) {
    widget->setObjectName(QString::fromLatin1(place.name));
    widget->setGeometry(place.x, place.y, place.width, place.height);
    return widget;
}

} // namespace molverix::ui
