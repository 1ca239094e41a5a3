// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"
#include "app/tables.h"
#include "desktop/startup_screen.h"
#include "ui/open_table.h"
#include "worksheet/ui/main_window.h"

#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <optional>

using molverix::testing::TempDir;
namespace app = molverix::app;
namespace desktop = molverix::desktop;
namespace ui = molverix::ui;

namespace {

// The three tables a start needs, with one element and one compound.
void writeTables(const TempDir& dir, bool withCompounds = true) {
    app::ElementTable::create(dir.file("MENDELEV.DB"),
                              {{1, "H", 1.00794, 1, 1, true, "Водород", "Hydrogen"}});
    app::ConfigTable::create(dir.file("CONFIG.DB"));
    // Without OUR.DB the other two tables are still good, so a start can fail on this one file
    // alone.
    if (withCompounds) {
        app::CompoundTable::create(dir.file("OUR.DB"), {});
    }
}

// Finds hidden windows too, as topLevelWidgets lists them all. A null result therefore means the
// window no longer exists, not just that it is out of sight.
QWidget* topLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            return widget;
        }
    }
    return nullptr;
}

// -1 stays when the program did not end in time or did not start, and -2 stands for a crash.
// Neither can be mistaken for the 0 and 1 that the program itself returns.
struct ProbeResult {
    int exitCode = -1;
    QString output;
};

// Runs the real start-up as a child process in `dir` and waits for it to end.
ProbeResult runProbe(const TempDir& dir) {
    QProcess probe;
    probe.setWorkingDirectory(QString::fromStdString(dir.str()));
    // The path of the probe program comes from the environment, so STARTUP_PROBE must be set for
    // the test run.
    probe.start(QString::fromLocal8Bit(std::getenv("STARTUP_PROBE")), {});
    ProbeResult result;
    if (!probe.waitForFinished(60000)) {
        // The second wait lets the killed process end before its QProcess object is destroyed.
        probe.kill();
        probe.waitForFinished();
        return result;
    }
    // exitCode means nothing after a crash, hence the look at exitStatus first.
    result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -2;
    result.output = QString::fromUtf8(probe.readAllStandardOutput());
    return result;
}

} // namespace

// The screen and the fatal box are tested inside this process, where their widgets can be
// examined. Starts that end the whole program run as child processes, judged by exit code and
// output. All of them work in a directory made anew for the test, which is also the current
// directory.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The directory must exist before it can become the current one and the base of the
        // settings. The old path is noted before the change, for cleanup to return to.
        m_dir.emplace();
        m_previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(m_dir->str()));
        app::resetSettings(m_dir->str());
    }
    void cleanup() {
        // The process leaves the directory before its object goes; otherwise the current directory
        // could be one that no longer exists.
        QDir::setCurrent(m_previous);
        app::resetSettings(".");
        m_dir.reset();
    }

    void startUpShowsScreenThenMainWindowAndEndsWhenItCloses();
    void fatalBoxHasCaptionIconAndOneButton();
    void missingTableEndsWithNotFoundBoxAndExitCodeOne();
    void damagedTableEndsWithEngineBox();
    void startsAndEndsWithExitCodeZeroOnGoodTables();
    void anUnreachableOrMissingDisplayGivesOneLineAndExitCodeOne();

private:
    // Optional so that init can make a new one for each test and cleanup can end it at a fixed
    // point.
    std::optional<TempDir> m_dir;
    QString m_previous;
};

void StartupTest::startUpShowsScreenThenMainWindowAndEndsWhenItCloses() {
    writeTables(*m_dir);
    // Written after init has reset the settings, so the value checked below must be read during
    // the start itself. 0x10 is hexadecimal, 16.
    m_dir->write("molverix.INI", "[config]\nGRAPHFONTSIZE=0x10\n");

    // Seen from inside the main window's modal run, then its exit command clicked with the mouse.
    bool mainSeen = false;
    bool mainModal = false;
    bool screenHidden = false;
    QStringList order;
    QString titleWhileMain;
    auto* screen = new desktop::StartupScreen;
    // The spy must be connected before the start goes on, or the signal could be missed.
    QSignalSpy finished(screen, &desktop::StartupScreen::finished);
    QVERIFY(screen->firstTick());
    QCOMPARE(screen->size(), QSize(434, 150));
    QCOMPARE(app::settings().graphFontSize, 16);
    QCOMPARE(screen->findChild<QLabel*>("Label1")->text(), QString("Preparing to work..."));
    QCOMPARE(screen->findChild<QLabel*>("Label3")->text(), QString("Preparing to work..."));
    QCOMPARE(screen->findChild<QLabel*>("Label3")->geometry(), QRect(3, 3, 434, 60));
    QVERIFY(screen->windowFlags() & Qt::FramelessWindowHint);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));

    QTimer driver;
    // The main window runs modally inside the screen's own start, so what holds during that run
    // has to be noted from a timer. The lambda writes to locals of this function, and naming
    // screen as context ends the connection when the screen is deleted.
    QObject::connect(&driver, &QTimer::timeout, screen, [&] {
        auto* main = qobject_cast<molverix::worksheet::MainWindow*>(topLevel("TForm1"));
        // The timer goes on firing every 20 ms; mainSeen keeps a later tick from reading the state
        // again and clicking a second time.
        if (main == nullptr || !main->isVisible() || mainSeen) {
            return;
        }
        mainSeen = true;
        mainModal = main->isModal();
        screenHidden = !screen->isVisible();
        order = screen->windows().creationOrder();
        titleWhileMain = screen->findChild<QLabel*>("Label2")->text();
        QMenuBar* menu = main->findChild<QMenuBar*>("MainMenu1");
        QAction* exit = main->findChild<QAction*>("Exit1");
        QCOMPARE(exit->text(), QString::fromUtf8(" Выход "));
        // Exit1 is an item of the bar itself, so one click on it is enough. It ends the modal run
        // and lets the start finish.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exit).center());
    });
    driver.start(20);

    QTRY_VERIFY_WITH_TIMEOUT(mainSeen, 10000);
    QVERIFY(mainModal);
    QVERIFY(screenHidden);
    // The main window, TForm1, comes last, after the six other windows.
    QCOMPARE(order, (QStringList{"FormBalance", "FormSolution", "FormSolvate", "FormPreview",
                                 "PrintForm", "MnozDlg", "TForm1"}));
    QCOMPARE(titleWhileMain, QString("Working..."));
    // The signal comes after the main window has closed, so it is waited for; it must come once
    // and carry exit code 0.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
    QCOMPARE(finished.first().first().toInt(), 0);
    QVERIFY(screen->mainClosed());
    QVERIFY(!screen->isVisible());
    // The main window must be destroyed by now, not merely hidden.
    QVERIFY(topLevel("TForm1") == nullptr);
    delete screen;
}

