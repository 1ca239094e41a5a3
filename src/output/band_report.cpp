// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/band_report.h"

#include "chem/chem_text_rules.h"

#include <algorithm>
#include <cmath>

namespace molverix::output {

void ReportLabel::Print(double x, double y, const PrintContext& context, ReportPage& page) const {
    TextItem item;
    item.left = x + Left;
    item.top = y + Top;
    item.width = Width;
    item.height = Height;
    item.text = Caption;
    item.font = Font.value_or(context.font);
    item.alignment = Alignment;
    item.transparent = Transparent;
    item.background = Color;
    page.items.emplace_back(std::move(item));
}

void ReportShape::Print(double x, double y, const PrintContext& context, ReportPage& page) const {
    (void)context;
    // Shapes are placed as on the raster devices their places were designed for, where a line
    // from a to b covers the pixels a to b - 1: a horizontal line of width 561 from x 0 covers
    // x 0 to 560, a vertical line of height 25 covers 25 pixel rows, and the two lines of a
    // left-and-right shape stand at its left edge and at its right edge, x + width. Drawn with
    // square ends as wide as the pen, a line covers exactly its pixels: a row's vertical rule,
    // one pixel taller than the row, ends on the top line of the band after it (the next row,
    // the closing line), and no horizontal line or bar stands out past the right rule.
    const double left = x + Left;
    const double top = y + Top;
    const double right = left + std::max(Width - 1, 0);
    const double bottom = top + std::max(Height - 1, 0);
    switch (Shape) {
    case ShapeKind::HorizontalLine:
        page.items.emplace_back(LineItem{left, top, right, top, PenWidth, PenColor});
        break;
    case ShapeKind::VerticalLine:
        page.items.emplace_back(LineItem{left, top, left, bottom, PenWidth, PenColor});
        break;
    case ShapeKind::LeftAndRightLines:
        page.items.emplace_back(LineItem{left, top, left, bottom, PenWidth, PenColor});
        page.items.emplace_back(
            LineItem{left + Width, top, left + Width, bottom, PenWidth, PenColor});
        break;
    case ShapeKind::Rectangle:
        page.items.emplace_back(
            RectItem{left, top, right - left, bottom - top, PenWidth, PenColor});
        break;
    }
}

void ReportChemText::setScaleFont(float value) {
    if (value > 0) {
        m_scaleFont = value;
    }
}

std::vector<std::string> ReportChemText::Lines(const TextMeasure& measure,
                                               const ReportFont& font) const {
    return chem::WrapChemText(
        Caption, Width, [&](std::string_view text) { return measure.ChemTextWidth(font, text); });
}

void ReportChemText::Print(double x, double y, const PrintContext& context,
                           ReportPage& page) const {
    const std::vector<std::string> lines = Lines(context.measure, context.font);
    ReportFont scaled = context.font;
    scaled.size = static_cast<int>(std::nearbyint(context.font.size * ScaleFont()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int w = context.measure.ChemTextWidth(context.font, lines[k]);
        TextItem item;
        item.left = x + Left;
        if (Alignment == TextAlignment::Right) {
            item.left = x + Left + Width - w;
        } else if (Alignment == TextAlignment::Center) {
            item.left = x + Left + (Width - w) / 2;
        }
        item.top = y + Top + static_cast<double>(k) * Height;
        // The right edge stays where the element ends.
        item.width = x + Left + Width - item.left;
        item.height = Height;
        item.text = lines[k];
        item.font = scaled;
        item.alignment = TextAlignment::Left;
        item.transparent = Transparent;
        item.background = Color;
        item.chemText = true;
        page.items.emplace_back(std::move(item));
    }
}

void ReportChemText::ExtraHeight(int& accumulator, const PrintContext& context) const {
    const std::size_t lines = Lines(context.measure, context.font).size();
    if (lines > 1) {
        accumulator += static_cast<int>(lines - 1) * Height;
    }
}

ReportElement* ReportBand::find(std::string_view name) const {
    for (const auto& element : Elements) {
        if (element->Name == name) {
            return element.get();
        }
    }
    return nullptr;
}

namespace {

class Placer {
public:
    Placer(const PageGeometry& geometry, const PrintContext& context, ReportPages& pages)
        : m_geometry(geometry), m_context(context), m_pages(pages) {
        newPage();
    }

    void newPage() {
        m_pages.pages.emplace_back();
        m_y = m_geometry.topMargin;
    }
    bool fits(int height) const { return m_y + height <= m_geometry.height; }
    // Whether anything but the column header stands on the current page.
    bool pageHasBody() const { return m_body; }
    void setBody(bool body) { m_body = body; }

    void place(const ReportBand& band) {
        ReportPage& page = m_pages.pages.back();
        page.bands.emplace_back(band.Name, m_y);
        for (const auto& element : band.Elements) {
            if (element->Visible) {
                element->Print(m_geometry.leftMargin, m_y, m_context, page);
            }
        }
        m_y += band.CurrentHeight;
    }

private:
    const PageGeometry& m_geometry;
    const PrintContext& m_context;
    ReportPages& m_pages;
    double m_y = 0;
    bool m_body = false;
};

// Sets the band's height for this turn and asks whether it prints.
bool Prepare(ReportBand& band, const PrintContext& context) {
    int extra = 0;
    for (const auto& element : band.Elements) {
        if (element->Visible) {
            element->ExtraHeight(extra, context);
        }
    }
    band.CurrentHeight = band.Height + extra;
    return !band.BeforePrint || band.BeforePrint(band);
}

void Finish(ReportBand& band) {
    if (band.AfterPrint) {
        band.AfterPrint(band);
    }
}

} // namespace

ReportPages BandReport::Layout(int recordCount, const std::function<void(int)>& fetchRecord,
                               const PageGeometry& geometry, const TextMeasure& measure) {
    ReportPages pages;
    pages.pageWidth = geometry.width;
    pages.pageHeight = geometry.height;
    const PrintContext context{measure, Font};
    Placer placer(geometry, context, pages);

    const auto printHeader = [&] {
        if (ColumnHeader != nullptr) {
            if (Prepare(*ColumnHeader, context)) {
                placer.place(*ColumnHeader);
            }
            Finish(*ColumnHeader);
        }
        placer.setBody(false);
    };

    for (ReportBand* band : TitleBands) {
        if (Prepare(*band, context)) {
            if (!placer.fits(band->CurrentHeight) && placer.pageHasBody()) {
                placer.newPage();
            }
            placer.place(*band);
            placer.setBody(true);
        }
        Finish(*band);
    }
    printHeader();

    for (int record = 0; record < recordCount && DetailBand != nullptr; ++record) {
        fetchRecord(record);
        // The detail band and its links are asked first, so that the ones that print go to
        // one page together.
        std::vector<std::pair<ReportBand*, bool>> chain;
        int height = 0;
        for (ReportBand* band = DetailBand; band != nullptr; band = band->LinkBand) {
            const bool prints = Prepare(*band, context);
            chain.emplace_back(band, prints);
            if (prints) {
                height += band->CurrentHeight;
            }
        }
        if (height > 0 && !placer.fits(height) && placer.pageHasBody()) {
            placer.newPage();
            printHeader();
        }
        for (auto& [band, prints] : chain) {
            if (prints) {
                placer.place(*band);
                placer.setBody(true);
            }
            Finish(*band);
        }
    }
    return pages;
}

} // namespace molverix::output
