// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/compound_browser.h"

#include "app/app_settings.h"
#include "app/text_helpers.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/field_edit.h"
#include "dbedit/ui/glyphs.h"
#include "ui/chem_text.h"
#include "ui/help.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace molverix::dbedit {

namespace {

// Runs the modal window that shows compound names in a grid above the composition panel of the
// current record. The data set decides which row is current and what state it is in; `syncGrid`
// makes the grid follow it and runs again on each `dataChanged` of the data source. Moving,
// searching, inserting and OK first call `updateRecord` to bring typed texts into the record, then
// act on the data set, then synchronise the grid if the window stays open. Cancel and Delete drop
// the typed texts with `resetEditors` instead. A `TableError` from moving, searching, inserting or
// deleting is shown, and the window stays open.
const ui::TextPair kCaption{"База данных о химических соединениях", "Chemical compounds database"};
const ui::TextPair kInsertHint{"Новая запись БД", "New record"};
const ui::TextPair kDeleteHint{"Удаление текущей записи из БД", "Delete current record"};
const ui::TextPair kInsertCaption{"Вставка", "Insert"};
const ui::TextPair kDeleteCaption{"Удалить", "Delete"};
const ui::TextPair kCompositionCaption{"Элементный состав выбранного соединения:",
                                       "Current compound concluded following elements:"};
const ui::TextPair kNameTitle{"Название соединения", "Compound name"};
const ui::TextPair kDeleteQuestion{"Вы действительно хотите удалить текущую запись?",
                                   "Are you sure to delete current record?"};

constexpr int kClientWidth = 604;
constexpr int kClientHeight = 413;
// Also the width of the row header, so the cell of the row indicator is square.
constexpr int kRowHeight = 19;
// Keys typed within this time extend the grid's search text; a pause starts a new one.
constexpr qint64 kSearchPauseMs = 1500;

const ControlPlace kGridPlace{"DBGrid1", 0, 6, 604, 222};
// The height of 10 is provisional: the constructor stretches the frame once the count editors
// exist.
const ControlPlace kFramePlace{"Bevel1", 0, 232, 604, 10};
const ControlPlace kCompositionCaptionPlace{"Label1", 80, 269, 513, 19};
const ControlPlace kInsertButtonPlace{"InsBtn", 345, 376, 82, 27};
const ControlPlace kDeleteButtonPlace{"DelBtn", 430, 376, 82, 27};

} // namespace

// ---- grid model

CompoundGridModel::CompoundGridModel(CompoundDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_rows(dataSet.rowCount()) {}

// Answers from the cached `m_rows`, not from the data set, so that the count the view sees changes
// only between `beginResetModel` and `endResetModel` in `refresh`. A valid parent has no rows
// because the table is flat.
int CompoundGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CompoundGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CompoundGridModel::data(const QModelIndex& index, int role) const {
    // Until `refresh` runs, the view may still ask for a row the data set has already lost, so the
    // bound is checked against the data set and not against `m_rows`. Display and edit roles share
    // one text, so the cell editor opens with the name as stored.
    if (!index.isValid() || index.row() >= m_dataSet.rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    try {
        return ui::toQString(m_dataSet.record(index.row()).name);
    } catch (const app::TableError&) {
        // The view asks for cells while it paints, and an exception must not pass through Qt's
        // code. A row that cannot be read shows as empty.
        return {};
    }
}

QVariant CompoundGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return m_title;
    }
    // The row indicator marks the current row as the grid's own did.
    if (section == m_dataSet.currentRow()) {
        // The triangle stands for Browse; any other state, inserting included, shows the "I".
        return m_dataSet.state() == DataSetState::Browse ? QStringLiteral("\u25B6")
                                                         : QStringLiteral("I");
    }
    return QString();
}

Qt::ItemFlags CompoundGridModel::flags(const QModelIndex& index) const {
    // Every cell is offered for editing, but `setData` accepts a name for the current row only.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool CompoundGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // Names are written through the current record. A cell editor that commits after the data set
    // has moved on is refused here, otherwise its text would name a different compound.
    if (index.row() != m_dataSet.currentRow()) {
        return false;
    }
    const std::string name =
        app::cutToChars(ui::fromQString(value.toString()), app::kCompoundNameChars);
    // The name is cut before it is compared, so a text that differs only beyond the length limit
    // counts as unchanged and never reaches `setName`.
    if (name != m_dataSet.current().name) {
        m_dataSet.setName(name);
    }
    return true;
}

