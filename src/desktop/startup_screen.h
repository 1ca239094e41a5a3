// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The start-up screen `TTmpForm`: a small red borderless window with a shadowed title. It is the
// program's anchor: its first timer tick creates the long-lived windows and runs the main window
// modally; when the main window has closed, the next tick closes the screen and the program ends.

#include "desktop/window_set.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace molverix::desktop {

class TTmpForm : public QWidget {
    Q_OBJECT

public:
    explicit TTmpForm(QWidget* parent = nullptr);
    ~TTmpForm() override;

    bool FirstTick() const { return m_firstTick; }
    bool MainClosed() const { return m_mainClosed; }
    const WindowSet& windows() const { return m_windows; }

signals:
    // The screen has closed at the end of the run; `exitCode` is the program's exit code.
    void finished(int exitCode);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();
    // Sets the title on `Label1` and copies it to the two shadow labels.
    void setTitle(const QString& text);

    bool m_firstTick = true;
    bool m_mainClosed = false;
    WindowSet m_windows;

    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label8 = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace molverix::desktop
