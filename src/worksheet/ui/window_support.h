// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small pieces the worksheet's windows share: the text pairs and control places of
// ui/window_tables.h, a label placed by its design rectangle, and centring a dialog on the screen.

#include "ui/window_tables.h"

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace molverix::worksheet {

using ui::pickText;
using ui::TextPair;

struct Place {
    int left;
    int top;
    int width;
    int height;
};

// A centred, transparent, word-wrapping label of fixed size at `place`.
QLabel* makeFixedLabel(QWidget* parent, const char* name, const Place& place);
// Sets the font colour of `widget` (its window text).
void setTextColour(QWidget* widget, const QColor& colour);
// Moves `window` so that it stands in the middle of the screen it is on.
void centreOnScreen(QWidget* window);
// A screen reader presenting a dialog reads only its labels of three words or more, so a short
// list of element symbols ("H, O") under its heading would go unheard. Both labels get the
// heading, a blank and the list as their accessible name, which the reader says once (as the
// command line prints it); with an empty list both keep their own texts.
void nameHeadingWithList(QLabel* heading, QLabel* list);
// Whether the text of `edit` is wider than the part of the edit that shows text, so that only a
// piece of it is seen at a time.
bool TextWiderThanEdit(const QLineEdit* edit);

} // namespace molverix::worksheet
