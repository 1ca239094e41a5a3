// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/web_browser.h"

#include "app/app_settings.h"
#include "app/shell_links.h"
#include "ui/help.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>

namespace molverix::ui {

namespace {

// Opens web and mail addresses in the user's browser and reports those from the settings that
// fail. detectBrowser records the launcher program it finds in browserPath, while runWithBrowser
// checks an address and leaves the opening to Qt's desktop services. openSettingsAddress adds the
// warning box.
const TextPair kCannotOpen{
    "Адрес «%1» не удаётся открыть в веб-браузере. Проверьте ключ %2 в файле molverix.INI: "
    "это должен быть адрес http, https или mailto.",
    "The address \"%1\" cannot be opened in the web browser. Check the key %2 in the file "
    "molverix.INI: it must be an http, https or mailto address."};

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// An executable file named by `program`, found on the PATH when it is a bare name; "" otherwise.
QString executable(const QString& program) {
    if (program.isEmpty()) {
        return {};
    }
    // Only a bare name is looked up on the PATH; anything with a slash is taken as a file path.
    if (!program.contains(QLatin1Char('/'))) {
        return QStandardPaths::findExecutable(program);
    }
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}
#endif

} // namespace

// Returns a reference to one string for the whole program, so writing through it changes what
// later callers read.
std::string& browserPath() {
    static std::string path;
    return path;
}

bool detectBrowser() {
    // Cleared first, so an earlier result does not outlive a detection that finds nothing.
    browserPath().clear();
    const QString platform = QGuiApplication::platformName();
    // These platforms show no windows to a user, so no browser is offered there.
    if (platform == QLatin1String("offscreen") || platform.startsWith(QLatin1String("minimal"))) {
        return false;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        // BROWSER is consulted only when xdg-open is absent. It may be unset, and a null pointer
        // must not reach the string parameter.
        const char* browser = std::getenv("BROWSER");
        program =
            executable(toQString(app::browserPathFromCommand(browser != nullptr ? browser : "")));
    }
    browserPath() = fromQString(program);
    return !program.isEmpty();
#else
    // Elsewhere the system does the opening, so success is reported with browserPath left empty.
    return true;
#endif
}

bool runWithBrowser(const std::string& address) {
    if (!app::browserAvailable() || !app::isWebAddress(address)) {
        return false;
    }
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(toQString(address), QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool openSettingsAddress(QWidget* parent, const std::string& address, const char* iniKey,
                         int helpContext) {
    if (runWithBrowser(address)) {
        return true;
    }
    // Both values go into one arg call, which replaces them in a single pass. Chained calls would
    // take the "%20" of an address for the second placeholder.
    showMessageBox(parent,
                   pickText(kCannotOpen).arg(toQString(address), QString::fromLatin1(iniKey)),
                   QMessageBox::Warning, QMessageBox::Ok, helpContext);
    return false;
}

} // namespace molverix::ui
