// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `PreviewWindow`: the preview window of the protocol. It shows page 1 of the laid-out report at
// one of three zooms, and its menu holds the protocol options (blocks, lines, placement, the
// vessel column, the report font), the printer set-up, printing, saving as PDF and the three
// clipboard exports. The ticks of its menu are the protocol options; they and `vesselWeight`
// are loaded from record 104 of the worksheet table at creation and stored there at the end.
//
// Opening it from the main window's print command:
//     SaveConf();  preview->showProtocol();  buildItems();  applyLanguage();
// `showProtocol` lays the report out over the worksheet table as just saved and runs the
// window modally.

#include "app/tables.h"
#include "chem/elements.h"
#include "output/band_report.h"
#include "output/protocol.h"
#include "output/word_commands.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class QAction;
class QMenuBar;
class QPrintPreviewWidget;

namespace molverix::output {

class VesselWeightDialog;
class ReportLayout;

class PreviewWindow : public QDialog {
public:
    // FormCreate: opens MENDELEV.DB, OUR.DB and CONFIG.DB (a table that cannot be opened ends
    // the program), loads the options record, enables the word command when the transport is
    // there.
    explicit PreviewWindow(QWidget* parent = nullptr);
    // storeOptions: stores the options record.
    ~PreviewWindow() override;

    // The report layout this window lays out and prints; set once both exist.
    void setReportLayout(ReportLayout* printForm) { m_reportLayout = printForm; }

    // The print command's entry: lays the report out and shows the window modally.
    void showProtocol();

    void applyLanguage();
    void applyZoom();
    void layOutAndShow();
    void optionToggled(QAction* item);
    void alignLeft();
    void alignCenter();
    void alignRight();
    void zoomOneToOne();
    void zoomToWidth();
    void zoomToFit();
    void toggleVesselColumn();
    void chooseFont();
    void setUpPrinter();
    void printProtocol();
    void askPdfFile();
    void copyAsText();
    void copyAsSpreadsheet();
    void copyAsDocument();
    void closePreview();
    // Writes record 104: the 40 option marks and `vesselWeight`. Throws `app::TableError`.
    void storeOptions();

    // The protocol options as the menu's ticks show them now.
    ProtocolOptions options() const;
    // Writes the protocol as the preview shows it to a PDF file. When it cannot, a message box
    // names the file and the reason, the file stays as it was, and the answer is false.
    bool saveAsPdf(const QString& path);

    // For tests and the main window: the pages last laid out, how often the viewer repainted.
    const ReportPages& pages() const { return m_pages; }
    int paintCount() const { return m_paintCount; }
    QPrinter& printer() { return m_printer; }
    VesselWeightDialog* vesselWeightDialog() const { return m_vesselWeightDialog; }
    // The date and time printed on the protocol; the current time when empty.
    void setPrintTime(const std::string& now) { m_fixedNow = now; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* item(const char* name) const;
    // Ticks `chosen` of a group of three; false when it was ticked already (nothing happens).
    bool tickOneOf(QAction* chosen, std::initializer_list<const char*> group);
    void paintPreview(QPrinter* printer);
    // Scrolls the viewer to the top of the page.
    void showPageTop();
    std::string now() const;
    ProtocolLines readLines() const;
    void showInformation(const char* textName);
    void showTableError(const std::exception& error);

    app::ElementTable m_elementTable;
    app::CompoundTable m_compoundTable;
    app::ConfigTable m_configTable;
    chem::Elements m_elements;
    ReportLayout* m_reportLayout = nullptr;
    VesselWeightDialog* m_vesselWeightDialog = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QPrinter m_printer;
    ReportPages m_pages;
    WordCommands m_wordCommands;
    int m_paintCount = 0;
    bool m_stored = false;
    std::string m_fixedNow;
};

// The preview window and the report layout, created in that order and linked. Throws when one
// of them cannot be created; the caller keeps `printAvailable` false then.
struct PrintWindows {
    std::unique_ptr<PreviewWindow> preview;
    std::unique_ptr<ReportLayout> layout;
};
PrintWindows createPrintWindows();

} // namespace molverix::output
