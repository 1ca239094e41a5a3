// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/compound_combo_box.h"

#include "ui/chem_text.h"
#include "ui/key_combo_accessible.h"
#include "ui/key_search_index.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace molverix::ui {

namespace {

// The search text keeps at most this many characters; further ones are dropped.
constexpr int kMaxSearchCharacters = 255;

bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

// The character a key types for the search, or an empty text: control characters, Delete and
// keys held with Ctrl or Alt alone (menu accelerators, shortcuts) type nothing. Ctrl and Alt
// together are AltGr on some keyboards and do type.
QString typedCharacter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (control != alt) {
        return {};
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) {
        return {};
    }
    return text;
}

qsizetype characterCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate()) {
            ++count;
        }
    }
    return count;
}

// Draws the entries of the open list as chemical text in the control's font and colours.
class ChemItemDelegate : public QAbstractItemDelegate {
public:
    explicit ChemItemDelegate(KeyComboBox* combo) : QAbstractItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = m_combo->palette();
        painter->save();
        painter->setFont(m_combo->font());
        painter->setBrush(palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        DrawChemText(*painter, option.rect, index.data(Qt::DisplayRole).toString(), false);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& index) const override {
        return {ChemTextWidth(m_combo->font(), nullptr, index.data(Qt::DisplayRole).toString()),
                m_combo->itemHeight()};
    }

private:
    KeyComboBox* m_combo;
};

} // namespace

KeyComboBox::KeyComboBox(QWidget* parent) : QComboBox(parent) {
    installKeyComboAccessible();
    setEditable(false);
    setMaxVisibleItems(8);
    // A compound table may hold 100 000 names: the control never measures them all for its size,
    // and the list lays its entries out as equal rows.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list opens below the control with `maxVisibleItems` rows and a scroll bar, also in
    // styles whose lists would otherwise open as a menu over the control.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
    }
    // The list part may have been made before the style sheet said it is a list, not a menu.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_hintWindow =
        new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_hintWindow->setObjectName(QStringLiteral("hintWindow"));
    m_hintWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_hintWindow->setFocusPolicy(Qt::NoFocus);
    m_hintWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_hintWindow->setLineWidth(1);
    m_hintWindow->setMargin(0);
    m_hintWindow->setIndent(0);
    m_hintWindow->setAlignment(Qt::AlignCenter);
    m_hintWindow->setForegroundRole(QPalette::ToolTipText);
    m_hintWindow->setBackgroundRole(QPalette::ToolTipBase);
    m_hintWindow->setAutoFillBackground(true);
    m_hintFont = font();
    m_hintWindow->setFont(m_hintFont);
    m_hintWindow->hide();

    connect(this, &QComboBox::activated, this, &KeyComboBox::entryActivated);
    watchPopup();
}

KeyComboBox::~KeyComboBox() {
    // The list part is destroyed after this part of the control; it must not call back into it.
    if (m_watchedView != nullptr) {
        m_watchedView->removeEventFilter(this);
    }
    if (m_watchedContainer != nullptr) {
        m_watchedContainer->removeEventFilter(this);
    }
}

void KeyComboBox::setHintFont(const QFont& font) {
    m_hintFont = font;
    m_hintWindow->setFont(font);
    if (m_searching) {
        setHintText(m_searchText);
    }
}

void KeyComboBox::setItemHeight(int height) {
    m_itemHeight = std::max(1, height);
    view()->doItemsLayout();
    updateGeometry();
    update();
}

void KeyComboBox::selectMatchingItem() {
    if (count() == 0) {
        return;
    }
    const int row = KeySearchCache::of(model())->firstMatch(rootModelIndex(), modelColumn(),
                                                            m_searchText, m_upperKey);
    if (row < 0) {
        return;
    }
    if (itemText(row) == currentText()) {
        if (currentIndex() >= 0) {
            highlightEntry(currentIndex(), true);
        }
        return;
    }
    selectEntry(row, true);
    emit changed();
}

void KeyComboBox::showPopup() {
    if (count() == 0) {
        return;
    }
    watchPopup();
    if (!m_dropped) {
        m_dropped = true;
        m_indexAtOpen = currentIndex();
        m_textAtOpen = currentText();
        m_picked = false;
        m_chosen = false;
        m_closePending = false;
        emit droppedDown();
    }
    QComboBox::showPopup();
    if (!popupVisible()) {
        m_dropped = false;
    }
}

void KeyComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (!popupVisible()) {
        listClosed();
    }
}

void KeyComboBox::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the open list (its own view takes those events) and never changes the
    // entry of a closed one; the parent may scroll instead.
    event->ignore();
}

