#pragma once

// Small pieces the worksheet's windows share: a Russian/English text pair chosen by the current
// language, a label placed by its design rectangle, and centring a dialog on the screen.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace molverix::worksheet {

struct TextPair {
    const char* russian;
    const char* english;
};

// The text of the current language.
QString Pick(const TextPair& text);

struct Place {
    int left;
    int top;
    int width;
    int height;
};

// A centred, transparent, word-wrapping label of fixed size at `place`.
QLabel* MakeFixedLabel(QWidget* parent, const char* name, const Place& place);
// Sets the font colour of `widget` (its window text).
void SetTextColour(QWidget* widget, const QColor& colour);
// Moves `window` so that it stands in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);

} // namespace molverix::worksheet
