// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol windows over fixture tables: the preview and the report layout created as the
// program creates them, driven through their menu with real mouse clicks and keys; the options
// record, the layout runs, the vessel-weight dialog, the font command, the clipboard exports,
// printing without a printer and the PDF file.

#include "app/app_settings.h"
#include "app/tables.h"
#include "chem/elements.h"
#include "lines/compound_catalog.h"
#include "lines/memory_worksheet.h"
#include "output/ui/preview_window.h"
#include "output/ui/report_chem_text_widget.h"
#include "output/ui/report_layout.h"
#include "output/ui/vessel_weight_dialog.h"
#include "ui/ui_support.h"
#include "worksheet/worksheet.h"

#include "support/temp_dir.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

using molverix::testing::TempDir;
namespace app = molverix::app;
namespace ui = molverix::ui;
namespace output = molverix::output;

namespace {

// A fixed print time that createWindows hands to every preview, so the date lines in the clipboard
// and PDF tests can be compared exactly, whatever the clock says.
const char* const kNow = "20.12.1999 14:05:00";

// Runs `act` on the next modal window other than `except` as soon as it is shown.
void whenModal(std::function<void(QWidget*)> act, QWidget* except = nullptr) {
    // The timer polls every 20 ms and rearms itself until a fitting window is there. It must be
    // armed before the call that opens the dialog: that call blocks in its own event loop, and
    // only a timer already pending can fire inside it. There is no time limit, so arm it only when
    // a modal window is sure to follow.
    QTimer::singleShot(20, qApp, [act, except] {
        QWidget* modal = QApplication::activeModalWidget();
        // Null means the dialog is not open yet; `except` is for a window that is already modal
        // when the wait begins, such as a dialog about to raise a message box over itself.
        if (modal == nullptr || modal == except || !modal->isVisible()) {
            whenModal(act, except);
            return;
        }
        act(modal);
    });
}

// Answers the next message box with Return and keeps its text.
void answerMessage(QString* text, QWidget* except = nullptr) {
    // The text is filled in only when the box appears, through the pointer, so the caller's string
    // must outlive the wait and is to be read after the call that raised the box has returned.
    whenModal(
        [text](QWidget* modal) {
            // A modal window that is no message box still gets Return but leaves the text
            // untouched, so the caller's comparison shows the mistake instead of the test hanging.
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr && text != nullptr) {
                *text = box->text();
            }
            QTest::keyClick(modal, Qt::Key_Return);
        },
        except);
}

