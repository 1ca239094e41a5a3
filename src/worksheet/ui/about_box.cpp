// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/about_box.h"

#include "app/app_settings.h"
#include "ui/help.h"
#include "ui/window_tables.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace molverix::worksheet {

namespace {

const ui::TextPair kCaption{"О программе", "About"};
// Both texts end in a line break, which the label shows but `applyLanguage` strips from the
// accessible name.
const ui::TextPair kDescription{
    "Перед Вами Molverix\n(программа для химических расчетов)\n",
    "This program has been designed to calculate masses of reagents and "
    "products\n"};
const ui::TextPair kVersion{"Molverix v.2.1", "Molverix v.2.1"};
const ui::TextPair kOk{"OK", "OK"};
const ui::TextPair kHelp{"Help", "Help"};
// The button shows "Help" in both languages; this pair gives a screen reader the translated word
// instead.
const ui::TextPair kHelpName{"Справка", "Help"};
const ui::TextPair kOkDescription{"Закрыть окно", "Close the window"};
const ui::TextPair kHelpDescription{"Справка об этом окне", "Help for this window"};

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 194;
constexpr int kFontPixels = 13;

// These names become the controls' object names, by which `findChild` or a style sheet can address
// them, so they are independent of the member names.
constexpr ui::ControlPlace kDescriptionPlace{"Label1", 0, 8, 361, 41};
constexpr ui::ControlPlace kVersionPlace{"Label4", 0, 48, 361, 25};
// Both buttons are 77 wide with 43 pixels between them (81 + 77 = 158, then 201), which centres
// the pair in the 360-pixel client area.
constexpr ui::ControlPlace kOkPlace{"OKBtn", 81, 160, 77, 27};
constexpr ui::ControlPlace kHelpPlace{"HelpBtn", 201, 160, 77, 27};

// Word wrap lets the long English description break inside its 361 pixels; the label is owned by
// `parent`.
QLabel* makeLabel(QWidget* parent, const ui::ControlPlace& place) {
    auto* label = ui::placeControl(new QLabel(parent), place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The order matters at the end: `applyLanguage` writes into all four controls through their member
// pointers, which are null until the controls have been created.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    // This sets the complete list of window flags; one left out here is switched off, not kept
    // from the default.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    // Sized in pixels because the places are in pixels: the text then does not outgrow its label
    // when the desktop uses another point-to-pixel ratio.
    font.setPixelSize(kFontPixels);
    setFont(font);

    m_description = makeLabel(this, kDescriptionPlace);
    m_version = makeLabel(this, kVersionPlace);
    QPalette blue = m_version->palette();
    // Only the text role changes; the label's background and disabled colours other than the text
    // keep their values.
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_version->setPalette(blue);
    m_okButton = ui::placeControl(new QPushButton(this), kOkPlace);
    m_okButton->setDefault(true);
    m_helpButton = ui::placeControl(new QPushButton(this), kHelpPlace);
    // Without this, Help would become the default button on getting the focus, and Enter would
    // open help instead of closing the window.
    m_helpButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_helpButton, &QPushButton::clicked, this, &AboutBox::showHelp);

    ui::setHelpContext(this, kAboutHelpContext);
    ui::setHelpContext(m_okButton, kAboutHelpContext);
    ui::setHelpContext(m_helpButton, kAboutHelpContext);
    applyLanguage();

    // With no screen reported the window is left where the platform puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Safe to repeat after a language change, since each text is set anew and nothing is added to.
void AboutBox::applyLanguage() {
    setWindowTitle(ui::pickText(kCaption));
    setAccessibleName(ui::pickText(kCaption));
    m_description->setText(ui::pickText(kDescription));
    // The label's text ends in a line break; a screen reader gets the words alone.
    m_description->setAccessibleName(ui::pickText(kDescription).simplified());
    m_version->setText(ui::pickText(kVersion));
    m_version->setAccessibleName(ui::pickText(kVersion));
    m_okButton->setText(ui::pickText(kOk));
    m_okButton->setAccessibleName(ui::pickText(kOk));
    m_okButton->setAccessibleDescription(ui::pickText(kOkDescription));
    m_helpButton->setText(ui::pickText(kHelp));
    m_helpButton->setAccessibleName(ui::pickText(kHelpName));
    m_helpButton->setAccessibleDescription(ui::pickText(kHelpDescription));
}

void AboutBox::showHelp() {
    ui::showHelpTopic(kAboutHelpContext);
}

void showAboutBox(QWidget* parent) {
    // `exec` returns only after the window has closed, so the box on the stack outlives its use;
    // its result is not needed, as OK and closing mean the same.
    AboutBox box(parent);
    box.exec();
}

} // namespace molverix::worksheet
