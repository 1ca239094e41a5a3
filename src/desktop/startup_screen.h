// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The start-up screen `StartupScreen`: a small red borderless window with a shadowed title. It is
// the program's anchor: its first timer tick creates the long-lived windows and runs the main
// window modally; when the main window has closed, the next tick closes the screen and the program
// ends.

#include "desktop/window_set.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace molverix::desktop {

class StartupScreen : public QWidget {
    Q_OBJECT

public:
    explicit StartupScreen(QWidget* parent = nullptr);
    ~StartupScreen() override;

    bool firstTick() const { return m_firstTick; }
    bool mainClosed() const { return m_mainClosed; }
    const WindowSet& windows() const { return m_windows; }

signals:
    // The screen has closed at the end of the run; `exitCode` is the program's exit code.
    void finished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tick();
    // Sets the title and copies it to its two shadows.
    void setTitle(const QString& text);

    bool m_firstTick = true;
    bool m_mainClosed = false;
    WindowSet m_windows;

    QLabel* m_picture = nullptr;
    QLabel* m_titleShadow = nullptr;
    QLabel* m_titleLight = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_advert = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace molverix::desktop
