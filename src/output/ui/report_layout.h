// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `ReportLayout`: the layout form of the printed protocol. It is created once at start, after the
// preview window, and never shown. It opens the three tables, keeps the report definition
// (`ProtocolReport`) with the report font of the settings and the captions of the current
// language, and lays the protocol out over the worksheet table as saved at that moment.
//
// A typical use: the preview asks `prepare(options, page)` after every option change and paints
// the pages it gets; the exports take `captions()` and `titleFontSize()` from here.

#include "app/tables.h"
#include "chem/elements.h"
#include "output/protocol_report.h"

#include <QWidget>

namespace molverix::output {

class ReportChemTextWidget;

class ReportLayout : public QWidget {
public:
    // Opens MENDELEV.DB, OUR.DB and CONFIG.DB in that order (a table that cannot be opened ends
    // the program), then applies the report font.
    explicit ReportLayout(QWidget* parent = nullptr);
    ~ReportLayout() override;

    void applyLanguage();
    void applyReportFont();
    void setVesselColumn(bool visible) { m_report.setVesselColumn(visible); }
    void resetVesselColumn() { m_report.resetVesselColumn(); }

    // The saved worksheet lines with their molar masses, read now.
    ProtocolLines readLines() const;
    // Lays the report out over the saved lines with the options and `vesselWeight` on a page
    // of `geometry`, printed at `now`. Counts the runs (`layoutCount`).
    ReportPages prepare(const ProtocolOptions& options, const PageGeometry& geometry,
                        const std::string& now);

    const ReportCaptions& captions() const { return m_report.captions(); }
    int titleFontSize() const { return m_report.titleFontSize(); }
    const ReportFont& reportFont() const { return m_report.font(); }
    ProtocolReport& report() { return m_report; }
    ReportChemTextWidget* chemTextWidget() const { return m_chemText; }
    int layoutCount() const { return m_layoutCount; }

private:
    app::ElementTable m_elementTable;
    app::CompoundTable m_compoundTable;
    app::ConfigTable m_configTable;
    chem::Elements m_elements;
    ProtocolReport m_report;
    ReportChemTextWidget* m_chemText = nullptr;
    int m_layoutCount = 0;
};

} // namespace molverix::output
