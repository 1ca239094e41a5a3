// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TFormSolution`: why the worksheet has no solution. It lists the elements found on one side of
// the reaction only; when both sides hold the same elements it blames either the choice of
// compounds (no or one lock) or the locks (two or more). The main window fills it from the last
// balancing pass each time it is shown.

#include "balance/balancing.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace molverix::worksheet {

class TFormSolution : public QDialog {
    Q_OBJECT

public:
    explicit TFormSolution(QWidget* parent = nullptr);

    // Caption and the four explanation texts for the current language.
    void SetLanguage();
    // Fills the element lists and shows exactly the explanations `reasons` names, then runs the
    // dialog modally, centred on the screen.
    void showReasons(const balance::SolutionReasons& reasons);
    // Fills the dialog as `showReasons` does, without showing it.
    void FormActivate(const balance::SolutionReasons& reasons);

private:
    void BitBtn2Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

} // namespace molverix::worksheet
