// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one instance of a window that lives for the whole run: its constructor registers it
// (`adopt`), its destructor lets it go (`release`), and `get` creates it at the first call and
// has it deleted when the application quits.
//
//   ui::RunInstance<DivideDialog> g_instance;
//   DivideDialog::DivideDialog(...) { ...; g_instance.adopt(this); }
//   DivideDialog::~DivideDialog() { g_instance.release(this); }
//   DivideDialog& DivideDialog::instance() { return g_instance.get(); }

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