// Opens a menu of the menu bar with the mouse and clicks one of its items.
void clickMenuItem(QWidget* window, const char* menuName, const char* itemName) {
    // A failed QVERIFY in a helper returns from the helper only: the test is marked as failed, yet
    // the calling slot runs on.
    auto* bar = window->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QVERIFY(bar != nullptr);
    QAction* top = window->findChild<QAction*>(QString::fromLatin1(menuName));
    QVERIFY(top != nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    // Without an item name the menu bar entry is itself the command, as with N14, and no menu is
    // expected to drop down.
    if (itemName == nullptr) {
        return;
    }
    QMenu* menu = top->menu();
    QVERIFY(menu != nullptr);
    // The menu opens through the event loop, and its item rectangles serve as click targets only
    // once it is shown.
    QTRY_VERIFY(menu->isVisible());
    QAction* item = window->findChild<QAction*>(QString::fromLatin1(itemName));
    QVERIFY(item != nullptr);
    // The point is in the menu's own coordinates, so the click goes to the menu and not to the
    // window. If the command opens a modal dialog, this call returns after the dialog has closed;
    // callers therefore arm whenModal first and check results directly afterwards.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Looks through all pages for a band by name; where the band stands on its page is ignored.
bool hasBand(const output::ReportPages& pages, const char* name) {
    for (const auto& page : pages.pages) {
        for (const auto& [band, top] : page.bands) {
            if (band == name) {
                return true;
            }
        }
    }
    return false;
}

// Compares whole text items and not parts of them: "0.25000" is not found in an item "10.25000".
// Items of other kinds give a null pointer from get_if and are passed over.
bool hasText(const output::ReportPages& pages, const std::string& text) {
    for (const auto& page : pages.pages) {
        for (const auto& item : page.items) {
            if (const auto* t = std::get_if<output::TextItem>(&item); t && t->text == text) {
                return true;
            }
        }
    }
    return false;
}

// Gives an empty string when the program cannot be started or takes longer than 30 seconds, so the
// content checks of the callers fail. The exit code is not looked at.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, so every test starts with its own
// folder, tables and settings. The windows are not made in init: each test calls createWindows
// itself, because the options record is read at creation and a test may want to write it first.
// Commands are driven through clickMenuItem, with whenModal or answerMessage armed beforehand for
// any dialog.
class ProtocolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void designTicksAndTheOptionsRecordAtTheEnd();
    void optionsRecordIsLoaded();
    void optionChangeLaysOutAgainZoomOnlyRedraws();
    void zoomShowsTheTopOfThePage();
    void vesselWeightDialog();
    void clipboardExports();
    void fontCommandWritesTheIniKeys();
    void printingWithoutPrinterSaysSo();
    void printerSetupTakesTheOrientation();
    void savesThePdfAsShown();
    void refusedPdfSaveSaysWhyAndKeepsTheFile();
    void languagesOfTheMenu();
    void chemTextElementWrapsAndGrows();
    void printCommandOnASavedWorksheet();

private:
    void writeLines(const std::vector<app::ConfigWrite>& lines);
    void createWindows();

    // Must outlive the windows: the preview writes its options record into CONFIG.DB in this
    // folder when it is destroyed.
    std::unique_ptr<TempDir> m_dir;
    // The preview and the layout it works with. Tests reset the preview alone when they want the
    // record that is stored at its end.
    output::PrintWindows m_windows;
};

// Settings, language and vessel weight belong to the whole process and not to the windows, so each
// is set here; otherwise a value left by one test would reach the next.
void ProtocolWindowsTest::init() {
    m_dir = std::make_unique<TempDir>();
    namespace fs = std::filesystem;
    for (const char* name : {"MENDELEV.DB", "OUR.DB"}) {
        // The tests work on copies, so nothing they do can change the shared tables. CONFIG.DB is
        // not copied but created anew, which leaves the options record 104 absent until a test or
        // a closing preview writes it.
        fs::copy_file(fs::path(MOLVERIX_TABLES_DIR) / name, m_dir->path() / name);
    }
    app::ConfigTable::create(m_dir->file("CONFIG.DB"));
    // Ties the settings to the temporary folder; the font test later reads molverix.INI from
    // there.
    app::resetSettings(m_dir->str());
    app::settings().dbPath = m_dir->str();
    app::currentLanguage() = app::Language::Russian;
    output::vesselWeight() = 0;
    ui::installFontSubstitutes();
    // The worksheet 2 NO2 = N2O4 as the print command saves it.
    writeLines({{1, std::string("2"), std::string("NO2"), std::string("10"), 1, true},
                {9, std::string("1"), std::string("N2O4"), std::string("10.00000"), 1, true}});
}

// The order matters: the preview goes first, while the layout and the folder still exist, since
// its end writes record 104. The folder goes last, when no window needs it any more.
void ProtocolWindowsTest::cleanup() {
    m_windows.preview.reset();
    m_windows.layout.reset();
    // Keeps an export of one test from being taken for the result of the next.
    QGuiApplication::clipboard()->clear();
    m_dir.reset();
}

// The table is opened for this one call and closed on return, so what the windows open afterwards
// is not shared with a handle held by the test.
void ProtocolWindowsTest::writeLines(const std::vector<app::ConfigWrite>& lines) {
    app::ConfigTable config = app::ConfigTable::open(m_dir->str());
    config.write(lines);
}

// Anything the windows are to find at creation, record 104 above all, must be written before this
// call. Windows still held from an earlier call are replaced.
void ProtocolWindowsTest::createWindows() {
    m_windows = output::createPrintWindows();
    m_windows.preview->setPrintTime(kNow);
}

void ProtocolWindowsTest::designTicksAndTheOptionsRecordAtTheEnd() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    // With no record 104 in the new table, the options are those of a default-constructed
    // ProtocolOptions.
    QCOMPARE(preview.options(), output::ProtocolOptions{});
    QVERIFY(preview.findChild<QAction*>(QStringLiteral("NWord"))->isEnabled());
    // N3 is only a caption inside the menu, the "Justify :" heading over the placements, and so
    // cannot be chosen.
    QVERIFY(!preview.findChild<QAction*>(QStringLiteral("N3"))->isEnabled());
    m_windows.preview.reset();
    // Read after the reset, because the record is written when the preview is destroyed and not at
    // each change.
    const auto record = app::ConfigTable::open(m_dir->str()).read(104);
    QVERIFY(record.has_value());
    // One sign per tick, '+' for on and '-' for off: 14 places in use, then 26 dashes that fill
    // the text up to 40 characters. The mass field of the same record holds the vessel weight.
    QCOMPARE(QString::fromStdString(record->compound),
             QStringLiteral("+++++--+-+--+-") + QString(26, QLatin1Char('-')));
    QCOMPARE(QString::fromStdString(record->mass), QStringLiteral("0"));
}

