// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `FieldEdit`: a one-line edit bound to one field of a `DataSource`, as the compound editors use
// it for the name and the eight counts. It shows the field (a count in the format "#0.####;;#"),
// keeps what the user types until it is stored into the field (when the edit loses the focus or
// the record is about to be stored: `updateRecord`), and follows every change of the record
// while nothing typed is pending.

#include "dbedit/ui/data_source.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

namespace molverix::dbedit {

class FieldEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);
    QString dataField() const { return m_dataField; }

    // The window's test of a count before it is stored (the molar mass it would give); none
    // accepts every number.
    void setCountCheck(std::function<bool(double)> check) { m_countCheck = std::move(check); }

    // Stores the typed text into the field. A count that does not read as a number, or that the
    // count check refuses, is refused: false, the field and the text stay as they are.
    bool updateRecord();
    // Whether typed text waits to be stored.
    bool pending() const { return m_pending; }
    // Drops typed text and shows the field again.
    void reset();

signals:
    // A typed count could not be stored (the window shows the message): it is no number, or
    // the count check refused it.
    void invalidCount(FieldEdit* sender);
    void countOutOfRange(FieldEdit* sender);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    bool isCount() const;

    QPointer<DataSource> m_source;
    QString m_dataField;
    std::function<bool(double)> m_countCheck;
    bool m_pending = false;
    bool m_showing = false;
};

} // namespace molverix::dbedit
