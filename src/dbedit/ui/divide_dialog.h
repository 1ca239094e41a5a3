// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `DivideDialog`: "Divide all coefficients by". The compound editors set the limits and the
// proposed divisor, show it modally, and on OK divide the eight counts by `divisor()`. The rules
// (invalid value, the two questions) are the core's; the dialog asks them and, on a refusal, keeps
// itself open with the whole text of `Edit1` selected and focused.
//
// Created once at start and kept; `DivideDialog::instance()` is the one instance (made on first use
// when start-up did not make it).

#include "dbedit/divide_rules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace molverix::dbedit {

class DivideDialog : public QDialog {
    Q_OBJECT

public:
    explicit DivideDialog(QWidget* parent = nullptr);
    ~DivideDialog() override;

    void applyLanguage();

    // Sets the limits and the text of `Edit1` before the dialog is shown.
    void setProposal(const DivideProposal& proposal);
    double divisor() const { return m_divisor; }

    // The instance, made now when there is none yet.
    static DivideDialog& instance();

    QLineEdit* divisorEdit = nullptr;

private:
    void checkAndAccept();
    void refuse();

    QLabel* m_caption = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    DivideProposal m_limits;
    double m_divisor = 0;
};

} // namespace molverix::dbedit
