#pragma once

// Compound names drawn as chemical text: stoichiometric numbers after an element, a bracket or
// another formula character are lowered below the baseline, and "*" is shown as a middle dot.
// The look comes from the characters alone; the stored name carries no markup.
//
//   DrawChemText     draws one name into a rectangle with the painter's font, brush and pen
//   ChemTextWidth    the horizontal extent DrawChemText uses for a text
//
// Every surface that shows a compound name (the compound lists, the compound grid, the name
// preview of the record dialog, the printed protocol) draws it through these two functions.

#include <QString>

class QFont;
class QFontMetrics;
class QPainter;
class QPaintDevice;
class QRect;

namespace molverix::controls {

// Draws `text` into `rect` (device coordinates of the painter) in the painter's font and pen
// colour. When `transparent` is false the whole rectangle is first filled with the painter's
// brush. Glyphs start at rect.left() + 1 on rect.top(); lowered runs sit `pointSize / 3` pixels
// lower. A glyph that does not end at or left of rect.right() is not drawn. The painter's font,
// brush and pen are left as they were. Glyph widths are measured with the font on the screen,
// whatever the painter's device is.
void DrawChemText(QPainter& painter, const QRect& rect, const QString& text, bool transparent);

// Pixels from the left edge of the rectangle to the end of the last glyph when `text` is drawn
// with the painter's font, measured on the painter's own device; 1 for an empty text.
int ChemTextWidth(const QPainter& painter, const QString& text);
// The same with a font measured on a device (nullptr: the screen).
int ChemTextWidth(const QFont& font, const QPaintDevice* device, const QString& text);

} // namespace molverix::controls
