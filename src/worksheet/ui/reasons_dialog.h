// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `ReasonsDialog`: why the worksheet has no solution. It lists the elements found on one side of
// the reaction only; when both sides hold the same elements it blames either the choice of
// compounds (no or one lock) or the locks (two or more). The main window fills it from the last
// balancing pass each time it is shown.

#include "balance/balancing.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace molverix::worksheet {

class ReasonsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReasonsDialog(QWidget* parent = nullptr);

    // Caption and the four explanation texts for the current language.
    void applyLanguage();
    // Fills the element lists and shows exactly the explanations `reasons` names, then runs the
    // dialog modally, centred on the screen.
    void showReasons(const balance::SolutionReasons& reasons);
    // Fills the dialog as `showReasons` does, without showing it.
    void fill(const balance::SolutionReasons& reasons);

private:
    void showHelp();

    QLabel* m_reagentsOnlyHeading = nullptr;
    QLabel* m_reagentsOnlyList = nullptr;
    QLabel* m_productsOnlyHeading = nullptr;
    QLabel* m_productsOnlyList = nullptr;
    QLabel* m_proportionsText = nullptr;
    QLabel* m_locksText = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};

} // namespace molverix::worksheet
