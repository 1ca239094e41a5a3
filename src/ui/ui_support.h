// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small pieces every window uses: the conversion between the core's UTF-8 texts and Qt's
// strings, the hour-glass cursor guard, the font substitutes for the design's font names and the
// size at which a row of headings fits its columns.

#include <QFont>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace molverix::ui {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQString(const QString& text) {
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

// Maps the design's font names, with every Windows character-set suffix ("Arial Cyr",
// "Times New Roman CE", "MS Sans Serif") to the family itself and, where it is not installed,
// to the faces of the same letter widths (app/font_names.h): "Arial Cyr" is drawn in Arial or
// else in Liberation Sans. Needs the application object.
void installFontSubstitutes();
// The same for one name of the settings (GRAPHFONTNAME, PRINTFONTNAME): "Tahoma Cyr" is drawn
// in Tahoma. A name without a suffix that is none of the design's families is left to Qt.
void installFontSubstitute(const std::string& family);

// Headings side by side, each label's text centred in it (one row per list, left to right):
// `design` at the largest size, from its own down to 6 points (8 pixels for a font sized in
// pixels), at which every heading's text lies whole inside its label and `gap` pixels or more
// from the text of the next heading of its row. Narrow columns thus get smaller headings rather
// than clipped ones running into each other. Labels without text are passed over.
QFont fittingHeadingFont(const QFont& design, const std::vector<std::vector<const QLabel*>>& rows,
                         int gap);

} // namespace molverix::ui
