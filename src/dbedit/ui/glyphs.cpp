// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>

namespace molverix::dbedit {

namespace {

// Paints each glyph on a transparent square of 16 by 16 pixels and wraps it in an icon.
// `glyphIcon` picks the drawing by its `Glyph` value, and the two directions between name and
// pairs share `arrow`. All coordinates are written for this size, so a change of `kSize` alone
// does not scale the pictures.
constexpr int kSize = 16;

void arrow(QPainter& painter, bool up, const QColor& color) {
    // A row of three small boxes (the pairs) and a line (the name), joined by an arrow.
    painter.setPen(QPen(Qt::black, 1));
    const int boxesY = up ? 11 : 1;
    const int lineY = up ? 2 : 13;
    // The edges run from 1 to 5, 6 to 10 and 11 to 15, which leaves a gap of one between boxes and
    // keeps the row inside the 16 pixels.
    for (int x : {1, 6, 11}) {
        painter.drawRect(x, boxesY, 4, 4);
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(1, lineY, 14, lineY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The tip points at the line: (8, 4) below the line at 2, or (8, 12) above the line at 13.
    const QPolygonF head =
        up ? QPolygonF({{8, 4}, {4, 8}, {12, 8}}) : QPolygonF({{8, 12}, {4, 8}, {12, 8}});
    painter.drawPolygon(head);
}

} // namespace

QIcon glyphIcon(Glyph glyph) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case Glyph::NameFromComposition:
        arrow(painter, true, QColor(0, 110, 200));
        break;
    case Glyph::CompositionFromName:
        arrow(painter, false, QColor(0, 150, 60));
        break;
    case Glyph::SolutionWizard: {
        QPainterPath flask;
        flask.moveTo(6, 1);
        flask.lineTo(10, 1);
        flask.lineTo(10, 6);
        flask.lineTo(15, 15);
        flask.lineTo(1, 15);
        flask.lineTo(6, 6);
        flask.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawPath(flask);
        // Drawn inside the glass: at height 11 the right wall is at about 12.8 and the liquid ends
        // at 12.2, so the black outline stays visible.
        QPainterPath liquid;
        liquid.moveTo(3.8, 11);
        liquid.lineTo(12.2, 11);
        liquid.lineTo(14.2, 14.5);
        liquid.lineTo(1.8, 14.5);
        liquid.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 140, 230));
        painter.drawPath(liquid);
        break;
    }
    case Glyph::Insert:
        painter.setPen(QPen(QColor(0, 140, 40), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(8, 2, 8, 14);
        painter.drawLine(2, 8, 14, 8);
        break;
    case Glyph::Delete:
        // Round caps add half the pen width, 1.5, beyond each end, so the strokes still fit.
        painter.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
        break;
    }
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace molverix::dbedit
