// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/chem_text.h"

#include "controls/chem_text_rules.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QScreen>

namespace molverix::controls {

namespace {

constexpr char16_t kMiddleDot16 = static_cast<char16_t>(kChemMiddleDot);

} // namespace

// Walks the text once, carrying x as the pen position, so each glyph's place depends on the widths
// and gaps before it. An empty text yields no glyphs and an end equal to startX, which is why
// ChemTextWidth gives 1 for it.
ChemTextLayout LayOutChemText(const QString& text, const QFontMetrics& metrics, int startX) {
    ChemTextLayout layout;
    int x = startX;
    bool lowered = false;
    char32_t previous = 0;
    bool first = true;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        // A surrogate pair becomes one glyph and advances i by two; an unpaired half falls through
        // as a single unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        lowered = ChemCharacterLowered(c, first, previous, lowered);
        // One pixel of space after every run of number characters.
        if (!IsChemNumberCharacter(c) && !first && IsChemNumberCharacter(previous)) {
            x += 1;
        }
        ChemGlyph glyph;
        // With x at 10 and a dot 4 pixels wide, "*" is drawn at 11 and leaves x at 16, one pixel
        // free on each side. A middle dot already in the text gets only the trailing pixel.
        if (c == U'*') {
            x += 1;
            glyph.text = QString(QChar(kMiddleDot16));
        } else {
            glyph.text = text.mid(i, units);
        }
        glyph.x = x;
        glyph.width = metrics.horizontalAdvance(glyph.text);
        glyph.lowered = lowered;
        x += glyph.width;
        if (glyph.text.size() == 1 && glyph.text.at(0) == QChar(kMiddleDot16)) {
            x += 1;
        }
        layout.glyphs.push_back(std::move(glyph));
        previous = c;
        first = false;
        i += units;
    }
    layout.end = x;
    return layout;
}

int LoweredOffset(const QFont& font) {
    int points = font.pointSize();
    // Qt reports a point size of -1 for a font sized in pixels, so it is converted here: 16 pixels
    // at 96 dpi are 12 points, giving an offset of 4.
    if (points <= 0 && font.pixelSize() > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
        points = qRound(font.pixelSize() * 72.0 / dpi);
    }
    return points > 0 ? points / 3 : 0;
}

void DrawChemText(QPainter& painter, const QRect& rect, const QString& text, bool transparent) {
    if (!transparent) {
        painter.fillRect(rect, painter.brush());
    }
    if (text.isEmpty()) {
        return;
    }
    // Positions come from the screen's measures so that a name takes the same room in the list,
    // in the grid and on the page; the vertical placement uses the painter's own device.
    const QFontMetrics screenMetrics(painter.font());
    const ChemTextLayout layout = LayOutChemText(text, screenMetrics, rect.left() + 1);
    const int baseline = rect.top() + painter.fontMetrics().ascent();
    const int offset = LoweredOffset(painter.font());
    const int limit = rect.left() + rect.width();
    for (const ChemGlyph& glyph : layout.glyphs) {
        // The limit is one past rect.right(), so a glyph ending exactly there is still drawn.
        // Stopping rather than skipping keeps a later, narrower glyph from appearing after a gap.
        if (glyph.x + glyph.width > limit) {
            break;
        }
        painter.drawText(QPoint(glyph.x, baseline + (glyph.lowered ? offset : 0)), glyph.text);
    }
}

int ChemTextWidth(const QPainter& painter, const QString& text) {
    return ChemTextWidth(painter.font(), painter.device(), text);
}

int ChemTextWidth(const QFont& font, const QPaintDevice* device, const QString& text) {
    const QFontMetrics metrics = device != nullptr
                                     ? QFontMetrics(font, const_cast<QPaintDevice*>(device))
                                     : QFontMetrics(font);
    // Starts at 1 to match the one-pixel inset DrawChemText uses, so the result counts from the
    // rectangle's edge.
    return LayOutChemText(text, metrics, 1).end;
}

} // namespace molverix::controls
