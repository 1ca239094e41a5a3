// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/protocol_pdf.h"

#include "app/app_settings.h"
#include "app/atomic_file.h"
#include "output/protocol_report.h"
#include "ui/chem_text.h"
#include "ui/ui_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include <filesystem>
#include <memory>

namespace molverix::output {

// Turns laid-out report pages into painted output and PDF files. paintReportPage does the drawing
// for both paths: paintReportPages feeds it to a printer, writeProtocolPdf to a PDF built in
// memory and then written to disk. writeProtocolPdfFile runs the whole chain for a caller without
// a window: it ensures a Qt application exists, lays the report out and writes it. Layout and
// painting share the font conversion here, so text is measured with the font it is drawn in. Sizes
// below 1 become 1 because QFont accepts only positive point sizes.
QFont toQFont(const ReportFont& font) {
    QFont qfont(ui::toQString(font.name));
    qfont.setPointSize(font.size > 0 ? font.size : 1);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeout);
    return qfont;
}

// Red sits in the lowest byte, the reverse of Qt's QRgb order: 0x0000FF gives pure red and
// 0xFF0000 pure blue. Bits above the low 24 are dropped.
QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

int QtTextMeasure::chemTextWidth(const ReportFont& font, std::string_view text) const {
    return ui::ChemTextWidth(toQFont(font), nullptr, ui::toQString(text));
}

PageGeometry geometryOf(const QPagedPaintDevice& device) {
    return geometryOf(device.pageLayout());
}

// The size is that of the paintable area, inside the margins, converted from points (72 to the
// inch) to design pixels. At 96 dpi an A4 sheet of 595 by 842 points without margins gives about
// 793.3 by 1122.7.
PageGeometry geometryOf(const QPageLayout& layout) {
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    PageGeometry geometry;
    geometry.width = paint.width() * kDesignDpi / 72.0;
    geometry.height = paint.height() * kDesignDpi / 72.0;
    return geometry;
}

// Items are drawn in list order, so a later one covers an earlier one. The save and restore pair
// keeps the scale from piling up: at twice the design resolution a second page would otherwise be
// drawn at 4 instead of 2.
void paintReportPage(QPainter& painter, const ReportPage& page) {
    painter.save();
    // Devices are set to 96 dpi, so a design pixel is a device pixel; a device that keeps a
    // resolution of its own is scaled.
    const double scale = painter.device()->logicalDpiY() / kDesignDpi;
    if (scale != 1.0) {
        painter.scale(scale, scale);
    }
    for (const PageItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            const QRectF rect(text->left, text->top, text->width, text->height);
            painter.setFont(toQFont(text->font));
            painter.setPen(toQColor(text->font.colour));
            painter.setBrush(toQColor(text->background));
            if (text->chemText) {
                // DrawChemText receives the transparency flag and the brush set above, so this
                // branch skips the plain fill and alignment below.
                ui::DrawChemText(painter, rect.toRect(), ui::toQString(text->text),
                                 text->transparent);
                continue;
            }
            if (!text->transparent) {
                painter.fillRect(rect, toQColor(text->background));
            }
            Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter;
            if (text->alignment == TextAlignment::Left) {
                alignment = Qt::AlignTop | Qt::AlignLeft;
            } else if (text->alignment == TextAlignment::Right) {
                alignment = Qt::AlignTop | Qt::AlignRight;
            }
            painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine,
                             ui::toQString(text->text));
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(toQColor(line->colour), line->penWidth));
            painter.drawLine(QPointF(line->x1, line->y1), QPointF(line->x2, line->y2));
        } else if (const auto* rect = std::get_if<RectItem>(&item)) {
            painter.setPen(QPen(toQColor(rect->colour), rect->penWidth));
            // Clears the brush an earlier text item may have left, which would otherwise fill the
            // frame and hide what lies under it.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(rect->left, rect->top, rect->width, rect->height));
        }
    }
    painter.restore();
}

