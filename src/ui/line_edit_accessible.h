// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader learns of a line edit over the accessibility bus.
//
//   LineEditAccessible          the interface of every QLineEdit of the program: an editable
//                               text whose text, selection, caret and value are the edit's
//   installLineEditAccessible   registers it once, before the first edit is asked for
//
// Qt's own line edit interface answers every attribute query with an empty run (from the
// offset to the offset). Orca joins those runs into the line it reads and so drops the last
// character: a mass of "31.97166" was read as "31.9716", a coefficient of "2" as nothing. This
// interface reports one run over the whole text and otherwise answers as Qt's does: nothing of
// a password's text, the caret for offset -2, changes of the text through the edit.

#include <QAccessibleWidget>

class QLineEdit;

namespace molverix::ui {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // One run without attributes over the whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* edit() const;
    // The text a reader may know: all of it in the normal echo mode, nothing otherwise.
    bool readable() const;
    // Sets a changed text unless the edit is read only or its validator refuses it.
    void changeText(const QString& text);
};

void installLineEditAccessible();

} // namespace molverix::ui