void KeyComboBox::keyPressEvent(QKeyEvent* event) {
    if (keyDown(event) || keyCharacter(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void KeyComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    focusLeft(event->reason());
}

void KeyComboBox::focusLeft(Qt::FocusReason reason) {
    // Opening the list moves the focus into it and closing it brings the focus back; only a
    // focus that leaves both for good closes the list, without a choice.
    const QWidget* focus = QApplication::focusWidget();
    const bool stays = focus == this || (focus != nullptr && m_watchedContainer != nullptr &&
                                         popupVisible() && m_watchedContainer->isAncestorOf(focus));
    if (m_dropped && reason != Qt::PopupFocusReason && !stays) {
        cancelList();
    }
}

bool KeyComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedView && m_watchedView != nullptr) {
        if (event->type() == QEvent::FocusOut) {
            focusLeft(static_cast<QFocusEvent*>(event)->reason());
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Keys of the rules are taken from the list before its own handling and before any
            // shortcut of the window sees them.
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = key->key();
            const bool alt = key->modifiers().testFlag(Qt::AltModifier);
            if (code == Qt::Key_Escape || code == Qt::Key_Return || code == Qt::Key_Enter ||
                code == Qt::Key_Backspace || code == Qt::Key_Tab || code == Qt::Key_Backtab ||
                (code == Qt::Key_F4 && !alt) || isNavigationKey(code) ||
                !typedCharacter(key).isEmpty()) {
                key->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (keyDown(key) || keyCharacter(key)) {
                key->accept();
                return true;
            }
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_dropped) {
                // Tab goes on to the next control with the entry the search or the keys
                // selected, the one the closed face shows; a highlight the mouse left is not
                // taken (the wheel scrolls entries under a resting pointer).
                const bool forward =
                    key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
                m_chosen = true;
                m_picked = false;
                hideList();
                focusNextPrevChild(forward);
                key->accept();
                return true;
            }
        }
    } else if (watched == m_watchedContainer && event->type() == QEvent::Hide) {
        listClosed();
    }
    return QComboBox::eventFilter(watched, event);
}

void KeyComboBox::showList() {
    if (count() == 0) {
        return;
    }
    // Opening shows the entry the line has; only the search or a key moves it from there.
    showPopup();
    if (m_dropped && currentIndex() >= 0) {
        highlightEntry(currentIndex(), true);
    }
}

void KeyComboBox::hideList() {
    hidePopup();
    listClosed();
    finishClose();
}

void KeyComboBox::cancelList() {
    m_picked = false;
    m_chosen = false;
    hideList();
}

void KeyComboBox::beginKeySearch() {
    m_searching = true;
    m_hintAnchor = mapToGlobal(QPoint(2, height() / 2));
    setHintText(QString());
    m_hintWindow->show();
    setHintText(m_searchText);
}

void KeyComboBox::endKeySearch() {
    m_searching = false;
    m_searchText.clear();
    m_hintWindow->setText(QString());
    m_hintWindow->hide();
}

bool KeyComboBox::keyDown(const QKeyEvent* event) {
    const int key = event->key();
    switch (key) {
    case Qt::Key_Escape:
        if (m_dropped && !m_searching) {
            cancelList();
        } else if (m_searching) {
            endKeySearch();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_searching) {
            endKeySearch();
        }
        if (m_dropped) {
            closeChoosing();
            return true;
        }
        return false;
    case Qt::Key_Backspace:
        if (!m_searchText.isEmpty()) {
            const bool pair = m_searchText.size() >= 2 && m_searchText.back().isLowSurrogate() &&
                              m_searchText.at(m_searchText.size() - 2).isHighSurrogate();
            m_searchText.chop(pair ? 2 : 1);
        }
        if (!m_searchText.isEmpty()) {
            setHintText(m_searchText);
        } else {
            endKeySearch();
        }
        return true;
    case Qt::Key_F4:
        if (m_dropped && !event->modifiers().testFlag(Qt::AltModifier)) {
            closeChoosing();
            return true;
        }
        return false;
    default:
        break;
    }
    if (!isNavigationKey(key)) {
        return false;
    }
    if (!m_dropped) {
        showList();
        if (event->modifiers().testFlag(Qt::AltModifier)) {
            return true;
        }
    } else if (m_searching) {
        endKeySearch();
    }
    if (!m_dropped) {
        return false;
    }
    moveInList(event);
    return true;
}

bool KeyComboBox::keyCharacter(const QKeyEvent* event) {
    if (count() == 0) {
        return false;
    }
    const QString typed = typedCharacter(event);
    if (typed.isEmpty()) {
        return false;
    }
    if (m_searching) {
        if (characterCount(m_searchText) < kMaxSearchCharacters) {
            m_searchText += typed;
        }
    } else {
        if (!m_dropped) {
            showList();
        }
        if (!m_dropped) {
            return true;
        }
        m_searchText = typed;
        beginKeySearch();
    }
    setHintText(m_searchText);
    selectMatchingItem();
    return true;
}