void ProtocolWindowsTest::optionsRecordIsLoaded() {
    // Besides the signs there is a '1' in place 11 and an 'x' in place 15. Neither is a '+', and
    // the checks below expect the ticks around them to be read as usual.
    writeLines({{104, std::nullopt, std::string("-+++----+-1-++x"), std::string("0.22587"),
                 std::nullopt, std::nullopt}});
    createWindows();
    const output::ProtocolOptions options = m_windows.preview->options();
    QVERIFY(!options.header);
    QVERIFY(options.reagents && options.products && options.dateTime);
    QVERIFY(!options.emptyMasses && !options.centered);
    QVERIFY(options.rightAligned);
    QVERIFY(!options.zoomOneToOne && options.zoomToFit);
    QVERIFY(options.vesselColumn);
    QCOMPARE(output::vesselWeight(), 0.22587);
    // A record whose mass cannot be read gives a weight of 0.
    m_windows.preview.reset();
    // Written only after the old preview is gone: its end stores a record 104 of its own, which
    // would replace this one.
    writeLines(
        {{104, std::nullopt, std::string("+"), std::string("n/a"), std::nullopt, std::nullopt}});
    createWindows();
    QCOMPARE(output::vesselWeight(), 0.0);
    // The text "+" has one place only; the reagents tick stands in the second, and a missing place
    // counts as off.
    QVERIFY(!m_windows.preview->options().reagents);
}

void ProtocolWindowsTest::optionChangeLaysOutAgainZoomOnlyRedraws() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.layOutAndShow();
    preview.show();
    // The clicks below need a menu bar that is laid out and on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const output::ReportLayout& layout = *m_windows.layout;
    QVERIFY(hasBand(preview.pages(), "Title"));
    QVERIFY(hasText(preview.pages(), "NO2"));

    // Counted from here, since the setup has already run the layout; the checks look at the
    // difference only.
    int runs = layout.layoutCount();
    clickMenuItem(&preview, "N1", "NHeader");
    QCOMPARE(layout.layoutCount(), runs + 1);
    QVERIFY(!preview.options().header);
    QVERIFY(!hasBand(preview.pages(), "Title"));

    clickMenuItem(&preview, "N1", "NIsh");
    QCOMPARE(layout.layoutCount(), runs + 2);
    // Without the reagents the NO2 line is gone while the product line stays, so the option drops
    // one kind of line and not the table.
    QVERIFY(!hasText(preview.pages(), "NO2"));
    QVERIFY(hasText(preview.pages(), "N2O4"));

    // The placement already ticked: nothing happens.
    clickMenuItem(&preview, "N1", "NCenter");
    QCOMPARE(layout.layoutCount(), runs + 2);
    QVERIFY(preview.options().centered);
    clickMenuItem(&preview, "N1", "NRight");
    QCOMPARE(layout.layoutCount(), runs + 3);
    QVERIFY(preview.options().rightAligned && !preview.options().centered);

    // Zoom: no new layout, only a repaint.
    runs = layout.layoutCount();
    const int paints = preview.paintCount();
    clickMenuItem(&preview, "N8", "Nzs100");
    QCOMPARE(layout.layoutCount(), runs);
    // More than before and not exactly one more: the window system may ask for repaints of its
    // own.
    QVERIFY(preview.paintCount() > paints);
    QVERIFY(preview.options().zoomOneToOne && !preview.options().zoomToFit);
    // A second click on the zoom in force must not untick it, as one of the zoom modes has to stay
    // chosen.
    clickMenuItem(&preview, "N8", "Nzs100");
    QVERIFY(preview.options().zoomOneToOne);
    clickMenuItem(&preview, "N8", "NzsWidth");
    QCOMPARE(layout.layoutCount(), runs);
    QVERIFY(preview.options().zoomToWidth && !preview.options().zoomOneToOne);

    // The ticks are what is stored at the end.
    m_windows.preview.reset();
    const auto record = app::ConfigTable::open(m_dir->str()).read(104);
    // Against the untouched record "+++++--+-+--+-": places 1 and 2, header and reagents, went
    // off; the placement tick moved from place 8 to 9, centre to right; the zoom tick moved from
    // 13 to 12, fit to width. The filling dashes after place 14 are left out.
    QCOMPARE(QString::fromStdString(record->compound).left(14), QStringLiteral("--+++---++-+--"));
}

