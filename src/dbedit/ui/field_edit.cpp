// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/field_edit.h"

#include "app/text_helpers.h"
#include "chem/compounds.h"
#include "dbedit/ui/data_source.h"
#include "ui/ui_support.h"

#include <QFocusEvent>

namespace molverix::dbedit {

// Holds typed text back from the record until `updateRecord` stores it. Only `textEdited` sets
// `m_pending`, and `setText` does not raise that signal, so showing a field never counts as
// typing. While `m_pending` is set, changes of the record leave the text alone; storing or `reset`
// clears it and shows the field again.
FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { m_pending = true; });
}

void FieldEdit::setDataSource(DataSource* source) {
    if (m_source != nullptr) {
        // Removes the lambda connected below, which has no name to disconnect by; `this` as its
        // context object makes that possible.
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (source != nullptr) {
        connect(source, &DataSource::dataChanged, this, [this] {
            if (!m_pending) {
                showField();
            }
        });
    }
    showField();
}

void FieldEdit::setDataField(const QString& name) {
    m_dataField = name;
    if (name == QLatin1String("Name")) {
        setMaxLength(static_cast<int>(app::kCompoundNameChars));
    }
    showField();
}

bool FieldEdit::isCount() const {
    return m_dataField.startsWith(QLatin1Char('K'));
}

void FieldEdit::showField() {
    if (m_source == nullptr || m_dataField.isEmpty()) {
        return;
    }
    const QString shown = isCount()
                              ? ui::toQString(chem::formatCount(m_source->fieldReal(m_dataField)))
                              : m_source->fieldText(m_dataField);
    // An equal text is not set again, which would move the cursor.
    if (shown != text()) {
        m_showing = true;
        setText(shown);
        m_showing = false;
    }
}

bool FieldEdit::updateRecord() {
    if (!m_pending || m_source == nullptr) {
        return true;
    }
    if (isCount()) {
        double value = 0;
        const std::string typed = ui::fromQString(text());
        // An empty text passes as the count 0, while "abc" is refused. After a refusal `m_pending`
        // stays set, so the text survives and is tested again at the next call.
        if (!app::TrimText(typed).empty() && !app::TextToReal(typed, value)) {
            emit invalidCount(this);
            return false;
        }
        if (m_countCheck && !m_countCheck(value)) {
            emit countOutOfRange(this);
            return false;
        }
        // Cleared before the write, so that a `dataChanged` raised by it finds nothing pending.
        m_pending = false;
        m_source->setFieldReal(m_dataField, value);
    } else {
        m_pending = false;
        m_source->setFieldText(m_dataField, text());
    }
    showField();
    return true;
}

void FieldEdit::reset() {
    m_pending = false;
    showField();
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        updateRecord();
    }
}

} // namespace molverix::dbedit
