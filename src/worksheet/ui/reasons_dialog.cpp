// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/reasons_dialog.h"

#include "app/app_settings.h"
#include "ui/help.h"
#include "worksheet/ui/window_support.h"

#include <QLabel>
#include <QPushButton>

namespace molverix::worksheet {

namespace {

constexpr int kHelpContext = 71258;
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 148;

const TextPair kCaption{"Причины отсутствия решения", "Reasons of invalid solution"};
// The explanations (Label1, Label3, Label5, Label6) are the core's texts, which the command
// line prints too (`balance::SolutionReasonText`).
const TextPair kHelp{"Справка", "Help"};
const TextPair kLabel2Name{"Элементы только в исходных", "Elements in reagents only"};
const TextPair kLabel4Name{"Элементы только в продуктах", "Elements in products only"};

QString ReasonText(balance::ReasonLabel label) {
    return QString::fromUtf8(balance::SolutionReasonText(label, app::CurrentLanguage()));
}

} // namespace

TFormSolution::TFormSolution(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSolution"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui::SetHelpContext(this, kHelpContext);

    Label1 = MakeFixedLabel(this, "Label1", {8, 0, 361, 33});
    Label2 = MakeFixedLabel(this, "Label2", {8, 32, 361, 25});
    Label3 = MakeFixedLabel(this, "Label3", {8, 56, 361, 33});
    Label4 = MakeFixedLabel(this, "Label4", {8, 88, 361, 25});
    Label5 = MakeFixedLabel(this, "Label5", {0, 0, 377, 105});
    Label6 = MakeFixedLabel(this, "Label6", {8, 24, 369, 81});
    for (QLabel* label : {Label2, Label4, Label5, Label6}) {
        SetTextColour(label, Qt::red);
    }
    Label5->hide();

    BitBtn1 = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this),
                               {"BitBtn1", 112, 120, 65, 25});
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn2 = ui::PlaceControl(new QPushButton(this), {"BitBtn2", 200, 120, 65, 25});
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSolution::BitBtn2Click);

    SetLanguage();
}

void TFormSolution::SetLanguage() {
    setWindowTitle(PickText(kCaption));
    Label1->setText(ReasonText(balance::ReasonLabel::Label1));
    Label3->setText(ReasonText(balance::ReasonLabel::Label3));
    Label5->setText(ReasonText(balance::ReasonLabel::Label5));
    Label6->setText(ReasonText(balance::ReasonLabel::Label6));
    Label2->setAccessibleDescription(PickText(kLabel2Name));
    Label4->setAccessibleDescription(PickText(kLabel4Name));
    BitBtn2->setText(PickText(kHelp));
    NameHeadingWithList(Label1, Label2);
    NameHeadingWithList(Label3, Label4);
}

void TFormSolution::FormActivate(const balance::SolutionReasons& reasons) {
    Label2->setText(QString::fromStdString(balance::JoinSymbols(reasons.reagentsOnly)));
    Label4->setText(QString::fromStdString(balance::JoinSymbols(reasons.productsOnly)));
    Label1->setVisible(reasons.Label1);
    Label3->setVisible(reasons.Label3);
    Label5->setVisible(reasons.Label5);
    Label6->setVisible(reasons.Label6);
    NameHeadingWithList(Label1, Label2);
    NameHeadingWithList(Label3, Label4);
}

void TFormSolution::showReasons(const balance::SolutionReasons& reasons) {
    FormActivate(reasons);
    CentreOnScreen(this);
    BitBtn1->setFocus();
    exec();
}

void TFormSolution::BitBtn2Click() {
    ui::ShowHelpTopic(kHelpContext);
}

} // namespace molverix::worksheet