void KeyComboBox::moveInList(const QKeyEvent* event) {
    const int key = event->key();
    if (event->modifiers().testFlag(Qt::AltModifier) &&
        (key == Qt::Key_Up || key == Qt::Key_Down)) {
        closeChoosing();
        return;
    }
    const int last = count() - 1;
    const int from = highlightedRow();
    const int rowsShown = view()->viewport()->height() / std::max(1, m_itemHeight);
    const int page = std::max(1, rowsShown - 1);
    int row = from;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        row = from < 0 ? 0 : std::max(0, from - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        row = from < 0 ? 0 : std::min(last, from + 1);
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = last;
        break;
    case Qt::Key_PageUp:
        row = std::max(0, from - page);
        break;
    case Qt::Key_PageDown:
        row = std::min(last, std::max(0, from) + page);
        break;
    default:
        return;
    }
    const bool changes = row != currentIndex();
    selectEntry(row, false);
    if (changes) {
        emit changed();
    }
}

void KeyComboBox::closeChoosing() {
    const int row = highlightedRow();
    if (row >= 0 && row != currentIndex()) {
        setCurrentIndex(row);
    }
    m_chosen = true;
    m_picked = true;
    hideList();
}

void KeyComboBox::selectEntry(int row, bool toTop) {
    setCurrentIndex(row);
    highlightEntry(row, toTop);
}

void KeyComboBox::highlightEntry(int row, bool toTop) {
    if (!popupVisible()) {
        return;
    }
    QAbstractItemView* list = view();
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    const bool shown = list->viewport()->rect().contains(list->visualRect(index));
    if (!shown) {
        list->scrollTo(index,
                       toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
    }
}

int KeyComboBox::highlightedRow() const {
    const QModelIndex index = view()->currentIndex();
    return popupVisible() && index.isValid() ? index.row() : currentIndex();
}

bool KeyComboBox::popupVisible() const {
    return m_watchedContainer != nullptr && m_watchedContainer->isVisible();
}

void KeyComboBox::watchPopup() {
    QAbstractItemView* list = view();
    if (list != m_watchedView) {
        if (m_watchedView != nullptr) {
            m_watchedView->removeEventFilter(this);
        }
        list->installEventFilter(this);
        m_watchedView = list;
    }
    QWidget* container = list->parentWidget();
    if (container != m_watchedContainer) {
        if (m_watchedContainer != nullptr) {
            m_watchedContainer->removeEventFilter(this);
        }
        if (container != nullptr) {
            container->installEventFilter(this);
        }
        m_watchedContainer = container;
    }
}

void KeyComboBox::setHintText(const QString& text) {
    m_hintWindow->setText(text);
    const QFontMetrics metrics(m_hintFont);
    const QSize size(metrics.horizontalAdvance(text) + 6, metrics.height() + 4);
    // The tip keeps its top-left corner at the anchor unless that would push it off the screen.
    QPoint place = m_hintAnchor;
    const QScreen* screen = QGuiApplication::screenAt(m_hintAnchor);
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        place.setX(
            std::max(area.left(), std::min(place.x(), area.left() + area.width() - size.width())));
        place.setY(
            std::max(area.top(), std::min(place.y(), area.top() + area.height() - size.height())));
    }
    m_hintWindow->setGeometry(QRect(place, size));
}

void KeyComboBox::listClosed() {
    if (!m_dropped) {
        return;
    }
    m_dropped = false;
    endKeySearch();
    // A list closed without a choice (Escape, a click beside it, the focus going elsewhere)
    // goes back to the entry it opened on. A click on an entry selects it right after this.
    if (!m_chosen && m_indexAtOpen >= 0 && m_indexAtOpen < count() &&
        currentIndex() != m_indexAtOpen) {
        setCurrentIndex(m_indexAtOpen);
    }
    m_closePending = true;
    // A click on an entry closes the list first and selects the entry right after; the report
    // waits for it (entryActivated) or, when no entry was clicked, for the next turn of the loop.
    QTimer::singleShot(0, this, &KeyComboBox::finishClose);
}

void KeyComboBox::finishClose() {
    if (!m_closePending) {
        return;
    }
    m_closePending = false;
    const bool report =
        m_picked || currentIndex() != m_indexAtOpen || currentText() != m_textAtOpen;
    m_picked = false;
    m_chosen = false;
    if (report) {
        emit changed();
    }
}

void KeyComboBox::entryActivated() {
    if (m_closePending) {
        m_chosen = true;
        m_picked = true;
        finishClose();
    } else if (!m_dropped) {
        emit changed();
    }
}

CompoundComboBox::CompoundComboBox(QWidget* parent) : KeyComboBox(parent) {
    setItemDelegate(new ChemItemDelegate(this));
}

void CompoundComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (field.height() > itemHeight()) {
        field.setTop(field.top() + (field.height() - itemHeight()) / 2);
        field.setHeight(itemHeight());
    }
    // The closed control shows its entry as the list does, highlighted while it has the focus.
    const bool selected = hasFocus() && !isDropped();
    const QPalette& colours = palette();
    painter.setFont(font());
    painter.setBrush(colours.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    DrawChemText(painter, field, text, false);
}

} // namespace molverix::ui
