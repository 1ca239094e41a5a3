// SPDX-License-Identifier: GPL-3.0-or-later

// The web commands: nothing is opened without a desktop or for an address that is no web page;
// a web address goes to the desktop's URL handling unchanged.

#include "app/app_settings.h"
#include "app/web_browser.h"

#include <QDesktopServices>
#include <QObject>
#include <QTest>
#include <QUrl>

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class WebBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QDesktopServices::setUrlHandler("https", &m_catcher, "open");
        QDesktopServices::setUrlHandler("file", &m_catcher, "open");
        QDesktopServices::setUrlHandler("mailto", &m_catcher, "open");
        m_catcher.opened.clear();
    }
    void cleanup() {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("mailto");
        molverix::app::BrowserAvailable() = false;
    }

    void noDesktopNoBrowser() {
        // The offscreen platform has no desktop to open pages with.
        QVERIFY(!molverix::app::DetectBrowser());
        QVERIFY(molverix::app::BrowserPath().empty());
        QVERIFY(!molverix::app::RunWithBrowser("https://molverix.example.org/"));
        QVERIFY(m_catcher.opened.isEmpty());
    }

    void onlyWebAddressesReachTheDesktop() {
        molverix::app::BrowserAvailable() = true;
        QVERIFY(molverix::app::RunWithBrowser(molverix::app::Settings().HomePageUrl));
        QVERIFY(molverix::app::RunWithBrowser("mailto:author@example.org"));
        QVERIFY(!molverix::app::RunWithBrowser("file:///etc/passwd"));
        QVERIFY(!molverix::app::RunWithBrowser("/usr/bin/xterm"));
        QVERIFY(!molverix::app::RunWithBrowser("https://example.org/a b"));
        QCOMPARE(m_catcher.opened, (QList<QUrl>{QUrl("https://molverix.example.org/"),
                                                QUrl("mailto:author@example.org")}));
    }

private:
    UrlCatcher m_catcher;
};

QTEST_MAIN(WebBrowserTest)
#include "web_browser_test.moc"
