// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The printed protocol ("Расчет навесок"): a table of the saved worksheet under a title block,
// defined on the band engine. `ProtocolReport` holds every band, label, line and element of
// the report at its design place and the handlers that decide, record by record, what prints;
// the layout window `ReportLayout` owns one and lays it out for the preview, the printer and PDF.
//
//   QRTop (1 inch), DateBand, Title       title bands, each printed by its option
//   PageHeader                            column headings, at the top of every page
//   Detail -> QRBand1 -> QRBand2          one worksheet line, the closing line after line 16,
//                                         the bar between reagents and products after line 8
//
// A typical run: `layout(lines, options, ...)` calls `placeOnPage` (fifth column,
// left margin, chemical-text scale), then the engine walks lines 1..16, each made current by
// `computeLineFields`, and asks the band handlers.

#include "app/app_settings.h"
#include "output/band_report.h"
#include "output/protocol.h"
#include "output/report_captions.h"

#include <string>
#include <string_view>

namespace molverix::output {

class ProtocolReport {
public:
    ProtocolReport();
    ProtocolReport(const ProtocolReport&) = delete;
    ProtocolReport& operator=(const ProtocolReport&) = delete;

    // The texts of the report for `language`.
    void applyLanguage(app::Language language);
    // The report font of the settings: every text in it, the title at 1.6 times the size, the
    // lines in its colour.
    void applyReportFont(const app::AppSettings& settings);
    // Shows or hides the fifth column and fits the title block to the table's width.
    void setVesselColumn(bool visible);
    void resetVesselColumn() { setVesselColumn(true); }

    // Start of a run: the fifth column, the left margin for a page `pageWidth` design pixels
    // wide, and the chemical-text scale for a screen of `screenDpi` pixels per inch.
    void placeOnPage(double pageWidth, double screenDpi = kDesignDpi);
    // Makes `line` the current record: calculated fields and the chemical-text caption.
    void computeLineFields(const ProtocolLine& line);

    bool printsTopSpace() const { return m_options.topSpace; }
    bool printsDate() const { return m_options.dateTime; }
    bool printsTitle() const { return m_options.header; }
    void beforeColumnHeader();
    void afterColumnHeader();
    bool beforeDetail();
    void afterDetail();
    bool printsClosingLine() const { return m_record.number == kProtocolLines; }
    bool printsSeparator() const {
        return m_record.number == kReagentLines && m_options.reagents && m_options.products;
    }

    // Lays the report out over the saved lines with the options, the vessel weight and the
    // date and time of printing `now`, on a page of `geometry` (its left margin is the
    // report's own, recomputed here).
    ReportPages layout(const ProtocolLines& lines, const ProtocolOptions& options,
                       double vesselWeight, const std::string& now, PageGeometry geometry,
                       const TextMeasure& measure, double screenDpi = kDesignDpi);

    // The captions the exports take over, in the current language.
    const ReportCaptions& captions() const { return m_captions; }
    const ReportFont& font() const { return m_report.font; }
    int titleFontSize() const;
    // The left margin of the last run, in tenths of an inch, and in design pixels.
    double leftMarginTenths() const { return m_leftMarginTenths; }
    double leftMargin() const { return m_leftMarginTenths * kDesignDpi / 10.0; }
    bool vesselColumnVisible() const { return m_vesselColumnVisible; }

    ReportBand& band(std::string_view name);
    // An element of any band by name; nullptr when there is none.
    ReportElement* element(std::string_view name) const;
    ReportChemText& chemTextElement() { return *m_chemText; }

    // Options and vessel weight as the handlers see them (set by `Layout`).
    void setOptions(const ProtocolOptions& options) { m_options = options; }
    void setVesselWeight(double vesselWeight) { m_vesselWeight = vesselWeight; }

private:
    void applyCaptions();
    ReportLabel& label(std::string_view name) const;
    void setHeights(std::initializer_list<const char*> names, int height) const;

    BandReport m_report;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    ReportCaptions m_captions;
    ReportChemText* m_chemText = nullptr;
    ProtocolOptions m_options;
    double m_vesselWeight = 0;
    ProtocolLine m_record;
    std::string m_massPlusVessel;
    double m_leftMarginTenths = 0;
    bool m_vesselColumnVisible = true;
    std::string m_now;
};

// A molar mass as the report's display format "#####.####" shows it: at most four decimals,
// no trailing zeros, at least one digit before the point; 0 shows as "0".
std::string reportMoleMassText(double moleMass);

} // namespace molverix::output
