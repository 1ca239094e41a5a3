// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace molverix::ui {

namespace {

struct RussianCatalogue {
    QPointer<QTranslator> translator; // owned by the application object; null when unreadable
    bool installed = false;
};

// The Russian catalogue, read at the first call.
RussianCatalogue& russianCatalogue() {
    static RussianCatalogue catalogue = [] {
        RussianCatalogue read;
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            read.translator = translator;
        } else {
            delete translator;
        }
        return read;
    }();
    return catalogue;
}

} // namespace

bool useQtTranslations(app::Language language) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    RussianCatalogue& russian = russianCatalogue();
    if (russian.translator.isNull()) {
        return language == app::Language::English;
    }
    // Installing or removing the catalogue tells every widget; it is done only when the
    // language changes.
    if (language == app::Language::Russian && !russian.installed) {
        russian.installed = QCoreApplication::installTranslator(russian.translator);
    } else if (language == app::Language::English && russian.installed) {
        QCoreApplication::removeTranslator(russian.translator);
        russian.installed = false;
    }
    return true;
}

} // namespace molverix::ui
