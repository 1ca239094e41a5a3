#pragma once

// Help for every window: topics by context number, the F1 key, and message boxes whose F1 opens
// the topic of the window that shows them.
//
//   ShowHelpTopic     shows a topic (Russian number; English topics are 100 higher)
//   SetHelpContext    gives a window its topic: F1 anywhere in it opens that topic
//   ShowMessageBox    a modal message box with the program's buttons, F1 opening a topic
//
// A window sets its context once (`SetHelpContext(this, 71252)`); pressing F1 in any of its
// controls then shows topic 71252, or 71352 while the interface is English.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace molverix::app {

// Help context numbers of the Russian topics; English topics carry the same number + 100.
constexpr int kHelpContents = 71250;
constexpr int kEnglishHelpOffset = 100;

// Shows the topic of `context` (a Russian context number) for the current language, in the
// program's help window. A context without a topic shows the contents.
void ShowHelpTopic(int context);

// F1 pressed anywhere inside `window` shows `context`. Replaces an earlier context.
void SetHelpContext(QWidget* window, int context);

// A modal message box over `parent` with `text`, `icon` and `buttons`; F1 in it shows
// `helpContext` (0: none). Returns the button pressed. The caption is the program's name.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons, int helpContext);

} // namespace molverix::app