// How far below the top of the viewer the top of the page stands, in screen pixels; the view
// must show the page's top, where the protocol stands.
int pageTopInView(output::PreviewWindow& preview) {
    // A missing viewer or scene gives -1, which the caller's test for `top >= 0` turns into a
    // failure.
    auto* view = preview.findChild<QGraphicsView*>();
    if (view == nullptr || view->scene() == nullptr) {
        return -1;
    }
    const QRectF pages = view->scene()->itemsBoundingRect();
    // The result is relative to the viewport: 0 is its upper edge, and a view scrolled down past
    // the top of the page gives a negative number.
    return view->mapFromScene(pages.topLeft()).y();
}

void ProtocolWindowsTest::zoomShowsTheTopOfThePage() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.layOutAndShow();
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Smaller than a page at 1:1 and across the width, whatever the screen.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(700, 500);
    QTRY_COMPARE(preview.size(), QSize(700, 500));
    auto* view = preview.findChild<QGraphicsView*>();
    QVERIFY(view != nullptr);
    // The cases run in this order on one window, each starting from the zoom and scroll position
    // the one before left behind, so the changes between modes are tested as well as the modes.
    const struct {
        const char* item;
        QSize resizeTo; // then the window is resized; the viewer fits the page again
    } cases[] = {
        {"Nzs100", QSize()},           {"NzsWidth", QSize()},       {"NzsFit", QSize()},
        {"NzsWidth", QSize(760, 520)}, {"Nzs100", QSize(720, 480)},
    };
    for (const auto& c : cases) {
        if (!preview.findChild<QAction*>(QString::fromLatin1(c.item))->isChecked()) {
            clickMenuItem(&preview, "N8", c.item);
        }
        QVERIFY(preview.findChild<QAction*>(QString::fromLatin1(c.item))->isChecked());
        // A default QSize is invalid and stands for "do not resize".
        if (c.resizeTo.isValid()) {
            preview.resize(c.resizeTo);
            QTRY_COMPARE(preview.size(), c.resizeTo);
            // The window has its new size already, but the viewer may still have events to handle
            // before the page is fitted again.
            QTest::qWait(50);
        }
        const int top = pageTopInView(preview);
        // Up to 20 pixels are allowed for a margin above the page; below 0 the top would be
        // scrolled out of sight.
        QVERIFY2(top >= 0 && top <= 20, qPrintable(QStringLiteral("%1: page top at %2 of %3")
                                                       .arg(QLatin1String(c.item))
                                                       .arg(top)
                                                       .arg(view->viewport()->height())));
    }
    // The page is taller than the viewer at 1:1: the view shows its top, not all of it.
    QVERIFY(view->verticalScrollBar()->maximum() > view->verticalScrollBar()->minimum());
}

