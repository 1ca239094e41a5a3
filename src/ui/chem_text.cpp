// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/chem_text.h"

#include "chem/chem_text_rules.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QScreen>

#include <string>
#include <utility>
#include <vector>

namespace molverix::ui {

namespace {

constexpr char16_t kMiddleDot16 = static_cast<char16_t>(chem::kChemMiddleDot);

// The code point that starts at `i` of `text` (a lone surrogate stands for itself) and the number
// of UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return {QChar::surrogateToUcs4(text.at(i), text.at(i + 1)), 2};
    }
    return {text.at(i).unicode(), 1};
}

// The longest beginning of a right-to-left run that ends with a right-to-left character and is
// at most `room` pixels wide when shaped; empty when not even its first character fits.
QString fittingBeginning(const QString& run, const QFontMetrics& metrics, int room) {
    QString fitting;
    for (qsizetype i = 0; i < run.size();) {
        const auto [code, units] = codePointAt(run, i);
        i += units;
        if (chem::isRightToLeftCharacter(code)) {
            const QString part = run.left(i);
            if (metrics.horizontalAdvance(part) > room) {
                break;
            }
            fitting = part;
        }
    }
    return fitting;
}

} // namespace

ChemTextLayout layOutChemText(const QString& text, const QFontMetrics& metrics, int startX) {
    // The characters as code points with the UTF-16 unit each one starts at.
    std::u32string codes;
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size();) {
        const auto [code, units] = codePointAt(text, i);
        starts.push_back(i);
        codes.push_back(code);
        i += units;
    }
    starts.push_back(text.size());
    const std::vector<chem::TextSpan> runs = chem::rightToLeftRuns(codes);
    auto nextRun = runs.begin();

    ChemTextLayout layout;
    int x = startX;
    bool lowered = false;
    char32_t previous = 0;
    bool first = true;
    for (std::size_t i = 0; i < codes.size();) {
        const char32_t c = codes[i];
        std::size_t count = 1;
        ChemGlyph glyph;
        if (nextRun != runs.end() && nextRun->first == i) {
            count = nextRun->count;
            ++nextRun;
            lowered = false;
            glyph.rightToLeft = true;
            glyph.text = text.mid(starts[i], starts[i + count] - starts[i]);
            glyph.text.replace(QLatin1Char('*'), QChar(kMiddleDot16));
        } else {
            lowered = chem::chemCharacterLowered(c, first, previous, lowered);
            glyph.text = c == U'*' ? QString(QChar(kMiddleDot16))
                                   : text.mid(starts[i], starts[i + 1] - starts[i]);
        }
        // One pixel of space after every run of number characters.
        if (!chem::isChemNumberCharacter(c) && !first && chem::isChemNumberCharacter(previous)) {
            x += 1;
        }
        if (c == U'*') {
            x += 1;
        }
        glyph.x = x;
        glyph.width = metrics.horizontalAdvance(glyph.text);
        glyph.lowered = lowered;
        x += glyph.width;
        if (!glyph.rightToLeft && glyph.text.size() == 1 &&
            glyph.text.at(0) == QChar(kMiddleDot16)) {
            x += 1;
        }
        layout.glyphs.push_back(std::move(glyph));
        previous = codes[i + count - 1];
        first = false;
        i += count;
    }
    layout.end = x;
    return layout;
}

int loweredOffset(const QFont& font) {
    int points = font.pointSize();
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
    const ChemTextLayout layout = layOutChemText(text, screenMetrics, rect.left() + 1);
    const int baseline = rect.top() + painter.fontMetrics().ascent();
    const int offset = loweredOffset(painter.font());
    const int limit = rect.left() + rect.width();
    for (const ChemGlyph& glyph : layout.glyphs) {
        if (glyph.x + glyph.width > limit) {
            if (glyph.rightToLeft) {
                const QString part = fittingBeginning(glyph.text, screenMetrics, limit - glyph.x);
                if (!part.isEmpty()) {
                    painter.drawText(QPoint(glyph.x, baseline), part);
                }
            }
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
    return layOutChemText(text, metrics, 1).end;
}

} // namespace molverix::ui
