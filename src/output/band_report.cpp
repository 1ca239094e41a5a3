// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/band_report.h"

#include "chem/chem_text_rules.h"

#include <algorithm>
#include <cmath>

namespace molverix::output {

void ReportLabel::print(double x, double y, const PrintContext& context, ReportPage& page) const {
    TextItem item;
    item.left = x + left;
    item.top = y + top;
    item.width = width;
    item.height = height;
    item.text = caption;
    item.font = font.value_or(context.font);
    item.alignment = alignment;
    item.transparent = transparent;
    item.background = color;
    page.items.emplace_back(std::move(item));
}

std::vector<std::string> ReportWrappingLabel::wrappedLines(const PrintContext& context) const {
    const ReportFont shown = font.value_or(context.font);
    // A text without lowered characters is as wide as the chemical text measure says.
    return chem::wrapChemText(caption, width, [&](std::string_view text) {
        return context.measure.chemTextWidth(shown, text);
    });
}

void ReportWrappingLabel::print(double x, double y, const PrintContext& context,
                                ReportPage& page) const {
    const std::vector<std::string> lines = wrappedLines(context);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        TextItem item;
        item.left = x + left;
        item.top = y + top + static_cast<double>(k) * height;
        item.width = width;
        item.height = height;
        item.text = lines[k];
        item.font = font.value_or(context.font);
        item.alignment = alignment;
        item.transparent = transparent;
        item.background = color;
        page.items.emplace_back(std::move(item));
    }
}

void ReportWrappingLabel::extraHeight(int& accumulator, const PrintContext& context) const {
    const std::size_t lines = wrappedLines(context).size();
    if (lines > 1) {
        accumulator += static_cast<int>(lines - 1) * height;
    }
}

void ReportShape::print(double x, double y, const PrintContext& context, ReportPage& page) const {
    (void)context;
    // Shapes are placed as on the raster devices their places were designed for, where a line
    // from a to b covers the pixels a to b - 1: a horizontal line of width 561 from x 0 covers
    // x 0 to 560, a vertical line of height 25 covers 25 pixel rows, and the two lines of a
    // left-and-right shape stand at its left edge and at its right edge, x + width. Drawn with
    // square ends as wide as the pen, a line covers exactly its pixels: a row's vertical rule,
    // one pixel taller than the row, ends on the top line of the band after it (the next row,
    // the closing line), and no horizontal line or bar stands out past the right rule.
    const double x0 = x + left;
    const double y0 = y + top;
    const double x1 = x0 + std::max(width - 1, 0);
    const double y1 = y0 + std::max(height - 1, 0);
    switch (shape) {
    case ShapeKind::HorizontalLine:
        page.items.emplace_back(LineItem{x0, y0, x1, y0, penWidth, penColor});
        break;
    case ShapeKind::VerticalLine:
        page.items.emplace_back(LineItem{x0, y0, x0, y1, penWidth, penColor});
        break;
    case ShapeKind::LeftAndRightLines:
        page.items.emplace_back(LineItem{x0, y0, x0, y1, penWidth, penColor});
        page.items.emplace_back(LineItem{x0 + width, y0, x0 + width, y1, penWidth, penColor});
        break;
    case ShapeKind::Rectangle:
        page.items.emplace_back(RectItem{x0, y0, x1 - x0, y1 - y0, penWidth, penColor});
        break;
    }
}

void ReportChemText::setScaleFont(float value) {
    if (value > 0) {
        m_scaleFont = value;
    }
}

std::vector<std::string> ReportChemText::wrappedLines(const TextMeasure& measure,
                                                      const ReportFont& font) const {
    return chem::wrapChemText(
        caption, width, [&](std::string_view text) { return measure.chemTextWidth(font, text); });
}

void ReportChemText::print(double x, double y, const PrintContext& context,
                           ReportPage& page) const {
    const std::vector<std::string> lines = wrappedLines(context.measure, context.font);
    ReportFont scaled = context.font;
    scaled.size = static_cast<int>(std::nearbyint(context.font.size * scaleFont()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int w = context.measure.chemTextWidth(context.font, lines[k]);
        TextItem item;
        item.left = x + left;
        if (alignment == TextAlignment::Right) {
            item.left = x + left + width - w;
        } else if (alignment == TextAlignment::Center) {
            item.left = x + left + (width - w) / 2;
        }
        item.top = y + top + static_cast<double>(k) * height;
        // The right edge stays where the element ends.
        item.width = x + left + width - item.left;
        item.height = height;
        item.text = lines[k];
        item.font = scaled;
        item.alignment = TextAlignment::Left;
        item.transparent = transparent;
        item.background = color;
        item.chemText = true;
        page.items.emplace_back(std::move(item));
    }
}

void ReportChemText::extraHeight(int& accumulator, const PrintContext& context) const {
    const std::size_t lines = wrappedLines(context.measure, context.font).size();
    if (lines > 1) {
        accumulator += static_cast<int>(lines - 1) * height;
    }
}

ReportElement* ReportBand::find(std::string_view name) const {
    for (const auto& element : elements) {
        if (element->name == name) {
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
        page.bands.emplace_back(band.name, m_y);
        for (const auto& element : band.elements) {
            if (element->visible) {
                element->print(m_geometry.leftMargin, m_y, m_context, page);
            }
        }
        m_y += band.currentHeight;
    }

private:
    const PageGeometry& m_geometry;
    const PrintContext& m_context;
    ReportPages& m_pages;
    double m_y = 0;
    bool m_body = false;
};

// Sets the band's height for this turn and asks whether it prints.
bool prepare(ReportBand& band, const PrintContext& context) {
    // elements stand side by side: the band grows by the tallest need.
    int extra = 0;
    for (const auto& element : band.elements) {
        if (element->visible) {
            int own = 0;
            element->extraHeight(own, context);
            extra = std::max(extra, own);
        }
    }
    band.currentHeight = band.height + extra;
    return !band.beforePrint || band.beforePrint(band);
}

void finish(ReportBand& band) {
    if (band.afterPrint) {
        band.afterPrint(band);
    }
}

} // namespace

ReportPages BandReport::layout(int recordCount, const std::function<void(int)>& fetchRecord,
                               const PageGeometry& geometry, const TextMeasure& measure) {
    ReportPages pages;
    pages.pageWidth = geometry.width;
    pages.pageHeight = geometry.height;
    const PrintContext context{measure, font};
    Placer placer(geometry, context, pages);

    const auto printHeader = [&] {
        if (columnHeader != nullptr) {
            if (prepare(*columnHeader, context)) {
                placer.place(*columnHeader);
            }
            finish(*columnHeader);
        }
        placer.setBody(false);
    };

    for (ReportBand* band : titleBands) {
        if (prepare(*band, context)) {
            if (!placer.fits(band->currentHeight) && placer.pageHasBody()) {
                placer.newPage();
            }
            placer.place(*band);
            placer.setBody(true);
        }
        finish(*band);
    }
    printHeader();

    for (int record = 0; record < recordCount && detailBand != nullptr; ++record) {
        fetchRecord(record);
        // The detail band and its links are asked first, so that the ones that print go to
        // one page together.
        std::vector<std::pair<ReportBand*, bool>> chain;
        int height = 0;
        for (ReportBand* band = detailBand; band != nullptr; band = band->linkBand) {
            const bool prints = prepare(*band, context);
            chain.emplace_back(band, prints);
            if (prints) {
                height += band->currentHeight;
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
            finish(*band);
        }
    }
    return pages;
}

} // namespace molverix::output
