// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/window_support.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace molverix::worksheet {

// Creates labels and adjusts widgets handed in by the caller, through Qt calls alone; the
// functions share no state and keep no pointer afterwards. A new label belongs to its parent,
// which deletes it.
QLabel* makeFixedLabel(QWidget* parent, const char* name, const Place& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place.left, place.top, place.width, place.height);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(false);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // The palette is a copy, so the change shows only once it is set back; the other colour roles
    // stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The window needs its final size before this call, since half of that size is taken off: 400
    // by 300 around a centre of (959, 519) goes to (759, 369).
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void nameHeadingWithList(QLabel* heading, QLabel* list) {
    // An empty name also removes one set for an earlier, non-empty list.
    const QString name =
        list->text().isEmpty() ? QString() : heading->text() + QLatin1Char(' ') + list->text();
    heading->setAccessibleName(name);
    list->setAccessibleName(name);
}

bool TextWiderThanEdit(const QLineEdit* edit) {
    // The text area as the edit paints it: the style's contents rectangle, less the text
    // margins and the two pixels QLineEdit keeps on either side.
    constexpr int kLineEditMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // A frameless edit reports no line width, so the style takes off no border.
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    // Text that fits exactly is not wider: with contents 100 pixels wide, 96 fit and 97 do not.
    return QFontMetrics(edit->font()).horizontalAdvance(edit->text()) >
           contents.width() - 2 * kLineEditMargin;
}

} // namespace molverix::worksheet
