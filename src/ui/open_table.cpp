// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/open_table.h"

#include "ui/ui_support.h"

#include <QMessageBox>

#include <cstdlib>

namespace molverix::ui {

namespace {
// A failure must not be reported as success, so the program ends with this code.
constexpr int kTableErrorExitCode = 1;
} // namespace

void showFatalTableBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("fatalTableBox"));
    box.exec();
}

void endWithTableError(const app::TableOpenError& error) {
    showFatalTableBox(toQString(app::desktopTableMessage(error)));
    std::exit(kTableErrorExitCode);
}

} // namespace molverix::ui
