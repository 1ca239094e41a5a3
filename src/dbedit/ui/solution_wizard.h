// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TFormSolvate`, the solution wizard: the user picks the dissolved substance and the solvent,
// the way the concentration is stated and its value (with the density and the equivalents where
// the way needs them); OK checks the entries in their order and leaves the solute's mole
// fraction in `SoluteFraction()` for the compound editor, which composes the solution record.
// Created once at start and kept; its entries are saved in CONFIG.DB (records 101 to 103) when it
// is destroyed at the end of the run and restored when it is created.

#include "app/tables.h"
#include "chem/elements.h"
#include "dbedit/solution.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace molverix::ui {
class TMendKeyComboBox;
}

namespace molverix::dbedit {

// The mole fraction of the dissolved substance of the last accepted wizard.
double& SoluteFraction();

class TFormSolvate : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 71259;

    explicit TFormSolvate(QWidget* parent = nullptr);
    ~TFormSolvate() override;

    void SetLanguage();
    // Fills both compound lists from the compound table, keeping the chosen names.
    void SetItems();
    // The number of different elements of the substance and the solvent together.
    int SumNumElems() const;
    // The generated name of the solution (Russian in both languages).
    QString GetSolvName() const;
    // Writes the entries into CONFIG.DB (records 101 to 103); false when the table refused.
    bool SaveEntries();

    QString solute() const;
    QString solvent() const;
    app::CompoundTable& Table1() { return m_table; }

    // The instance, made now when start-up did not make it.
    static TFormSolvate& FormSolvate();

    ui::TMendKeyComboBox* CB_Substantion = nullptr;
    ui::TMendKeyComboBox* CB_Solv = nullptr;
    QComboBox* CB_Method = nullptr;
    QLineEdit* EditMain = nullptr;
    QLineEdit* EditDensity = nullptr;
    QLineEdit* EditEq = nullptr;

private:
    void FormCreate();
    void CB_MethodChange();
    void CB_Change();
    void OKBtnClick();
    SolutionEntries entries() const;
    static void selectText(QComboBox* list, const QString& text);

    chem::Elements m_elements;
    app::CompoundTable m_table;
    app::ConfigTable m_conf;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelMain = nullptr;
    QLabel* LabelDensity1 = nullptr;
    QLabel* LabelDensity2 = nullptr;
    QLabel* LabelDensity3 = nullptr;
    QLabel* LabelEq = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
};

} // namespace molverix::dbedit
