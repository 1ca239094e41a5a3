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

const ui::TextPair kCaption{"База данных о химических соединениях", "Chemical compounds database"};
const ui::TextPair kInsHint{"Новая запись БД", "New record"};
const ui::TextPair kDelHint{"Удаление текущей записи из БД", "Delete current record"};
const ui::TextPair kInsCaption{"Вставка", "Insert"};
const ui::TextPair kDelCaption{"Удалить", "Delete"};
const ui::TextPair kLabel1{"Элементный состав выбранного соединения:",
                           "Current compound concluded following elements:"};
const ui::TextPair kNameTitle{"Название соединения", "Compound name"};
const ui::TextPair kDeleteQuestion{"Вы действительно хотите удалить текущую запись?",
                                   "Are you sure to delete current record?"};

constexpr int kClientWidth = 604;
constexpr int kClientHeight = 413;
constexpr int kRowHeight = 19;
// Keys typed within this time extend the grid's search text; a pause starts a new one.
constexpr qint64 kSearchPauseMs = 1500;

const ControlPlace kGrid{"DBGrid1", 0, 6, 604, 222};
const ControlPlace kBevel{"Bevel1", 0, 232, 604, 10};
const ControlPlace kLabel1Place{"Label1", 80, 269, 513, 19};
const ControlPlace kInsBtn{"InsBtn", 345, 376, 82, 27};
const ControlPlace kDelBtn{"DelBtn", 430, 376, 82, 27};

} // namespace

// ---- grid model

CompoundGridModel::CompoundGridModel(CompoundDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_rows(dataSet.rowCount()) {}

int CompoundGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CompoundGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CompoundGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_dataSet.rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    try {
        return ui::ToQString(m_dataSet.record(index.row()).Name);
    } catch (const app::TableError&) {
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
        return m_dataSet.state() == DataSetState::Browse ? QStringLiteral("\u25B6")
                                                         : QStringLiteral("I");
    }
    return QString();
}

Qt::ItemFlags CompoundGridModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool CompoundGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    if (index.row() != m_dataSet.currentRow()) {
        return false;
    }
    const std::string name =
        app::CutToChars(ui::FromQString(value.toString()), app::kCompoundNameChars);
    if (name != m_dataSet.current().Name) {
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
        beginResetModel();
        m_rows = m_dataSet.rowCount();
        endResetModel();
        return;
    }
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
        return;
    }
    m_typingNames = on;
    setEditTriggers(on ? editTriggers() | QAbstractItemView::AnyKeyPressed
                       : editTriggers() & ~QAbstractItemView::AnyKeyPressed);
    if (on) {
        m_search.clear();
    }
}

void CompoundGrid::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (state() != QAbstractItemView::EditingState && plainKey && !typed.isEmpty() &&
        typed.at(0).isPrint()) {
        // A record just inserted is named by typing: the key opens the cell's editor and is its
        // first character. A search here would leave the new record, and lose it.
        if (m_typingNames && edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event)) {
            return;
        }
        if (!m_lastKey.isValid() || m_lastKey.elapsed() > kSearchPauseMs) {
            m_search.clear();
        }
        m_lastKey.start();
        m_search += typed;
        emit searchTyped(m_search);
        return;
    }
    m_search.clear();
    QTableView::keyPressEvent(event);
}

// ---- window

TBaseDlg::TBaseDlg(QWidget* parent) : TCompoundEditor(parent, VerifyRule::Browser, 0) {
    setObjectName(QStringLiteral("BaseDlg"));
    setFixedSize(kClientWidth, kClientHeight);

    DBGrid1 = ui::PlaceControl(new CompoundGrid(this), kGrid);
    m_model = new CompoundGridModel(*m_dataSet, this);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new ChemTextDelegate(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // Fixed row heights: a view over 100 000 rows never asks every row its size.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    DBGrid1->verticalHeader()->setFixedWidth(kRowHeight);
    DBGrid1->setWordWrap(false);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TBaseDlg::gridRowChanged);
    connect(DBGrid1, &CompoundGrid::searchTyped, this, [this](const QString& text) {
        if (!UpdateRecord()) {
            return;
        }
        try {
            m_dataSet->moveToPrefix(ui::FromQString(text));
        } catch (const app::TableError& error) {
            showStoreRefused(error);
        }
        syncGrid();
    });

    Bevel1 = ui::PlaceControl(new QFrame(this), kBevel);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = ui::PlaceControl(new QLabel(this), kLabel1Place);
    Label1->setAlignment(Qt::AlignCenter);

    PanelPlaces places{};
    places.bitBtn1 = {"BitBtn1", 8, 240, 25, 25};
    places.bitBtn3 = {"BitBtn3", 48, 240, 25, 25};
    places.bitBtn2 = {"BitBtn2", 88, 240, 25, 25};
    places.label4 = {"Label4", 288, 242, 209, 25};
    places.massEdit = {"MassEdit", 504, 240, 89, 24};
    places.label2 = {"Label2", 20, 300, 94, 17};
    places.label3 = {"Label3", 1, 340, 113, 17};
    places.mendX = {127, 188, 249, 310, 371, 432, 493, 554};
    places.mendY = 296;
    places.countX = {115, 176, 237, 298, 359, 420, 481, 543};
    places.countY = 336;
    places.okBtn = {"OKBtn", 90, 376, 82, 27};
    places.cancelBtn = {"CancelBtn", 175, 376, 82, 27};
    places.helpBtn = {"HelpBtn", 260, 376, 82, 27};
    buildPanel(places);
    Bevel1->lower();

    InsBtn = ui::PlaceControl(new QPushButton(this), kInsBtn);
    InsBtn->setIcon(GlyphIcon(Glyph::Insert));
    DelBtn = ui::PlaceControl(new QPushButton(this), kDelBtn);
    DelBtn->setIcon(GlyphIcon(Glyph::Delete));
    InsBtn->setAutoDefault(false);
    DelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TBaseDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TBaseDlg::CancelBtnClick);
    connect(InsBtn, &QPushButton::clicked, this, &TBaseDlg::InsBtnClick);
    connect(DelBtn, &QPushButton::clicked, this, &TBaseDlg::DelBtnClick);

    // FormCreate: the frame ends 4 pixels below the count editors.
    const TDBEdit* firstCount = EditByNum(1);
    Bevel1->setFixedHeight(firstCount->y() + firstCount->height() + 4 - Bevel1->y());

    m_dataSet->setBeforePost(
        [this](app::CompoundRecord& record) { return DataSource1UpdateData(record); });
    DataSource1->setDataSet(m_dataSet.get());
    connect(DataSource1, &TDataSource::dataChanged, this, &TBaseDlg::syncGrid);

    // Tab order: the grid first, then the panel as it reads.
    setTabOrder(DBGrid1, BitBtn1);
    SetLanguage();
    syncGrid();
    DBGrid1->setFocus();
}

