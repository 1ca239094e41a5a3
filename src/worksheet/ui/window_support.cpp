// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/window_support.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace molverix::worksheet {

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
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void nameHeadingWithList(QLabel* heading, QLabel* list) {
    const QString name =
        list->text().isEmpty() ? QString() : heading->text() + QLatin1Char(' ') + list->text();
    heading->setAccessibleName(name);
    list->setAccessibleName(name);
}

} // namespace molverix::worksheet
