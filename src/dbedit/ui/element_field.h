// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The element editor: a one-line edit bound to an element-number field ("N1" ... "N8") of a
// `TDataSource`. It shows the element's symbol, turns what is typed into the element number and
// writes it to the field (-1 for a text that is no symbol, shown as typed), and offers the
// periodic table (pop-up menu "PopupMend" and a double click) and the clearing of the field.
//
//   TCustomMend    all behaviour
//   TDBMendEdit    the editor the compound windows place (publishes nothing more in Qt)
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

class TCustomMend : public QLineEdit {
    Q_OBJECT

public:
    explicit TCustomMend(QWidget* parent = nullptr);
    ~TCustomMend() override;

    // The element table the symbols come from (kept by the caller); none: no symbol is known.
    void setElements(const chem::Elements* elements);

    // 0 or 1 Russian, 2 English: the menu's texts and those of the periodic table it opens.
    int Language() const { return m_language; }
    void SetLang(int value);
    bool OnlyRead() const { return m_onlyRead; }
    void SetOnlyRead(bool value);
    bool GetOnlyRead() const { return m_onlyRead; }
    // The element number of the shown text: 0 for an empty text, -1 for no symbol.
    int NumElem() const { return m_numElem; }
    void SetNum(int number);
    TDataSource* DataSource() const { return m_dataSource; }
    void SetDB(TDataSource* source);
    QString DataField() const { return m_dataField; }
    void SetFField(const QString& name);
    bool Busy() const { return m_busy; }

    QMenu* PopupMend() const { return m_popup; }
    QAction* N1() const { return m_n1; }
    QAction* N2() const { return m_n2; }

    // The menu commands: the periodic table, and clearing the field.
    void N1Click();
    void N2Click();

signals:
    // Raised after every change of the text (`OnChangeText`) and when the editor loses the
    // focus (`OnExitText`).
    void OnChangeText(QObject* sender);
    void OnExitText(QObject* sender);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ChangeEvent();
    void ExitEvent();
    void handleText(bool exiting);
    void MyOnPopup();
    void DblClick();
    void ChangeDS();
    bool fieldBound() const;
    void showFieldValue(int number);
    void setMenuTexts();

    QAction* m_n1 = nullptr;
    QAction* m_n2 = nullptr;
    QMenu* m_popup = nullptr;
    bool m_busy = false;
    int m_numElem = 0;
    int m_language = 0;
    QPointer<TDataSource> m_dataSource;
    QString m_dataField;
    bool m_onlyRead = false;
    const chem::Elements* m_elements = nullptr;
};

class TDBMendEdit : public TCustomMend {
    Q_OBJECT

public:
    using TCustomMend::TCustomMend;
};

} // namespace molverix::dbedit
