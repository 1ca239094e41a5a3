#include "app/window_set.h"

#include "app/app_settings.h"
#include "worksheet/main_window.h"

namespace molverix::app {

WindowSet::WindowSet() = default;
WindowSet::~WindowSet() = default;

void WindowSet::createAll() {
    // Balance dialog, solution-reasons dialog and solution wizard come first as their windows
    // are added; the wizard is the first window to open tables.
    createPrintWindows();
    // The vessel-weight and divide dialogs follow here.
    m_mainWindow = std::make_unique<worksheet::TForm1>();
    m_order << m_mainWindow->objectName();
}

void WindowSet::createPrintWindows() {
    // Printing is optional: the preview window and the report layout are created here under a
    // guard, and only when both exist does `PrintAvailable` become true; a failure leaves the
    // print command disabled and the rest of the program working. Until those windows are part
    // of the program, printing stays unavailable.
    PrintAvailable() = false;
}

void WindowSet::destroyMainWindow() {
    m_mainWindow.reset();
}

} // namespace molverix::app
