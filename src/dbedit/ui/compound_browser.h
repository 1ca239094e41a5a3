// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `CompoundBrowser`, the compound browser: the grid of every compound name of OUR.DB drawn as
// chemical text, with the composition panel of the current compound below it. Rows are fetched as
// they are shown, so a table of 100 000 compounds opens at once. Every path that stores the current
// record (OK, moving to another row, inserting) runs the before-post step
// `completeBeforeStore` and stores in one transaction; a store the table refuses is reported
// in the current language and leaves the typed record in the window.
//
// The main window runs it with `runCompoundBrowser()` and rebuilds its lists afterwards.

#include "dbedit/ui/compound_editor.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QStyledItemDelegate>
#include <QTableView>

class QFrame;

namespace molverix::dbedit {

// The grid's rows: the names of the record set, the buffer for the current row.
class CompoundGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CompoundGridModel(CompoundDataSet& dataSet, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void setTitle(const QString& title);
    // The record set changed: rows added or removed reset the view, otherwise the shown rows
    // are drawn again.
    void refresh();

private:
    CompoundDataSet& m_dataSet;
    QString m_title;
    int m_rows = 0;
};

// Every data cell drawn with `DrawChemText` (`DBGrid1DrawDataCell`).
class ChemTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The grid: typing moves to the first name beginning with the typed text, except on a record
// being inserted, where typing starts to edit its name; Ctrl+Delete does nothing.
class CompoundGrid : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

    QString searchText() const { return m_search; }
    // Whether typing edits the current row's name (while a record is inserted) instead of
    // searching.
    void setTypingNames(bool on);

signals:
    void searchTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_search;
    QElapsedTimer m_lastKey;
    bool m_typingNames = false;
};

class CompoundBrowser : public CompoundEditor {
    Q_OBJECT

public:
    explicit CompoundBrowser(QWidget* parent = nullptr);
    ~CompoundBrowser() override;

    void applyLanguage();

    // The before-post step, run on the record about to be stored: true to store it, false to
    // remove it (no name and no composition).
    bool completeBeforeStore(app::CompoundRecord& record);

    void storeAndClose();
    void cancelAndClose();
    void insertRecord();
    void deleteRecord();

    CompoundGrid* grid = nullptr;
    CompoundGridModel* gridModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void filterKey(QKeyEvent* event, bool& consumed);
    void gridRowChanged(const QModelIndex& current);
    void syncGrid();
    void moveToRow(int row);

    CompoundGridModel* m_model = nullptr;
    QFrame* m_frame = nullptr;
    QLabel* m_compositionCaption = nullptr;
    QPushButton* m_insertButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    bool m_syncing = false;
};

// Creates the browser, shows it modally and destroys it. True when it closed with OK.
bool runCompoundBrowser(QWidget* parent = nullptr);

} // namespace molverix::dbedit
