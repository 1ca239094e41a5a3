// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small band-report engine: a report is a list of bands (title bands, a column header that
// repeats at the top of every page, detail bands printed once per record), each holding
// elements (labels, line shapes, chemical text) at design-pixel places (96 per inch). Laying a
// report out asks every band, record by record, whether it prints, lets its elements grow it,
// and cuts the result into pages of text, line and rectangle items; a painter of the window
// layer draws those pages on a printer, in the preview and into a PDF file.
//
//   ReportElement    ReportLabel, ReportShape, ReportChemText: placed in a band
//   ReportBand       kind, height, elements, before-print decision, after-print step, link
//   BandReport       the bands of a report and `layout`, which gives `ReportPages`
//   TextMeasure      how wide a chemical text is (the window layer measures with the real font)
//
// A typical run: `layout` calls `BeforeRun`, prints the title bands and the column header,
// then for every record calls `FetchRecord`, asks the detail band and the bands linked to it
// whether they print, starts a new page (with the column header) when the printed ones do not
// fit on this page, and places them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace molverix::output {

constexpr double kDesignDpi = 96.0;

struct ReportFont {
    std::string name = "Arial Cyr";
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint32_t colour = 0; // 0x00BBGGRR
    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

enum class TextAlignment { Left, Right, Center };

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Items of a laid-out page, in design pixels from the page's top-left corner.
struct TextItem {
    double left = 0, top = 0, width = 0, height = 0;
    std::string text;
    ReportFont font;
    TextAlignment alignment = TextAlignment::Left;
    bool transparent = true;
    std::uint32_t background = kWhite;
    // Chemical text: drawn with lowered numbers from `left`, already placed by its alignment.
    bool chemText = false;
};
struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 1;
    std::uint32_t colour = 0;
};
struct RectItem {
    double left = 0, top = 0, width = 0, height = 0;
    int penWidth = 1;
    std::uint32_t colour = 0;
};
using PageItem = std::variant<TextItem, LineItem, RectItem>;

struct ReportPage {
    std::vector<PageItem> items;
    // The bands placed on this page, in order, with the top at which each was placed.
    std::vector<std::pair<std::string, double>> bands;
};

struct ReportPages {
    double pageWidth = 0; // design pixels
    double pageHeight = 0;
    std::vector<ReportPage> pages;
};

// The width in pixels that a chemical text takes in a font, as the report draws it.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int chemTextWidth(const ReportFont& font, std::string_view text) const = 0;
};

struct PrintContext {
    const TextMeasure& measure;
    const ReportFont& font; // the report's font; elements without a font of their own use it
};

class ReportElement {
public:
    ReportElement(std::string name, int left, int top, int width, int height)
        : name(std::move(name)), left(left), top(top), width(width), height(height) {}
    virtual ~ReportElement() = default;

    // Adds the element's items for a band whose origin is (x, y).
    virtual void print(double x, double y, const PrintContext& context, ReportPage& page) const = 0;
    // Adds to `accumulator` how much taller than its designed height the band must be for this
    // element; the band grows by the largest such height of its elements, which stand side by
    // side.
    virtual void extraHeight(int& accumulator, const PrintContext& context) const {
        (void)accumulator;
        (void)context;
    }

    std::string name;
    int left, top, width, height;
    bool visible = true;
};

class ReportLabel : public ReportElement {
public:
    using ReportElement::ReportElement;
    void print(double x, double y, const PrintContext& context, ReportPage& page) const override;

    std::string caption;
    TextAlignment alignment = TextAlignment::Center;
    bool transparent = false;
    std::uint32_t color = kWhite;
    std::optional<ReportFont> font; // nothing: the report's font
};

// A label whose caption, when wider than `width`, goes on over further lines of `height` each,
// broken where a chemical text would break and otherwise between characters; the band grows by
// `height` for every line after the first. For texts without lowered characters, such as
// numbers (a coefficient of forty digits is printed whole).
class ReportWrappingLabel : public ReportLabel {
public:
    using ReportLabel::ReportLabel;
    void print(double x, double y, const PrintContext& context, ReportPage& page) const override;
    void extraHeight(int& accumulator, const PrintContext& context) const override;

