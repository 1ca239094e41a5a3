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

const app::TextPair kCaption{"О программе", "About"};
const app::TextPair kLabel1{"Перед Вами Molverix\n(программа для химических расчетов)\n",
                            "This program has been designed to calculate masses of reagents and "
                            "products\n"};
const app::TextPair kLabel4{"Molverix v.2.1", "Molverix v.2.1"};
const app::TextPair kOk{"OK", "OK"};
const app::TextPair kHelp{"Help", "Help"};
const app::TextPair kHelpName{"Справка", "Help"};
const app::TextPair kOkDescription{"Закрыть окно", "Close the window"};
const app::TextPair kHelpDescription{"Справка об этом окне", "Help for this window"};

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 194;
constexpr int kFontPixels = 13;

constexpr app::ControlPlace kLabel1Place{"Label1", 0, 8, 361, 41};
constexpr app::ControlPlace kLabel4Place{"Label4", 0, 48, 361, 25};
constexpr app::ControlPlace kOkPlace{"OKBtn", 81, 160, 77, 27};
constexpr app::ControlPlace kHelpPlace{"HelpBtn", 201, 160, 77, 27};

QLabel* makeLabel(QWidget* parent, const app::ControlPlace& place) {
    auto* label = app::PlaceControl(new QLabel(parent), place);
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
    OKBtn = app::PlaceControl(new QPushButton(this), kOkPlace);
    OKBtn->setDefault(true);
    HelpBtn = app::PlaceControl(new QPushButton(this), kHelpPlace);
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, &TAboutBox::HelpBtnClick);

    app::SetHelpContext(this, kAboutHelpContext);
    app::SetHelpContext(OKBtn, kAboutHelpContext);
    app::SetHelpContext(HelpBtn, kAboutHelpContext);
    SetLanguage();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TAboutBox::SetLanguage() {
    setWindowTitle(app::PickText(kCaption));
    setAccessibleName(app::PickText(kCaption));
    Label1->setText(app::PickText(kLabel1));
    // The label's text ends in a line break; a screen reader gets the words alone.
    Label1->setAccessibleName(app::PickText(kLabel1).simplified());
    Label4->setText(app::PickText(kLabel4));
    Label4->setAccessibleName(app::PickText(kLabel4));
    OKBtn->setText(app::PickText(kOk));
    OKBtn->setAccessibleName(app::PickText(kOk));
    OKBtn->setAccessibleDescription(app::PickText(kOkDescription));
    HelpBtn->setText(app::PickText(kHelp));
    HelpBtn->setAccessibleName(app::PickText(kHelpName));
    HelpBtn->setAccessibleDescription(app::PickText(kHelpDescription));
}

void TAboutBox::HelpBtnClick() {
    app::ShowHelpTopic(kAboutHelpContext);
}

void ShowAboutBox(QWidget* parent) {
    TAboutBox box(parent);
    box.exec();
}

} // namespace molverix::worksheet
