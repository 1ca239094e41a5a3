// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ui_support.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QStringList>

namespace molverix::app {

// Qt keeps override cursors on a stack; this pushes one and the destructor pops it, so nested
// guards show the hour-glass until the outermost one ends.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

void InstallFontSubstitutes() {
    // Order is preference: Qt tries these in turn, and only when the requested family itself is
    // missing.
    const QStringList installed{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(QStringLiteral("Arial Cyr"), installed);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), installed);
}

} // namespace molverix::app
