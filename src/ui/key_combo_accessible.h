// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader learns of a compound list over the accessibility bus.
//
//   KeyComboAccessible          the interface of every KeyComboBox: a combo box whose name
//                               says what the list is for and whose value and text are the
//                               compound shown
//   installKeyComboAccessible   registers it once; the lists call it when they are created
//
// Qt's own combo box interface names a list after its current entry on Linux and leaves a
// label to a buddy; a reader then says either the compound without the line or the line
// without the compound. Here the name is the list's accessible name (or its buddy label), the
// value is the entry shown, and the entry is also the interface's text, which is where a
// reader such as Orca looks for the value of a combo box that has no child list.

#include <QAccessibleWidget>

namespace molverix::ui {

class KeyComboBox;

class KeyComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit KeyComboAccessible(KeyComboBox* combo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // The text is the entry shown, read only; it has no selection and no caret of its own.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // One run without attributes over the whole entry.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    KeyComboBox* combo() const;
    QString shown() const;
};

void installKeyComboAccessible();

} // namespace molverix::ui
