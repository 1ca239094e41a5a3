// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ui_support.h"

#include "app/font_names.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <climits>

namespace molverix::ui {

namespace {

// Fits heading fonts to their columns, sets up font substitutes and guards the wait cursor. A
// fitting font is found by trying sizes downwards, with headingsFit measuring each one against the
// labels as they are currently laid out. The substitutes are registered in Qt's application-wide
// table, name by name.
constexpr int kSmallestHeadingPoints = 6;
constexpr int kSmallestHeadingPixels = 8;

bool headingsFit(const QFont& font, const std::vector<std::vector<const QLabel*>>& rows, int gap) {
    const QFontMetrics metrics(font);
    for (const std::vector<const QLabel*>& row : rows) {
        // Half of LONG_MIN makes the first heading pass any gap, while the subtraction below
        // cannot overflow.
        long previousRight = LONG_MIN / 2;
        for (const QLabel* label : row) {
            if (label == nullptr || label->text().isEmpty()) {
                continue;
            }
            const int width = metrics.horizontalAdvance(label->text());
            if (width > label->width()) {
                return false;
            }
            // Text 60 wide in a label at 0 of width 100 spans 20 to 80. If the next text starts at
            // 105, the distance is 25. Positions are relative to the parent, so labels of a row
            // must share one.
            const int left = label->x() + (label->width() - width) / 2;
            if (left - previousRight < gap) {
                return false;
            }
            previousRight = left + width;
        }
    }
    return true;
}

void setSize(QFont& font, bool pixels, int size) {
    if (pixels) {
        font.setPixelSize(size);
    } else {
        font.setPointSize(size);
    }
}

} // namespace

WaitCursor::WaitCursor() {
    // Qt stacks override cursors, so guards may nest as long as each one pops its own entry.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

void installFontSubstitute(const std::string& family) {
    const std::vector<std::string> standIns = app::fontStandIns(family);
    if (standIns.empty()) {
        return;
    }
    QStringList families;
    for (const std::string& standIn : standIns) {
        families << toQString(standIn);
    }
    const QString name = toQString(family);
    // Inserting appends to an existing list, so the old entries go first and a repeated call
    // leaves the same result.
    QFont::removeSubstitutions(name);
    QFont::insertSubstitutions(name, families);
}

void installFontSubstitutes() {
    for (const app::FontStandIn& standIn : app::kFontStandIns) {
        const std::string family(standIn.family);
        installFontSubstitute(family);
        for (const std::string_view suffix : app::kCharsetSuffixes) {
            installFontSubstitute(family + std::string(suffix));
        }
    }
}

QFont fittingHeadingFont(const QFont& design, const std::vector<std::vector<const QLabel*>>& rows,
                         int gap) {
    // Qt reports a point size of -1 for a font sized in pixels.
    const bool pixels = design.pointSize() <= 0;
    const int smallest = pixels ? kSmallestHeadingPixels : kSmallestHeadingPoints;
    QFont font = design;
    int size = pixels ? design.pixelSize() : design.pointSize();
    for (; size > smallest; --size) {
        setSize(font, pixels, size);
        if (headingsFit(font, rows, gap)) {
            return font;
        }
    }
    // Reached when no larger size fits, or when the design is already at or below the minimum. A 9
    // point design is measured at 9, 8 and 7, then returned at 6 unmeasured; a 5 point one stays
    // at 5.
    setSize(font, pixels, std::max(size, 1));
    return font;
}

} // namespace molverix::ui
