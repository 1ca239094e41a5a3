// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The font dialog of the preview's font command: the platform's font chooser with, below it, a
// choice of the sixteen standard colours (the colours the word document knows).

#include <QDialog>

#include <cstdint>

class QComboBox;
class QFontDialog;

namespace molverix::output {

class ReportFontDialog : public QDialog {
public:
    explicit ReportFontDialog(QWidget* parent = nullptr);

    void setChosenFont(const QFont& font, std::uint32_t colour);
    QFont chosenFont() const;
    // 0x00BBGGRR; a colour that is not one of the sixteen is kept as it was given.
    std::uint32_t chosenColour() const;

private:
    QFontDialog* m_fonts = nullptr;
    QComboBox* m_colours = nullptr;
    std::uint32_t m_otherColour = 0;
};

} // namespace molverix::output