// The painter starts on the first sheet, so a new page is requested only before the second and
// later ones. False means the printer could not be opened or the painting could not be finished.
bool paintReportPages(QPrinter& printer, const ReportPages& pages) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        paintReportPage(painter, pages.pages[i]);
    }
    return painter.end();
}

QPageLayout pdfPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

PdfWriteResult writeProtocolPdf(const ReportPages& pages, const QString& path,
                                const QPageLayout& layout) {
    PdfWriteResult result;
    // What the target is decides first, before any work: never replace what is no file of the
    // user's, whatever the rename would allow (as the superuser it would replace /dev/null).
    const std::string target = QFile::encodeName(path).toStdString();
    // The error_code overload reports a missing path without throwing, and a new file then skips
    // both checks. Symbolic links are followed, so a link to a regular file counts as one.
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(target, statusError);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
            result.failure = PdfFailure::NotAFile;
            return result;
        }
        if (!app::mayWriteFile(target)) {
            result.failure = PdfFailure::ReadOnlyFile;
            return result;
        }
    }

    // A protocol is a page or two: the document is made in memory, so that every byte that
    // reaches the disk goes through one checked writer.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Matching the writer to the design resolution keeps the scale in paintReportPage at 1.
        writer.setResolution(static_cast<int>(kDesignDpi));
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Molverix"));
        QPainter painter;
        bool painted = painter.begin(&writer);
        for (std::size_t i = 0; painted && i < pages.pages.size(); ++i) {
            if (i > 0) {
                painted = writer.newPage();
            }
            paintReportPage(painter, pages.pages[i]);
        }
        // Ending the painter completes the document in the buffer, so this has to come before the
        // bytes are tested and used. A painter that never began is left alone.
        if (painter.isActive() && !painter.end()) {
            painted = false;
        }
        if (!painted || bytes.isEmpty()) {
            result.failure = PdfFailure::System;
            result.error = std::make_error_code(std::errc::io_error);
            return result;
        }
    }
    if (!app::writeFileAtomically(
            target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            result.error)) {
        result.failure = PdfFailure::System;
        // Without a code the failure would be described with the message for success.
        if (!result.error) {
            result.error = std::make_error_code(std::errc::io_error);
        }
    }
    return result;
}

std::string pdfFailureText(const PdfWriteResult& result) {
    switch (result.failure) {
    case PdfFailure::None:
        return {};
    case PdfFailure::NotAFile:
        return "not a regular file";
    case PdfFailure::ReadOnlyFile:
        return "the file is read-only";
    case PdfFailure::System:
        break;
    }
    return result.error.message();
}

// Fills `error` only on failure; on success it keeps what the caller had in it.
bool writeProtocolPdfFile(const ProtocolRequest& request, std::string& error) {
    // The command line has no application of its own; one lives for this call only, so that
    // it ends before the program's static objects do.
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // The platform plugin is chosen when the application is constructed, so the variable must
        // be set before that. Offscreen needs no display; a value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication keeps references to argc and argv, which must outlive it; static storage
        // guarantees that.
        static int argc = 1;
        static char name[] = "molverix-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    ui::installFontSubstitutes();
    ProtocolReport report;
    // Any language number other than 2 selects Russian.
    report.applyLanguage(request.language == 2 ? app::Language::English : app::Language::Russian);
    report.applyReportFont(app::settings());
    // Laid out for the same page layout that is passed to the writer below, so positions computed
    // here fit the sheet. Measuring text needs the application created above.
    const ReportPages pages =
        report.layout(request.lines, request.options, request.vesselWeight, request.now,
                      geometryOf(pdfPageLayout()), QtTextMeasure());
    const PdfWriteResult written =
        writeProtocolPdf(pages, ui::toQString(request.path), pdfPageLayout());
    if (!written.ok()) {
        error = "cannot write the PDF file " + request.path + ": " + pdfFailureText(written) +
                "; nothing was changed";
        return false;
    }
    return true;
}

} // namespace molverix::output
