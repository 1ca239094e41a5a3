// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The compound lists: a drop-down list without an edit field whose entries are drawn as
// chemical text, with an incremental key search shown in a small tip window.
//
//   KeyComboBox    the list with the key search, the tip window and the `Dropped` state
//   CompoundComboBox   a KeyComboBox whose closed face and entries are chemical text
//   KeySearchCache     (key_search_index.h) the search over the shared model
//
// Typing "h2" on a closed list: the first character opens the list on the entry the line has,
// starts the search and selects the first entry beginning with "H"; the second narrows it to
// "H2". A search that matches nothing leaves the selection where it was. Every selection made
// while the list is open is reported by `changed()` with `isDropped()` true; when the list closes
// `isDropped()` becomes false first and the final choice is reported by `changed()` again, so a
// listener that ignores changes while the list is open acts once.
//
// Many lists may show one shared model (`setModel`), so a long compound table costs one list.
//
// While the list is open, Qt sends the keys to the list's view; the control filters that view's
// key events and applies the same rules as to its own. The entry a key or the search selects
// becomes the control's current entry at once (as the open list shows it); the mouse only moves
// the highlight until an entry is clicked. Only a choice keeps it: Enter, a click on an entry,
// Alt+Up, Alt+Down and F4 pick the highlighted entry; Tab and Shift+Tab go on to the next
// control with the current entry (the one the closed face shows, whatever the mouse
// highlights). Every
// other way of closing (Escape once no search runs, a click beside the list, the focus going
// elsewhere) goes back to the entry of the opening, so backing out never changes the line.
// `changed()` reports the choice once when it differs from the entry of the opening, or when
// the user picked the highlighted entry (Enter, a click on it, Alt+Up, Alt+Down, F4) even if it
// is the same. The wheel never changes a closed list.

#include <QComboBox>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QLabel;

namespace molverix::ui {

class KeyComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit KeyComboBox(QWidget* parent = nullptr);
    ~KeyComboBox() override;

    // True from the moment the list is shown until it is closed.
    bool isDropped() const { return m_dropped; }
    // A key search is in progress; `searchText()` is empty whenever this is false.
    bool isSearching() const { return m_searching; }
    QString searchText() const { return m_searchText; }
    // Compare without regard to letter case (Unicode upper-casing, Cyrillic included).
    bool upperKey() const { return m_upperKey; }
    void setUpperKey(bool upperKey) { m_upperKey = upperKey; }
    // Font of the tip window.
    QFont hintFont() const { return m_hintFont; }
    void setHintFont(const QFont& font);
    // Height of every entry, in pixels.
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    // The tip window (a top-most popup that never takes the focus); hidden while no search runs.
    QLabel* hintWindow() const { return m_hintWindow; }

    // Selects the first entry whose beginning equals `searchText()` and reports `changed()` when
    // that entry's text differs from the current text. Without a match the selection stays.
    virtual void selectMatchingItem();

    void showPopup() override;
    void hidePopup() override;

signals:
    // The user changed the selection, or the key search selected another entry.
    void changed();
    // The list is about to open (`isDropped()` is already true).
    void droppedDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of the key rules.
    void showList();
    void hideList();
    // Closes the open list without a choice: it goes back to the entry it opened on.
    void cancelList();
    // The control or its open list lost the focus for `reason`.
    void focusLeft(Qt::FocusReason reason);
    void beginKeySearch();
    void endKeySearch();
    // Key-down rules; true when the key is consumed.
    bool keyDown(const QKeyEvent* event);
    // Key-press rules for the typed character; true when it is consumed.
    bool keyCharacter(const QKeyEvent* event);
    // A navigation key in the open list: moves the selection as the list would.
    void moveInList(const QKeyEvent* event);
    // Closes the open list with the highlighted entry as the user's pick, reported even when it
    // is the entry of the opening (Enter, F4, Alt+Up/Down).
    void closeChoosing();
    void selectEntry(int row, bool toTop);
    void highlightEntry(int row, bool toTop);
    int highlightedRow() const;
    bool popupVisible() const;
    void watchPopup();
    void setHintText(const QString& text);
    // The list has closed: `Dropped` cleared, the search ended, the final report pending.
    void listClosed();
    // Reports the final choice once, after `listClosed`.
    void finishClose();
    void entryActivated();

    bool m_dropped = false;
    bool m_searching = false;
    QString m_searchText;
    bool m_upperKey = true;
    QFont m_hintFont;
    int m_itemHeight = 19;
    QLabel* m_hintWindow = nullptr;
    QPoint m_hintAnchor;
    QPointer<QAbstractItemView> m_watchedView;
    QPointer<QWidget> m_watchedContainer;
    int m_indexAtOpen = -1;
    QString m_textAtOpen;
    bool m_closePending = false;
    // The list closes on a choice (no going back to the entry of the opening) ...
    bool m_chosen = false;
    // ... that is reported even when it is the entry of the opening.
    bool m_picked = false;
};

class CompoundComboBox : public KeyComboBox {
    Q_OBJECT

public:
    explicit CompoundComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace molverix::ui