TBaseDlg::~TBaseDlg() {
    disconnectChildren();
}

void TBaseDlg::SetLanguage() {
    const app::Language language = app::CurrentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    setWindowTitle(ui::PickText(kCaption));
    setPanelLanguage();
    InsBtn->setToolTip(ui::PickText(kInsHint));
    DelBtn->setToolTip(ui::PickText(kDelHint));
    InsBtn->setText(ui::PickText(kInsCaption));
    DelBtn->setText(ui::PickText(kDelCaption));
    Label1->setText(ui::PickText(kLabel1));
    m_model->setTitle(ui::PickText(kNameTitle));
}

bool TBaseDlg::DataSource1UpdateData(app::CompoundRecord& record) {
    return CompleteRecord(m_elements, record, VerifyRule::Browser) == BeforePost::Store;
}

void TBaseDlg::syncGrid() {
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    m_model->refresh();
    DBGrid1->setTypingNames(m_dataSet->state() == DataSetState::Insert);
    DBGrid1->verticalHeader()->viewport()->update();
    const int row = m_dataSet->currentRow();
    if (row >= 0 && DBGrid1->currentIndex().row() != row) {
        DBGrid1->setCurrentIndex(m_model->index(row, 0));
    }
    if (row >= 0) {
        DBGrid1->scrollTo(m_model->index(row, 0));
    }
    m_syncing = false;
}

void TBaseDlg::moveToRow(int row) {
    if (!UpdateRecord()) {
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

void TBaseDlg::gridRowChanged(const QModelIndex& current) {
    if (m_syncing || !current.isValid() || current.row() == m_dataSet->currentRow()) {
        return;
    }
    // Changing the current index from inside its own notification confuses the view: the move
    // (and a refusal that puts the grid back) runs once the notification is over.
    const int row = current.row();
    QMetaObject::invokeMethod(
        this, [this, row] { moveToRow(row); }, Qt::QueuedConnection);
}

void TBaseDlg::OKBtnClick() {
    // An in-place edit of the name was stored into the record when the button took the focus.
    if (!UpdateRecord()) {
        return;
    }
    if (m_dataSet->state() != DataSetState::Browse && !postRecord()) {
        syncGrid();
        return;
    }
    accept();
}

void TBaseDlg::CancelBtnClick() {
    resetEditors();
    cancelRecord();
    QDialog::reject();
}

void TBaseDlg::reject() {
    // Escape and the window's close box leave as Cancel does.
    CancelBtnClick();
}

void TBaseDlg::InsBtnClick() {
    if (!UpdateRecord()) {
        return;
    }
    try {
        m_dataSet->insert();
    } catch (const app::TableError& error) {
        showStoreRefused(error);
    }
    syncGrid();
    DBGrid1->setFocus();
}

void TBaseDlg::DelBtnClick() {
    const app::Language language = app::CurrentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    if (ui::ShowMessageBox(this, ui::PickText(kDeleteQuestion), QMessageBox::Question,
                           QMessageBox::Ok | QMessageBox::Cancel,
                           kHelpContext) != QMessageBox::Ok) {
        return;
    }
    resetEditors();
    try {
        m_dataSet->remove();
    } catch (const app::TableError& error) {
        showStoreRefused(error);
    }
    syncGrid();
}

void TBaseDlg::FormKeyDown(QKeyEvent* event, bool& consumed) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    consumed = event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier;
}

void TBaseDlg::keyPressEvent(QKeyEvent* event) {
    bool consumed = false;
    FormKeyDown(event, consumed);
    if (consumed) {
        event->accept();
        return;
    }
    TCompoundEditor::keyPressEvent(event);
}

bool TBaseDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        bool consumed = false;
        FormKeyDown(static_cast<QKeyEvent*>(event), consumed);
        if (consumed) {
            return true;
        }
    }
    return TCompoundEditor::eventFilter(watched, event);
}

bool RunCompoundBrowser(QWidget* parent) {
    TBaseDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace molverix::dbedit
