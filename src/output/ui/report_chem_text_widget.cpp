// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/report_chem_text_widget.h"

#include "output/ui/protocol_pdf.h"
#include "ui/chem_text.h"
#include "ui/ui_support.h"

#include <QPainter>

namespace molverix::output {

// Shows one chemical-text element of the report and prints or measures it with real font widths.
// The element and the font are held by reference, so a change made to either elsewhere appears at
// the next paint, and both must outlive the widget. Printing and the height query hand the work to
// the element itself, while the screen paint draws a single line directly.
ReportChemTextWidget::ReportChemTextWidget(ReportChemText& element, const ReportFont& font,
                                           QWidget* parent)
    : QWidget(parent), m_element(element), m_font(font) {
    setObjectName(ui::toQString(element.name));
    setGeometry(element.left, element.top, element.width, element.height);
}

QString ReportChemTextWidget::caption() const {
    return ui::toQString(m_element.caption);
}

void ReportChemTextWidget::setCaption(const QString& caption) {
    m_element.caption = ui::fromQString(caption);
    update();
}

void ReportChemTextWidget::print(QPainter& painter, double x, double y) const {
    ReportPage page;
    const QtTextMeasure measure;
    // The element lays its lines out into a temporary page, which is then painted by the same
    // routine as whole report pages.
    m_element.print(x, y, PrintContext{measure, m_font}, page);
    paintReportPage(painter, page);
}

void ReportChemTextWidget::extraHeight(int& accumulator) const {
    const QtTextMeasure measure;
    m_element.extraHeight(accumulator, PrintContext{measure, m_font});
}

void ReportChemTextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(toQFont(m_font));
    painter.setPen(toQColor(m_font.colour));
    QRect rect(0, 0, m_element.width, m_element.height);
    if (!m_element.transparent) {
        painter.setBrush(toQColor(m_element.color));
        painter.fillRect(rect, toQColor(m_element.color));
    }
    const QString shown = caption();
    const int w = ui::ChemTextWidth(painter, shown);
    if (m_element.alignment == TextAlignment::Right) {
        // With an element 200 wide and text 60 wide, right alignment starts at 140 and centring at
        // 70. Text wider than the element gives a negative start.
        rect.setLeft(m_element.width - w);
    } else if (m_element.alignment == TextAlignment::Center) {
        rect.setLeft((m_element.width - w) / 2);
        rect.setWidth(w);
    }
    ui::DrawChemText(painter, rect, shown, m_element.transparent);
}

} // namespace molverix::output