void ProtocolWindowsTest::vesselWeightDialog() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.layOutAndShow();
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const output::ReportLayout& layout = *m_windows.layout;

    // A text that is no number is refused and the dialog stays open; then 0,25 is taken.
    QString refused;
    whenModal([&refused](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        // The field opens with the weight now in force, written with five decimals; init has set
        // it to 0.
        QCOMPARE(edit->text(), QStringLiteral("0.00000"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // The weight dialog is itself modal at this point. Were it not excepted, it would be the
        // window found and would get the Return meant for the message box.
        answerMessage(&refused, dialog);
        // Returns once the message box has been answered, so the next line sees whether the dialog
        // survived the refusal.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        edit->selectAll();
        // A decimal comma is accepted like a point: 0,25 becomes 0.25.
        QTest::keyClicks(edit, QStringLiteral("0,25"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    int runs = layout.layoutCount();
    clickMenuItem(&preview, "N1", "NPlus");
    QCOMPARE(refused, QStringLiteral("Не получается преобразование \"abc\" в число"));
    QCOMPARE(output::vesselWeight(), 0.25);
    QVERIFY(preview.options().vesselColumn);
    QCOMPARE(layout.layoutCount(), runs + 1);
    // The weight has an item of its own, and each mass gets it added: 10 + 0.25 = 10.25000. As
    // hasText matches whole items, the two checks do not cover for each other.
    QVERIFY(hasText(preview.pages(), "0.25000"));
    QVERIFY(hasText(preview.pages(), "10.25000"));

    // Unticking drops the column and keeps the weight.
    clickMenuItem(&preview, "N1", "NPlus");
    // No whenModal is armed here, since unticking must not open the dialog.
    QVERIFY(!hasText(preview.pages(), "0.25000"));
    QCOMPARE(output::vesselWeight(), 0.25);

    // Cancel: the column stays off, nothing is laid out.
    runs = layout.layoutCount();
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    clickMenuItem(&preview, "N1", "NPlus");
    QVERIFY(!preview.options().vesselColumn);
    QCOMPARE(layout.layoutCount(), runs);
    QCOMPARE(output::vesselWeight(), 0.25);
}

void ProtocolWindowsTest::clipboardExports() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    // No layOutAndShow first: the exports must give the full protocol without a layout run made by
    // the caller.
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QString message;
    answerMessage(&message, &preview);
    clickMenuItem(&preview, "N13", "N11");
    QCOMPARE(message, QStringLiteral("Протокол в текстовом формате\r\nскопирован в буфер обмена."));
    const QString text = QGuiApplication::clipboard()->text();
    QVERIFY(text.startsWith(QStringLiteral("\r\n\r\n\r\n                                Дата и "
                                           "время печати  20.12.1999 14:05:00\r\n")));
    // Columns are padded with blanks to fixed widths, so the blanks are part of what is compared.
    QVERIFY(text.contains(QStringLiteral("          2                   NO2                     "
                                         "46.0055        10 \r\n")));

    answerMessage(&message, &preview);
    clickMenuItem(&preview, "N13", "MSExcel501");
    QCOMPARE(message, QStringLiteral("Протокол в формате текста для электронных\r\nтаблиц "
                                     "скопирован в буфер обмена."));
    // The whole text is compared: a heading line and one line per compound, tabs between the
    // cells, no title and no date. The masses keep the form they were saved in, "10" beside
    // "10.00000".
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Коэффициент в уравнении\tХимическое соединение\tМолярная масса\t"
                            "Масса реагента\r\n2\tNO2\t46.0055\t10\r\n1\tN2O4\t92.0110\t10.00000"
                            "\r\n"));

    answerMessage(&message, &preview);
    clickMenuItem(&preview, "N13", "NWord");
    QCOMPARE(message,
             QStringLiteral("Протокол в формате MS Word 6.0\r\nскопирован в буфер обмена."));
    // One copy puts three forms on the clipboard at once, HTML, RTF and plain text, and the
    // receiving program picks one. The pointer belongs to the clipboard and is good only until its
    // content changes.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasHtml());
    QVERIFY(data->hasText());
    QVERIFY(data->data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));
    QVERIFY(data->text().contains(QStringLiteral("2\tNO2\t46.0055\t10")));
    // The HTML is a document with a four-column table of three rows.
    QTextDocument document;
    document.setHtml(data->html());
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        // Keeps the first table found and passes over other frames.
        table = table != nullptr ? table : qobject_cast<QTextTable*>(frame);
    }
    QVERIFY(table != nullptr);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 4);
    // Rows and columns count from 0, so this is the compound cell of the first line under the
    // headings. Lowered digits must not split the text: the block still reads NO2.
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("NO2"));
    QVERIFY(document.toPlainText().contains(QStringLiteral("Расчет навесок")));
}

