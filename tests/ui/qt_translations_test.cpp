// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts (message box buttons, the file dialog) follow the program's language, at start
// and at every switch of the main window's Language menu.

#include "app/app_settings.h"
#include "ui/qt_translations.h"

#include "window_fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using molverix::testing::WindowFixture;
namespace app = molverix::app;
namespace ui = molverix::ui;
using molverix::worksheet::MainWindow;

namespace {

template <typename Widget> Widget* control(QWidget* window, const char* name) {
    auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no control %s", name);
    }
    return widget;
}

void chooseLanguage(MainWindow* main, const char* item) {
    auto* bar = control<QMenuBar>(main, "MainMenu1");
    auto* menu = control<QMenu>(main, "NLanguage");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    auto* action = control<QAction>(main, item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The texts of the buttons of the confirmation box of the main window's Reset command.
QStringList resetBoxButtons(MainWindow* main) {
    QStringList texts;
    QTimer::singleShot(0, main, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        texts << box->button(QMessageBox::Ok)->text() << box->button(QMessageBox::Cancel)->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    auto* bar = control<QMenuBar>(main, "MainMenu1");
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(control<QAction>(main, "N4")).center());
    return texts; // the box ran modally inside the click
}

QString fileNameLabel() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ui::useQtTranslations(app::Language::English); }

    void qtTextsFollowTheLanguageSwitch() {
        WindowFixture fixture;
        MainWindow* main = fixture.start();
        QCOMPARE(app::currentLanguage(), app::Language::Russian);
        QCOMPARE(resetBoxButtons(main), (QStringList{"OK", "Отмена"}));
        QCOMPARE(fileNameLabel(), QString("&Имя файла:"));
        // A box made before a switch changes with it.
        QDialogButtonBox open(QDialogButtonBox::Cancel);
        QCOMPARE(open.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));

        chooseLanguage(main, "NEnglish");
        QTRY_COMPARE(app::currentLanguage(), app::Language::English);
        QCOMPARE(resetBoxButtons(main), (QStringList{"OK", "Cancel"}));
        QCOMPARE(fileNameLabel(), QString("File &name:"));
        QCOMPARE(open.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));

        chooseLanguage(main, "NRussian");
        QTRY_COMPARE(app::currentLanguage(), app::Language::Russian);
        QCOMPARE(resetBoxButtons(main), (QStringList{"OK", "Отмена"}));
        QCOMPARE(open.button(QDialogButtonBox::Cancel)->text(), QString("Отмена"));
        fixture.stop();

        // A run that starts in English (the saved language) shows Qt's texts in English.
        main = fixture.start();
        chooseLanguage(main, "NEnglish");
        QTRY_COMPARE(app::currentLanguage(), app::Language::English);
        fixture.stop();
        main = fixture.start();
        QCOMPARE(app::currentLanguage(), app::Language::English);
        QCOMPARE(resetBoxButtons(main), (QStringList{"OK", "Cancel"}));
        fixture.stop();
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
