// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Window-test helpers around the help: the help window, if one exists, and what a screen reader
// hears as a widget's name.

#include "ui/help_window.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace molverix::testing {

inline ui::HelpWindow* helpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* help = qobject_cast<ui::HelpWindow*>(widget)) {
            return help;
        }
    }
    return nullptr;
}

inline QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

} // namespace molverix::testing
