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

const ui::TextPair kChoose{"Выбрать из таблицы", "Choice from Table"};
const ui::TextPair kClear{"Очистить поле", "Clear the field"};
// Menu captions are padded with blanks to this many characters.
constexpr int kMenuCaptionChars = 30;

QString padded(const char* text) {
    std::string caption(text);
    app::PadRight(caption, kMenuCaptionChars);
    return ui::ToQString(caption);
}

QString pick(const ui::TextPair& text, int language) {
    return padded(language == 2 ? text.english : text.russian);
}

const chem::Elements& emptyElements() {
    static const chem::Elements none;
    return none;
}

} // namespace

TCustomMend::TCustomMend(QWidget* parent) : QLineEdit(parent) {
    m_busy = true;
    m_n1 = new QAction(padded(kChoose.russian), this);
    m_n1->setObjectName(QStringLiteral("N1"));
    m_n2 = new QAction(padded(kClear.russian), this);
    m_n2->setObjectName(QStringLiteral("N2"));
    connect(m_n1, &QAction::triggered, this, &TCustomMend::N1Click);
    connect(m_n2, &QAction::triggered, this, &TCustomMend::N2Click);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMend"));
    m_popup->addAction(m_n1);
    m_popup->addAction(m_n2);
    connect(m_popup, &QMenu::aboutToShow, this, &TCustomMend::MyOnPopup);
    connect(this, &QLineEdit::textChanged, this, &TCustomMend::ChangeEvent);
    m_busy = false;
}

TCustomMend::~TCustomMend() {
    SetDB(nullptr);
}

void TCustomMend::setElements(const chem::Elements* elements) {
    m_elements = elements;
}

void TCustomMend::setMenuTexts() {
    m_n1->setText(pick(kChoose, m_language));
    m_n2->setText(pick(kClear, m_language));
}

void TCustomMend::SetLang(int value) {
    if (value != m_language) {
        m_language = value;
        setMenuTexts();
    }
    m_language = value;
}

void TCustomMend::SetOnlyRead(bool value) {
    m_onlyRead = value;
    const bool fieldLocked = fieldBound() && !m_dataSource->canModify();
    setReadOnly(value || fieldLocked);
}

void TCustomMend::SetNum(int number) {
    const chem::Elements& elements = m_elements != nullptr ? *m_elements : emptyElements();
    setText(ui::ToQString(chem::ElementSymbol(elements, number)));
    m_numElem = chem::ElementNumber(elements, ui::FromQString(text()));
}

void TCustomMend::showFieldValue(int number) {
    // Showing the stored number must not write the field back: a number no element carries
    // shows as "--", which reads as -1, and the record would change by merely being looked at.
    m_busy = true;
    SetNum(number);
    m_busy = false;
    emit OnChangeText(this);
}

bool TCustomMend::fieldBound() const {
    return m_dataSource != nullptr && !m_dataField.isEmpty() && TDataSource::isField(m_dataField);
}

void TCustomMend::SetFField(const QString& name) {
    m_dataField = name;
    SetOnlyRead(m_onlyRead);
    if (fieldBound()) {
        const int value = m_dataSource->fieldInt(m_dataField);
        if (value != m_numElem) {
            showFieldValue(value);
        }
    }
}

void TCustomMend::SetDB(TDataSource* source) {
    if (m_dataSource != nullptr) {
        disconnect(m_dataSource, &TDataSource::dataChanged, this, &TCustomMend::ChangeDS);
    }
    m_dataSource = source;
    if (source != nullptr) {
        // Every editor on a source follows every change of its record.
        connect(source, &TDataSource::dataChanged, this, &TCustomMend::ChangeDS);
    }
    SetFField(m_dataField);
}

void TCustomMend::ChangeDS() {
    if (fieldBound() && !m_busy) {
        SetFField(m_dataField);
    }
}

void TCustomMend::handleText(bool exiting) {
    if (m_busy) {
        return;
    }
    m_busy = true;
    const QString shown = text();
    const QString s = ui::ToQString(MendCaseText(ui::FromQString(shown)));
    const chem::Elements& elements = m_elements != nullptr ? *m_elements : emptyElements();
    m_numElem = chem::ElementNumber(elements, ui::FromQString(s));
    if (fieldBound() && m_dataSource->canModify() &&
        m_dataSource->fieldInt(m_dataField) != m_numElem) {
        m_dataSource->setFieldInt(m_dataField, m_numElem);
    }
    if (s != shown && (exiting || s.size() > 1)) {
        setText(s);
    }
    if (exiting) {
        emit OnExitText(this);
    } else {
        emit OnChangeText(this);
    }
    m_busy = false;
}

void TCustomMend::ChangeEvent() {
    handleText(false);
}

void TCustomMend::ExitEvent() {
    handleText(true);
}

void TCustomMend::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        ExitEvent();
    }
}

void TCustomMend::MyOnPopup() {
    m_n1->setEnabled(!isReadOnly());
    m_n2->setEnabled(!isReadOnly());
}

void TCustomMend::contextMenuEvent(QContextMenuEvent* event) {
    m_popup->exec(event->globalPos());
}

void TCustomMend::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    DblClick();
}

void TCustomMend::DblClick() {
    N1Click();
}

void TCustomMend::N1Click() {
    if (isReadOnly()) {
        return;
    }
    PickerLanguage() = m_language;
    int number = m_numElem;
    PickElement(number);
    SetNum(number);
}

void TCustomMend::N2Click() {
    if (!isReadOnly()) {
        setText(QString());
    }
}

} // namespace molverix::dbedit