void StartupTest::fatalBoxHasCaptionIconAndOneButton() {
    QString caption;
    QString text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set before the box is opened, because the call below does not return until the box is
    // closed. The Return key closes it, and the noted values are compared afterwards.
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        caption = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Called directly to see the icon, which the probe does not print. The text has no folder line
    // here; in the child processes below one is added.
    ui::showFatalTableBox(QString::fromStdString(app::tableNotFoundMessage("OUR.DB")));
    QCOMPARE(caption, QString("Error"));
    QCOMPARE(text, QString("File OUR.DB not found. Click the button for a termination"));
    QCOMPARE(buttons, 1);
    QCOMPARE(icon, QMessageBox::Critical);
}

void StartupTest::missingTableEndsWithNotFoundBoxAndExitCodeOne() {
    writeTables(*m_dir, false);
    const ProbeResult result = runProbe(*m_dir);
    QCOMPARE(result.exitCode, 1);
    // The probe prints caption, text and number of buttons with bars between them. The text has a
    // line break of its own, so one box gives two lines, the second ending in the button count 1.
    QCOMPARE(result.output,
             QString("Error|File OUR.DB not found. Click the button for a termination\nFolder: " +
                     QString::fromStdString(m_dir->str()) + "|1\n"));
}

void StartupTest::damagedTableEndsWithEngineBox() {
    writeTables(*m_dir);
    // The file is there but is no SQLite database, so the start must get past the check for a
    // missing file and report the engine's error.
    m_dir->write("CONFIG.DB", "this is no table at all");
    const ProbeResult result = runProbe(*m_dir);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.output,
             QString("Error|Database engine (SQLite) error on a database file CONFIG.DB. Click the "
                     "button for a termination, then restore the file from the delivered "
                     "tables\nFolder: " +
                     QString::fromStdString(m_dir->str()) + "|1\n"));
}

void StartupTest::startsAndEndsWithExitCodeZeroOnGoodTables() {
    // A DBPATH that names another directory: the tables are found there, not here.
    TempDir tables;
    // The working directory gets the INI file but no tables. A start that ignored DBPATH would
    // find none there, show a box and end.
    writeTables(tables);
    m_dir->write("molverix.INI", "[config]\nDBPATH=" + tables.str() + "\n");
    QProcess probe;
    probe.setWorkingDirectory(QString::fromStdString(m_dir->str()));
    // Started by hand instead of with runProbe, which would wait a full minute for a program that
    // is meant to keep running and then kill it.
    probe.start(QString::fromLocal8Bit(std::getenv("STARTUP_PROBE")), {});
    QVERIFY(probe.waitForStarted());
    // The program runs until its main window is closed; it must still be running here.
    QVERIFY(!probe.waitForFinished(1500));
    probe.terminate();
    QVERIFY(probe.waitForFinished(10000));
    // The probe prints a line for any message box it answers, so empty output means that none
    // appeared.
    QCOMPARE(probe.readAllStandardOutput(), QByteArray());
}

void StartupTest::anUnreachableOrMissingDisplayGivesOneLineAndExitCodeOne() {
    // A server on :93 would make the first case reachable, and the program would then run instead
    // of ending.
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X93"))) {
        QSKIP("an X server runs on display :93 here");
    }
    // :93 is a display nobody serves; the empty text stands for no display at all.
    for (const char* display : {":93", ""}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform chosen for the test run, such as offscreen, would be handed down and the
        // program would start without any display. The Wayland variable goes for the same reason,
        // as it offers another way to a screen.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(m_dir->str()));
        program.start(QStringLiteral(MOLVERIX_DESKTOP), {});
        QVERIFY(program.waitForFinished(20000));
        // Qt aborts the process when it can't load a platform, so a normal exit shows that the
        // program noticed the lack of a display before that.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort
        QCOMPARE(program.exitCode(), 1);
        // The whole error output is compared, so a warning from Qt beside this line fails the test
        // too.
        QCOMPARE(program.readAllStandardError(),
                 QByteArray("molverix: no display found; use the command-line program "
                            "molverix-cli instead (molverix-cli --help)\n"));
    }
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
