// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `CompoundRecordDialog`, the dialog for one new compound: its name with a preview drawn as
// chemical text, and the composition panel of the browser. On OK the record is completed and stored
// and its name left in `newCompoundName()`; with neither name nor composition nothing is stored and
// the dialog ends as cancelled.
//
// The main window's new-compound entry calls `runCompoundRecordDialog()` and, on true, puts
// `newCompoundName()` into its lists and the line.

#include "dbedit/ui/compound_editor.h"

#include <QString>

class QFrame;

namespace molverix::dbedit {

// The name the last accepted record dialog stored (at most 80 characters).
QString& newCompoundName();

class CompoundRecordDialog : public CompoundEditor {
    Q_OBJECT

public:
    explicit CompoundRecordDialog(QWidget* parent = nullptr);
    ~CompoundRecordDialog() override;

    void applyLanguage();

    void storeAndClose();
    void cancelAndClose();
    void showNamePreview();

    FieldEdit* nameEdit = nullptr;
    QLabel* namePreview = nullptr;

protected:
    void reject() override;

private:
    QFrame* m_frame = nullptr;
    QLabel* m_nameCaption = nullptr;
};

// Creates the dialog, shows it modally and destroys it; true when a record was stored.
bool runCompoundRecordDialog(QWidget* parent = nullptr);

} // namespace molverix::dbedit
