// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The catalog's texts as QString, for the window files:
//
//   label->setText(qtText(language, "balanceDialog.unbalanced"));
//   box.setText(qtText(language, "web.error.cannotOpen", {address,
//   QStringLiteral("HOMEPAGEURL")}));

#include "app/catalog.h"

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::ui {

// `text(language, id)` converted from UTF-8 once, at the window edge.
inline QString qtText(app::Language language, std::string_view id) {
    return QString::fromStdString(app::text(language, id));
}

// The same with the placeholders filled by `args`, converted to UTF-8 for the lookup.
inline QString qtText(app::Language language, std::string_view id,
                      std::initializer_list<QString> args) {
    std::vector<std::string> utf8;
    utf8.reserve(args.size());
    for (const QString& arg : args) {
        utf8.push_back(arg.toStdString());
    }
    const std::vector<std::string_view> views(utf8.begin(), utf8.end());
    return QString::fromStdString(app::text(language, id, views));
}

} // namespace molverix::ui
