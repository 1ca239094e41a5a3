// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/key_combo_accessible.h"

#include "ui/compound_combo_box.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace molverix::ui {

namespace {

// Gives Qt's accessibility layer its own interface for KeyComboBox, presenting the current entry
// both as the value and as read-only text. Once installKeyComboAccessible has registered this
// factory, Qt calls it with a class name and an object; a null result leaves the object to other
// factories. Value, text, character count and character rectangles all start from shown(), so
// their offsets refer to the same string. Nothing is cached, so each query reflects the list at
// that moment.
QAccessibleInterface* keyComboFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(KeyComboBox::staticMetaObject.className()) &&
        object != nullptr && object->isWidgetType()) {
        if (auto* combo = qobject_cast<KeyComboBox*>(object)) {
            return new KeyComboAccessible(combo);
        }
    }
    return nullptr;
}

} // namespace

KeyComboAccessible::KeyComboAccessible(KeyComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

// The cast holds because the constructor accepts nothing but a KeyComboBox.
KeyComboBox* KeyComboAccessible::combo() const {
    return static_cast<KeyComboBox*>(widget());
}

QString KeyComboAccessible::shown() const {
    // The worksheet's blank entry is no compound: nothing to read, not two blanks.
    const QString entry = combo()->currentIndex() >= 0 ? combo()->currentText() : QString();
    // Trimming only decides whether the entry is blank. The untrimmed text is returned, so offsets
    // also count leading spaces, as the drawn text does.
    return entry.trimmed().isEmpty() ? QString() : entry;
}

void* KeyComboAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The cast matters: the text interface is the second base class, so its address differs
        // from `this`, and a void pointer cannot be adjusted afterwards.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString KeyComboAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return shown();
    }
    // The name: the accessible name, else the text of a label whose buddy the list is.
    return QAccessibleWidget::text(kind);
}

QAccessible::State KeyComboAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Both flags come from the same test, so exactly one of expanded and collapsed is set.
    state.expanded = combo()->isDropped();
    state.collapsed = !combo()->isDropped();
    state.readOnly = true;
    return state;
}

QStringList KeyComboAccessible::actionNames() const {
    return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
}

void KeyComboAccessible::doAction(const QString& action) {
    // Press is handled like show menu. Neither closes a list that is already open, so repeating
    // the action has no effect.
    if (action == showMenuAction() || action == pressAction()) {
        if (!combo()->isDropped()) {
            combo()->showPopup();
        }
        return;
    }
    QAccessibleWidget::doAction(action);
}

// There is no selection, yet both offsets are written so that the caller does not read
// uninitialised values.
void KeyComboAccessible::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

int KeyComboAccessible::selectionCount() const {
    return 0;
}

void KeyComboAccessible::addSelection(int /*startOffset*/, int /*endOffset*/) {}

void KeyComboAccessible::removeSelection(int /*selectionIndex*/) {}

void KeyComboAccessible::setSelection(int /*selectionIndex*/, int /*startOffset*/,
                                      int /*endOffset*/) {}

int KeyComboAccessible::cursorPosition() const {
    return 0;
}

void KeyComboAccessible::setCursorPosition(int /*position*/) {}

QString KeyComboAccessible::text(int startOffset, int endOffset) const {
    const QString entry = shown();
    const int size = static_cast<int>(entry.size());
    // An end that is negative or too large means the end of the entry. It is settled first because
    // clamp needs an upper bound of at least 0. For "NaCl", (2, -1) gives "Cl", (-5, 2) gives
    // "Na", and (3, 1) moves the start to 1 and gives an empty string.
    if (endOffset < 0 || endOffset > size) {
        endOffset = size;
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return entry.mid(startOffset, endOffset - startOffset);
}

int KeyComboAccessible::characterCount() const {
    return static_cast<int>(shown().size());
}

QRect KeyComboAccessible::characterRect(int offset) const {
    // Where the closed face shows the character, in screen coordinates; the chemical text
    // lowers some digits, which a reader's highlight need not follow.
    const QString entry = shown();
    // The position just after the last character has no rectangle either, and a blank entry has
    // none at all.
    if (offset < 0 || offset >= entry.size()) {
        return {};
    }
    QStyleOptionComboBox option;
    option.initFrom(combo());
    const QRect field = combo()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo());
    const QFontMetrics metrics(combo()->font());
    // The left edge is the edit field's edge plus 1 and the width of the text before the
    // character. For offset 2 in "NaCl" that is the width of "Na", and the rectangle is as wide as
    // "C".
    const int left = field.left() + 1 + metrics.horizontalAdvance(entry.left(offset));
    const QRect local(left, field.top(), metrics.horizontalAdvance(entry.mid(offset, 1)),
                      field.height());
    // Only the corner is mapped to the screen; the size stays as measured.
    return QRect(combo()->mapToGlobal(local.topLeft()), local.size());
}

int KeyComboAccessible::offsetAtPoint(const QPoint& /*point*/) const {
    // Finding a character from a point is not supported; -1 says that no character was hit.
    return -1;
}

void KeyComboAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {}

QString KeyComboAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void installKeyComboAccessible() {
    // The initialiser of a function static runs once, so every list may call this when created and
    // only the first call registers the factory.
    static const bool installed = [] {
        QAccessible::installFactory(keyComboFactory);
        return true;
    }();
    (void)installed;
}

} // namespace molverix::ui
