// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The element editor: a one-line edit bound to an element-number field ("N1" ... "N8") of a
// `DataSource`. It shows the element's symbol, turns what is typed into the element number and
// writes it to the field (-1 for a text that is no symbol, shown as typed), and offers the
// periodic table (pop-up menu "PopupMend" and a double click) and the clearing of the field.
//
//   ElementField    all behaviour
//   ElementFieldEdit    the editor the compound windows place (publishes nothing more in Qt)
//
// Typing "c" then "l": after "c" the text stays "c" with `NumElem` 6; after "l" it reads "Cl"
// and the field holds 17.

#include "dbedit/ui/data_source.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace molverix::chem {
class Elements;
}

namespace molverix::dbedit {

class ElementField : public QLineEdit {
    Q_OBJECT

public:
    explicit ElementField(QWidget* parent = nullptr);
    ~ElementField() override;

    // The element table the symbols come from (kept by the caller); none: no symbol is known.
    void setElements(const chem::Elements* elements);

    // 0 or 1 Russian, 2 English: the menu's texts and those of the periodic table it opens.
    int language() const { return m_language; }
    void setLanguage(int value);
    bool onlyRead() const { return m_onlyRead; }
    void setOnlyRead(bool value);
    // The element number of the shown text: 0 for an empty text, -1 for no symbol.
    int elementNumber() const { return m_elementNumber; }
    void setElementNumber(int number);
    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& name);
    bool busy() const { return m_busy; }

    QMenu* menu() const { return m_menu; }
    QAction* pickItem() const { return m_pickItem; }
    QAction* clearItem() const { return m_clearItem; }

    // The menu commands: the periodic table, and clearing the field.
    void pickFromTable();
    void clearField();

signals:
    // Raised after every change of the text (`symbolChanged`) and when the editor loses the
    // focus (`symbolLeft`).
    void symbolChanged(QObject* sender);
    void symbolLeft(QObject* sender);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void readTypedSymbol();
    void finishTypedSymbol();
    void handleText(bool exiting);
    void enableMenuItems();
    void doubleClicked();
    void followDataSource();
    bool fieldBound() const;
    void showFieldValue(int number);
    void setMenuTexts();

    QAction* m_pickItem = nullptr;
    QAction* m_clearItem = nullptr;
    QMenu* m_menu = nullptr;
    bool m_busy = false;
    int m_elementNumber = 0;
    int m_language = 0;
    QPointer<DataSource> m_dataSource;
    QString m_dataField;
    bool m_onlyRead = false;
    const chem::Elements* m_elements = nullptr;
};

class ElementFieldEdit : public ElementField {
    Q_OBJECT

public:
    using ElementField::ElementField;
};

} // namespace molverix::dbedit
