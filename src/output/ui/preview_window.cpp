// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/preview_window.h"

#include "app/app_settings.h"
#include "app/text_helpers.h"
#include "output/text_export.h"
#include "output/ui/protocol_pdf.h"
#include "output/ui/report_font_dialog.h"
#include "output/ui/report_layout.h"
#include "output/ui/vessel_weight_dialog.h"
#include "output/ui/word_clipboard.h"
#include "ui/help.h"
#include "ui/open_table.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cerrno>
#include <system_error>

namespace molverix::output {

namespace {

// Runs the preview window: a menu built from a table, a page viewer, and commands that print, save
// or copy the protocol. The menu ticks hold the options while the window lives; they are loaded
// from a configuration record at the start and written back by storeOptions. A change of content
// goes through layOutAndShow, which fills m_pages from the report layout and calls applyZoom, and
// the viewer then has paintPreview draw those pages. Zoom commands reuse m_pages. The clipboard
// copies read the worksheet lines afresh, and PDF output lays out pages of its own.
constexpr int kHelpContext = 71256;

// For a menu item the name is also its object name, which is how applyLanguage pairs the two.
struct NamedText {
    const char* name;
    ui::TextPair text;
};

// Every text of the window: the caption, the menu items, the messages.
const NamedText kTexts[] = {
    {"caption", "Окно печати", "Preview"},
    {"N1", "  Форма   ", " Format "},
    {"NHeader", "Заголовок", "Header"},
    {"NIsh", "Исходные вещества", "Reagents"},
    {"NProd", "Продукты реакции", "Reactants"},
    {"NTimeDate", "Время и дата", "Date and time"},
    {"NNullMass", "Строки с нулевыми массами", "Lines with null weights"},
    {"NNullKoeff", "Строки с нулевыми коэффициентами", "Lines with null coefficients"},
    {"NPlus", "Прибавить вес посуды", "Add constant weight"},
    {"N3", "Расположение на странице:", "   Justify :"},
    {"NLeft", "Слева", "Left"},
    {"NCenter", "В центре", "Center"},
    {"NRight", "Справа", "Right"},
    {"NTop", "Дюймовый отступ сверху", "One inch on top"},
    {"NFont", "Шрифт", "Font"},
    {"N8", "   Масштаб просмотра   ", "  Preview scale  "},
    {"Nzs100", "Один к одному", "1:1"},
    {"NzsWidth", "Подогнать по ширине", "Fit to width"},
    {"NzsFit", "Подогнать под размер окна", "Fit to window"},
    {"N13", "   Вывод   ", "  Output  "},
    {"N12", "Настройка принтера", "Printer setup"},
    {"N4", "Печать", "Print"},
    {"NSavePdf", "Сохранить в PDF...", "Save as PDF..."},
    {"N9", "В Буфер Обмена в формате:", "into Clipboard with format:"},
    {"N11", "Текст", "Text"},
    {"NWord", "MS Word 6.0", "MS Word 6.0"},
    {"MSExcel501", "Текст для MS Excel", "Text for MS Excel"},
    {"N14", "  Закрыть  ", "  Close  "},
    {"textCopied", "Протокол в текстовом формате\r\nскопирован в буфер обмена.",
     "Protocol in text format\r\nwas copied into Clipboard"},
    {"spreadsheetCopied",
     "Протокол в формате текста для электронных\r\nтаблиц скопирован в буфер обмена.",
     "Text in Tab delimited format\r\nwas copied into ClipBoard."},
    {"wordCopied", "Протокол в формате MS Word 6.0\r\nскопирован в буфер обмена.",
     "Protocol in MS Word 6.0 format\r\nwas copied into Clipboard."},
    {"wordFailed", "Сбой при попытке вывода протокола \r\nв формате MS Word 6.0 в буфер обмена.",
     "Unexpected error at the attempt of copying\r\nof protocol in MS Word 6.0 format into "
     "Clipboard."},
    {"noPrinter", "Принтер не установлен.\r\nПротокол можно сохранить в PDF.",
     "No printer is installed.\r\nThe protocol can be saved as PDF."},
    {"printFailed", "Не удалось напечатать протокол.", "The protocol could not be printed."},
    {"pdfFilter", "Документы PDF (*.pdf)", "PDF documents (*.pdf)"},
    {"pdfFailed", "Не удалось записать файл", "Could not write the file"},
    {"pdfDiskFull", "На диске не хватает места.", "There is not enough space on the disk."},
    {"pdfNoPermission", "Нет права на запись.", "Writing there is not permitted."},
    {"pdfNotAFile", "Это не файл.", "This is not a file."},
    {"pdfKept", "Прежний файл не изменен.", "The file there before is unchanged."},
    {"iniFailed", "Не удалось записать шрифт в файл настроек", "Could not write the font into"},
};

// Compares the characters of the name, not the pointer. An unknown name gives an empty string, so
// a misspelt key shows up as a blank caption.
QString text(const char* name) {
    for (const NamedText& entry : kTexts) {
        if (std::string_view(entry.name) == name) {
            return ui::pickText(entry.text);
        }
    }
    return QString();
}

using Handler = void (PreviewWindow::*)();

// Name and submenu are looked up as object names, so a name must be unique in the window.
struct MenuEntry {
    const char* name;
    const char* menu; // the submenu it belongs to; nullptr for an item of the menu bar
    bool checkable;
    bool ticked; // at design
    bool separatorAbove;
    bool enabled;
    Handler handler; // nullptr: optionToggled (checkable) or none
};

// The order is the order on screen, and a submenu has to stand before its own items because the
// constructor looks it up while adding them. An entry with neither submenu nor handler becomes a
// submenu itself; N14 has a handler and so becomes a plain item of the bar. The disabled entries
// N3 and N9 serve as headings inside their menus.
const MenuEntry kMenu[] = {
    {"N1", nullptr, false, false, false, true, nullptr},
    {"NHeader", "N1", true, true, false, true, nullptr},
    {"NIsh", "N1", true, true, false, true, nullptr},
    {"NProd", "N1", true, true, false, true, nullptr},
    {"NTimeDate", "N1", true, true, false, true, nullptr},
    {"NNullMass", "N1", true, true, true, true, nullptr},
    {"NNullKoeff", "N1", true, false, false, true, nullptr},
    {"NPlus", "N1", true, false, true, true, &PreviewWindow::toggleVesselColumn},
    {"N3", "N1", false, false, true, false, nullptr},
    {"NLeft", "N1", true, false, false, true, &PreviewWindow::alignLeft},
    {"NCenter", "N1", true, true, false, true, &PreviewWindow::alignCenter},
    {"NRight", "N1", true, false, false, true, &PreviewWindow::alignRight},
    {"NTop", "N1", true, true, false, true, nullptr},
    {"NFont", "N1", false, false, true, true, &PreviewWindow::chooseFont},
    {"N8", nullptr, false, false, false, true, nullptr},
    {"Nzs100", "N8", true, false, false, true, &PreviewWindow::zoomOneToOne},
    {"NzsWidth", "N8", true, false, false, true, &PreviewWindow::zoomToWidth},
    {"NzsFit", "N8", true, true, false, true, &PreviewWindow::zoomToFit},
    {"N13", nullptr, false, false, false, true, nullptr},
    {"N12", "N13", false, false, false, true, &PreviewWindow::setUpPrinter},
    {"N4", "N13", false, false, false, true, &PreviewWindow::printProtocol},
    {"NSavePdf", "N13", false, false, false, true, &PreviewWindow::askPdfFile},
    {"N9", "N13", false, false, true, false, nullptr},
    {"N11", "N13", false, false, false, true, &PreviewWindow::copyAsText},
    {"NWord", "N13", false, false, false, false, &PreviewWindow::copyAsDocument},
    {"MSExcel501", "N13", false, false, false, true, &PreviewWindow::copyAsSpreadsheet},
    {"N14", nullptr, false, false, false, true, &PreviewWindow::closePreview},
};

} // namespace

// m_elements is built from m_elementTable, so that table must be declared before it in the class:
// members are initialised in declaration order. The body builds the widgets, then the menu, then
// loads the saved ticks, and sets the texts last.
PreviewWindow::PreviewWindow(QWidget* parent)
    : QDialog(parent), m_elementTable(ui::openTable<app::ElementTable>()),
      m_compoundTable(ui::openTable<app::CompoundTable>()),
      m_configTable(ui::openTable<app::ConfigTable>()),
      m_elements(chem::Elements::fromTable(m_elementTable)) {
    setObjectName(QStringLiteral("FormPreview"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui::setHelpContext(this, kHelpContext);
    // The printer then counts in the same units per inch as the design places of the report.
    m_printer.setResolution(static_cast<int>(kDesignDpi));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(m_menuBar);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("QRPreview1"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(m_preview);
    // The viewer asks for its pages through this signal whenever it is updated, so drawing happens
    // in paintPreview and nowhere else in the preview.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintPreview);
    // The viewer fits the page again when it is resized (the window is maximised after it is
    // shown); the view then goes back to the page's top.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showPageTop);

    for (const MenuEntry& entry : kMenu) {
        QAction* action = nullptr;
        if (entry.menu == nullptr) {
            if (entry.handler == nullptr) {
                auto* menu = new QMenu(m_menuBar);
                menu->setObjectName(QString::fromUtf8(entry.name) + QStringLiteral("Menu"));
                // addMenu returns the action that stands for the submenu. It gets the entry's own
                // name below, and item(...)->menu() leads from it back to the submenu.
                action = m_menuBar->addMenu(menu);
            } else {
                action = m_menuBar->addAction(QString());
            }
        } else {
            QMenu* menu = item(entry.menu)->menu();
            if (entry.separatorAbove) {
                menu->addSeparator();
            }
            action = menu->addAction(QString());
        }
        action->setObjectName(QString::fromUtf8(entry.name));
        action->setCheckable(entry.checkable);
        action->setChecked(entry.ticked);
        action->setEnabled(entry.enabled);
        if (entry.handler != nullptr) {
            // The signal is triggered, not toggled: it comes from a user's click but not from
            // setChecked, so ticks set by the program start no handler.
            connect(action, &QAction::triggered, this, entry.handler);
        } else if (entry.checkable) {
            // Options without a handler of their own need nothing but a new layout, so they share
            // one slot.
            connect(action, &QAction::triggered, this, [this, action] { optionToggled(action); });
        }
    }

    m_vesselWeightDialog = new VesselWeightDialog(this);

    // The options record, when there is one; otherwise the design ticks and a weight of 0.
    try {
        // No record leaves the design ticks from kMenu. A table error does too, after a message,
        // and the window still opens.
        if (const auto record = m_configTable.read(app::kPreviewOptionsRecord)) {
            ProtocolOptions options;
            applyOptionsRecordText(record->compound, options);
            const auto marks = options.marks();
            // These names must stand in the order of ProtocolOptions::marks(), since the two are
            // paired by index. The same list is in options(), and both have to change together.
            const char* const names[] = {
                "NHeader", "NIsh",   "NProd", "NTimeDate", "NNullMass", "NNullKoeff", "NLeft",
                "NCenter", "NRight", "NTop",  "Nzs100",    "NzsWidth",  "NzsFit",     "NPlus"};
            for (std::size_t k = 0; k < marks.size(); ++k) {
                item(names[k])->setChecked(*marks[k]);
            }
            vesselWeight() = vesselFromRecordText(record->mass);
        }
    } catch (const app::TableError& error) {
        showTableError(error);
    }
    // The table has this item disabled; it becomes usable only if a word processor is found.
    item("NWord")->setEnabled(wordProcessorAvailable());
    m_wordCommands.clear();
    // Comes last because it needs every menu item and the weight dialog to exist; the items were
    // created with empty texts.
    applyLanguage();
}

// The menu items can still be read here, as QWidget deletes its children only after this body has
// run. The table error is caught because an exception must not leave a destructor.
PreviewWindow::~PreviewWindow() {
    if (!m_stored) {
        try {
            storeOptions();
        } catch (const app::TableError& error) {
            // The program is ending; the options of this run are lost, and the user is told.
            showTableError(error);
        }
    }
}

// Writes ticks and vessel weight into the one record that the constructor reads.
void PreviewWindow::storeOptions() {
    app::ConfigWrite write;
    write.number = app::kPreviewOptionsRecord;
    write.compound = optionsRecordText(options());
    write.mass = vesselRecordText(vesselWeight());
    m_configTable.write({write});
    // Set only after the write has returned, so a failed attempt leaves the destructor to try
    // again.
    m_stored = true;
    m_wordCommands.clear();
}

// Searches all descendants by object name, including items inside submenus. It returns null for an
// unknown name, which callers don't check, so names must match kMenu.
QAction* PreviewWindow::item(const char* name) const {
    return findChild<QAction*>(QString::fromUtf8(name));
}

// Reads the ticks anew on each call, so no separate copy of the options can go stale.
ProtocolOptions PreviewWindow::options() const {
    ProtocolOptions options;
    // marks() gives pointers into the local options object, and the loop fills that object through
    // them.
    const auto marks = options.marks();
    const char* const names[] = {"NHeader",    "NIsh",     "NProd",   "NTimeDate", "NNullMass",
                                 "NNullKoeff", "NLeft",    "NCenter", "NRight",    "NTop",
                                 "Nzs100",     "NzsWidth", "NzsFit",  "NPlus"};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        *marks[k] = item(names[k])->isChecked();
    }
    return options;
}

void PreviewWindow::applyLanguage() {
    setWindowTitle(text("caption"));
    for (const MenuEntry& entry : kMenu) {
        item(entry.name)->setText(text(entry.name));
    }
    m_vesselWeightDialog->applyLanguage();
}

// The pages are laid out before exec, so they are ready when the window first paints. exec blocks
// until the window is closed.
void PreviewWindow::showProtocol() {
    layOutAndShow();
    exec();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
    applyZoom(); // as every time the window is activated
}

// A text in m_fixedNow replaces the clock; otherwise each call reads the current time, so two
// outputs can differ by seconds.
std::string PreviewWindow::now() const {
    if (!m_fixedNow.empty()) {
        return m_fixedNow;
    }
    return ui::fromQString(
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

// Applies the ticked scale to the pages already laid out. With none of the three ticked the scale
// stays as it was, but the viewer is still redrawn.
void PreviewWindow::applyZoom() {
    if (item("Nzs100")->isChecked()) {
        // A fixed factor needs the custom mode; the other two modes let the viewer work out the
        // factor from its size.
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(1.0);
    } else if (item("NzsWidth")->isChecked()) {
        m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    } else if (item("NzsFit")->isChecked()) {
        m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    }
    // Makes the viewer ask for the pages again, which is how new contents of m_pages reach the
    // screen.
    m_preview->updatePreview();
    m_preview->setCurrentPage(1);
    showPageTop();
}

void PreviewWindow::showPageTop() {
    // The viewer keeps the middle of the view when the scale changes, which at 1:1 or across
    // the width is the middle or the foot of the page; the protocol stands at its top.
    auto* view = m_preview->findChild<QGraphicsView*>();
    // The viewer offers no scroll function of its own, so its inner graphics view is looked up by
    // type; if none is found, the position is left alone.
    if (view != nullptr) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
}

// The path for any change that affects the content or the page. Without a report layout it only
// refreshes the view.
void PreviewWindow::layOutAndShow() {
    if (m_reportLayout != nullptr) {
        try {
            // If reading the tables fails, the assignment does not take place and the previous
            // pages stay in m_pages.
            m_pages = m_reportLayout->prepare(options(), geometryOf(m_printer), now());
        } catch (const app::TableError& error) {
            showTableError(error);
        }
    }
    applyZoom();
}

void PreviewWindow::paintPreview(QPrinter* printer) {
    ++m_paintCount;
    // The viewer may ask for a paint before anything has been laid out.
    if (m_pages.pages.empty()) {
        return;
    }
    paintReportPages(*printer, m_pages);
}

void PreviewWindow::optionToggled(QAction*) {
    // The item's tick has already been inverted by the click.
    layOutAndShow();
}

// Makes a group of separate checkable items act like radio buttons. Call it from a click handler,
// after the click has inverted the tick: an unticked item then means it was ticked before, and
// false tells the caller that nothing changed.
bool PreviewWindow::tickOneOf(QAction* chosen, std::initializer_list<const char*> group) {
    if (!chosen->isChecked()) {
        // It was ticked before the click: it stays ticked and nothing happens.
        chosen->setChecked(true);
        return false;
    }
    // Unticking the others sends no triggered signal, so their handlers don't run.
    for (const char* name : group) {
        QAction* other = item(name);
        if (other != chosen) {
            other->setChecked(false);
        }
    }
    return true;
}

// Alignment moves the left margin of the report, so it needs a new layout and not just a redraw.
void PreviewWindow::alignLeft() {
    if (tickOneOf(item("NLeft"), {"NLeft", "NCenter", "NRight"})) {
        layOutAndShow();
    }
}

void PreviewWindow::alignCenter() {
    if (tickOneOf(item("NCenter"), {"NLeft", "NCenter", "NRight"})) {
        layOutAndShow();
    }
}

void PreviewWindow::alignRight() {
    if (tickOneOf(item("NRight"), {"NLeft", "NCenter", "NRight"})) {
        layOutAndShow();
    }
}

// The scale concerns the view alone, so the pages are not laid out again.
void PreviewWindow::zoomOneToOne() {
    if (tickOneOf(item("Nzs100"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        applyZoom();
    }
}

void PreviewWindow::zoomToWidth() {
    if (tickOneOf(item("NzsWidth"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        applyZoom();
    }
}

void PreviewWindow::zoomToFit() {
    if (tickOneOf(item("NzsFit"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        applyZoom();
    }
}

// Unticking goes straight to the new layout; ticking asks for the weight first.
void PreviewWindow::toggleVesselColumn() {
    QAction* plus = item("NPlus");
    // If the weight dialog is refused, the tick is taken back. The pages were laid out without the
    // column, so they are still right and nothing is redone.
    if (plus->isChecked() && !m_vesselWeightDialog->askVesselWeight()) {
        plus->setChecked(false);
        return;
    }
    layOutAndShow();
}

void PreviewWindow::chooseFont() {
    if (m_reportLayout == nullptr) {
        return;
    }
    // This is a reference to the program's settings, so what is assigned below takes effect beyond
    // this window. They are touched only after the dialog has been accepted.
    app::AppSettings& settings = app::settings();
    ReportFontDialog dialog(this);
    dialog.setChosenFont(toQFont(m_reportLayout->reportFont()), settings.printFontColor);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont font = dialog.chosenFont();
    settings.printFontName = app::cutToChars(ui::fromQString(font.family()), app::kFontNameChars);
    // Qt reports -1 as the point size of a font set in pixels. Both calls then give -1, and the
    // test below replaces it with 10.
    settings.printFontSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    if (settings.printFontSize <= 0) {
        settings.printFontSize = 10;
    }
    settings.printFontBold = font.bold();
    settings.printFontItalic = font.italic();
    settings.printFontStrikeout = font.strikeOut();
    settings.printFontUnderline = font.underline();
    settings.printFontColor = dialog.chosenColour();
    // The font is shown before it is saved, so a failed write costs only the stored copy: the
    // choice still holds for this run, and the message names the settings file.
    m_reportLayout->applyReportFont();
    layOutAndShow();
    if (!app::writeReportFont(settings)) {
        ui::showMessageBox(
            this, text("iniFailed") + QStringLiteral(" ") + ui::toQString(settings.iniPath),
            QMessageBox::Warning, QMessageBox::Ok, kHelpContext);
    }
}

void PreviewWindow::setUpPrinter() {
    // The dialog works on m_printer itself, the same printer that gives the page geometry for
    // layouts and for the PDF.
    QPageSetupDialog dialog(&m_printer, this);
    ui::setHelpContext(&dialog, kHelpContext);
    dialog.exec();
    // Whatever the answer, the report takes the printer's orientation now.
    layOutAndShow();
}

// Without a printer the user is pointed to PDF, and no layout is done.
void PreviewWindow::printProtocol() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QApplication::beep();
        ui::showMessageBox(this, text("noPrinter"), QMessageBox::Warning, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    // Laid out again so that the printed time is that of the print command, not of the last change
    // in the preview.
    layOutAndShow();
    if (!paintReportPages(m_printer, m_pages)) {
        ui::showMessageBox(this, text("printFailed"), QMessageBox::Warning, QMessageBox::Ok,
                           kHelpContext);
    }
}

// Returns true only when the file has been written; after a failed layout or write the user has
// already seen a message, while a missing report layout gives false silently.
bool PreviewWindow::saveAsPdf(const QString& path) {
    if (m_reportLayout == nullptr) {
        return false;
    }
    // One copy of the page layout serves both the measuring and the writing, so text and paper
    // agree.
    const QPageLayout layout = m_printer.pageLayout();
    // Must be asked before writing: afterwards it could not be told whether a file had stood
    // there.
    const bool hadFile = QFileInfo(path).isFile();
    PdfWriteResult written;
    try {
        // Kept in a local variable, so the pages in the preview are not replaced.
        const ReportPages pages = m_reportLayout->prepare(options(), geometryOf(layout), now());
        written = writeProtocolPdf(pages, path, layout);
    } catch (const app::TableError& error) {
        showTableError(error);
        return false;
    }
    if (written.ok()) {
        return true;
    }
    QString message = text("pdfFailed") + QStringLiteral(" ") + path;
    // Stays null for an error that fits none of the groups below; the message then gives just the
    // path.
    const char* reason = nullptr;
    if (written.failure == PdfFailure::NotAFile) {
        reason = "pdfNotAFile";
    } else if (written.failure == PdfFailure::ReadOnlyFile ||
               written.error == std::errc::permission_denied ||
               written.error == std::errc::operation_not_permitted ||
               written.error == std::errc::read_only_file_system) {
        reason = "pdfNoPermission";
    } else if (written.error == std::errc::no_space_on_device ||
               written.error == std::errc::file_too_large || written.error.value() == EDQUOT) {
        // An exceeded disk quota counts as a full disk. std::errc has no name for it, so its error
        // number is compared directly.
        reason = "pdfDiskFull";
    }
    if (reason != nullptr) {
        message += QStringLiteral("\r\n") + text(reason);
    }
    // The line about the earlier file would mislead where there was none.
    if (hadFile) {
        message += QStringLiteral("\r\n") + text("pdfKept");
    }
    QApplication::beep();
    ui::showMessageBox(this, message, QMessageBox::Warning, QMessageBox::Ok, kHelpContext);
    return false;
}

void PreviewWindow::askPdfFile() {
    QFileDialog dialog(this, text("NSavePdf"), QString(), text("pdfFilter"));
    dialog.setObjectName(QStringLiteral("pdfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension, such as report, becomes report.pdf.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The test for an empty selection protects constFirst below, which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    (void)saveAsPdf(dialog.selectedFiles().constFirst());
}

// Reads the tables on every call and may throw a TableError, so callers do it inside their try
// block.
ProtocolLines PreviewWindow::readLines() const {
    return readProtocolLines(m_configTable, m_compoundTable, m_elements);
}

// textName is a key of kTexts, not the text to show.
void PreviewWindow::showInformation(const char* textName) {
    QApplication::beep();
    ui::showMessageBox(this, text(textName), QMessageBox::Information, QMessageBox::Ok,
                       kHelpContext);
}

// Shows the error's own wording, which does not go through kTexts and so does not follow the
// window's language.
void PreviewWindow::showTableError(const std::exception& error) {
    ui::showMessageBox(this, ui::toQString(error.what()), QMessageBox::Critical, QMessageBox::Ok,
                       kHelpContext);
}

// The captions come from the report layout, so without one there is nothing to copy. The success
// message stands after the try block, where only a completed copy arrives.
void PreviewWindow::copyAsText() {
    if (m_reportLayout == nullptr) {
        return;
    }
    try {
        // This local variable hides the function text() inside the block.
        const std::string text = plainTextProtocol(
            readLines(), options(), m_reportLayout->captions(), vesselWeight(), now());
        QGuiApplication::clipboard()->setText(ui::toQString(text));
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    showInformation("textCopied");
}

// Works like copyAsText but passes no time, since the spreadsheet form has no date line.
void PreviewWindow::copyAsSpreadsheet() {
    if (m_reportLayout == nullptr) {
        return;
    }
    try {
        const std::string text =
            spreadsheetProtocol(readLines(), options(), m_reportLayout->captions(), vesselWeight());
        QGuiApplication::clipboard()->setText(ui::toQString(text));
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    showInformation("spreadsheetCopied");
}

// Builds a list of commands first and sends it second, so a table error in reading the lines stops
// the copy before anything is sent.
void PreviewWindow::copyAsDocument() {
    if (m_reportLayout == nullptr) {
        return;
    }
    WordProtocolInput input;
    input.options = options();
    input.captions = m_reportLayout->captions();
    input.font = app::settings();
    input.vesselWeight = vesselWeight();
    input.now = now();
    bool sent = false;
    try {
        buildWordProtocol(m_wordCommands, readLines(), input);
        const std::unique_ptr<WordTransport> transport = makeClipboardTransport();
        // false means the transfer failed, which is reported differently from a table error.
        sent = sendWordCommands(m_wordCommands, *transport);
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    if (sent) {
        showInformation("wordCopied");
        return;
    }
    QApplication::beep();
    ui::showMessageBox(this, text("wordFailed"), QMessageBox::NoIcon, QMessageBox::Ok, 0);
}

// Ends the exec() loop started in showProtocol.
void PreviewWindow::closePreview() {
    accept();
}

// The returned structure owns both windows.
PrintWindows createPrintWindows() {
    PrintWindows windows;
    windows.preview = std::make_unique<PreviewWindow>();
    windows.layout = std::make_unique<ReportLayout>();
    // The preview gets a plain pointer and does not own the layout. Returning the structure moves
    // the unique_ptrs but not the windows, so the pointer stays valid while the layout lives.
    windows.preview->setReportLayout(windows.layout.get());
    return windows;
}

} // namespace molverix::output
