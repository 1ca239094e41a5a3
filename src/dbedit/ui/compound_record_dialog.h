// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `TCompoundDlg`, the dialog for one new compound: its name with a preview drawn as chemical
// text, and the composition panel of the browser. On OK the record is completed and stored and
// its name left in `NewCompoundName()`; with neither name nor composition nothing is stored and
// the dialog ends as cancelled.
//
// The main window's new-compound entry calls `RunCompoundDialog()` and, on true, puts
// `NewCompoundName()` into its lists and the line.

#include "dbedit/ui/compound_editor.h"

#include <QString>

class QFrame;

namespace molverix::dbedit {

// The name the last accepted record dialog stored (at most 80 characters).
QString& NewCompoundName();

class TCompoundDlg : public TCompoundEditor {
    Q_OBJECT

public:
    explicit TCompoundDlg(QWidget* parent = nullptr);
    ~TCompoundDlg() override;

    void SetLanguage();

    void OKBtnClick();
    void CancelBtnClick();
    void DBEdit1Change();

    TDBEdit* DBEdit1 = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void reject() override;

private:
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
};

// Creates the dialog, shows it modally and destroys it; true when a record was stored.
bool RunCompoundDialog(QWidget* parent = nullptr);

} // namespace molverix::dbedit
