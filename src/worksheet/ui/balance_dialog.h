// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TFormBalance`: the elements that the coefficients on the worksheet do not balance, and those
// they do. The main window fills it from the last balance check when its label is clicked.

#include "balance/balance_check.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace molverix::worksheet {

class TFormBalance : public QDialog {
    Q_OBJECT

public:
    explicit TFormBalance(QWidget* parent = nullptr);

    // Caption and the two headings for the current language.
    void SetLanguage();
    // Fills the two lists (the heading of the balanced list only when it has elements), then
    // runs the dialog modally, centred on the screen.
    void showBalance(const balance::BalanceDialog& content);
    // Fills the dialog as `showBalance` does, without showing it.
    void fill(const balance::BalanceDialog& content);

private:
    void BitBtn2Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

} // namespace molverix::worksheet
