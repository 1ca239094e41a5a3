// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/line_edit_accessible.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace molverix::ui {

namespace {

// Gives assistive technology its view of a QLineEdit. The factory creates a LineEditAccessible for
// an edit, and interface_cast then hands out its text and editing sides. Queries read the live
// widget and no copy of its text is kept, while every change of the text, whether a whole value or
// a part, goes through changeText. What may be read out depends on the echo mode, which readable()
// tests before text is returned.
QAccessibleInterface* lineEditFactory(const QString& className, QObject* object) {
    // Qt asks with the class names of an object from the most derived upwards, so a subclass of
    // QLineEdit arrives here under this name too, unless an interface was found for its own class
    // first. Null lets Qt go on looking.
    if (className == QLatin1String("QLineEdit") && object != nullptr && object->isWidgetType()) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            return new LineEditAccessible(edit);
        }
    }
    return nullptr;
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::edit() const {
    // The constructor accepts nothing but a QLineEdit, which is what makes this downcast valid.
    return static_cast<QLineEdit*>(widget());
}

bool LineEditAccessible::readable() const {
    return edit()->echoMode() == QLineEdit::Normal;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The caller turns the void pointer straight back into the interface it asked for. Each base
    // has its own address inside the object, so the cast to that base must come before the
    // conversion to void.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text kind) const {
    QString result;
    if (kind == QAccessible::Value) {
        if (readable()) {
            result = edit()->text();
        } else if (edit()->echoMode() != QLineEdit::NoEcho) {
            // Masked modes reveal the length only: a six-character password reads as "******".
            // With NoEcho not even the length is given here.
            result = QString(edit()->text().size(), QLatin1Char('*'));
        }
    }
    if (result.isEmpty()) {
        result = QAccessibleWidget::text(kind);
    }
    // The placeholder is the last resort for a description, after whatever the base class offers.
    if (result.isEmpty() && kind == QAccessible::Description) {
        result = edit()->placeholderText();
    }
    return result;
}

void LineEditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    changeText(text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = edit()->isReadOnly();
    state.editable = !edit()->isReadOnly();
    // Every mode but Normal counts as a password, the same line that readable() draws.
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // A line edit has at most one selection, so index 0 is the only valid one; any other, or no
    // selection, yields the empty range 0 to 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText()) {
        return;
    }
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int LineEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    // There is no second selection to add, so this replaces the present one.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        edit()->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The interface passes an end offset, the edit expects a length: 2 to 5 becomes start 2,
        // length 3.
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int LineEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (!readable() || startOffset > endOffset) {
        return {};
    }
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    // An unreadable edit answers with no text and the offsets -1, the same in all three boundary
    // queries.
    if (!readable()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The caret is put in for -2 before the base class looks for the boundary, as it needs a real
    // position.
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset,
                                                      boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    if (!readable()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset,
                                                     boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (!readable()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset,
                                                  boundaryType, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    // Measured from the caret, which the edit places with its own scrolling and margins.
    const QString shown = edit()->displayText();
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit()->font());
    // Steps back from the caret to the start of the text, then forward to the offset. With caret x
    // 50 at position 3 and characters 7 pixels wide, offset 1 lies at 50 - 21 + 7 = 36.
    const int left = caret.x() - metrics.horizontalAdvance(shown.left(edit()->cursorPosition())) +
                     metrics.horizontalAdvance(shown.left(offset));
    const QRect local(left, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                      caret.height());
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Visiting the end first and the start last makes the edit scroll to both, and leaves the
    // caret at startIndex.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    // Works on the real text even when it is masked. The edited copy is offered as a whole, so a
    // validator judges the result and not the fragment.
    changeText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    changeText(edit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    changeText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}

void LineEditAccessible::changeText(const QString& text) {
    if (edit()->isReadOnly()) {
        return;
    }
    QString changed = text;
    if (const QValidator* validator = edit()->validator()) {
        int position = 0;
        // setText does not enforce the validator, so it is asked here. Intermediate input is
        // refused as well as invalid input, and since validate may rewrite its argument, the copy
        // it leaves is what gets set.
        if (validator->validate(changed, position) != QValidator::Acceptable) {
            return;
        }
    }
    edit()->setText(changed);
}

void installLineEditAccessible() {
    // The initializer of a local static runs once, so repeated calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(lineEditFactory);
        return true;
    }();
    (void)installed;
}

} // namespace molverix::ui
