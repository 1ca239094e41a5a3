// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drawing the laid-out protocol with Qt: one function paints a page of the band engine on a
// QPainter, and the preview, the printer and PDF files all go through it.
//
//   QtTextMeasure         chemical-text widths from the real fonts (ChemTextWidth)
//   paintReportPage       one page of items on a painter whose device is set to 96 dpi
//   paintReportPages      every page on a printer, a new page between them
//   writeProtocolPdf      the pages into a PDF file
//   writeProtocolPdfFile  the whole protocol of a request into a PDF file (command line)

#include "output/band_report.h"
#include "output/protocol.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <system_error>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace molverix::output {

QFont toQFont(const ReportFont& font);
QColor toQColor(std::uint32_t colour); // 0x00BBGGRR

class QtTextMeasure : public TextMeasure {
public:
    int chemTextWidth(const ReportFont& font, std::string_view text) const override;
};

// The printable area of a paged device in design pixels.
PageGeometry geometryOf(const QPagedPaintDevice& device);

// Paints `page` with design pixels mapped onto the painter's device (one to one at 96 dpi).
void paintReportPage(QPainter& painter, const ReportPage& page);
// Paints every page on `printer` (already set up), starting a new sheet between pages.
// False when the painter cannot start on it.
bool paintReportPages(QPrinter& printer, const ReportPages& pages);

// Why a PDF file was not written.
enum class PdfFailure {
    None,
    NotAFile,     // the path names a directory, a device or another thing that is no file
    ReadOnlyFile, // the file exists and its permission bits do not let this user write it
    System,       // a step of the writing failed; `error` says which error the system gave
};

struct PdfWriteResult {
    PdfFailure failure = PdfFailure::None;
    std::error_code error; // with `System`: no space left, permission denied, ...
    bool ok() const { return failure == PdfFailure::None; }
};

// Writes the pages to a PDF file at `path` on pages of `layout`, at 96 dpi. The document is
// made in memory and then written atomically (`app::writeFileAtomically`: a new temporary file
// beside the target, every write checked, synced, renamed over the target), so that a failure
// leaves an older file as it was and nothing else behind. A path that is a link writes the
// file it names. A directory, a device or any other thing that is no regular file is never
// replaced, nor a file this user may not write (`app::mayWriteFile`).
PdfWriteResult writeProtocolPdf(const ReportPages& pages, const QString& path,
                                const QPageLayout& layout);
// The reason of a failure in one line of English, for the command line ("No space left on
// device", "not a regular file").
std::string pdfFailureText(const PdfWriteResult& result);
// A4 portrait without margins: the page of the command line's PDF files.
QPageLayout pdfPageLayout();
// The paint rectangle of a page layout in design pixels.
PageGeometry geometryOf(const QPageLayout& layout);

// The command line's PDF writer: lays the protocol out with the report font of the settings
// and writes it. Starts an offscreen GUI application when none runs.
bool writeProtocolPdfFile(const ProtocolRequest& request, std::string& error);

} // namespace molverix::output
