#pragma once

// The long-lived windows of one run and the order in which they come to life.
//
// The start-up screen calls `createAll` at its first tick: every window is created there, in the
// one order this class keeps, each opening its tables as it is created (a missing table ends the
// program from inside the window that opens it first). The preview window and the report layout
// are created under a guard: when either fails, `PrintAvailable` stays false and start-up goes
// on. The main window comes last.

#include <QObject>
#include <QStringList>

#include <memory>

namespace molverix::worksheet {
class TForm1;
}

namespace molverix::app {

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

    worksheet::TForm1* mainWindow() const { return m_mainWindow.get(); }
    // The object names of the windows created so far, in creation order.
    const QStringList& creationOrder() const { return m_order; }

private:
    void createPrintWindows();

    std::unique_ptr<worksheet::TForm1> m_mainWindow;
    QStringList m_order;
};

} // namespace molverix::app
