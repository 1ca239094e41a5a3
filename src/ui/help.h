// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Help for every window: topics by context number, the F1 key, and message boxes whose F1 opens
// the topic of the window that shows them.
//
//   showHelpTopic     shows a topic (Russian number; English topics are 100 higher)
//   setHelpContext    gives a window (or a menu item) its topic: F1 anywhere in it opens it
//   showMessageBox    a modal message box with the program's buttons, F1 opening a topic
//   installHelpHook   resets the help hook's nesting count (the main window, when created)
//   quitHelp          the program needs the help no longer: the help window goes away
//
// A window sets its context once (`setHelpContext(this, 71252)`); pressing F1 in any of its
// controls then shows topic 71252, or 71352 while the interface is English. Every request goes
// through the help hook (app/help_hook.h), which adds the offset of the current language, to the
// program's help window (ui/help_window.h).

#include "app/help_hook.h"

#include <QMessageBox>
#include <QString>

class QAction;
class QWidget;

namespace molverix::ui {

// The Russian topic of the help contents; its English twin is kHelpContents +
// kEnglishHelpOffset (app/help_hook.h).
constexpr int kHelpContents = 71250;

// Shows the topic of `context` (a Russian context number) for the current language, in the
// program's help window. A context without a topic shows a message and the contents.
void showHelpTopic(int context);

// F1 pressed anywhere inside `window` shows `context`. Replaces an earlier context; 0 removes
// it. The innermost widget with a context wins, so a dialog's controls may carry their own.
// The context is kept as the widget's dynamic property "helpContext".
void setHelpContext(QWidget* window, int context);
// F1 while `item` is highlighted in an open menu shows `context` instead of the window's topic.
void setHelpContext(QAction* item, int context);

// A modal message box over `parent` with `text`, `icon` and `buttons`; F1 in it shows
// `helpContext` (0: none). Returns the button pressed. The caption is the program's name.
QMessageBox::StandardButton showMessageBox(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons, int helpContext);

// Sets the help hook's nesting count to 0.
void installHelpHook();

// Tells the help that the program needs it no longer: the help window is closed and freed.
void quitHelp();

} // namespace molverix::ui
