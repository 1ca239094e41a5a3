// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `ReportChemTextWidget`: the report element that shows a compound name as chemical text on the
// printed protocol. It wraps a `ReportChemText` of the report definition (caption, colour,
// alignment, transparency, `scaleFont`, the wrapping rule) and adds what needs a drawing surface:
// the paint on screen, the print on a page canvas and the extra-height query with real fonts.

#include "output/band_report.h"

#include <QWidget>

class QPainter;

namespace molverix::output {

class ReportChemTextWidget : public QWidget {
public:
    // `element` must outlive the widget; its font follows the parent band: `font`.
    ReportChemTextWidget(ReportChemText& element, const ReportFont& font,
                         QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    float scaleFont() const { return m_element.scaleFont(); }
    void setScaleFont(float value) { m_element.setScaleFont(value); }
    ReportChemText& element() { return m_element; }

    // Draws every wrapped line at the band origin (x, y) of the page canvas, each line in its
    // own rectangle of `Height`, with the font scaled by `scaleFont`.
    void print(QPainter& painter, double x, double y) const;
    // Adds `Height` to `accumulator` for every line after the first.
    void extraHeight(int& accumulator) const;

protected:
    // One line, no wrapping, in the element's own rectangle.
    void paintEvent(QPaintEvent* event) override;

private:
    ReportChemText& m_element;
    const ReportFont& m_font;
};

} // namespace molverix::output
