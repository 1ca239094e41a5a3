#include "app/window_set.h"

#include "app/app_settings.h"
#include "worksheet/balance_dialog.h"
#include "worksheet/main_window.h"
#include "worksheet/solution_dialog.h"

namespace molverix::app {

WindowSet::WindowSet() = default;

WindowSet::~WindowSet() {
    // The main window saves the worksheet as it goes, while the dialogs it refers to still exist.
    m_mainWindow.reset();
}

void WindowSet::createAll() {
    m_formBalance = std::make_unique<worksheet::TFormBalance>();
    m_order << m_formBalance->objectName();
    addLanguageWindow(m_formBalance->objectName(), false,
                      [window = m_formBalance.get()] { window->SetLanguage(); });
    m_formSolution = std::make_unique<worksheet::TFormSolution>();
    m_order << m_formSolution->objectName();
    addLanguageWindow(m_formSolution->objectName(), false,
                      [window = m_formSolution.get()] { window->SetLanguage(); });
    // The solution wizard follows here; it is the first window to open tables.
    createPrintWindows();
    // The vessel-weight and divide dialogs follow here.
    m_mainWindow = std::make_unique<worksheet::TForm1>(
        *m_formBalance, *m_formSolution,
        [this](worksheet::TForm1& main) { SetAllLanguages(main); });
    m_order << m_mainWindow->objectName();
}

void WindowSet::createPrintWindows() {
    // Printing is optional: the preview window and the report layout are created here under a
    // guard, and only when both exist does `PrintAvailable` become true; a failure leaves the
    // print command disabled and the rest of the program working. Until those windows are part
    // of the program, printing stays unavailable.
    PrintAvailable() = false;
}

void WindowSet::addLanguageWindow(const QString& name, bool needsPrinting,
                                  std::function<void()> setLanguage) {
    m_languageWindows.push_back({name, needsPrinting, std::move(setLanguage)});
}

void WindowSet::SetAllLanguages(worksheet::TForm1& main) {
    QStringList reached;
    for (const LanguageWindow& window : m_languageWindows) {
        if (window.needsPrinting && !PrintAvailable()) {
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

} // namespace molverix::app
