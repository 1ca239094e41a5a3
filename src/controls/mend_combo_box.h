#pragma once

// The compound lists: a drop-down list without an edit field whose entries are drawn as
// chemical text, with an incremental key search shown in a small tip window.
//
//   TCustomKeyCombo    the list with the key search, the tip window and the `Dropped` state
//   TMendKeyComboBox   a TCustomKeyCombo whose closed face and entries are chemical text
//
// Typing "h2" on a closed list: the first character opens the list (selecting its first entry),
// starts the search and selects the first entry beginning with "H"; the second narrows it to
// "H2". Every selection made while the list is open is reported by `changed()` with `Dropped()`
// true; when the list closes `Dropped()` becomes false first and the final choice is reported by
// `changed()` again, so a listener that ignores changes while the list is open acts once.
//
// Many lists may show one shared model (`setModel`), so a long compound table costs one list.

#include <QComboBox>
#include <QFont>
#include <QString>

class QLabel;

namespace molverix::controls {

class TCustomKeyCombo : public QComboBox {
    Q_OBJECT

public:
    explicit TCustomKeyCombo(QWidget* parent = nullptr);
    ~TCustomKeyCombo() override;

    // True from the moment the list is shown until it is closed.
    bool Dropped() const { return m_dropped; }
    // A key search is in progress; `SearchText()` is empty whenever this is false.
    bool Searching() const { return m_searching; }
    QString SearchText() const { return m_searchText; }
    // Compare without regard to letter case (Unicode upper-casing, Cyrillic included).
    bool UpperKey() const { return m_upperKey; }
    void setUpperKey(bool upperKey) { m_upperKey = upperKey; }
    // Font of the tip window.
    QFont HintFont() const { return m_hintFont; }
    void setHintFont(const QFont& font);
    // Height of every entry, in pixels.
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    // The tip window (a top-most popup that never takes the focus); hidden while no search runs.
    QLabel* HintWindow() const { return m_hintWindow; }

    // Selects the first entry whose beginning equals `SearchText()` and reports `changed()` when
    // that entry's text differs from the current text. Without a match the selection stays.
    virtual void SelectMatchingItem();

    void showPopup() override;
    void hidePopup() override;

signals:
    // The user changed the selection, or the key search selected another entry.
    void changed();
    // The list is about to open (`Dropped()` is already true).
    void droppedDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_dropped = false;
    bool m_searching = false;
    QString m_searchText;
    bool m_upperKey = true;
    QFont m_hintFont;
    int m_itemHeight = 19;
    QLabel* m_hintWindow = nullptr;
};

class TMendKeyComboBox : public TCustomKeyCombo {
    Q_OBJECT

public:
    explicit TMendKeyComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace molverix::controls
