// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/balance_dialog.h"

#include "ui/help.h"
#include "worksheet/ui/window_support.h"

#include <QLabel>
#include <QPushButton>

namespace molverix::worksheet {

namespace {

constexpr int kHelpContext = 71257;
constexpr int kClientWidth = 467;
constexpr int kClientHeight = 142;

const TextPair kCaption{"Баланс по элементам", "Balance of elements"};
const TextPair kLabel1{"Баланс отсутствует по элементам:",
                       "Balance absents for following elements:"};
const TextPair kLabel3{"Баланс полный по элементам:", "Balance is full for following elements:"};
const TextPair kHelp{"Справка", "Help"};
const TextPair kLabel2Name{"Несбалансированные элементы", "Unbalanced elements"};
const TextPair kLabel4Name{"Сбалансированные элементы", "Balanced elements"};

} // namespace

TFormBalance::TFormBalance(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBalance"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui::SetHelpContext(this, kHelpContext);

    Label1 = MakeFixedLabel(this, "Label1", {0, 8, 465, 20});
    Label2 = MakeFixedLabel(this, "Label2", {0, 32, 465, 20});
    Label3 = MakeFixedLabel(this, "Label3", {0, 56, 465, 20});
    Label4 = MakeFixedLabel(this, "Label4", {0, 80, 465, 20});
    SetTextColour(Label1, Qt::red);
    SetTextColour(Label2, Qt::red);

    BitBtn1 = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this),
                               {"BitBtn1", 162, 113, 65, 25});
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = ui::PlaceControl(new QPushButton(this), {"BitBtn2", 242, 113, 65, 25});
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormBalance::BitBtn2Click);

    SetLanguage();
}

void TFormBalance::SetLanguage() {
    setWindowTitle(PickText(kCaption));
    Label1->setText(PickText(kLabel1));
    Label3->setText(PickText(kLabel3));
    Label2->setAccessibleDescription(PickText(kLabel2Name));
    Label4->setAccessibleDescription(PickText(kLabel4Name));
    BitBtn2->setText(PickText(kHelp));
    NameHeadingWithList(Label1, Label2);
    NameHeadingWithList(Label3, Label4);
}

void TFormBalance::fill(const balance::BalanceDialog& content) {
    Label2->setText(QString::fromStdString(content.Label2));
    Label4->setText(QString::fromStdString(content.Label4));
    Label3->setVisible(content.Label3);
    NameHeadingWithList(Label1, Label2);
    NameHeadingWithList(Label3, Label4);
}

void TFormBalance::showBalance(const balance::BalanceDialog& content) {
    fill(content);
    CentreOnScreen(this);
    BitBtn1->setFocus();
    exec();
}

void TFormBalance::BitBtn2Click() {
    ui::ShowHelpTopic(kHelpContext);
}

} // namespace molverix::worksheet
