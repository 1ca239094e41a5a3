// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/report_font_dialog.h"

#include "output/ui/protocol_pdf.h"
#include "output/word_commands.h"
#include "ui/window_tables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace molverix::output {

namespace {

// Lets the user pick a font and a colour in one dialog, by embedding Qt's font chooser above a
// colour list. Each list entry carries its colour number as item data, and 0 marks a colour
// outside the sixteen standard ones. Such a colour gets a temporary seventeenth entry, and its
// value is kept in a member because the number 0 cannot express it.
const ui::TextPair kCaption{"Шрифт", "Font"};
const ui::TextPair kColourLabel{"Цвет:", "Colour:"};
const ui::TextPair kOtherColour{"Другой", "Other"};
// In the order of the word processor's colour numbers 1 to 16.
const ui::TextPair kColourNames[16] = {
    {"Черный", "Black"},
    {"Синий", "Blue"},
    {"Голубой", "Cyan"},
    {"Зеленый", "Green"},
    {"Пурпурный", "Magenta"},
    {"Красный", "Red"},
    {"Желтый", "Yellow"},
    {"Белый", "White"},
    {"Темно-синий", "Dark blue"},
    {"Темно-голубой", "Dark cyan"},
    {"Темно-зеленый", "Dark green"},
    {"Темно-пурпурный", "Dark magenta"},
    {"Темно-красный", "Dark red"},
    {"Оливковый", "Dark yellow"},
    {"Серый", "Dark grey"},
    {"Светло-серый", "Light grey"},
};

} // namespace

ReportFontDialog::ReportFontDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDlg"));
    setWindowTitle(ui::pickText(kCaption));
    auto* layout = new QVBoxLayout(this);
    m_fonts = new QFontDialog(this);
    m_fonts->setObjectName(QStringLiteral("fontChooser"));
    // The embedded chooser shows no buttons because this dialog has its own pair, and the native
    // dialog is ruled out because it could not be placed in a layout.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A dialog is a separate window even when it has a parent; this flag turns it into an ordinary
    // child widget.
    m_fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(m_fonts);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(ui::pickText(kColourLabel), this);
    m_colours = new QComboBox(this);
    m_colours->setObjectName(QStringLiteral("colourCombo"));
    for (int i = 1; i <= 16; ++i) {
        QPixmap swatch(16, 16);
        swatch.fill(toQColor(wordColorValue(i)));
        m_colours->addItem(QIcon(swatch), ui::pickText(kColourNames[i - 1]), i);
    }
    label->setBuddy(m_colours);
    row->addWidget(label);
    row->addWidget(m_colours, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("fontButtons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ReportFontDialog::setChosenFont(const QFont& font, std::uint32_t colour) {
    m_fonts->setCurrentFont(font);
    const int index = wordColorIndex(colour);
    m_otherColour = colour;
    // An extra entry left by an earlier call is removed first, so there is at most one and it sits
    // at index 16.
    if (m_colours->count() > 16) {
        m_colours->removeItem(16);
    }
    if (index == 0) {
        QPixmap swatch(16, 16);
        swatch.fill(toQColor(colour));
        m_colours->addItem(QIcon(swatch), ui::pickText(kOtherColour), 0);
        m_colours->setCurrentIndex(16);
    } else {
        // Numbers start at 1 and list positions at 0: red, number 6, is at position 5.
        m_colours->setCurrentIndex(index - 1);
    }
}

QFont ReportFontDialog::chosenFont() const {
    return m_fonts->currentFont();
}

std::uint32_t ReportFontDialog::chosenColour() const {
    const int index = m_colours->currentData().toInt();
    return index == 0 ? m_otherColour : wordColorValue(index);
}

} // namespace molverix::output
