// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small pieces every window uses: the conversion between the core's UTF-8 texts and Qt's
// strings, the hour-glass cursor guard, and the font substitutes for the design's font names.

#include <QString>

#include <string>
#include <string_view>

namespace molverix::app {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

// Shows the hour-glass cursor for its lifetime and restores the previous one on every exit path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Maps the font names the program's settings use ("Arial Cyr", "MS Sans Serif") to fonts
// installed here (Liberation Sans, then DejaVu Sans).
void InstallFontSubstitutes();

} // namespace molverix::app