void CompoundGridModel::setTitle(const QString& title) {
    m_title = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void CompoundGridModel::refresh() {
    if (m_dataSet.rowCount() != m_rows) {
        // `m_rows` may change only after this call, since the view drops its indexes here. The
        // reset also clears the view's current index, which `syncGrid` sets again right
        // afterwards.
        beginResetModel();
        m_rows = m_dataSet.rowCount();
        endResetModel();
        return;
    }
    // With no rows the last index would be row -1, which is not a valid range to announce.
    if (m_rows > 0) {
        // The view draws again what it shows; the row indicator is drawn again by the window.
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::DisplayRole});
    }
}

// ---- grid

void ChemTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // The view uses one painter for many cells, so a font, pen or brush left behind would show up
    // in the cells drawn next.
    painter->save();
    painter->setFont(option.font);
    painter->setBrush(selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    QRect cell = option.rect;
    ui::DrawChemText(*painter, cell, index.data(Qt::DisplayRole).toString(), false);
    painter->restore();
}

void CompoundGrid::setTypingNames(bool on) {
    if (on == m_typingNames) {
        // `syncGrid` calls this at each synchronisation, so a repeated value must change nothing.
        return;
    }
    m_typingNames = on;
    // Only the any-key trigger is switched; the triggers set by the window's constructor stay.
    // `edit` in `keyPressEvent` opens an editor for a typed key only while this trigger is on.
    setEditTriggers(on ? editTriggers() | QAbstractItemView::AnyKeyPressed
                       : editTriggers() & ~QAbstractItemView::AnyKeyPressed);
    if (on) {
        m_search.clear();
    }
}

void CompoundGrid::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Shift is left out of the test because capital letters are typed with it. Ctrl and Alt
    // combinations go to the base class.
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (state() != QAbstractItemView::EditingState && plainKey && !typed.isEmpty() &&
        typed.at(0).isPrint()) {
        // A record just inserted is named by typing: the key opens the cell's editor and is its
        // first character. A search here would leave the new record, and lose it.
        if (m_typingNames && edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event)) {
            return;
        }
        // "N" and then "a" 400 ms later search for "Na"; after 2000 ms the "a" starts a search of
        // its own. The timer is invalid before the first key, which also starts with an empty
        // text.
        if (!m_lastKey.isValid() || m_lastKey.elapsed() > kSearchPauseMs) {
            m_search.clear();
        }
        // Restarted at each key, so the pause is measured from the previous key and not from the
        // start of the search.
        m_lastKey.start();
        m_search += typed;
        emit searchTyped(m_search);
        return;
    }
    // A key that is no plain text, such as an arrow or Enter, ends the search, so the next letter
    // begins a new one.
    m_search.clear();
    QTableView::keyPressEvent(event);
}

// ---- window

