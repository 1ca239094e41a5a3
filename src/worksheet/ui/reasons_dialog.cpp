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
const TextPair kReagentsOnlyListName{"Элементы только в исходных", "Elements in reagents only"};
const TextPair kProductsOnlyListName{"Элементы только в продуктах", "Elements in products only"};

QString ReasonText(balance::ReasonLabel label) {
    return QString::fromUtf8(balance::SolutionReasonText(label, app::CurrentLanguage()));
}

} // namespace

ReasonsDialog::ReasonsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSolution"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui::SetHelpContext(this, kHelpContext);

    m_reagentsOnlyHeading = MakeFixedLabel(this, "Label1", {8, 0, 361, 33});
    m_reagentsOnlyList = MakeFixedLabel(this, "Label2", {8, 32, 361, 25});
    m_productsOnlyHeading = MakeFixedLabel(this, "Label3", {8, 56, 361, 33});
    m_productsOnlyList = MakeFixedLabel(this, "Label4", {8, 88, 361, 25});
    m_proportionsText = MakeFixedLabel(this, "Label5", {0, 0, 377, 105});
    m_locksText = MakeFixedLabel(this, "Label6", {8, 24, 369, 81});
    for (QLabel* label : {m_reagentsOnlyList, m_productsOnlyList, m_proportionsText, m_locksText}) {
        SetTextColour(label, Qt::red);
    }
    m_proportionsText->hide();

    m_okButton = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this),
                                  {"BitBtn1", 112, 120, 65, 25});
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_helpButton = ui::PlaceControl(new QPushButton(this), {"BitBtn2", 200, 120, 65, 25});
    m_helpButton->setAutoDefault(false);
    connect(m_helpButton, &QPushButton::clicked, this, &ReasonsDialog::showHelp);

    applyLanguage();
}

void ReasonsDialog::applyLanguage() {
    setWindowTitle(PickText(kCaption));
    m_reagentsOnlyHeading->setText(ReasonText(balance::ReasonLabel::ReagentsOnly));
    m_productsOnlyHeading->setText(ReasonText(balance::ReasonLabel::ProductsOnly));
    m_proportionsText->setText(ReasonText(balance::ReasonLabel::Proportions));
    m_locksText->setText(ReasonText(balance::ReasonLabel::Locks));
    m_reagentsOnlyList->setAccessibleDescription(PickText(kReagentsOnlyListName));
    m_productsOnlyList->setAccessibleDescription(PickText(kProductsOnlyListName));
    m_helpButton->setText(PickText(kHelp));
    NameHeadingWithList(m_reagentsOnlyHeading, m_reagentsOnlyList);
    NameHeadingWithList(m_productsOnlyHeading, m_productsOnlyList);
}

void ReasonsDialog::fill(const balance::SolutionReasons& reasons) {
    m_reagentsOnlyList->setText(QString::fromStdString(balance::JoinSymbols(reasons.reagentsOnly)));
    m_productsOnlyList->setText(QString::fromStdString(balance::JoinSymbols(reasons.productsOnly)));
    m_reagentsOnlyHeading->setVisible(reasons.showReagentsOnly);
    m_productsOnlyHeading->setVisible(reasons.showProductsOnly);
    m_proportionsText->setVisible(reasons.proportionsImpossible);
    m_locksText->setVisible(reasons.locksImpossible);
    NameHeadingWithList(m_reagentsOnlyHeading, m_reagentsOnlyList);
    NameHeadingWithList(m_productsOnlyHeading, m_productsOnlyList);
}

void ReasonsDialog::showReasons(const balance::SolutionReasons& reasons) {
    fill(reasons);
    CentreOnScreen(this);
    m_okButton->setFocus();
    exec();
}

void ReasonsDialog::showHelp() {
    ui::ShowHelpTopic(kHelpContext);
}

} // namespace molverix::worksheet
