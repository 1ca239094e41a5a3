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
const TextPair kUnbalancedHeading{"Баланс отсутствует по элементам:",
                                  "Balance absents for following elements:"};
const TextPair kBalancedHeading{"Баланс полный по элементам:",
                                "Balance is full for following elements:"};
const TextPair kHelp{"Справка", "Help"};
const TextPair kUnbalancedListName{"Несбалансированные элементы", "Unbalanced elements"};
const TextPair kBalancedListName{"Сбалансированные элементы", "Balanced elements"};

} // namespace

// The controls are made once and the texts are set by `applyLanguage`; the two lists stay blank
// until `fill` gives them content.
BalanceDialog::BalanceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBalance"));
    setFixedSize(kClientWidth, kClientHeight);
    // Removes the question-mark button from the title bar; help is reached by F1 and the Help
    // button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui::setHelpContext(this, kHelpContext);

    // Four rows of 20 pixels, 24 apart (8, 32, 56, 80), each heading directly above its list.
    m_unbalancedHeading = makeFixedLabel(this, "Label1", {0, 8, 465, 20});
    m_unbalancedList = makeFixedLabel(this, "Label2", {0, 32, 465, 20});
    m_balancedHeading = makeFixedLabel(this, "Label3", {0, 56, 465, 20});
    m_balancedList = makeFixedLabel(this, "Label4", {0, 80, 465, 20});
    // Heading and list of the unbalanced elements share the red; the balanced pair keeps the
    // normal text colour.
    setTextColour(m_unbalancedHeading, Qt::red);
    setTextColour(m_unbalancedList, Qt::red);

    m_okButton = ui::placeControl(new QPushButton(QStringLiteral("OK"), this),
                                  {"BitBtn1", 162, 113, 65, 25});
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_helpButton = ui::placeControl(new QPushButton(this), {"BitBtn2", 242, 113, 65, 25});
    // Keeps Enter on OK even while Help has the focus.
    m_helpButton->setAutoDefault(false);
    connect(m_helpButton, &QPushButton::clicked, this, &BalanceDialog::showHelp);

    applyLanguage();
}

void BalanceDialog::applyLanguage() {
    setWindowTitle(pickText(kCaption));
    m_unbalancedHeading->setText(pickText(kUnbalancedHeading));
    m_balancedHeading->setText(pickText(kBalancedHeading));
    // The list labels show only elements, so their description tells a screen reader which list it
    // is on.
    m_unbalancedList->setAccessibleDescription(pickText(kUnbalancedListName));
    m_balancedList->setAccessibleDescription(pickText(kBalancedListName));
    m_helpButton->setText(pickText(kHelp));
    // Comes after the headings have their new texts; `fill` repeats both calls because the list
    // texts change there.
    nameHeadingWithList(m_unbalancedHeading, m_unbalancedList);
    nameHeadingWithList(m_balancedHeading, m_balancedList);
}

// Overwrites everything an earlier call left, including the visibility of the heading, so one
// dialog can be shown again and again.
void BalanceDialog::fill(const balance::BalanceLists& content) {
    m_unbalancedList->setText(QString::fromStdString(content.unbalancedText));
    m_balancedList->setText(QString::fromStdString(content.balancedText));
    // Only the balanced heading can be hidden; the unbalanced one always stays visible.
    m_balancedHeading->setVisible(content.showBalancedHeading);
    nameHeadingWithList(m_unbalancedHeading, m_unbalancedList);
    nameHeadingWithList(m_balancedHeading, m_balancedList);
}

// The content is in place before the dialog is centred and shown. The focus is put on OK each
// time, because a reused dialog would otherwise open with the focus on the button used last. The
// call returns when the dialog has closed.
void BalanceDialog::showBalance(const balance::BalanceLists& content) {
    fill(content);
    centreOnScreen(this);
    m_okButton->setFocus();
    exec();
}

void BalanceDialog::showHelp() {
    ui::showHelpTopic(kHelpContext);
}

} // namespace molverix::worksheet