CompoundBrowser::CompoundBrowser(QWidget* parent) : CompoundEditor(parent, VerifyRule::Browser, 0) {
    setObjectName(QStringLiteral("BaseDlg"));
    setFixedSize(kClientWidth, kClientHeight);

    grid = ui::placeControl(new CompoundGrid(this), kGridPlace);
    // The model holds a reference to the data set, so it has to be deleted first.
    // `~CompoundEditor` sees to that by deleting the window's children while the data set still
    // exists.
    m_model = new CompoundGridModel(*m_dataSet, this);
    grid->setModel(m_model);
    grid->setItemDelegate(new ChemTextDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    // Fixed row heights: a view over 100 000 rows never asks every row its size.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setFixedWidth(kRowHeight);
    grid->setWordWrap(false);
    // Lets `eventFilter` see a key before the grid does.
    grid->installEventFilter(this);
    // The selection model is created by `setModel`, so this connection has to come after it, and
    // would have to be made again if the model were ever replaced.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CompoundBrowser::gridRowChanged);
    connect(grid, &CompoundGrid::searchTyped, this, [this](const QString& text) {
        // A search leaves the current row, so typed texts go into the record first. A refused text
        // keeps the row and the search moves nothing.
        if (!updateRecord()) {
            return;
        }
        try {
            m_dataSet->moveToPrefix(ui::fromQString(text));
        } catch (const app::TableError& error) {
            showStoreRefused(error);
        }
        syncGrid();
    });

    m_frame = ui::placeControl(new QFrame(this), kFramePlace);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_compositionCaption = ui::placeControl(new QLabel(this), kCompositionCaptionPlace);
    m_compositionCaption->setAlignment(Qt::AlignCenter);

    PanelPlaces places{};
    places.nameFromCompositionButton = {"BitBtn1", 8, 240, 25, 25};
    places.compositionFromNameButton = {"BitBtn3", 48, 240, 25, 25};
    places.wizardButton = {"BitBtn2", 88, 240, 25, 25};
    places.moleMassLabel = {"Label4", 288, 242, 209, 25};
    places.moleMassEdit = {"MassEdit", 504, 240, 89, 24};
    places.elementsLabel = {"Label2", 20, 300, 94, 17};
    places.countsLabel = {"Label3", 1, 340, 113, 17};
    // The first symbol field, 33 wide, is centred over its count editor, 57 wide: 127 + 16.5 and
    // 115 + 28.5 are both 143.5.
    places.elementX = {127, 188, 249, 310, 371, 432, 493, 554};
    places.elementY = 296;
    places.countX = {115, 176, 237, 298, 359, 420, 481, 543};
    places.countY = 336;
    places.okButton = {"OKBtn", 90, 376, 82, 27};
    places.cancelButton = {"CancelBtn", 175, 376, 82, 27};
    places.helpButton = {"HelpBtn", 260, 376, 82, 27};
    // Has to run before the connections and the frame height below, which use the buttons and
    // count editors it creates.
    buildPanel(places);
    // The frame reaches behind the whole panel, so it must be the lowest sibling, or it could
    // cover the controls and take their clicks.
    m_frame->lower();

    m_insertButton = ui::placeControl(new QPushButton(this), kInsertButtonPlace);
    m_insertButton->setIcon(glyphIcon(Glyph::Insert));
    m_deleteButton = ui::placeControl(new QPushButton(this), kDeleteButtonPlace);
    m_deleteButton->setIcon(glyphIcon(Glyph::Delete));
    // A push button in a dialog is an automatic default otherwise, and Enter in an editor could
    // then insert or delete a record.
    m_insertButton->setAutoDefault(false);
    m_deleteButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &CompoundBrowser::storeAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &CompoundBrowser::cancelAndClose);
    connect(m_insertButton, &QPushButton::clicked, this, &CompoundBrowser::insertRecord);
    connect(m_deleteButton, &QPushButton::clicked, this, &CompoundBrowser::deleteRecord);

    // FormCreate: the frame ends 4 pixels below the count editors.
    const FieldEdit* firstCount = countEditAt(1);
    // With the count editors at 336 and 24 high and the frame at 232, the height is 336 + 24 + 4 -
    // 232 = 132.
    m_frame->setFixedHeight(firstCount->y() + firstCount->height() + 4 - m_frame->y());

    m_dataSet->setBeforePost(
        [this](app::CompoundRecord& record) { return completeBeforeStore(record); });
    m_dataSource->setDataSet(m_dataSet.get());
    // Connected after the data set is attached; the explicit `syncGrid` below does the first fill,
    // once the texts are set.
    connect(m_dataSource, &DataSource::dataChanged, this, &CompoundBrowser::syncGrid);

    // Tab order: the grid first, then the panel as it reads.
    setTabOrder(grid, m_nameFromCompositionButton);
    applyLanguage();
    syncGrid();
    grid->setFocus();
}

CompoundBrowser::~CompoundBrowser() {
    // The base destructor does this again, but by then the browser part is gone, and a late signal
    // would call `syncGrid` or `gridRowChanged` on an object already half destroyed.
    disconnectChildren();
}

void CompoundBrowser::applyLanguage() {
    const app::Language language = app::currentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    setWindowTitle(ui::pickText(kCaption));
    setPanelLanguage();
    m_insertButton->setToolTip(ui::pickText(kInsertHint));
    m_deleteButton->setToolTip(ui::pickText(kDeleteHint));
    m_insertButton->setText(ui::pickText(kInsertCaption));
    m_deleteButton->setText(ui::pickText(kDeleteCaption));
    m_compositionCaption->setText(ui::pickText(kCompositionCaption));
    m_model->setTitle(ui::pickText(kNameTitle));
}

bool CompoundBrowser::completeBeforeStore(app::CompoundRecord& record) {
    return completeRecord(m_elements, record, VerifyRule::Browser) == BeforePost::Store;
}

