// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one instance of a window that lives for the whole run: its constructor registers it
// (`adopt`), its destructor lets it go (`release`), and `get` creates it at the first call and
// has it deleted when the application quits.
//
//   ui::RunInstance<TMnozDlg> g_instance;
//   TMnozDlg::TMnozDlg(...) { ...; g_instance.adopt(this); }
//   TMnozDlg::~TMnozDlg() { g_instance.release(this); }
//   TMnozDlg& TMnozDlg::MnozDlg() { return g_instance.get(); }

#include <QCoreApplication>
#include <QObject>

namespace molverix::ui {

template <typename Window> class RunInstance {
public:
    // The first window adopted stays the instance until it is released.
    void adopt(Window* window) {
        if (m_window == nullptr) {
            m_window = window;
        }
    }
    void release(Window* window) {
        if (m_window == window) {
            m_window = nullptr;
        }
    }
    Window& get() {
        if (m_window == nullptr) {
            auto* window = new Window();
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
        }
        return *m_window;
    }

private:
    Window* m_window = nullptr;
};

} // namespace molverix::ui
