// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TMassPlusDlg`: asks for the weight of the vessel that the protocol's fifth column adds to
// every mass. OK stores the typed number in `VesselWeight`; a text that is not a number is
// refused with a message and the dialog stays open.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace molverix::output {

class TMassPlusDlg : public QDialog {
public:
    explicit TMassPlusDlg(QWidget* parent = nullptr);

    void SetLanguage();
    // Shows `VesselWeight` with 5 decimals, runs the dialog modally; true when closed with OK.
    bool AskVesselWeight();
    void OKBtnClick();

private:
    QLineEdit* Edit1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
};

} // namespace molverix::output