void CompoundBrowser::syncGrid() {
    // Setting the current index below reports a row change, and without this flag that report
    // would come back as a move by the user.
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    // Comes before the current index is set, because a row just inserted has no index until the
    // model counts it.
    m_model->refresh();
    grid->setTypingNames(m_dataSet->state() == DataSetState::Insert);
    // The model's `dataChanged` redraws cells only; the row indicator is in the vertical header,
    // which needs its own update.
    grid->verticalHeader()->viewport()->update();
    const int row = m_dataSet->currentRow();
    if (row >= 0 && grid->currentIndex().row() != row) {
        grid->setCurrentIndex(m_model->index(row, 0));
    }
    if (row >= 0) {
        grid->scrollTo(m_model->index(row, 0));
    }
    m_syncing = false;
}

void CompoundBrowser::moveToRow(int row) {
    if (!updateRecord()) {
        // The grid has already moved its highlight, so it is put back on the row the data set
        // still holds.
        syncGrid();
        return;
    }
    try {
        m_dataSet->moveTo(row);
    } catch (const app::TableError& error) {
        showStoreRefused(error);
    }
    syncGrid();
}

void CompoundBrowser::gridRowChanged(const QModelIndex& current) {
    // Ignores the changes `syncGrid` makes itself and a return to the row that is already current,
    // which needs no move.
    if (m_syncing || !current.isValid() || current.row() == m_dataSet->currentRow()) {
        return;
    }
    // Changing the current index from inside its own notification confuses the view: the move
    // (and a refusal that puts the grid back) runs once the notification is over.
    const int row = current.row();
    // The row is passed as a number because a model index may be out of date when the call runs.
    // With `this` as the context, a call still waiting is dropped if the window is destroyed.
    QMetaObject::invokeMethod(
        this, [this, row] { moveToRow(row); }, Qt::QueuedConnection);
}

void CompoundBrowser::storeAndClose() {
    // An in-place edit of the name was stored into the record when the button took the focus.
    if (!updateRecord()) {
        return;
    }
    // In Browse there is nothing to store and the window simply closes. Otherwise a refused store
    // keeps it open; `postRecord` has already shown the reason.
    if (m_dataSet->state() != DataSetState::Browse && !postRecord()) {
        syncGrid();
        return;
    }
    accept();
}

void CompoundBrowser::cancelAndClose() {
    resetEditors();
    cancelRecord();
    // Named with its class on purpose: the override `reject` calls this method, so an unqualified
    // call would recurse without end.
    QDialog::reject();
}

void CompoundBrowser::reject() {
    // Escape and the window's close box leave as Cancel does.
    cancelAndClose();
}

void CompoundBrowser::insertRecord() {
    if (!updateRecord()) {
        return;
    }
    try {
        m_dataSet->insert();
    } catch (const app::TableError& error) {
        showStoreRefused(error);
    }
    syncGrid();
    // In the Insert state `syncGrid` has switched the grid to typing names, so with the focus here
    // the next letter begins the new name.
    grid->setFocus();
}

void CompoundBrowser::deleteRecord() {
    const app::Language language = app::currentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    // Closing the box in another way than with OK also keeps the record.
    if (ui::showMessageBox(this, ui::pickText(kDeleteQuestion), QMessageBox::Question,
                           QMessageBox::Ok | QMessageBox::Cancel,
                           kHelpContext) != QMessageBox::Ok) {
        return;
    }
    // The typed texts belong to the record being deleted, so they are dropped before another
    // record becomes current.
    resetEditors();
    try {
        m_dataSet->remove();
    } catch (const app::TableError& error) {
        showStoreRefused(error);
    }
    syncGrid();
}

void CompoundBrowser::filterKey(QKeyEvent* event, bool& consumed) {
    // Other modifiers, such as the keypad's, are masked out, so Ctrl+Delete on the numeric keypad
    // matches too. Ctrl+Shift+Delete does not, because the comparison is exact.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    consumed = event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier;
}

void CompoundBrowser::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    filterKey(event, consumed);
    if (consumed) {
        event->accept();
        return;
    }
    CompoundEditor::keyPressEvent(event);
}

bool CompoundBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the key here, before `CompoundGrid::keyPressEvent`. `keyPressEvent` of
    // the window applies the same filter to keys its other controls pass on.
    if (watched == grid && event->type() == QEvent::KeyPress) {
        bool consumed = false;
        filterKey(static_cast<QKeyEvent*>(event), consumed);
        if (consumed) {
            return true;
        }
    }
    return CompoundEditor::eventFilter(watched, event);
}

bool runCompoundBrowser(QWidget* parent) {
    CompoundBrowser dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace molverix::dbedit
