// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The long-lived windows of one run and the order in which they come to life.
//
// The start-up screen calls `createAll` at its first tick: every window is created there, in the
// one order this class keeps, each opening its tables as it is created (a missing table ends the
// program from inside the window that opens it first). The preview window and the report layout
// are created under a guard: when either fails, `printAvailable` stays false and start-up goes
// on. The main window comes last.
//
// `applyLanguageToAll` switches the windows to the current language in the same order: every
// window registered with `addLanguageWindow`, those that need printing only while
// `printAvailable`, and the main window last (its part rebuilds the worksheet).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace molverix::dbedit {
class SolutionWizard;
class DivideDialog;
} // namespace molverix::dbedit

namespace molverix::output {
class PreviewWindow;
class ReportLayout;
} // namespace molverix::output

namespace molverix::worksheet {
class MainWindow;
class BalanceDialog;
class ReasonsDialog;
} // namespace molverix::worksheet

namespace molverix::desktop {

class WindowSet {
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Creates the long-lived windows in their order; the main window last.
    void createAll();
    // Destroys the main window (it saves the worksheet as it goes).
    void destroyMainWindow();

    // Every registered window's `applyLanguage` in creation order, then `main`'s.
    void applyLanguageToAll(worksheet::MainWindow& main);

    // Adds a window to the language switch, after the ones added before. `needsPrinting`: the
    // window exists only when printing is available and is skipped otherwise.
    void addLanguageWindow(const QString& name, bool needsPrinting,
                           std::function<void()> setLanguage);

    worksheet::MainWindow* mainWindow() const { return m_mainWindow.get(); }
    worksheet::BalanceDialog* balanceDialog() const { return m_balanceDialog.get(); }
    worksheet::ReasonsDialog* reasonsDialog() const { return m_reasonsDialog.get(); }
    // The object names of the windows created so far, in creation order.
    const QStringList& creationOrder() const { return m_order; }
    // The names of the windows the last `applyLanguageToAll` reached, in its order.
    const QStringList& lastLanguageOrder() const { return m_lastLanguageOrder; }

private:
    struct LanguageWindow {
        QString name;
        bool needsPrinting = false;
        std::function<void()> setLanguage;
    };

    void createPrintWindows();
    // Gives the main window the windows it opens: the compound editors, the about box, the web.
    void connectMainWindow();

    std::unique_ptr<worksheet::BalanceDialog> m_balanceDialog;
    std::unique_ptr<worksheet::ReasonsDialog> m_reasonsDialog;
    std::unique_ptr<dbedit::SolutionWizard> m_solutionWizard;
    std::unique_ptr<output::PreviewWindow> m_preview;
    std::unique_ptr<output::ReportLayout> m_reportLayout;
    std::unique_ptr<dbedit::DivideDialog> m_divideDialog;
    std::unique_ptr<worksheet::MainWindow> m_mainWindow;
    std::vector<LanguageWindow> m_languageWindows;
    QStringList m_order;
    QStringList m_lastLanguageOrder;
};

} // namespace molverix::desktop
