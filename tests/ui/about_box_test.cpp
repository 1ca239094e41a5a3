// SPDX-License-Identifier: GPL-3.0-or-later

// The about box: its texts in both languages, its places, its help, and its life from opening to
// closing.

#include "app/app_settings.h"
#include "ui/help.h"
#include "ui/help_window.h"
#include "worksheet/ui/about_box.h"

#include "support/help_window_probe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using molverix::worksheet::AboutBox;
namespace app = molverix::app;
namespace ui = molverix::ui;
using molverix::testing::accessibleName;
using molverix::testing::helpWindow;

// Checks the about box through its object names, so a renamed widget fails a lookup here. Two
// tests build the box directly and read it without showing it; the third opens it through
// showAboutBox and drives it from a timer while that call blocks. The language is shared global
// state that two of the tests change, and cleanup puts it back to Russian after each test, so the
// geometry test, which sets none, runs in Russian.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() {
        ui::quitHelp();
        // Deferred deletions normally wait for an event loop; delivering them here keeps a closed
        // window from being found by the next test's helpWindow(), which searches the top-level
        // widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::currentLanguage() = app::Language::Russian;
    }

    void textsInBothLanguages();
    void controlsStandAtTheirPlaces();
    void helpAndOkFromTheKeyboardAndTheMouse();
};

void AboutBoxTest::textsInBothLanguages() {
    struct Case {
        app::Language language;
        QString caption;
        QString label1;
        QString helpName;
    };
    const Case cases[] = {
        {app::Language::Russian, "О программе",
         "Перед Вами Molverix\n(программа для химических расчетов)\n", "Справка"},
        {app::Language::English, "About",
         "This program has been designed to calculate masses of reagents and products\n", "Help"},
    };
    for (const Case& c : cases) {
        app::currentLanguage() = c.language;
        AboutBox box;
        QCOMPARE(box.windowTitle(), c.caption);
        const auto* label1 = box.findChild<QLabel*>("Label1");
        const auto* label4 = box.findChild<QLabel*>("Label4");
        QCOMPARE(label1->text(), c.label1);
        QCOMPARE(label4->text(), QString("Molverix v.2.1"));
        QCOMPARE(label4->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(box.findChild<QPushButton*>("OKBtn")->text(), QString("OK"));
        // The visible caption stays "Help" in both languages; only the accessible name, checked
        // below, is translated.
        QCOMPARE(box.findChild<QPushButton*>("HelpBtn")->text(), QString("Help"));
        QCOMPARE(accessibleName(&box), c.caption);
        QCOMPARE(accessibleName(box.findChild<QPushButton*>("HelpBtn")), c.helpName);
        // simplified() turns inner line breaks into single spaces and trims the ends, so the
        // Russian text is expected as one line without its final break.
        QCOMPARE(accessibleName(box.findChild<QLabel*>("Label1")), c.label1.simplified());
    }
}

void AboutBoxTest::controlsStandAtTheirPlaces() {
    AboutBox box;
    QCOMPARE(box.size(), QSize(360, 194));
    QCOMPARE(box.minimumSize(), box.maximumSize()); // a dialog frame: not resizable
    QCOMPARE(box.findChild<QLabel*>("Label1")->geometry(), QRect(0, 8, 361, 41));
    QCOMPARE(box.findChild<QLabel*>("Label4")->geometry(), QRect(0, 48, 361, 25));
    // The buttons sit nearly symmetrically: 81 pixels are free on the left and 360 - (201 + 77) =
    // 82 on the right.
    QCOMPARE(box.findChild<QPushButton*>("OKBtn")->geometry(), QRect(81, 160, 77, 27));
    QCOMPARE(box.findChild<QPushButton*>("HelpBtn")->geometry(), QRect(201, 160, 77, 27));
    // The mask drops the vertical flags that alignment() also returns.
    QCOMPARE(box.findChild<QLabel*>("Label1")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

void AboutBoxTest::helpAndOkFromTheKeyboardAndTheMouse() {
    for (const app::Language language : {app::Language::Russian, app::Language::English}) {
        app::currentLanguage() = language;
        const int expected = language == app::Language::English ? 71351 : 71251;
        // QPointer turns null when its widget is destroyed, which the last check relies on.
        QPointer<QWidget> opened;
        int byKey = 0;
        int byButton = 0;
        // Queued before the box opens, because showAboutBox returns only after closing; the box's
        // own event loop runs this.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget();
            QVERIFY(opened != nullptr && opened->objectName() == "AboutBox");
            auto* helpButton = opened->findChild<QPushButton*>("HelpBtn");
            QTest::keyClick(helpButton, Qt::Key_F1);
            byKey = helpWindow()->shownTopic();
            helpWindow()->close();
            QTest::mouseClick(helpButton, Qt::LeftButton);
            byButton = helpWindow()->shownTopic();
            helpWindow()->close();
            QTest::keyClick(opened, Qt::Key_Return); // OK is the default button
        });
        molverix::worksheet::showAboutBox(nullptr);
        QCOMPARE(byKey, expected);
        QCOMPARE(byButton, expected);
        QVERIFY(opened.isNull()); // freed when closed
    }
}

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
