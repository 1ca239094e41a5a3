// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `DataSource`: the link between the compound editors' controls and the record they edit.
// It wraps the record states of a `CompoundDataSet` and reports every change of the current
// record (a move, a store, a field written by any control) with `dataChanged`, which every bound
// control follows. Fields are named as in OUR.DB: "Name", "N1" ... "N8", "K1" ... "K8".

#include <QObject>
#include <QString>

namespace molverix::dbedit {

class CompoundDataSet;

class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    // Links `dataSet` (kept by the caller, outliving this source), nullptr unlinks.
    void setDataSet(CompoundDataSet* dataSet);
    CompoundDataSet* dataSet() const { return m_dataSet; }

    // Whether `name` is a field of the compound record.
    static bool isField(const QString& name);
    // Whether a field can be written now (a record set is linked; editing starts on demand).
    bool canModify() const { return m_dataSet != nullptr; }
    bool browsing() const;

    // Field values of the current record; an unknown field or no record set reads 0 / "".
    int fieldInt(const QString& name) const;
    double fieldReal(const QString& name) const;
    QString fieldText(const QString& name) const;
    // Writes a field, putting the record into edit mode first when browsing.
    void setFieldInt(const QString& name, int value);
    void setFieldReal(const QString& name, double value);
    void setFieldText(const QString& name, const QString& value);

signals:
    void dataChanged();

private:
    CompoundDataSet* m_dataSet = nullptr;
};

} // namespace molverix::dbedit
