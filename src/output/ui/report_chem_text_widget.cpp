// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/report_chem_text_widget.h"

#include "output/ui/protocol_pdf.h"
#include "ui/chem_text.h"
#include "ui/ui_support.h"

#include <QPainter>

namespace molverix::output {

ReportChemTextWidget::ReportChemTextWidget(ReportChemText& element, const ReportFont& font,
                                           QWidget* parent)
    : QWidget(parent), m_element(element), m_font(font) {
    setObjectName(ui::ToQString(element.Name));
    setGeometry(element.Left, element.Top, element.Width, element.Height);
}

QString ReportChemTextWidget::Caption() const {
    return ui::ToQString(m_element.Caption);
}

void ReportChemTextWidget::setCaption(const QString& caption) {
    m_element.Caption = ui::FromQString(caption);
    update();
}

void ReportChemTextWidget::Print(QPainter& painter, double x, double y) const {
    ReportPage page;
    const QtTextMeasure measure;
    m_element.Print(x, y, PrintContext{measure, m_font}, page);
    PaintReportPage(painter, page);
}

void ReportChemTextWidget::ExtraHeight(int& accumulator) const {
    const QtTextMeasure measure;
    m_element.ExtraHeight(accumulator, PrintContext{measure, m_font});
}

void ReportChemTextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ToQFont(m_font));
    painter.setPen(ToQColor(m_font.colour));
    QRect rect(0, 0, m_element.Width, m_element.Height);
    if (!m_element.Transparent) {
        painter.setBrush(ToQColor(m_element.Color));
        painter.fillRect(rect, ToQColor(m_element.Color));
    }
    const QString caption = Caption();
    const int w = ui::ChemTextWidth(painter, caption);
    if (m_element.Alignment == TextAlignment::Right) {
        rect.setLeft(m_element.Width - w);
    } else if (m_element.Alignment == TextAlignment::Center) {
        rect.setLeft((m_element.Width - w) / 2);
        rect.setWidth(w);
    }
    ui::DrawChemText(painter, rect, caption, m_element.Transparent);
}

} // namespace molverix::output
