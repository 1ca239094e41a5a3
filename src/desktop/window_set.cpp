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
    m_formSolvate.reset();
    // The preview stores its options record as it goes.
    m_preview.reset();
    m_printForm.reset();
    m_mnozDlg.reset();
    dbedit::destroyPeriodicTablePicker();
}

void WindowSet::createAll() {
    m_formBalance = std::make_unique<worksheet::BalanceDialog>();
    m_order << m_formBalance->objectName();
    addLanguageWindow(m_formBalance->objectName(), false,
                      [window = m_formBalance.get()] { window->SetLanguage(); });
    m_formSolution = std::make_unique<worksheet::ReasonsDialog>();
    m_order << m_formSolution->objectName();
    addLanguageWindow(m_formSolution->objectName(), false,
                      [window = m_formSolution.get()] { window->SetLanguage(); });
    // The solution wizard is the first window to open tables; it restores its last entries.
    m_formSolvate = std::make_unique<dbedit::SolutionWizard>();
    m_order << m_formSolvate->objectName();
    addLanguageWindow(m_formSolvate->objectName(), false,
                      [window = m_formSolvate.get()] { window->SetLanguage(); });
    createPrintWindows();
    m_mnozDlg = std::make_unique<dbedit::DivideDialog>();
    m_order << m_mnozDlg->objectName();
    addLanguageWindow(m_mnozDlg->objectName(), false,
                      [window = m_mnozDlg.get()] { window->SetLanguage(); });
    m_mainWindow = std::make_unique<worksheet::MainWindow>(
        *m_formBalance, *m_formSolution,
        [this](worksheet::MainWindow& main) { SetAllLanguages(main); });
    m_order << m_mainWindow->objectName();
    connectMainWindow();
}

void WindowSet::connectMainWindow() {
    worksheet::MainWindow* main = m_mainWindow.get();
    worksheet::MainWindow::Hooks hooks;
    hooks.compoundBrowser = [main] { dbedit::RunCompoundBrowser(main); };
    hooks.newCompound = [main]() -> std::optional<std::string> {
        if (!dbedit::runCompoundRecordDialog(main)) {
            return std::nullopt;
        }
        return ui::FromQString(dbedit::NewCompoundName());
    };
    if (m_preview) {
        hooks.preview = [preview = m_preview.get()] { preview->showProtocol(); };
    }
    hooks.about = [main] { worksheet::ShowAboutBox(main); };
    hooks.homePage = [main] {
        ui::OpenSettingsAddress(main, app::Settings().HomePageUrl, "HOMEPAGEURL",
                                lines::kMainWindowHelpContext);
    };
    hooks.question = [main] {
        ui::OpenSettingsAddress(main, app::Settings().QuestionUrl, "QUESTIONURL",
                                lines::kMainWindowHelpContext);
    };
    main->setHooks(std::move(hooks));
}

void WindowSet::createPrintWindows() {
    // Printing is optional: the preview window and the report layout are created here under a
    // guard, and only when both exist does `PrintAvailable` become true; a failure leaves the
    // print command disabled and the rest of the program working. A table that cannot be opened
    // is not such a failure: it ends the program from inside the window, as everywhere.
    app::PrintAvailable() = false;
    try {
        output::PrintWindows windows = output::CreatePrintWindows();
        m_preview = std::move(windows.preview);
        m_printForm = std::move(windows.layout);
    } catch (const std::exception&) {
        m_preview.reset();
        m_printForm.reset();
        return;
    }
    m_order << m_preview->objectName() << m_printForm->objectName();
    addLanguageWindow(m_preview->objectName(), true,
                      [window = m_preview.get()] { window->SetLanguage(); });
    addLanguageWindow(m_printForm->objectName(), true,
                      [window = m_printForm.get()] { window->SetLanguage(); });
    app::PrintAvailable() = true;
}

void WindowSet::addLanguageWindow(const QString& name, bool needsPrinting,
                                  std::function<void()> setLanguage) {
    m_languageWindows.push_back({name, needsPrinting, std::move(setLanguage)});
}

void WindowSet::SetAllLanguages(worksheet::MainWindow& main) {
    // Qt's own texts (message box buttons, the file dialog) follow the program's language.
    ui::UseQtTranslations(app::CurrentLanguage());
    QStringList reached;
    for (const LanguageWindow& window : m_languageWindows) {
        if (window.needsPrinting && !app::PrintAvailable()) {
            continue;
        }
        window.setLanguage();
        reached << window.name;
    }
    reached << main.objectName();
    // A switch that happens inside the main window's rebuild runs nested in this one; the
    // outermost record is the one kept.
    m_lastLanguageOrder = reached;
    main.SetLanguage();
}

void WindowSet::destroyMainWindow() {
    m_mainWindow.reset();
}

} // namespace molverix::desktop