void ProtocolWindowsTest::fontCommandWritesTheIniKeys() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.layOutAndShow();
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const int runs = m_windows.layout->layoutCount();
    // Red is the sixth of the sixteen colours.
    whenModal(
        [](QWidget* dialog) {
            auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colourCombo"));
            QVERIFY(colours != nullptr);
            colours->setFocus();
            // The list starts on its first entry, so five steps down reach the sixth.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(colours, Qt::Key_Down);
            }
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("fontButtons"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &preview);
    clickMenuItem(&preview, "N1", "NFont");
    // The red part sits in the lowest byte of the colour number, hence 0x0000FF for pure red; the
    // INI key shows the same value with eight digits.
    QCOMPARE(app::settings().printFontColor, 0x0000FFu);
    QCOMPARE(m_windows.layout->reportFont().colour, 0x0000FFu);
    QCOMPARE(m_windows.layout->layoutCount(), runs + 1);
    const std::string ini = m_dir->read("molverix.INI");
    std::size_t at = 0;
    for (const char* key :
         {"PRINTFONTNAME=", "PRINTFONTSIZE=", "PRINTFONTBold=", "PRINTFONTItalic=",
          "PRINTFONTUnderline=", "PRINTFONTStrikeout=", "PrintFontColor=0x000000FF"}) {
        // Each search begins where the key before was found, so the loop checks the order of the
        // keys as well as their presence.
        const std::size_t found = ini.find(key, at);
        QVERIFY2(found != std::string::npos, key);
        at = found;
    }

    // Cancel changes nothing.
    m_dir->write("molverix.INI", "");
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &preview);
    clickMenuItem(&preview, "N1", "NFont");
    // The file was emptied just before, so a single key written by the cancelled command would
    // show.
    QCOMPARE(m_dir->read("molverix.INI"), std::string());
}

void ProtocolWindowsTest::printingWithoutPrinterSaysSo() {
    // With a printer present the command would not come to this message, and the test could not
    // answer what appears instead.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QSKIP("a printer is installed here");
    }
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QString message;
    answerMessage(&message, &preview);
    clickMenuItem(&preview, "N13", "N4");
    QCOMPARE(message, QStringLiteral("Принтер не установлен.\r\nПротокол можно сохранить в PDF."));
}

void ProtocolWindowsTest::printerSetupTakesTheOrientation() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.layOutAndShow();
    QVERIFY(preview.pages().pageHeight > preview.pages().pageWidth);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The orientation is set on the printer object directly and the setup dialog is then left with
    // Escape. After the dialog closes, the command lays the protocol out once more from the
    // printer's state, so the page turns from upright to wide.
    preview.printer().setPageOrientation(QPageLayout::Landscape);
    const int runs = m_windows.layout->layoutCount();
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, &preview);
    clickMenuItem(&preview, "N13", "N12");
    QCOMPARE(m_windows.layout->layoutCount(), runs + 1);
    QVERIFY(preview.pages().pageWidth > preview.pages().pageHeight);
}

