// SPDX-License-Identifier: GPL-3.0-or-later

// The windows' way to the catalog's texts: UTF-8 in, QString out, in both directions of the
// placeholders, with nothing of the text or the values lost on the way.

#include "app/program_catalog.h"
#include "ui/catalog_text.h"

#include <QObject>
#include <QTest>

namespace app = molverix::app;

class CatalogQtTest : public QObject {
    Q_OBJECT

private slots:
    void textsCrossIntoQtWhole() {
        const app::Language russian = *app::programCatalog().byTag("ru");
        const app::Language english = *app::programCatalog().byTag("en");
        QCOMPARE(molverix::ui::qtText(russian, "main.menu.database"),
                 QStringLiteral("БД о соединениях"));
        QCOMPARE(molverix::ui::qtText(english, "preview.message.textCopied"),
                 QStringLiteral("Protocol in text format\r\nwas copied into Clipboard"));
        QCOMPARE(molverix::ui::qtText(english, "editor.hint.help"), QString());
        // Values with Cyrillic letters, quotes and a placeholder of their own stay as typed.
        QCOMPARE(molverix::ui::qtText(
                     russian, "web.error.cannotOpen",
                     {QStringLiteral("http://пример.рф/{2}"), QStringLiteral("HOMEPAGEURL")}),
                 QStringLiteral("Адрес «http://пример.рф/{2}» не удаётся открыть в веб-браузере. "
                                "Проверьте ключ HOMEPAGEURL в файле molverix.INI: это должен быть "
                                "адрес http, https или mailto."));
        QCOMPARE(molverix::ui::qtText(russian, "main.menu.databse", {QStringLiteral("x")}),
                 QStringLiteral("main.menu.databse"));
    }
};

QTEST_GUILESS_MAIN(CatalogQtTest)
#include "catalog_text_test.moc"
