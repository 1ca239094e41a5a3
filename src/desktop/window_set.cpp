// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/window_set.h"

#include "app/app_settings.h"
#include "dbedit/ui/compound_browser.h"
#include "dbedit/ui/compound_record_dialog.h"
#include "dbedit/ui/divide_dialog.h"
#include "dbedit/ui/periodic_table_picker.h"
#include "dbedit/ui/solution_wizard.h"
#include "lines/worksheet_lines.h"
#include "output/ui/preview_window.h"
#include "output/ui/report_layout.h"
#include "ui/qt_translations.h"
#include "ui/ui_support.h"
#include "ui/web_browser.h"
#include "worksheet/ui/about_box.h"

#include "worksheet/ui/balance_dialog.h"
#include "worksheet/ui/main_window.h"
#include "worksheet/ui/reasons_dialog.h"
#include <exception>

namespace molverix::desktop {

WindowSet::WindowSet() = default;

WindowSet::~WindowSet() {
    // The main window saves the worksheet as it goes, while the dialogs it refers to still exist;
    // then the solution wizard stores its last entries in the same worksheet table.
    m_mainWindow.reset();
    m_solutionWizard.reset();
    // The preview stores its options record as it goes.
    m_preview.reset();
    m_reportLayout.reset();
    m_divideDialog.reset();
    dbedit::destroyPeriodicTablePicker();
}

void WindowSet::createAll() {
    m_balanceDialog = std::make_unique<worksheet::BalanceDialog>();
    m_order << m_balanceDialog->objectName();
    addLanguageWindow(m_balanceDialog->objectName(), false,
                      [window = m_balanceDialog.get()] { window->applyLanguage(); });
    m_reasonsDialog = std::make_unique<worksheet::ReasonsDialog>();
    m_order << m_reasonsDialog->objectName();
    addLanguageWindow(m_reasonsDialog->objectName(), false,
                      [window = m_reasonsDialog.get()] { window->applyLanguage(); });
    // The solution wizard is the first window to open tables; it restores its last entries.
    m_solutionWizard = std::make_unique<dbedit::SolutionWizard>();
    m_order << m_solutionWizard->objectName();
    addLanguageWindow(m_solutionWizard->objectName(), false,
                      [window = m_solutionWizard.get()] { window->applyLanguage(); });
    createPrintWindows();
    m_divideDialog = std::make_unique<dbedit::DivideDialog>();
    m_order << m_divideDialog->objectName();
    addLanguageWindow(m_divideDialog->objectName(), false,
                      [window = m_divideDialog.get()] { window->applyLanguage(); });
    m_mainWindow = std::make_unique<worksheet::MainWindow>(
        *m_balanceDialog, *m_reasonsDialog,
        [this](worksheet::MainWindow& main) { applyLanguageToAll(main); });
    m_order << m_mainWindow->objectName();
    connectMainWindow();
}

void WindowSet::connectMainWindow() {
    worksheet::MainWindow* main = m_mainWindow.get();
    worksheet::MainWindow::Hooks hooks;
    hooks.compoundBrowser = [main] { dbedit::runCompoundBrowser(main); };
    hooks.newCompound = [main]() -> std::optional<std::string> {
        if (!dbedit::runCompoundRecordDialog(main)) {
            return std::nullopt;
        }
        return ui::fromQString(dbedit::newCompoundName());
    };
    if (m_preview) {
        hooks.preview = [preview = m_preview.get()] { preview->showProtocol(); };
    }
    hooks.about = [main] { worksheet::showAboutBox(main); };
    hooks.homePage = [main] {
        ui::openSettingsAddress(main, app::settings().homePageUrl, "HOMEPAGEURL",
                                lines::kMainWindowHelpContext);
    };
    hooks.question = [main] {
        ui::openSettingsAddress(main, app::settings().questionUrl, "QUESTIONURL",
                                lines::kMainWindowHelpContext);
    };
    main->setHooks(std::move(hooks));
}

void WindowSet::createPrintWindows() {
    // Printing is optional: the preview window and the report layout are created here under a
    // guard, and only when both exist does `printAvailable` become true; a failure leaves the
    // print command disabled and the rest of the program working. A table that cannot be opened
    // is not such a failure: it ends the program from inside the window, as everywhere.
    app::printAvailable() = false;
    try {
        output::PrintWindows windows = output::createPrintWindows();
        m_preview = std::move(windows.preview);
        m_reportLayout = std::move(windows.layout);
    } catch (const std::exception&) {
        m_preview.reset();
        m_reportLayout.reset();
        return;
    }
    m_order << m_preview->objectName() << m_reportLayout->objectName();
    addLanguageWindow(m_preview->objectName(), true,
                      [window = m_preview.get()] { window->applyLanguage(); });
    addLanguageWindow(m_reportLayout->objectName(), true,
                      [window = m_reportLayout.get()] { window->applyLanguage(); });
    app::printAvailable() = true;
}

void WindowSet::addLanguageWindow(const QString& name, bool needsPrinting,
                                  std::function<void()> setLanguage) {
    m_languageWindows.push_back({name, needsPrinting, std::move(setLanguage)});
}

void WindowSet::applyLanguageToAll(worksheet::MainWindow& main) {
    // Qt's own texts (message box buttons, the file dialog) follow the program's language.
    ui::useQtTranslations(app::currentLanguage());
    QStringList reached;
    for (const LanguageWindow& window : m_languageWindows) {
        if (window.needsPrinting && !app::printAvailable()) {
            continue;
        }
        window.setLanguage();
        reached << window.name;
    }
    reached << main.objectName();
    // A switch that happens inside the main window's rebuild runs nested in this one; the
    // outermost record is the one kept.
    m_lastLanguageOrder = reached;
    main.applyLanguage();
}

void WindowSet::destroyMainWindow() {
    m_mainWindow.reset();
}

} // namespace molverix::desktop
