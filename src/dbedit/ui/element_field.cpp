// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/element_field.h"

#include "app/app_settings.h"
#include "app/text_helpers.h"
#include "chem/elements.h"
#include "dbedit/compound_rules.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/periodic_table_picker.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace molverix::dbedit {

namespace {

// Keeps three things in step: the text on show, the element number read from it and the integer
// field of the bound record. A changed text goes through `readTypedSymbol`, and a lost focus
// through `finishTypedSymbol`, into `handleText`, which writes the field; a changed record comes
// back through `followDataSource` and `setDataField`. `m_busy` cuts the circle between these two
// directions. The menu and the double click only replace the text, so their result reaches the
// record by the same path as typing.
const ui::TextPair kChoose{"Выбрать из таблицы", "Choice from Table"};
const ui::TextPair kClear{"Очистить поле", "Clear the field"};
// Menu captions are padded with blanks to this many characters.
constexpr int kMenuCaptionChars = 30;

QString padded(const char* text) {
    std::string caption(text);
    app::PadRight(caption, kMenuCaptionChars);
    return ui::toQString(caption);
}

QString pick(const ui::TextPair& text, int language) {
    return padded(language == 2 ? text.english : text.russian);
}

const chem::Elements& emptyElements() {
    static const chem::Elements none;
    return none;
}

} // namespace

ElementField::ElementField(QWidget* parent) : QLineEdit(parent) {
    m_busy = true;
    m_pickItem = new QAction(padded(kChoose.russian), this);
    m_pickItem->setObjectName(QStringLiteral("N1"));
    m_clearItem = new QAction(padded(kClear.russian), this);
    m_clearItem->setObjectName(QStringLiteral("N2"));
    connect(m_pickItem, &QAction::triggered, this, &ElementField::pickFromTable);
    connect(m_clearItem, &QAction::triggered, this, &ElementField::clearField);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMend"));
    m_menu->addAction(m_pickItem);
    m_menu->addAction(m_clearItem);
    connect(m_menu, &QMenu::aboutToShow, this, &ElementField::enableMenuItems);
    connect(this, &QLineEdit::textChanged, this, &ElementField::readTypedSymbol);
    m_busy = false;
}

// Detaching first removes the connection to the source while the object is still a whole
// `ElementField`.
ElementField::~ElementField() {
    setDataSource(nullptr);
}

// Only the pointer is kept, so the table must outlive the editor. The text on show is not read
// again here; a new table counts from the next change on.
void ElementField::setElements(const chem::Elements* elements) {
    m_elements = elements;
}

void ElementField::setMenuTexts() {
    m_pickItem->setText(pick(kChoose, m_language));
    m_clearItem->setText(pick(kClear, m_language));
}

void ElementField::setLanguage(int value) {
    if (value != m_language) {
        m_language = value;
        setMenuTexts();
    }
    m_language = value;
}

// The wish is kept apart from the resulting state: with `value` false and a source that cannot be
// modified the edit is still locked, and `setDataField` can work the lock out again later.
void ElementField::setOnlyRead(bool value) {
    m_onlyRead = value;
    const bool fieldLocked = fieldBound() && !m_dataSource->canModify();
    setReadOnly(value || fieldLocked);
}

// The number is read back from the symbol, so `m_elementNumber` tells what the text means, not
// what was asked for. Outside `m_busy`, `setText` also runs `handleText`, which stores the number.
void ElementField::setElementNumber(int number) {
    const chem::Elements& elements = m_elements != nullptr ? *m_elements : emptyElements();
    setText(ui::toQString(chem::ElementSymbol(elements, number)));
    m_elementNumber = chem::ElementNumber(elements, ui::fromQString(text()));
}

void ElementField::showFieldValue(int number) {
    // Showing the stored number must not write the field back: a number no element carries
    // shows as "--", which reads as -1, and the record would change by merely being looked at.
    m_busy = true;
    setElementNumber(number);
    m_busy = false;
    emit symbolChanged(this);
}

bool ElementField::fieldBound() const {
    return m_dataSource != nullptr && !m_dataField.isEmpty() && DataSource::isField(m_dataField);
}

void ElementField::setDataField(const QString& name) {
    m_dataField = name;
    // The lock depends on the source as well as on `m_onlyRead`, so it is renewed at each call,
    // also when only the record changed.
    setOnlyRead(m_onlyRead);
    if (fieldBound()) {
        const int value = m_dataSource->fieldInt(m_dataField);
        // Equal numbers leave the text alone: a typed "c" already stands for 6 and is not turned
        // into "C" under the user's hands.
        if (value != m_elementNumber) {
            showFieldValue(value);
        }
    }
}

void ElementField::setDataSource(DataSource* source) {
    if (m_dataSource != nullptr) {
        disconnect(m_dataSource, &DataSource::dataChanged, this, &ElementField::followDataSource);
    }
    m_dataSource = source;
    if (source != nullptr) {
        // Every editor on a source follows every change of its record.
        connect(source, &DataSource::dataChanged, this, &ElementField::followDataSource);
    }
    setDataField(m_dataField);
}

void ElementField::followDataSource() {
    // While `handleText` writes the field, a `dataChanged` that comes back is ignored; the editor
    // already holds the new number.
    if (fieldBound() && !m_busy) {
        setDataField(m_dataField);
    }
}

void ElementField::handleText(bool exiting) {
    if (m_busy) {
        return;
    }
    m_busy = true;
    const QString shown = text();
    const QString s = ui::toQString(symbolCaseText(ui::fromQString(shown)));
    const chem::Elements& elements = m_elements != nullptr ? *m_elements : emptyElements();
    m_elementNumber = chem::ElementNumber(elements, ui::fromQString(s));
    // The field is written only when its number differs, so leaving an untouched editor does not
    // change the record.
    if (fieldBound() && m_dataSource->canModify() &&
        m_dataSource->fieldInt(m_dataField) != m_elementNumber) {
        m_dataSource->setFieldInt(m_dataField, m_elementNumber);
    }
    // A single letter is left as typed until the focus goes: "c" becomes "C" on exit, "cl" becomes
    // "Cl" at once. The `textChanged` this raises ends at the `m_busy` test.
    if (s != shown && (exiting || s.size() > 1)) {
        setText(s);
    }
    if (exiting) {
        emit symbolLeft(this);
    } else {
        emit symbolChanged(this);
    }
    m_busy = false;
}

void ElementField::readTypedSymbol() {
    handleText(false);
}

void ElementField::finishTypedSymbol() {
    handleText(true);
}

void ElementField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Opening a pop-up menu takes the focus only for a while, so the text does not count as left.
    if (event->reason() != Qt::PopupFocusReason) {
        finishTypedSymbol();
    }
}

void ElementField::enableMenuItems() {
    m_pickItem->setEnabled(!isReadOnly());
    m_clearItem->setEnabled(!isReadOnly());
}

void ElementField::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->exec(event->globalPos());
}

void ElementField::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    doubleClicked();
}

void ElementField::doubleClicked() {
    pickFromTable();
}

void ElementField::pickFromTable() {
    if (isReadOnly()) {
        return;
    }
    pickerLanguage() = m_language;
    // The picker changes this copy only on a pick; after Escape the old number is set again.
    int number = m_elementNumber;
    pickElement(number);
    setElementNumber(number);
}

void ElementField::clearField() {
    if (!isReadOnly()) {
        // The empty text reads as 0, and `handleText` stores that in the field.
        setText(QString());
    }
}

} // namespace molverix::dbedit
