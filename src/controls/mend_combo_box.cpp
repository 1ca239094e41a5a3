/*
 * Keeps an open/closed flag in step with Qt's combo box popup and forwards the user's choices as
 * changed(). The flag is set before droppedDown() is emitted and the popup shown, and cleared
 * before the base class closes it, so code reacting to either step already reads the new state.
 */
#include "controls/mend_combo_box.h"

#include <QKeyEvent>
#include <QLabel>

namespace molverix::controls {

// Provisional: a plain list until the key search lands.
TCustomKeyCombo::TCustomKeyCombo(QWidget* parent) : QComboBox(parent) {
    // The label is a child of the combo box, so Qt deletes it along with the list.
    m_hintWindow = new QLabel(this, Qt::ToolTip);
    connect(this, &QComboBox::activated, this, [this] { emit changed(); });
}

TCustomKeyCombo::~TCustomKeyCombo() = default;

void TCustomKeyCombo::setHintFont(const QFont& font) {
    m_hintFont = font;
    m_hintWindow->setFont(font);
}

void TCustomKeyCombo::setItemHeight(int height) {
    m_itemHeight = height;
}

void TCustomKeyCombo::SelectMatchingItem() {}

void TCustomKeyCombo::showPopup() {
    m_dropped = true;
    emit droppedDown();
    QComboBox::showPopup();
}

void TCustomKeyCombo::hidePopup() {
    m_dropped = false;
    QComboBox::hidePopup();
}

void TCustomKeyCombo::keyPressEvent(QKeyEvent* event) {
    QComboBox::keyPressEvent(event);
}

void TCustomKeyCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    m_dropped = false;
}

bool TCustomKeyCombo::eventFilter(QObject* watched, QEvent* event) {
    return QComboBox::eventFilter(watched, event);
}

TMendKeyComboBox::TMendKeyComboBox(QWidget* parent) : TCustomKeyCombo(parent) {}

void TMendKeyComboBox::paintEvent(QPaintEvent* event) {
    TCustomKeyCombo::paintEvent(event);
}

} // namespace molverix::controls
