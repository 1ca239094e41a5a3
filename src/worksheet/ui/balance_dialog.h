// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `BalanceDialog`: the elements that the coefficients on the worksheet do not balance, and those
// they do. The main window fills it from the last balance check when its label is clicked.

#include "balance/balance_check.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace molverix::worksheet {

class BalanceDialog : public QDialog {
    Q_OBJECT

public:
    explicit BalanceDialog(QWidget* parent = nullptr);

    // Caption and the two headings for the current language.
    void applyLanguage();
    // Fills the two lists (the heading of the balanced list only when it has elements), then
    // runs the dialog modally, centred on the screen.
    void showBalance(const balance::BalanceLists& content);
    // Fills the dialog as `showBalance` does, without showing it.
    void fill(const balance::BalanceLists& content);

private:
    void showHelp();

    QLabel* m_unbalancedHeading = nullptr;
    QLabel* m_unbalancedList = nullptr;
    QLabel* m_balancedHeading = nullptr;
    QLabel* m_balancedList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};

} // namespace molverix::worksheet
