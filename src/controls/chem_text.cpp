#include "controls/chem_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace molverix::controls {

// Provisional: plain text until the chemical-text walk lands.
void DrawChemText(QPainter& painter, const QRect& rect, const QString& text, bool transparent) {
    if (!transparent) {
        painter.fillRect(rect, painter.brush());
    }
    painter.drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

int ChemTextWidth(const QPainter& painter, const QString& text) {
    return ChemTextWidth(painter.font(), painter.device(), text);
}

int ChemTextWidth(const QFont& font, const QPaintDevice* device, const QString& text) {
    const QFontMetrics metrics(font, const_cast<QPaintDevice*>(device));
    return 1 + metrics.horizontalAdvance(text);
}

} // namespace molverix::controls
