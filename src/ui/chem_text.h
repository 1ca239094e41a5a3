// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Compound names drawn as chemical text: stoichiometric numbers after an element, a bracket or
// another formula character are lowered below the baseline, and "*" is shown as a middle dot.
// The look comes from the characters alone; the stored name carries no markup.
//
//   layOutChemText   where every glyph of a text goes (position, width, lowered or not)
//   DrawChemText     draws one name into a rectangle with the painter's font, brush and pen
//   ChemTextWidth    the horizontal extent DrawChemText uses for a text
//
// Every surface that shows a compound name (the compound lists, the compound grid, the name
// preview of the record dialog, the printed protocol) draws it through these functions.
//
// Typical call: an item delegate sets the painter's brush and pen to the item colours and calls
// DrawChemText(painter, option.rect, name, false); DrawChemText asks layOutChemText for the
// glyphs measured on the screen and paints those that fit.

#include <QString>

#include <vector>

class QFont;
class QFontMetrics;
class QPainter;
class QPaintDevice;
class QRect;

namespace molverix::ui {

// One glyph of a laid-out chemical text. `text` is one character (two UTF-16 units for a
// character outside the Basic Multilingual Plane), or a whole run of right-to-left script
// (`rightToLeft`), which is shaped and drawn in its reading order as one piece; "*" is already
// replaced by the middle dot.
struct ChemGlyph {
    QString text;
    int x = 0;
    int width = 0;
    bool lowered = false;
    bool rightToLeft = false;
};

struct ChemTextLayout {
    std::vector<ChemGlyph> glyphs;
    // The pen position after the last glyph (the start position for an empty text).
    int end = 0;
};

// Lays `text` out from the pen position `startX`, glyph widths from `metrics`:
//   - the number characters are the digits, "," and "."; a digit after TAB, blank, "%", "&",
//     "*", "+", ",", "-", ".", a digit, "\" or "|" (or at the start) stays on the baseline, a
//     digit after any other character starts a lowered run, and the rest of that run of number
//     characters stays lowered (so "2.5" after an element is lowered as a whole);
//   - one pixel of space follows every run of number characters;
//   - "*" becomes the middle dot U+00B7 with one pixel of space before it, and every middle dot
//     drawn gets one pixel of space after it;
//   - a run of right-to-left script (`rightToLeftRuns`: Hebrew or Arabic words with the blanks,
//     numbers and signs between them) is one glyph on the baseline, as wide as the shaped run;
//     the characters before and after it keep their places and rules, and the run counts as
//     its last character for the rules of what follows.
ChemTextLayout layOutChemText(const QString& text, const QFontMetrics& metrics, int startX);

// Pixels by which lowered runs sit below the baseline: the font's size in whole points divided
// by 3 (10 points lower by 3, 8 by 2, 12 by 4). A font sized in pixels is converted to points at
// the screen's resolution.
int loweredOffset(const QFont& font);

// Draws `text` into `rect` (device coordinates of the painter) in the painter's font and pen
// colour. When `transparent` is false the whole rectangle is first filled with the painter's
// brush. Glyphs start at rect.left() + 1 on rect.top(); lowered runs sit `pointSize / 3` pixels
// lower. A glyph is drawn only when it fits whole: its last pixel column (x + width - 1) is at
// or left of rect.right(); the glyphs drawn are therefore the longest prefix that fits. Of a
// right-to-left run that does not fit, the longest beginning in reading order that ends with a
// character of the run and fits is drawn, in its reading order, and nothing after it. The
// painter's font, brush and pen are left as they were. Glyph widths are measured with the font
// on the screen, whatever the painter's device is.
void DrawChemText(QPainter& painter, const QRect& rect, const QString& text, bool transparent);

// Pixels from the left edge of the rectangle to the end of the last glyph when `text` is drawn
// with the painter's font, measured on the painter's own device; 1 for an empty text.
int ChemTextWidth(const QPainter& painter, const QString& text);
// The same with a font measured on a device (nullptr: the screen).
int ChemTextWidth(const QFont& font, const QPaintDevice* device, const QString& text);

} // namespace molverix::ui
