#include "app/program.h"

#include "app/app_settings.h"
#include "app/startup_screen.h"
#include "app/ui_support.h"
#include "app/web_browser.h"

#include <QApplication>
#include <QDir>

namespace molverix::app {

int RunMolverix(QApplication& application) {
    InstallFontSubstitutes();
    // The INI file and the tables are looked up in the directory the program was started in.
    ResetSettings(FromQString(QDir::currentPath()));
    // Whether the desktop can open web pages is decided once, at start.
    BrowserAvailable() = DetectBrowser();

    QApplication::setApplicationName(QStringLiteral("Molverix"));
    // The program ends when the start-up screen closes, not when the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    TTmpForm screen;
    QObject::connect(&screen, &TTmpForm::finished, &application,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    screen.show();
    return QApplication::exec();
}

} // namespace molverix::app
