/*
 * Opens the worksheet window with its three tables and a one-command menu bar, and runs it
 * modally. `runModal` waits in a local event loop that ends on the `closed` signal, and
 * `closeEvent` sends that signal once a close has been accepted. The exit command only calls
 * `close`, so it takes the same path as the window's own close button.
 */
#include "worksheet/main_window.h"

#include "app/app_settings.h"
#include "app/form_tables.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>

namespace molverix::worksheet {

namespace {

struct TextPair {
    const char* russian;
    const char* english;
};

QString pick(const TextPair& text) {
    return QString::fromUtf8(app::CurrentLanguage() == app::Language::English ? text.english
                                                                              : text.russian);
}

const TextPair kCaption{"Molverix - Molverix v.2.1", "Molverix v.2.1"};
const TextPair kExit{" Выход ", " Exit "};

// The window's design place and size before the worksheet layout resizes it.
constexpr int kDesignLeft = 116;
constexpr int kDesignTop = 93;
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 420;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), m_conf(app::OpenFormTables<app::ConfigTable>()),
      m_elements(app::OpenFormTables<app::ElementTable>()),
      m_compounds(app::OpenFormTables<app::CompoundTable>()) {
    setObjectName(QStringLiteral("TForm1"));
    setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The text stays empty until `SetLanguage` runs at the end of the constructor.
    Exit1 = MainMenu1->addAction(QString());
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    SetLanguage();
}

TForm1::~TForm1() = default;

void TForm1::SetLanguage() {
    setWindowTitle(pick(kCaption));
    Exit1->setText(pick(kExit));
}

void TForm1::runModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Connected before the window is shown, so no close can be missed and leave the loop running.
    connect(this, &TForm1::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // An ignored close leaves the window open, so the loop in `runModal` must go on.
    if (event->isAccepted()) {
        emit closed();
    }
}

void TForm1::Exit1Click() {
    close();
}

} // namespace molverix::worksheet
