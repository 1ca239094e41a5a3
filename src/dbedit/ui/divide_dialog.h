// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TMnozDlg`: "Divide all coefficients by". The compound editors set the limits and the proposed
// divisor, show it modally, and on OK divide the eight counts by `Divisor()`. The rules (invalid
// value, the two questions) are the core's; the dialog asks them and, on a refusal, keeps itself
// open with the whole text of `Edit1` selected and focused.
//
// Created once at start and kept; `TMnozDlg::MnozDlg()` is the one instance (made on first use
// when start-up did not make it).

#include "dbedit/divide_rules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace molverix::dbedit {

class TMnozDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMnozDlg(QWidget* parent = nullptr);
    ~TMnozDlg() override;

    void SetLanguage();

    // Sets the limits and the text of `Edit1` before the dialog is shown.
    void setProposal(const DivideProposal& proposal);
    double Divisor() const { return m_divisor; }

    // The instance, made now when there is none yet.
    static TMnozDlg& MnozDlg();

    QLineEdit* Edit1 = nullptr;

private:
    void OKBtnClick();
    void refuse();

    QLabel* Label1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    DivideProposal m_limits;
    double m_divisor = 0;
};

} // namespace molverix::dbedit
