// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/program.h"

#include "app/app_settings.h"
#include "app/paths.h"
#include "app/working_folder.h"
#include "desktop/startup_screen.h"
#include "ui/line_edit_accessible.h"
#include "ui/ui_support.h"
#include "ui/web_browser.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <string>

namespace molverix::desktop {

int runMolverix(QApplication& application) {
    ui::installFontSubstitutes();
    ui::installLineEditAccessible();
    // Started from the desktop menu: work in the per-user folder, with the delivered tables on
    // first use. A folder that cannot be prepared leaves the current directory, where the
    // missing tables are then reported as usual.
    if (QApplication::arguments().contains(QStringLiteral("--user-folder"))) {
        const std::string folder = app::userWorkingFolder();
        const std::string problem =
            app::prepareWorkingFolder(folder, app::deliveredTablesDirectory());
        if (!problem.empty()) {
            std::fprintf(stderr, "molverix: %s\n", problem.c_str());
        } else {
            QDir::setCurrent(ui::toQString(folder));
        }
    }
    // The INI file and the tables are looked up in the directory the program was started in.
    app::resetSettings(ui::fromQString(QDir::currentPath()));
    // Whether the desktop can open web pages is decided once, at start.
    app::browserAvailable() = ui::detectBrowser();

    QApplication::setApplicationName(QStringLiteral("Molverix"));
    // The program ends when the start-up screen closes, not when the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    StartupScreen screen;
    QObject::connect(&screen, &StartupScreen::finished, &application,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    screen.show();
    return QApplication::exec();
}

} // namespace molverix::desktop
