// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/report_layout.h"

#include "output/ui/protocol_pdf.h"
#include "output/ui/report_chem_text_widget.h"
#include "ui/open_table.h"

namespace molverix::output {

TPrintForm::TPrintForm(QWidget* parent)
    : QWidget(parent), m_TM(ui::OpenFormTables<app::ElementTable>()),
      m_TableComp(ui::OpenFormTables<app::CompoundTable>()),
      m_Table1(ui::OpenFormTables<app::ConfigTable>()),
      m_elements(chem::Elements::fromTable(m_TM)) {
    setObjectName(QStringLiteral("PrintForm"));
    m_chemText = new TQRChemText(m_report.QRChemText1(), m_report.font(), this);
    SetPrintFonts();
    SetLanguage();
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::SetLanguage() {
    m_report.SetLanguage(app::CurrentLanguage());
}

void TPrintForm::SetPrintFonts() {
    m_report.SetPrintFonts(app::Settings());
}

ProtocolLines TPrintForm::ReadLines() const {
    return ReadProtocolLines(m_Table1, m_TableComp, m_elements);
}

ReportPages TPrintForm::Prepare(const ProtocolOptions& options, const PageGeometry& geometry,
                                const std::string& now) {
    ++m_layoutCount;
    return m_report.Layout(ReadLines(), options, VesselWeight(), now, geometry, QtTextMeasure());
}

} // namespace molverix::output
