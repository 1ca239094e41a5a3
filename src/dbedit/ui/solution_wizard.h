// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `SolutionWizard`, the solution wizard: the user picks the dissolved substance and the solvent,
// the way the concentration is stated and its value (with the density and the equivalents where
// the way needs them); OK checks the entries in their order and leaves the solute's mole
// fraction in `soluteFraction()` for the compound editor, which composes the solution record.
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
class CompoundComboBox;
}

namespace molverix::dbedit {

// The mole fraction of the dissolved substance of the last accepted wizard.
double& soluteFraction();

class SolutionWizard : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 71259;

    explicit SolutionWizard(QWidget* parent = nullptr);
    ~SolutionWizard() override;

    void applyLanguage();
    // Fills both compound lists from the compound table, keeping the chosen names.
    void fillCompoundLists();
    // The number of different elements of the substance and the solvent together.
    int countSolutionElements() const;
    // The generated name of the solution (Russian in both languages).
    QString solutionName() const;
    // Writes the entries into CONFIG.DB (records 101 to 103); false when the table refused.
    bool saveEntries();

    QString solute() const;
    QString solvent() const;
    app::CompoundTable& compoundTable() { return m_compoundTable; }

    // The instance, made now when start-up did not make it.
    static SolutionWizard& instance();

    ui::CompoundComboBox* soluteList = nullptr;
    ui::CompoundComboBox* solventList = nullptr;
    QComboBox* methodList = nullptr;
    QLineEdit* valueEdit = nullptr;
    QLineEdit* densityEdit = nullptr;
    QLineEdit* equivalentsEdit = nullptr;

private:
    void loadEntries();
    void methodChosen();
    void compoundsChosen();
    void checkAndAccept();
    SolutionEntries entries() const;
    static void selectText(QComboBox* list, const QString& text);

    chem::Elements m_elements;
    app::CompoundTable m_compoundTable;
    app::ConfigTable m_configTable;

    QLabel* m_soluteCaption = nullptr;
    QLabel* m_solventCaption = nullptr;
    QLabel* m_methodCaption = nullptr;
    QLabel* m_valueCaption = nullptr;
    QLabel* m_densityCaption = nullptr;
    QLabel* m_densityUnit = nullptr;
    QLabel* m_densityPower = nullptr;
    QLabel* m_equivalentsCaption = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};

} // namespace molverix::dbedit
