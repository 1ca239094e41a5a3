// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/data_source.h"

#include "app/text_helpers.h"
#include "dbedit/compound_rows.h"
#include "ui/ui_support.h"

namespace molverix::dbedit {

namespace {

// The slot (0 ... 7) of a field "N1" ... "N8" or "K1" ... "K8" with that letter, -1 otherwise.
int slotOf(const QString& name, QChar letter) {
    // Exactly two characters are required, so "K8" gives 7 while "N0", "N9" and "N10" give -1. A
    // character that is no digit has the value -1 and fails the range test.
    if (name.size() != 2 || name[0] != letter) {
        return -1;
    }
    const int digit = name[1].digitValue();
    return digit >= 1 && digit <= app::kCompoundSlots ? digit - 1 : -1;
}

} // namespace

DataSource::DataSource(QObject* parent) : QObject(parent) {}

// The data set outlives this source and its listener captures `this`, so the link must be cut
// here.
DataSource::~DataSource() {
    setDataSet(nullptr);
}

// The old data set loses its listener before the pointer changes, so it can no longer trigger this
// source. The closing signal makes controls reload, also after unlinking, when they read zeros and
// empty text.
void DataSource::setDataSet(CompoundDataSet* dataSet) {
    if (m_dataSet != nullptr) {
        m_dataSet->setChangeListener({});
    }
    m_dataSet = dataSet;
    if (m_dataSet != nullptr) {
        m_dataSet->setChangeListener([this] { emit dataChanged(); });
    }
    emit dataChanged();
}

bool DataSource::isField(const QString& name) {
    return name == QLatin1String("Name") || slotOf(name, QLatin1Char('N')) >= 0 ||
           slotOf(name, QLatin1Char('K')) >= 0;
}

// Having no data set counts as browsing, so callers need no separate null test.
bool DataSource::browsing() const {
    return m_dataSet == nullptr || m_dataSet->state() == DataSetState::Browse;
}

int DataSource::fieldInt(const QString& name) const {
    if (m_dataSet == nullptr) {
        return 0;
    }
    if (const int slot = slotOf(name, QLatin1Char('N')); slot >= 0) {
        return m_dataSet->current().elements[static_cast<std::size_t>(slot)];
    }
    // Counts come through the real value and are cut toward zero, so 2.7 reads as 2; "Name" reads
    // as 0.
    return static_cast<int>(fieldReal(name));
}

double DataSource::fieldReal(const QString& name) const {
    if (m_dataSet == nullptr) {
        return 0;
    }
    if (const int slot = slotOf(name, QLatin1Char('K')); slot >= 0) {
        return m_dataSet->current().counts[static_cast<std::size_t>(slot)];
    }
    if (const int slot = slotOf(name, QLatin1Char('N')); slot >= 0) {
        return m_dataSet->current().elements[static_cast<std::size_t>(slot)];
    }
    return 0;
}

QString DataSource::fieldText(const QString& name) const {
    if (m_dataSet == nullptr) {
        return {};
    }
    if (name == QLatin1String("Name")) {
        return ui::toQString(m_dataSet->current().name);
    }
    // The default format keeps six significant digits, so 12.3456789 becomes "12.3457". An element
    // field gives its stored number, not a symbol.
    return QString::number(fieldReal(name));
}

// Names other than the element and count fields, "Name" included, are ignored silently. The signal
// is not emitted here; it comes through the listener installed by `setDataSet`.
void DataSource::setFieldInt(const QString& name, int value) {
    if (m_dataSet == nullptr) {
        return;
    }
    if (const int slot = slotOf(name, QLatin1Char('N')); slot >= 0) {
        m_dataSet->setElement(slot, value);
    } else if (const int count = slotOf(name, QLatin1Char('K')); count >= 0) {
        m_dataSet->setCount(count, value);
    }
}

void DataSource::setFieldReal(const QString& name, double value) {
    if (m_dataSet == nullptr) {
        return;
    }
    if (const int slot = slotOf(name, QLatin1Char('K')); slot >= 0) {
        m_dataSet->setCount(slot, value);
    } else if (const int element = slotOf(name, QLatin1Char('N')); element >= 0) {
        // Elements are whole numbers, so a fraction is cut off: 8.9 is stored as 8.
        m_dataSet->setElement(element, static_cast<int>(value));
    }
}

void DataSource::setFieldText(const QString& name, const QString& value) {
    if (m_dataSet != nullptr && name == QLatin1String("Name")) {
        // Text beyond the character limit is dropped without a message before it reaches the
        // record. The other fields cannot be written as text through this method.
        m_dataSet->setName(app::cutToChars(ui::fromQString(value), app::kCompoundNameChars));
    }
}

} // namespace molverix::dbedit
