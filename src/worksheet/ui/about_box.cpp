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
const ui::TextPair kLabel1{"Перед Вами Molverix\n(программа для химических расчетов)\n",
                           "This program has been designed to calculate masses of reagents and "
                           "products\n"};
const ui::TextPair kLabel4{"Molverix v.2.1", "Molverix v.2.1"};
const ui::TextPair kOk{"OK", "OK"};
const ui::TextPair kHelp{"Help", "Help"};
const ui::TextPair kHelpName{"Справка", "Help"};
const ui::TextPair kOkDescription{"Закрыть окно", "Close the window"};
const ui::TextPair kHelpDescription{"Справка об этом окне", "Help for this window"};

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 194;
constexpr int kFontPixels = 13;

constexpr ui::ControlPlace kLabel1Place{"Label1", 0, 8, 361, 41};
constexpr ui::ControlPlace kLabel4Place{"Label4", 0, 48, 361, 25};
constexpr ui::ControlPlace kOkPlace{"OKBtn", 81, 160, 77, 27};
constexpr ui::ControlPlace kHelpPlace{"HelpBtn", 201, 160, 77, 27};

QLabel* makeLabel(QWidget* parent, const ui::ControlPlace& place) {
    auto* label = ui::PlaceControl(new QLabel(parent), place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);

    Label1 = makeLabel(this, kLabel1Place);
    Label4 = makeLabel(this, kLabel4Place);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(blue);
    OKBtn = ui::PlaceControl(new QPushButton(this), kOkPlace);
    OKBtn->setDefault(true);
    HelpBtn = ui::PlaceControl(new QPushButton(this), kHelpPlace);
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, &TAboutBox::HelpBtnClick);

    ui::SetHelpContext(this, kAboutHelpContext);
    ui::SetHelpContext(OKBtn, kAboutHelpContext);
    ui::SetHelpContext(HelpBtn, kAboutHelpContext);
    SetLanguage();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TAboutBox::SetLanguage() {
    setWindowTitle(ui::PickText(kCaption));
    setAccessibleName(ui::PickText(kCaption));
    Label1->setText(ui::PickText(kLabel1));
    // The label's text ends in a line break; a screen reader gets the words alone.
    Label1->setAccessibleName(ui::PickText(kLabel1).simplified());
    Label4->setText(ui::PickText(kLabel4));
    Label4->setAccessibleName(ui::PickText(kLabel4));
    OKBtn->setText(ui::PickText(kOk));
    OKBtn->setAccessibleName(ui::PickText(kOk));
    OKBtn->setAccessibleDescription(ui::PickText(kOkDescription));
    HelpBtn->setText(ui::PickText(kHelp));
    HelpBtn->setAccessibleName(ui::PickText(kHelpName));
    HelpBtn->setAccessibleDescription(ui::PickText(kHelpDescription));
}

void TAboutBox::HelpBtnClick() {
    ui::ShowHelpTopic(kAboutHelpContext);
}

void ShowAboutBox(QWidget* parent) {
    TAboutBox box(parent);
    box.exec();
}

} // namespace molverix::worksheet
