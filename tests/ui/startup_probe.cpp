// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop program's own start-up, with a watcher that answers each message box as a user
// would, by pressing Return, after printing its caption and text on standard output.

#include "desktop/program.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &application, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        std::printf("%s|%s|%d\n", box->windowTitle().toUtf8().constData(),
                    box->text().toUtf8().constData(), static_cast<int>(box->buttons().size()));
        std::fflush(stdout);
        QTest::keyClick(box, Qt::Key_Return);
    });
    watcher.start(50);
    return molverix::desktop::runMolverix(application);
}