    // The lines the caption prints on, measured with the label's font.
    std::vector<std::string> wrappedLines(const PrintContext& context) const;
};

// Shapes are drawn as a raster device draws a line from a to b, covering the pixels a to b - 1:
// a horizontal line of width 561 from x 0 ends at x 560, a vertical one of height 25 covers 25
// pixel rows.
enum class ShapeKind {
    HorizontalLine,    // along its top row
    VerticalLine,      // along its left column
    LeftAndRightLines, // two vertical lines, at its left edge and at its right edge (x + width)
    Rectangle,         // the outline through its first and last pixel column and row
};

class ReportShape : public ReportElement {
public:
    ReportShape(std::string name, ShapeKind kind, int left, int top, int width, int height)
        : ReportElement(std::move(name), left, top, width, height), shape(kind) {}
    void print(double x, double y, const PrintContext& context, ReportPage& page) const override;

    ShapeKind shape;
    int penWidth = 1;
    std::uint32_t penColor = 0;
};

// A chemical text that wraps onto several lines of `height` each when it is wider than
// `width`; the band grows by `height` for every line after the first.
class ReportChemText : public ReportElement {
public:
    using ReportElement::ReportElement;
    void print(double x, double y, const PrintContext& context, ReportPage& page) const override;
    void extraHeight(int& accumulator, const PrintContext& context) const override;

    // The lines the caption prints on, measured with `font` at its unscaled size.
    std::vector<std::string> wrappedLines(const TextMeasure& measure, const ReportFont& font) const;

    // Factor for the font size when printing. A value that is not positive is ignored; the
    // stored value reads as 1.0 when it is not positive.
    void setScaleFont(float value);
    float scaleFont() const { return m_scaleFont > 0 ? m_scaleFont : 1.0f; }

    std::string caption;
    std::uint32_t color = kWhite;
    TextAlignment alignment = TextAlignment::Left;
    bool transparent = false;

private:
    float m_scaleFont = 1.0f;
};

enum class BandKind { Title, ColumnHeader, Detail };

class ReportBand {
public:
    ReportBand(std::string name, BandKind kind, int height)
        : name(std::move(name)), kind(kind), height(height) {}

    template <typename T> T& add(std::unique_ptr<T> element) {
        T& added = *element;
        elements.push_back(std::move(element));
        return added;
    }
    ReportElement* find(std::string_view name) const;

    std::string name;
    BandKind kind;
    int height;
    std::vector<std::unique_ptr<ReportElement>> elements;
    // Whether the band prints this time; nothing: it always prints.
    std::function<bool(ReportBand&)> beforePrint;
    // Runs after the band's turn, whether or not it printed.
    std::function<void(ReportBand&)> afterPrint;
    // A detail band printed after this one for the same record and kept on the same page.
    ReportBand* linkBand = nullptr;
    // The height of this turn: `height` plus what the elements asked for; set before
    // `beforePrint` runs.
    int currentHeight = 0;
};

// The printable page, in design pixels, and where the report starts on it.
struct PageGeometry {
    double width = 794;   // A4: 210 mm
    double height = 1123; // A4: 297 mm
    double leftMargin = 0;
    double topMargin = 0;
};

class BandReport {
public:
    // Bands print in this order: title bands on the first page, the column header at the top
    // of every page, then for each record the detail band and its links.
    std::vector<ReportBand*> titleBands;
    ReportBand* columnHeader = nullptr;
    ReportBand* detailBand = nullptr;
    ReportFont font;

    // Lays the report out over `recordCount` records; `fetchRecord(i)` makes record i current
    // before its bands are asked. Always gives at least one page.
    ReportPages layout(int recordCount, const std::function<void(int)>& fetchRecord,
                       const PageGeometry& geometry, const TextMeasure& measure);
};

} // namespace molverix::output
