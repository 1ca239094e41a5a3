// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the compound editors' window tests: the tables on disk as the program's settings
// see them, and the answering of modal windows from a timer with real key and mouse events.

#include "app/app_settings.h"
#include "dbedit/dbedit_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace molverix::testing {

// The tables of `DbEditTables` as the table directory of the settings, in `language`.
class DbEditSettings {
public:
    explicit DbEditSettings(const std::vector<std::string>& names = {"H2O", "NaCl", "Fe", "S"},
                            app::Language language = app::Language::Russian)
        : tables(names) {
        app::resetSettings(tables.dir.str());
        app::settings().dbPath = tables.dir.str();
        app::currentLanguage() = language;
    }
    ~DbEditSettings() { app::currentLanguage() = app::Language::Russian; }

    // The compound table as another reader sees it now.
    app::CompoundTable table() const { return app::CompoundTable::open(tables.dir.str()); }

    DbEditTables tables;
};

// Once a modal window for which `matches` is true is the active modal widget, runs `action` on
// it (from the event loop, as a user would answer it). Gives up after ten seconds, or when
// `context` (the window under test) is destroyed.
inline void onModal(QObject* context, std::function<bool(QWidget*)> matches,
                    std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(context);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, matches, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible() && matches(modal)) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Answers the next message box with the button `button`, clicked with the mouse; its text goes
// to `text` when given.
inline void answerMessageBox(QObject* context, QMessageBox::StandardButton button,
                             QString* text = nullptr) {
    onModal(
        context, [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
        [button, text](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            if (text != nullptr) {
                *text = box->text();
            }
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
}

// Runs `action` once the modal window named `objectName` is shown.
inline void onModalNamed(QObject* context, const QString& objectName,
                         std::function<void(QWidget*)> action) {
    onModal(
        context, [objectName](QWidget* w) { return w->objectName() == objectName; },
        std::move(action));
}

} // namespace molverix::testing
