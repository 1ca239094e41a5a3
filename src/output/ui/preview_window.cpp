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

constexpr int kHelpContext = 71256;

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

QString Text(const char* name) {
    for (const NamedText& entry : kTexts) {
        if (std::string_view(entry.name) == name) {
            return ui::PickText(entry.text);
        }
    }
    return QString();
}

using Handler = void (TFormPreview::*)();

struct MenuEntry {
    const char* name;
    const char* menu; // the submenu it belongs to; nullptr for an item of the menu bar
    bool checkable;
    bool ticked; // at design
    bool separatorAbove;
    bool enabled;
    Handler handler; // nullptr: N_Check_Click (checkable) or none
};

const MenuEntry kMenu[] = {
    {"N1", nullptr, false, false, false, true, nullptr},
    {"NHeader", "N1", true, true, false, true, nullptr},
    {"NIsh", "N1", true, true, false, true, nullptr},
    {"NProd", "N1", true, true, false, true, nullptr},
    {"NTimeDate", "N1", true, true, false, true, nullptr},
    {"NNullMass", "N1", true, true, true, true, nullptr},
    {"NNullKoeff", "N1", true, false, false, true, nullptr},
    {"NPlus", "N1", true, false, true, true, &TFormPreview::NPlusClick},
    {"N3", "N1", false, false, true, false, nullptr},
    {"NLeft", "N1", true, false, false, true, &TFormPreview::NLeftClick},
    {"NCenter", "N1", true, true, false, true, &TFormPreview::NCenterClick},
    {"NRight", "N1", true, false, false, true, &TFormPreview::NRightClick},
    {"NTop", "N1", true, true, false, true, nullptr},
    {"NFont", "N1", false, false, true, true, &TFormPreview::NFontClick},
    {"N8", nullptr, false, false, false, true, nullptr},
    {"Nzs100", "N8", true, false, false, true, &TFormPreview::Nzs100Click},
    {"NzsWidth", "N8", true, false, false, true, &TFormPreview::NzsWidthClick},
    {"NzsFit", "N8", true, true, false, true, &TFormPreview::NzsFitClick},
    {"N13", nullptr, false, false, false, true, nullptr},
    {"N12", "N13", false, false, false, true, &TFormPreview::N12Click},
    {"N4", "N13", false, false, false, true, &TFormPreview::N13Click},
    {"NSavePdf", "N13", false, false, false, true, &TFormPreview::NSavePdfClick},
    {"N9", "N13", false, false, true, false, nullptr},
    {"N11", "N13", false, false, false, true, &TFormPreview::N11Click},
    {"NWord", "N13", false, false, false, false, &TFormPreview::NWordClick},
    {"MSExcel501", "N13", false, false, false, true, &TFormPreview::MSExcel501Click},
    {"N14", nullptr, false, false, false, true, &TFormPreview::N14Click},
};

} // namespace

