// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The small pictures of the compound editors' glyph buttons, drawn by the program itself so
// that they look the same on every desktop.

#include <QIcon>

namespace molverix::dbedit {

enum class Glyph {
    NameFromComposition, // the pairs go up into the name
    CompositionFromName, // the name goes down into the pairs
    SolutionWizard,      // a flask
    Insert,              // a plus
    Delete,              // a cross
};

QIcon glyphIcon(Glyph glyph);

} // namespace molverix::dbedit
