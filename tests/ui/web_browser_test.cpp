// SPDX-License-Identifier: GPL-3.0-or-later

// The web commands: nothing is opened without a desktop or for an address that is no web page;
// a web address goes to the desktop's URL handling unchanged, any other one is refused with a
// message naming the INI key.

#include "app/app_settings.h"
#include "ui/web_browser.h"

#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Stands in for the desktop and notes the addresses it is given, in their order. QDesktopServices
// calls the handler by the name "open" with a QUrl, so this must stay a slot with that name and
// parameter.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Catches what would go to the desktop, so no page is opened during the tests. Whether a browser
// counts as present is a shared flag, which tests set by hand and cleanup turns off again. An
// address is then checked on two sides: what the call returns, and what reached the catcher.
class WebBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QDesktopServices::setUrlHandler("https", &m_catcher, "open");
        // file is caught as well, so that such an address, if let through, would show up in the
        // list instead of opening something.
        QDesktopServices::setUrlHandler("file", &m_catcher, "open");
        QDesktopServices::setUrlHandler("mailto", &m_catcher, "open");
        // The catcher is shared by all tests of the class, so addresses from an earlier one must
        // go.
        m_catcher.opened.clear();
    }
    void cleanup() {
        // Handlers apply to the whole process and point to m_catcher, so none may stay behind
        // after the test.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("mailto");
        molverix::app::browserAvailable() = false;
    }

    void noDesktopNoBrowser() {
        // The offscreen platform has no desktop to open pages with.
        QVERIFY(!molverix::ui::detectBrowser());
        QVERIFY(molverix::ui::browserPath().empty());
        // The address is a good one; it is refused because no browser is present.
        QVERIFY(!molverix::ui::runWithBrowser("https://molverix.example.org/"));
        QVERIFY(m_catcher.opened.isEmpty());
    }

    void onlyWebAddressesReachTheDesktop() {
        // Detection finds no browser on this platform, so the flag is set by hand to get as far as
        // the check of the address.
        molverix::app::browserAvailable() = true;
        QVERIFY(molverix::ui::runWithBrowser(molverix::app::settings().homePageUrl));
        QVERIFY(molverix::ui::runWithBrowser("mailto:author@example.org"));
        // Three kinds of refusal: a scheme that is not for the web, a plain path with no scheme,
        // and an https address with a blank in it.
        QVERIFY(!molverix::ui::runWithBrowser("file:///etc/passwd"));
        QVERIFY(!molverix::ui::runWithBrowser("/usr/bin/xterm"));
        QVERIFY(!molverix::ui::runWithBrowser("https://example.org/a b"));
        // Comparing the whole list shows both that the good addresses arrived in order and that
        // the refused ones left nothing.
        QCOMPARE(m_catcher.opened, (QList<QUrl>{QUrl("https://molverix.example.org/"),
                                                QUrl("mailto:author@example.org")}));
    }

    void anAddressThatCannotBeOpenedIsReported() {
        namespace app = molverix::app;
        namespace ui = molverix::ui;
        molverix::app::browserAvailable() = true;
        struct Case {
            const char* address;
            const char* key;
            app::Language language;
            QString expected;
        };
        const Case cases[] = {
            {"file:///etc/passwd", "HOMEPAGEURL", app::Language::Russian,
             "Адрес «file:///etc/passwd» не удаётся открыть в веб-браузере. Проверьте ключ "
             "HOMEPAGEURL в файле molverix.INI: это должен быть адрес http, https или mailto."},
            {"www.example.org", "QUESTIONURL", app::Language::English,
             "The address \"www.example.org\" cannot be opened in the web browser. Check the key "
             "QUESTIONURL in the file molverix.INI: it must be an http, https or mailto address."},
            {"https://example.org/a b", "HOMEPAGEURL", app::Language::English,
             "The address \"https://example.org/a b\" cannot be opened in the web browser. Check "
             "the key HOMEPAGEURL in the file molverix.INI: it must be an http, https or mailto "
             "address."},
        };
        for (const Case& c : cases) {
            // currentLanguage gives a reference to the program's setting, so this switches the
            // language for the whole process. It is set back to Russian after the loop, because
            // cleanup does not do it.
            app::currentLanguage() = c.language;
            QString text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            // The box blocks the call below, so this zero timer fires in the box's own event loop.
            // It notes text and icon, then closes the box with Return.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                text = box->text();
                icon = box->icon();
                QTest::keyClick(box, Qt::Key_Return);
            });
            QVERIFY(!ui::openSettingsAddress(nullptr, c.address, c.key, 71252));
            QCOMPARE(text, c.expected);
            QCOMPARE(icon, QMessageBox::Warning);
        }
        app::currentLanguage() = app::Language::Russian;
        QVERIFY(m_catcher.opened.isEmpty());

        // A web address is opened without a word.
        bool boxShown = false;
        QTimer::singleShot(0, [&] { boxShown = QApplication::activeModalWidget() != nullptr; });
        QVERIFY(ui::openSettingsAddress(nullptr, "https://molverix.example.org/question.html",
                                        "QUESTIONURL", 71252));
        // With no box there is no inner event loop, so the zero timer has not run yet. Without
        // this wait boxShown would be false whatever had happened.
        QTest::qWait(20);
        QVERIFY(!boxShown);
        QCOMPARE(m_catcher.opened,
                 (QList<QUrl>{QUrl("https://molverix.example.org/question.html")}));
    }

    // The main window's two web commands take their addresses from the INI file.
    void theWebCommandsSayWhenTheirAddressCannotBeOpened() {
        namespace app = molverix::app;
        namespace ui = molverix::ui;
        molverix::testing::WindowFixture fixture;
        // One address that must be refused and one that is good, so that the two commands can be
        // told apart by their results.
        auto* main = fixture.start([] {
            app::browserAvailable() = true;
            app::settings().homePageUrl = "file:///etc/passwd";
            app::settings().questionUrl = "https://molverix.example.org/ask";
        });
        // Works the menu with the mouse, as a user would. The menu must be visible before the
        // second click, because the place of an item is taken from the open menu.
        const auto choose = [main](const char* item) {
            auto* bar = main->findChild<QMenuBar*>("MainMenu1");
            auto* menu = main->findChild<QMenu*>("A1");
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(menu->menuAction()).center());
            QTRY_VERIFY(menu->isVisible());
            auto* action = main->findChild<QAction*>(item);
            QVERIFY(action->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        };
        // Counts the boxes and keeps their texts, so a box can still be checked after it has gone.
        molverix::testing::ModalWatcher watcher;
        choose("WWW1");
        QTRY_COMPARE(watcher.count(), 1);
        QVERIFY(
            watcher.texts().first().startsWith("Адрес «file:///etc/passwd» не удаётся открыть"));
        QVERIFY(watcher.texts().first().contains("HOMEPAGEURL"));
        choose("Quest1");
        // Gives an unwanted box time to appear; the count must stay at the one from the first
        // command.
        QTest::qWait(100);
        QCOMPARE(watcher.count(), 1);
        // The refused home page must not be in the list, only the address of the second command.
        QCOMPARE(m_catcher.opened, (QList<QUrl>{QUrl("https://molverix.example.org/ask")}));
        fixture.stop();
    }

private:
    // A member, so it outlives the handlers that init sets on it and cleanup removes.
    UrlCatcher m_catcher;
};

QTEST_MAIN(WebBrowserTest)
#include "web_browser_test.moc"