TFormPreview::TFormPreview(QWidget* parent)
    : QDialog(parent), m_TM(ui::OpenFormTables<app::ElementTable>()),
      m_Table1(ui::OpenFormTables<app::CompoundTable>()),
      m_TConf(ui::OpenFormTables<app::ConfigTable>()), m_elements(chem::Elements::fromTable(m_TM)) {
    setObjectName(QStringLiteral("FormPreview"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ui::SetHelpContext(this, kHelpContext);
    m_printer.setResolution(static_cast<int>(kDesignDpi));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    QRPreview1 = new QPrintPreviewWidget(&m_printer, this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(QRPreview1);
    connect(QRPreview1, &QPrintPreviewWidget::paintRequested, this, &TFormPreview::paintPreview);
    // The viewer fits the page again when it is resized (the window is maximised after it is
    // shown); the view then goes back to the page's top.
    connect(QRPreview1, &QPrintPreviewWidget::previewChanged, this, &TFormPreview::showPageTop);

    for (const MenuEntry& entry : kMenu) {
        QAction* action = nullptr;
        if (entry.menu == nullptr) {
            if (entry.handler == nullptr) {
                auto* menu = new QMenu(MainMenu1);
                menu->setObjectName(QString::fromUtf8(entry.name) + QStringLiteral("Menu"));
                action = MainMenu1->addMenu(menu);
            } else {
                action = MainMenu1->addAction(QString());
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
            connect(action, &QAction::triggered, this, entry.handler);
        } else if (entry.checkable) {
            connect(action, &QAction::triggered, this, [this, action] { N_Check_Click(action); });
        }
    }

    m_massPlus = new TMassPlusDlg(this);

    // The options record, when there is one; otherwise the design ticks and a weight of 0.
    try {
        if (const auto record = m_TConf.read(app::kPreviewOptionsRecord)) {
            ProtocolOptions options;
            ApplyOptionsRecordText(record->Compound, options);
            const auto marks = options.marks();
            const char* const names[] = {
                "NHeader", "NIsh",   "NProd", "NTimeDate", "NNullMass", "NNullKoeff", "NLeft",
                "NCenter", "NRight", "NTop",  "Nzs100",    "NzsWidth",  "NzsFit",     "NPlus"};
            for (std::size_t k = 0; k < marks.size(); ++k) {
                item(names[k])->setChecked(*marks[k]);
            }
            VesselWeight() = VesselFromRecordText(record->Mass);
        }
    } catch (const app::TableError& error) {
        showTableError(error);
    }
    item("NWord")->setEnabled(WordProcessorAvailable());
    m_wordCommands.ClearWordCommands();
    SetLanguage();
}

TFormPreview::~TFormPreview() {
    if (!m_stored) {
        try {
            FormDestroy();
        } catch (const app::TableError& error) {
            // The program is ending; the options of this run are lost, and the user is told.
            showTableError(error);
        }
    }
}

void TFormPreview::FormDestroy() {
    app::ConfigWrite write;
    write.Num = app::kPreviewOptionsRecord;
    write.Compound = OptionsRecordText(Options());
    write.Mass = VesselRecordText(VesselWeight());
    m_TConf.write({write});
    m_stored = true;
    m_wordCommands.ClearWordCommands();
}

QAction* TFormPreview::item(const char* name) const {
    return findChild<QAction*>(QString::fromUtf8(name));
}

ProtocolOptions TFormPreview::Options() const {
    ProtocolOptions options;
    const auto marks = options.marks();
    const char* const names[] = {"NHeader",    "NIsh",     "NProd",   "NTimeDate", "NNullMass",
                                 "NNullKoeff", "NLeft",    "NCenter", "NRight",    "NTop",
                                 "Nzs100",     "NzsWidth", "NzsFit",  "NPlus"};
    for (std::size_t k = 0; k < marks.size(); ++k) {
        *marks[k] = item(names[k])->isChecked();
    }
    return options;
}

void TFormPreview::SetLanguage() {
    setWindowTitle(Text("caption"));
    for (const MenuEntry& entry : kMenu) {
        item(entry.name)->setText(Text(entry.name));
    }
    m_massPlus->SetLanguage();
}

void TFormPreview::ShowProtocol() {
    PrepareAndUpdate();
    exec();
}

void TFormPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
    MyUpDate(); // FormActivate
}

std::string TFormPreview::now() const {
    if (!m_fixedNow.empty()) {
        return m_fixedNow;
    }
    return ui::FromQString(
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}

void TFormPreview::MyUpDate() {
    if (item("Nzs100")->isChecked()) {
        QRPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        QRPreview1->setZoomFactor(1.0);
    } else if (item("NzsWidth")->isChecked()) {
        QRPreview1->setZoomMode(QPrintPreviewWidget::FitToWidth);
    } else if (item("NzsFit")->isChecked()) {
        QRPreview1->setZoomMode(QPrintPreviewWidget::FitInView);
    }
    QRPreview1->updatePreview();
    QRPreview1->setCurrentPage(1);
    showPageTop();
}

void TFormPreview::showPageTop() {
    // The viewer keeps the middle of the view when the scale changes, which at 1:1 or across
    // the width is the middle or the foot of the page; the protocol stands at its top.
    auto* view = QRPreview1->findChild<QGraphicsView*>();
    if (view != nullptr) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
}

void TFormPreview::PrepareAndUpdate() {
    if (m_printForm != nullptr) {
        try {
            m_pages = m_printForm->Prepare(Options(), GeometryOf(m_printer), now());
        } catch (const app::TableError& error) {
            showTableError(error);
        }
    }
    MyUpDate();
}

void TFormPreview::paintPreview(QPrinter* printer) {
    ++m_paintCount;
    if (m_pages.pages.empty()) {
        return;
    }
    PaintReportPages(*printer, m_pages);
}

void TFormPreview::N_Check_Click(QAction*) {
    // The item's tick has already been inverted by the click.
    PrepareAndUpdate();
}

bool TFormPreview::tickOneOf(QAction* chosen, std::initializer_list<const char*> group) {
    if (!chosen->isChecked()) {
        // It was ticked before the click: it stays ticked and nothing happens.
        chosen->setChecked(true);
        return false;
    }
    for (const char* name : group) {
        QAction* other = item(name);
        if (other != chosen) {
            other->setChecked(false);
        }
    }
    return true;
}

void TFormPreview::NLeftClick() {
    if (tickOneOf(item("NLeft"), {"NLeft", "NCenter", "NRight"})) {
        PrepareAndUpdate();
    }
}

void TFormPreview::NCenterClick() {
    if (tickOneOf(item("NCenter"), {"NLeft", "NCenter", "NRight"})) {
        PrepareAndUpdate();
    }
}

void TFormPreview::NRightClick() {
    if (tickOneOf(item("NRight"), {"NLeft", "NCenter", "NRight"})) {
        PrepareAndUpdate();
    }
}

void TFormPreview::Nzs100Click() {
    if (tickOneOf(item("Nzs100"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        MyUpDate();
    }
}

void TFormPreview::NzsWidthClick() {
    if (tickOneOf(item("NzsWidth"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        MyUpDate();
    }
}

void TFormPreview::NzsFitClick() {
    if (tickOneOf(item("NzsFit"), {"Nzs100", "NzsWidth", "NzsFit"})) {
        MyUpDate();
    }
}

void TFormPreview::NPlusClick() {
    QAction* plus = item("NPlus");
    if (plus->isChecked() && !m_massPlus->AskVesselWeight()) {
        plus->setChecked(false);
        return;
    }
    PrepareAndUpdate();
}

void TFormPreview::NFontClick() {
    if (m_printForm == nullptr) {
        return;
    }
    app::AppSettings& settings = app::Settings();
    ReportFontDialog dialog(this);
    dialog.setChosenFont(ToQFont(m_printForm->reportFont()), settings.PrintFontColor);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QFont font = dialog.chosenFont();
    settings.PrintFontName = app::CutToChars(ui::FromQString(font.family()), app::kFontNameChars);
    settings.PrintFontSize = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    if (settings.PrintFontSize <= 0) {
        settings.PrintFontSize = 10;
    }
    settings.PrintFontBold = font.bold();
    settings.PrintFontItalic = font.italic();
    settings.PrintFontStrikeout = font.strikeOut();
    settings.PrintFontUnderline = font.underline();
    settings.PrintFontColor = dialog.chosenColour();
    m_printForm->SetPrintFonts();
    PrepareAndUpdate();
    if (!app::WriteReportFont(settings)) {
        ui::ShowMessageBox(
            this, Text("iniFailed") + QStringLiteral(" ") + ui::ToQString(settings.IniPath),
            QMessageBox::Warning, QMessageBox::Ok, kHelpContext);
    }
}

void TFormPreview::N12Click() {
    QPageSetupDialog dialog(&m_printer, this);
    ui::SetHelpContext(&dialog, kHelpContext);
    dialog.exec();
    // Whatever the answer, the report takes the printer's orientation now.
    PrepareAndUpdate();
}

void TFormPreview::N13Click() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QApplication::beep();
        ui::ShowMessageBox(this, Text("noPrinter"), QMessageBox::Warning, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    PrepareAndUpdate();
    if (!PaintReportPages(m_printer, m_pages)) {
        ui::ShowMessageBox(this, Text("printFailed"), QMessageBox::Warning, QMessageBox::Ok,
                           kHelpContext);
    }
}

bool TFormPreview::SaveAsPdf(const QString& path) {
    if (m_printForm == nullptr) {
        return false;
    }
    const QPageLayout layout = m_printer.pageLayout();
    const bool hadFile = QFileInfo(path).isFile();
    PdfWriteResult written;
    try {
        const ReportPages pages = m_printForm->Prepare(Options(), GeometryOf(layout), now());
        written = WriteProtocolPdf(pages, path, layout);
    } catch (const app::TableError& error) {
        showTableError(error);
        return false;
    }
    if (written.ok()) {
        return true;
    }
    QString message = Text("pdfFailed") + QStringLiteral(" ") + path;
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
        reason = "pdfDiskFull";
    }
    if (reason != nullptr) {
        message += QStringLiteral("\r\n") + Text(reason);
    }
    if (hadFile) {
        message += QStringLiteral("\r\n") + Text("pdfKept");
    }
    QApplication::beep();
    ui::ShowMessageBox(this, message, QMessageBox::Warning, QMessageBox::Ok, kHelpContext);
    return false;
}

void TFormPreview::NSavePdfClick() {
    QFileDialog dialog(this, Text("NSavePdf"), QString(), Text("pdfFilter"));
    dialog.setObjectName(QStringLiteral("pdfFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    (void)SaveAsPdf(dialog.selectedFiles().constFirst());
}

ProtocolLines TFormPreview::readLines() const {
    return ReadProtocolLines(m_TConf, m_Table1, m_elements);
}

void TFormPreview::showInformation(const char* textName) {
    QApplication::beep();
    ui::ShowMessageBox(this, Text(textName), QMessageBox::Information, QMessageBox::Ok,
                       kHelpContext);
}

void TFormPreview::showTableError(const std::exception& error) {
    ui::ShowMessageBox(this, ui::ToQString(error.what()), QMessageBox::Critical, QMessageBox::Ok,
                       kHelpContext);
}

void TFormPreview::N11Click() {
    if (m_printForm == nullptr) {
        return;
    }
    try {
        const std::string text = PlainTextProtocol(readLines(), Options(), m_printForm->captions(),
                                                   VesselWeight(), now());
        QGuiApplication::clipboard()->setText(ui::ToQString(text));
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    showInformation("textCopied");
}

void TFormPreview::MSExcel501Click() {
    if (m_printForm == nullptr) {
        return;
    }
    try {
        const std::string text =
            SpreadsheetProtocol(readLines(), Options(), m_printForm->captions(), VesselWeight());
        QGuiApplication::clipboard()->setText(ui::ToQString(text));
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    showInformation("spreadsheetCopied");
}

void TFormPreview::NWordClick() {
    if (m_printForm == nullptr) {
        return;
    }
    WordProtocolInput input;
    input.options = Options();
    input.captions = m_printForm->captions();
    input.font = app::Settings();
    input.vesselWeight = VesselWeight();
    input.now = now();
    bool sent = false;
    try {
        BuildWordProtocol(m_wordCommands, readLines(), input);
        const std::unique_ptr<WordTransport> transport = MakeClipboardTransport();
        sent = SendWordCommands(m_wordCommands, *transport);
    } catch (const app::TableError& error) {
        showTableError(error);
        return;
    }
    if (sent) {
        showInformation("wordCopied");
        return;
    }
    QApplication::beep();
    ui::ShowMessageBox(this, Text("wordFailed"), QMessageBox::NoIcon, QMessageBox::Ok, 0);
}

void TFormPreview::N14Click() {
    accept();
}

PrintWindows CreatePrintWindows() {
    PrintWindows windows;
    windows.preview = std::make_unique<TFormPreview>();
    windows.layout = std::make_unique<TPrintForm>();
    windows.preview->setPrintForm(windows.layout.get());
    return windows;
}

} // namespace molverix::output