void ProtocolWindowsTest::savesThePdfAsShown() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QSKIP("pdftotext is not installed (scripts/setup installs poppler-utils)");
    }
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Given without an extension on purpose: the file looked for below is this path with ".pdf"
    // added.
    const QString path = QString::fromStdString(m_dir->file("protocol"));
    whenModal(
        [path](QWidget* dialog) {
            // These are the object names inside Qt's own file dialog; a native dialog has no such
            // children.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (edit == nullptr || buttons == nullptr) {
                // The dialog is closed before QFAIL leaves the handler; left open, it would block
                // the menu click that waits for it.
                QTest::keyClick(dialog, Qt::Key_Escape);
                QFAIL("no file name field in the file dialog");
            }
            edit->setFocus();
            QTest::keyClicks(edit, path);
            // The file name completer may open its list at any moment and take a click to
            // close it; the Save button is clicked until the dialog closes.
            for (int attempt = 0; attempt < 20 && dialog->isVisible(); ++attempt) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
                QTest::qWait(100);
            }
        },
        &preview);
    clickMenuItem(&preview, "N13", "NSavePdf");
    const QString pdf = path + QStringLiteral(".pdf");
    QTRY_VERIFY(QFile::exists(pdf));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Chemical text leaves a pixel after every run of lowered digits, which the text extractor
    // may read as a blank: the texts are compared without blanks.
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    for (const char* expected :
         {"Расчет навесок", "Дата и время печати 20.12.1999 14:05:00", "Химическое соединение",
          "NO2", "N2O4", "46.0055", "92.011", "10.00000"}) {
        // The expected text loses its blanks as well. Line breaks stay in the extracted text, so
        // each expected text must stand on one line of the page.
        QVERIFY2(compact.contains(QString::fromUtf8(expected).remove(QLatin1Char(' '))), expected);
    }

    // Sixteen lines with long names in a large font wrap onto three lines each: two pages,
    // the column headings on both.
    app::settings().printFontSize = 16;
    // Changing the setting alone does not reach the layout, which takes the font over here.
    m_windows.layout->applyReportFont();
    std::vector<app::ConfigWrite> lines;
    for (int n = 1; n <= 16; ++n) {
        lines.push_back({n, std::string("1"),
                         std::string("H2O distilled water for the titration of the barium salt "
                                     "in the second flask of the morning series"),
                         std::string("1"), 0, true});
    }
    writeLines(lines);
    const QString longPdf = QString::fromStdString(m_dir->file("long.pdf"));
    // Saved directly, without the file dialog and without a layout call after writeLines; the new
    // lines must reach the file all the same.
    QVERIFY(preview.saveAsPdf(longPdf));
    const QString longInfo = runTool(QStringLiteral("pdfinfo"), {longPdf});
    QVERIFY2(longInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
             qPrintable(longInfo));
    const QString longText = runTool(QStringLiteral("pdftotext"), {longPdf, QStringLiteral("-")});
    QCOMPARE(longText.count(QStringLiteral("Химическое соединение")), 2);
}

void ProtocolWindowsTest::refusedPdfSaveSaysWhyAndKeepsTheFile() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    m_dir->write("readonly.pdf", "old protocol");
    std::filesystem::permissions(m_dir->file("readonly.pdf"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::filesystem::create_directory(m_dir->file("folder.pdf"));
    // Messages are compared in full, so a null reason means that no reason line may appear, and
    // `kept` decides whether the line about the unchanged old file must follow.
    const struct {
        const char* name;
        std::string path;
        const char* reason;
        bool kept; // a file stood there before
    } cases[] = {
        {"a read-only file", m_dir->file("readonly.pdf"), "Нет права на запись.", true},
        {"a folder", m_dir->file("folder.pdf"), "Это не файл.", false},
        {"a folder that does not exist", m_dir->file("missing/protocol.pdf"), nullptr, false},
    };
    for (const auto& c : cases) {
        QString message;
        answerMessage(&message, &preview);
        QVERIFY2(!preview.saveAsPdf(QString::fromStdString(c.path)), c.name);
        QString expected =
            QStringLiteral("Не удалось записать файл ") + QString::fromStdString(c.path);
        if (c.reason != nullptr) {
            expected += QStringLiteral("\r\n") + QString::fromUtf8(c.reason);
        }
        if (c.kept) {
            expected += QStringLiteral("\r\nПрежний файл не изменен.");
        }
        QCOMPARE(message, expected);
    }
    QCOMPARE(m_dir->read("readonly.pdf"), std::string("old protocol"));
    QVERIFY(std::filesystem::is_directory(m_dir->file("folder.pdf")));
    // Nothing else was left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir->path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. Sorted by bytes, upper-case names come before
    // lower-case ones, as in the expected list.
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"CONFIG.DB", "MENDELEV.DB", "OUR.DB", "folder.pdf",
                                              "readonly.pdf"}));
}

void ProtocolWindowsTest::languagesOfTheMenu() {
    createWindows();
    output::PreviewWindow& preview = *m_windows.preview;
    const auto text = [&preview](const char* name) {
        return preview.findChild<QAction*>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("N1"), QStringLiteral("  Форма   "));
    QCOMPARE(text("NNullKoeff"), QStringLiteral("Строки с нулевыми коэффициентами"));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Окно печати"));
    // Setting the language is followed by applyLanguage on both windows: the preview passes it on
    // to its menu, title and weight dialog, the layout to its captions.
    app::currentLanguage() = app::Language::English;
    preview.applyLanguage();
    m_windows.layout->applyLanguage();
    QCOMPARE(text("N1"), QStringLiteral(" Format "));
    QCOMPARE(text("NProd"), QStringLiteral("Reactants"));
    QCOMPARE(text("N3"), QStringLiteral("   Justify :"));
    QCOMPARE(text("NWord"), QStringLiteral("MS Word 6.0"));
    QCOMPARE(text("NSavePdf"), QStringLiteral("Save as PDF..."));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Preview"));
    QCOMPARE(preview.vesselWeightDialog()->windowTitle(),
             QStringLiteral("Enter the weight to add"));
    QCOMPARE(QString::fromStdString(m_windows.layout->captions().title),
             QStringLiteral("Mass calculation"));
    app::currentLanguage() = app::Language::Russian;
}

