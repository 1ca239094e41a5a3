// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `VesselWeightDialog`: asks for the weight of the vessel that the protocol's fifth column adds to
// every mass. OK stores the typed number in `vesselWeight`; a text that is not a number is
// refused with a message and the dialog stays open.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace molverix::output {

class VesselWeightDialog : public QDialog {
public:
    explicit VesselWeightDialog(QWidget* parent = nullptr);

    void applyLanguage();
    // Shows `vesselWeight` with 5 decimals, runs the dialog modally; true when closed with OK.
    bool askVesselWeight();
    void checkAndAccept();

private:
    QLineEdit* m_weightEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};

} // namespace molverix::output
