// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's three tables in a fresh directory, with round element masses (H 1, C 12, O 16,
// ...) and a few compounds, and the long-lived windows started on them as the program starts
// them. Each window test makes its own.

#include "app/app_settings.h"
#include "app/tables.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "desktop/window_set.h"
#include "worksheet/ui/main_window.h"

#include "support/fixture_tables.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace molverix::testing {

class WindowFixture {
public:
    explicit WindowFixture(
        const std::vector<std::string>& names = {"H2", "O2", "H2O", "H2O2", "CH4", "CO2", "Fe", "S",
                                                 "FeS"},
        const std::vector<app::ElementRecord>& elements = elementRecords(
            {{1, "H", 1}, {6, "C", 12}, {8, "O", 16}, {16, "S", 32}, {26, "Fe", 56}})) {
        createFixtureTables(m_dir, elements, names, true);
        m_previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(m_dir.str()));
    }
    ~WindowFixture() {
        m_windows.reset();
        QDir::setCurrent(m_previous);
        app::resetSettings(".");
    }

    const TempDir& dir() const { return m_dir; }

    // A fresh run: the settings of a new process (changed by `configure`, as an INI file would),
    // then every long-lived window, the main window shown.
    worksheet::MainWindow* start(const std::function<void()>& configure = {}) {
        m_windows.reset();
        app::resetSettings(m_dir.str());
        if (configure) {
            configure();
        }
        m_windows = std::make_unique<desktop::WindowSet>();
        m_windows->createAll();
        worksheet::MainWindow* main = m_windows->mainWindow();
        main->show();
        QApplication::setActiveWindow(main);
        (void)QTest::qWaitForWindowExposed(main);
        return main;
    }
    // Ends the run as the program does: the main window is closed, then destroyed.
    void stop() {
        if (m_windows) {
            if (m_windows->mainWindow() != nullptr) {
                m_windows->mainWindow()->close();
            }
            m_windows.reset();
        }
    }
    desktop::WindowSet& windows() { return *m_windows; }

private:
    TempDir m_dir;
    QString m_previous;
    std::unique_ptr<desktop::WindowSet> m_windows;
};

// Answers the modal windows that open while it lives: each one found is handed to `answer`
// (which closes it with a key), and its text is kept.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> answer = {}) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(20);
    }

    const QStringList& texts() const { return m_texts; }
    const QStringList& titles() const { return m_titles; }
    int count() const { return static_cast<int>(m_texts.size()); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == m_last) {
            return;
        }
        if (modal->objectName() == QLatin1String("TForm1")) {
            return; // the main window itself runs modally in the program
        }
        m_last = modal;
        auto* box = qobject_cast<QMessageBox*>(modal);
        m_texts << (box != nullptr ? box->text() : modal->objectName());
        m_titles << modal->windowTitle();
        if (m_answer) {
            m_answer(modal);
        } else {
            QTest::keyClick(modal, Qt::Key_Return);
        }
        m_last = nullptr;
    }

    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    QWidget* m_last = nullptr;
    QStringList m_texts;
    QStringList m_titles;
};

} // namespace molverix::testing
