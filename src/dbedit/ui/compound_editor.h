// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the compound browser (`TBaseDlg`) and the record dialog (`TCompoundDlg`) share: their
// tables, the record they edit through `DataSource1`, and the composition panel of eight element
// editors and eight count editors with the molar mass, the derivations between name and
// composition, the solution wizard and the division of all counts.
//
// The windows differ in their layout, in the count editors' names (`DBEdit1` ... `DBEdit8` in
// the browser, `DBEdit2` ... `DBEdit9` in the dialog, where `DBEdit1` edits the name) and in
// how `VerifyComp` treats an unknown element; each passes these to this class.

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

class TDataSource;
class TDBEdit;
class TDBMendEdit;

using ui::ControlPlace;

class TCompoundEditor : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpContext = 71254;

    ~TCompoundEditor() override;

    // The field names "N"i and "K"i for i = 1 ... 8; empty for another i.
    static QString ElemFieldByNum(int i);
    static QString KoeffFieldByNum(int i);
    // Pair i = 1 ... 8; nullptr for another i.
    TDBMendEdit* MendEditByNum(int i) const;
    TDBEdit* EditByNum(int i) const;
    // The first control of the window named exactly `name`, nullptr when none is.
    QWidget* FindComp(const QString& name) const;

    CompoundDataSet& dataSet() { return *m_dataSet; }
    const chem::Elements& elements() const { return m_elements; }
    app::CompoundTable& Table1() { return m_table; }

    // The record's pairs normalised (the window's rule), and the test for no composition.
    void VerifyComp();
    bool EmptyComp() const;
    double GetMaxKoeff() const;
    double GetMinKoeff() const;
    // The molar mass of what the panel shows.
    double GetEditMoleMass() const;
    void ClearRecord();

    // Name from composition, composition from name, solution record.
    void BitBtn1Click();
    void BitBtn3Click();
    void SolvateBtnClick();
    void MassChange();

protected:
    // `countOffset`: count editor of pair i is named "DBEdit" + (i + countOffset).
    TCompoundEditor(QWidget* parent, VerifyRule rule, int countOffset);

    // Builds the panel's controls at their places (buttons in the order name-from-composition,
    // composition-from-name, wizard).
    struct PanelPlaces {
        ControlPlace bitBtn1, bitBtn3, bitBtn2, label4, massEdit, label2, label3;
        std::array<int, app::kCompoundSlots> mendX;
        int mendY;
        std::array<int, app::kCompoundSlots> countX;
        int countY;
        ControlPlace okBtn, cancelBtn, helpBtn;
    };
    void buildPanel(const PanelPlaces& places);
    // The shared texts of the panel for the current language.
    void setPanelLanguage();

    // Cuts every connection from the window's controls to the window (destructors call it first).
    void disconnectChildren();

    // Stores every pending typed text into the record; false when a count was refused, or when
    // a pending record's molar mass is out of range (told, and the focus goes to its largest
    // count).
    bool UpdateRecord();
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

    void DBEditDblClick(TDBEdit* sender);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DBMendEditExit(QObject* sender);

    chem::Elements m_elements;
    app::CompoundTable m_table;
    std::unique_ptr<CompoundRows> m_rows;
    std::unique_ptr<CompoundDataSet> m_dataSet;
    TDataSource* DataSource1 = nullptr;

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* MassEdit = nullptr;
    std::array<TDBMendEdit*, app::kCompoundSlots> m_mendEdits{};
    std::array<TDBEdit*, app::kCompoundSlots> m_countEdits{};
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    // A typed count refused with `text`; the focus returns to it with the text selected.
    void showCountRefused(TDBEdit* sender, const ui::TextPair& text);
    void showMoleMassOutOfRange();

    VerifyRule m_rule;
    int m_countOffset;
    bool m_countRefused = false;
};

} // namespace molverix::dbedit
