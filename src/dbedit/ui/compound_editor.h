// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the compound browser (`CompoundBrowser`) and the record dialog (`CompoundRecordDialog`)
// share: their tables, the record they edit through `DataSource1`, and the composition panel of
// eight element editors and eight count editors with the molar mass, the derivations between name
// and composition, the solution wizard and the division of all counts.
//
// The windows differ in their layout, in the count editors' names (`DBEdit1` ... `DBEdit8` in
// the browser, `DBEdit2` ... `DBEdit9` in the dialog, where `DBEdit1` edits the name) and in
// how `verifyComposition` treats an unknown element; each passes these to this class.

#include "app/tables.h"
#include "chem/elements.h"
#include "dbedit/compound_rows.h"
#include "dbedit/compound_rules.h"
#include "ui/window_tables.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace molverix::dbedit {

class DataSource;
class FieldEdit;
class ElementFieldEdit;

using ui::ControlPlace;

class CompoundEditor : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 71254;

    ~CompoundEditor() override;

    // The field names "N"i and "K"i for i = 1 ... 8; empty for another i.
    static QString elementFieldName(int i);
    static QString countFieldName(int i);
    // Pair i = 1 ... 8; nullptr for another i.
    ElementFieldEdit* elementFieldAt(int i) const;
    FieldEdit* countEditAt(int i) const;
    // The first control of the window named exactly `name`, nullptr when none is.
    QWidget* findControl(const QString& name) const;

    CompoundDataSet& dataSet() { return *m_dataSet; }
    const chem::Elements& elements() const { return m_elements; }
    app::CompoundTable& compoundTable() { return m_compoundTable; }

    // The record's pairs normalised (the window's rule), and the test for no composition.
    void verifyComposition();
    bool compositionEmpty() const;
    double largestCount() const;
    double smallestCount() const;
    // The molar mass of what the panel shows.
    double shownMoleMass() const;
    void clearPairs();

    // Name from composition, composition from name, solution record.
    void writeNameFromComposition();
    void readCompositionFromName();
    void runSolutionWizard();
    void updateMoleMass();

protected:
    // `countOffset`: count editor of pair i is named "DBEdit" + (i + countOffset).
    CompoundEditor(QWidget* parent, VerifyRule rule, int countOffset);

    // Builds the panel's controls at their places (buttons in the order name-from-composition,
    // composition-from-name, wizard).
    struct PanelPlaces {
        ControlPlace nameFromCompositionButton, compositionFromNameButton, wizardButton,
            moleMassLabel, moleMassEdit, elementsLabel, countsLabel;
        std::array<int, app::kCompoundSlots> elementX;
        int elementY;
        std::array<int, app::kCompoundSlots> countX;
        int countY;
        ControlPlace okButton, cancelButton, helpButton;
    };
    void buildPanel(const PanelPlaces& places);
    // The shared texts of the panel for the current language.
    void setPanelLanguage();

    // Cuts every connection from the window's controls to the window (destructors call it first).
    void disconnectChildren();

    // Stores every pending typed text into the record; false when a count was refused, or when
    // a pending record's molar mass is out of range (told, and the focus goes to its largest
    // count).
    bool updateRecord();
    // Stores the pending record (`CompoundDataSet::post`); a refusal of the table is shown in
    // the current language and leaves everything as typed: false then.
    bool postRecord();
    // Shows the message of a table that refused a store or a read: the table's text for a lock
    // and a write-protected file, the editors' own text otherwise.
    void showStoreRefused(const app::TableError& error);
    // The pending typed texts dropped.
    void resetEditors();
    // Drops the record's unstored changes; a table that cannot be read then leaves the window
    // showing what it had.
    void cancelRecord();

    void openDivideDialog(FieldEdit* sender);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void elementFieldLeft(QObject* sender);

    chem::Elements m_elements;
    app::CompoundTable m_compoundTable;
    std::unique_ptr<CompoundRows> m_rows;
    std::unique_ptr<CompoundDataSet> m_dataSet;
    DataSource* m_dataSource = nullptr;

    QPushButton* m_nameFromCompositionButton = nullptr;
    QPushButton* m_compositionFromNameButton = nullptr;
    QPushButton* m_wizardButton = nullptr;
    QLabel* m_elementsLabel = nullptr;
    QLabel* m_countsLabel = nullptr;
    QLabel* m_moleMassLabel = nullptr;
    QLineEdit* m_moleMassEdit = nullptr;
    std::array<ElementFieldEdit*, app::kCompoundSlots> m_elementFields{};
    std::array<FieldEdit*, app::kCompoundSlots> m_countEdits{};
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;

private:
    // A typed count refused with `text`; the focus returns to it with the text selected.
    void showCountRefused(FieldEdit* sender, const ui::TextPair& text);
    void showMoleMassOutOfRange();

    VerifyRule m_rule;
    int m_countOffset;
    bool m_countRefused = false;
};

} // namespace molverix::dbedit