void ProtocolWindowsTest::chemTextElementWrapsAndGrows() {
    createWindows();
    output::ReportChemTextWidget* element = m_windows.layout->chemTextWidget();
    QVERIFY(element != nullptr);
    QCOMPARE(element->objectName(), QStringLiteral("QRChemText1"));
    QCOMPARE(element->scaleFont(), 1.0f);
    // A negative scale is refused and the old one stays.
    element->setScaleFont(-1);
    QCOMPARE(element->scaleFont(), 1.0f);
    element->setCaption(QStringLiteral("H2SO4"));
    int extra = 5;
    element->extraHeight(extra);
    QCOMPARE(extra, 5); // fits: nothing added, the accumulator is not reset
    element->setCaption(QString(QStringLiteral("Na2SO4 solution ")).repeated(8));
    element->extraHeight(extra);
    // The long caption needs at least two lines more than the element has room for, at 22 pixels
    // each. The growth is added to the 5 already there, so at least 49 is expected, and the next
    // check wants whole lines only.
    QVERIFY(extra >= 5 + 2 * 22);
    QVERIFY((extra - 5) % 22 == 0);
    // Paint and print draw without trouble.
    QVERIFY(!element->grab().isNull());
    QImage page(800, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    element->print(painter, 10, 10);
    painter.end();
}

void ProtocolWindowsTest::printCommandOnASavedWorksheet() {
    // The main window's order: save the worksheet, then the preview lays it out and shows it.
    createWindows();
    {
        // The inner block closes the tables before the preview opens them to read the saved
        // worksheet.
        const app::CompoundTable compounds = app::CompoundTable::open(m_dir->str());
        const auto elements = molverix::chem::Elements::load(m_dir->str());
        molverix::lines::TableCatalog catalog(compounds, elements);
        app::ConfigTable config = app::ConfigTable::open(m_dir->str());
        molverix::lines::MemoryWorksheet lines;
        lines.setCompoundItems({"", "H2", "O2", "H2O"});
        lines.selectCompound(1, "H2");
        lines.setCoefficientText(1, "2");
        lines.setMassText(1, "4");
        lines.selectCompound(9, "H2O");
        lines.setCoefficientText(9, "2");
        lines.setMassText(9, "35.74560");
        molverix::worksheet::Worksheet sheet(lines, catalog, &config, app::Language::Russian);
        sheet.saveWorksheet();
    }
    output::PreviewWindow& preview = *m_windows.preview;
    bool shown = false;
    bool looked = false;
    // On a busy machine the first click may come before the menu bar is laid out and miss the
    // command: it is clicked again until the preview has closed.
    std::function<void(QWidget*)> lookAndClose = [&](QWidget* modal) {
        // The handler may run several times, but the pages are judged only on its first run, when
        // the preview has just appeared.
        if (!looked) {
            looked = true;
            shown = modal == &preview && hasText(preview.pages(), "H2O") &&
                    !hasText(preview.pages(), "NO2");
        }
        clickMenuItem(&preview, "N14", nullptr);
        if (preview.isVisible()) {
            whenModal(lookAndClose, nullptr);
        }
    };
    // No window is excepted, because here the preview itself is the modal window waited for.
    whenModal(lookAndClose, nullptr);
    // Blocks until the preview is closed, and the handler runs inside this call; that is why it
    // can safely refer to the local variables above.
    preview.showProtocol();
    QVERIFY(shown);
    QVERIFY(!preview.isVisible());
}

// Sets up the QApplication that the widgets need and runs the slots. The moc include after it is
// required because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ProtocolWindowsTest)
#include "protocol_windows_test.moc"
