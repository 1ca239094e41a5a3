#pragma once

// The main window `TForm1`: the worksheet, its menus and labels. It opens its three tables when
// it is created (worksheet, element and compound table, in that order) and runs modally from the
// start-up screen; closing it ends the program.

#include "app/tables.h"

#include <QMainWindow>

class QAction;
class QCloseEvent;
class QMenuBar;

namespace molverix::worksheet {

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Sets every caption for the current language.
    void SetLanguage();
    // Shows the window modally and returns when it has been closed.
    void runModal();

    app::ConfigTable& TConf() { return m_conf; }
    app::ElementTable& TM() { return m_elements; }
    app::CompoundTable& Table1() { return m_compounds; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Exit1Click();

    app::ConfigTable m_conf;
    app::ElementTable m_elements;
    app::CompoundTable m_compounds;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Exit1 = nullptr;
};

} // namespace molverix::worksheet
