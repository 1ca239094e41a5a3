// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/report_layout.h"

#include "output/ui/protocol_pdf.h"
#include "output/ui/report_chem_text_widget.h"
#include "ui/open_table.h"

namespace molverix::output {

// Lays the protocol out from the database tables, holding the open tables, the element data and
// the report definition for as long as it lives. The element data is built from the element table,
// so that table must be declared, and therefore opened, before it. Every layout run reads the
// worksheet lines again and takes the vessel weight current at that moment.
ReportLayout::ReportLayout(QWidget* parent)
    : QWidget(parent), m_elementTable(ui::openTable<app::ElementTable>()),
      m_compoundTable(ui::openTable<app::CompoundTable>()),
      m_configTable(ui::openTable<app::ConfigTable>()),
      m_elements(chem::Elements::fromTable(m_elementTable)) {
    setObjectName(QStringLiteral("PrintForm"));
    // The widget refers to the element and font inside m_report, and as a child of this form it is
    // deleted by Qt.
    m_chemText = new ReportChemTextWidget(m_report.chemTextElement(), m_report.font(), this);
    applyReportFont();
    applyLanguage();
}

ReportLayout::~ReportLayout() = default;

void ReportLayout::applyLanguage() {
    m_report.applyLanguage(app::currentLanguage());
}

void ReportLayout::applyReportFont() {
    m_report.applyReportFont(app::settings());
}

ProtocolLines ReportLayout::readLines() const {
    return readProtocolLines(m_configTable, m_compoundTable, m_elements);
}

ReportPages ReportLayout::prepare(const ProtocolOptions& options, const PageGeometry& geometry,
                                  const std::string& now) {
    ++m_layoutCount;
    return m_report.layout(readLines(), options, vesselWeight(), now, geometry, QtTextMeasure());
}

} // namespace molverix::output
