// SPDX-License-Identifier: GPL-3.0-or-later

// The report layout on the band engine: which bands print for which records and options, where
// the table stands, the fifth column, the growth of a row for a long name, and pagination.

#include "output/protocol_report.h"

#include "app/text_helpers.h"
#include "export_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::output;
using molverix::testing::line;

// Every character 6 pixels wide, plus the one pixel a chemical text starts with.
class FixedMeasure : public TextMeasure {
public:
    int chemTextWidth(const ReportFont&, std::string_view text) const override {
        return 1 + 6 * static_cast<int>(app::charCount(text));
    }
};

const FixedMeasure kMeasure;

std::vector<std::string> bandNames(const ReportPage& page) {
    std::vector<std::string> names;
    for (const auto& [name, top] : page.bands) {
        names.push_back(name);
    }
    return names;
}

const TextItem* findText(const ReportPage& page, const std::string& text) {
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text) {
            return t;
        }
    }
    return nullptr;
}

ProtocolLines twoReagentsOneProduct() {
    auto lines = molverix::testing::emptyLines();
    lines[0] = line(1, "2", "H2", "4", 2.016);
    lines[1] = line(2, "1", "O2", "", 31.9988);
    lines[8] = line(9, "2", "H2O", "36.00000", 18.0153);
    return lines;
}

TEST(ProtocolReportTest, DefaultOptionsBandsInOrder) {
    ProtocolReport report;
    const ReportPages pages = report.layout(twoReagentsOneProduct(), ProtocolOptions{}, 0,
                                            "20.12.1999 14:05:00", PageGeometry{}, kMeasure);
    ASSERT_EQ(pages.pages.size(), 1u);
    const ReportPage& page = pages.pages[0];
    EXPECT_EQ(bandNames(page),
              (std::vector<std::string>{"QRTop", "DateBand", "Title", "PageHeader", "Detail",
                                        "Detail", "QRBand2", "Detail", "QRBand1"}));
    const std::vector<double> tops = {0, 96, 120, 174, 218, 242, 266, 271, 295};
    for (std::size_t i = 0; i < tops.size(); ++i) {
        EXPECT_DOUBLE_EQ(page.bands[i].second, tops[i]) << page.bands[i].first;
    }
    // The date line ends where the table ends; the empty mass of O2 is shown.
    const TextItem* date = findText(page, "Дата и время печати 20.12.1999 14:05:00");
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(date->left + date->width, report.leftMargin() + 561);
    EXPECT_EQ(date->alignment, TextAlignment::Right);
    ASSERT_NE(findText(page, "O2"), nullptr);
    EXPECT_TRUE(findText(page, "O2")->chemText);
    EXPECT_NE(findText(page, "18.0153"), nullptr);
    EXPECT_NE(findText(page, "Расчет навесок"), nullptr);
    EXPECT_EQ(findText(page, "Масса +"), nullptr); // no fifth column
    // Centred on A4 (210 mm = 793.7 px): half of the free 2.43 inches, in whole tenths.
    EXPECT_DOUBLE_EQ(report.leftMarginTenths(), 12);
}

TEST(ProtocolReportTest, OptionsDecideTheBands) {
    struct Case {
        const char* name;
        void (*change)(ProtocolOptions&);
        std::vector<std::string> bands;
    };
    const Case cases[] = {
        {"reagents unticked: no reagent rows, no bar, closing line stays",
         [](ProtocolOptions& o) { o.reagents = false; },
         {"QRTop", "DateBand", "Title", "PageHeader", "Detail", "QRBand1"}},
        {"products unticked: no product rows, no bar",
         [](ProtocolOptions& o) { o.products = false; },
         {"QRTop", "DateBand", "Title", "PageHeader", "Detail", "Detail", "QRBand1"}},
        {"no title blocks, empty masses hidden",
         [](ProtocolOptions& o) {
             o.topSpace = false;
             o.dateTime = false;
             o.header = false;
             o.emptyMasses = false;
         },
         {"PageHeader", "Detail", "QRBand2", "Detail", "QRBand1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolOptions options;
        c.change(options);
        ProtocolReport report;
        const ReportPages pages =
            report.layout(twoReagentsOneProduct(), options, 0, "now", PageGeometry{}, kMeasure);
        EXPECT_EQ(bandNames(pages.pages[0]), c.bands);
    }

    // Line 8 and 16 without a compound still carry the bar and the closing line; a worksheet
    // table without record 16 has no closing line.
    auto lines = twoReagentsOneProduct();
    lines[15].reset();
    ProtocolReport report;
    const auto names = bandNames(
        report.layout(lines, ProtocolOptions{}, 0, "", PageGeometry{}, kMeasure).pages[0]);
    EXPECT_EQ(names.back(), "Detail");
}

TEST(ProtocolReportTest, FifthColumnWithVesselWeight) {
    ProtocolOptions options;
    options.vesselColumn = true;
    auto lines = twoReagentsOneProduct();
    lines[0]->mass = "1,5";
    lines[8]->mass = "about 3";
    ProtocolReport report;
    const ReportPages pages = report.layout(lines, options, 12.5, "", PageGeometry{}, kMeasure);
    const ReportPage& page = pages.pages[0];
    EXPECT_TRUE(report.vesselColumnVisible());
    ASSERT_NE(findText(page, "Масса +"), nullptr);
    ASSERT_NE(findText(page, "12.50000"), nullptr);
    ASSERT_NE(findText(page, "14.00000"), nullptr);
    EXPECT_DOUBLE_EQ(findText(page, "14.00000")->left, report.leftMargin() + 562);
    const auto* title = findText(page, "Расчет навесок");
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->width, 624);
    EXPECT_EQ(report.element("QRDateTime")->left, 624 - 369);
    EXPECT_EQ(report.element("QRShape10")->width, 623);
    // The row whose mass is not a number has an empty fifth cell.
    std::size_t emptyCells = 0;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item);
            t && t->text.empty() && t->left == report.leftMargin() + 562) {
            ++emptyCells;
        }
    }
    EXPECT_EQ(emptyCells, 2u); // O2 has no mass, H2O a mass that is no number

    options.vesselColumn = false;
    report.layout(lines, options, 12.5, "", PageGeometry{}, kMeasure);
    EXPECT_FALSE(report.element("QRL8_d")->visible);
    EXPECT_EQ(report.element("QRShape10")->width, 560);
}

TEST(ProtocolReportTest, HorizontalPlacement) {
    struct Case {
        const char* name;
        double pageInches;
        bool left, center, right, plus;
        double tenths;
    };
    const double oneMillimetre = 10 / 25.4;
    const Case cases[] = {
        {"right on 8 inches", 8, false, false, true, false, 21},
        {"centre on 8 inches", 8, false, true, false, false, 11},
        {"left", 8, true, false, false, false, oneMillimetre},
        {"page narrower than the table", 561 / 96.0, false, true, false, false, oneMillimetre},
        {"two pixels wider is still too narrow", 563 / 96.0, false, false, true, false,
         oneMillimetre},
        {"right with the fifth column", 8, false, false, true, true, 14},
        {"right with almost no room", 562.5 / 96.0 + 0.02, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolOptions options;
        options.leftAligned = c.left;
        options.centered = c.center;
        options.rightAligned = c.right;
        options.vesselColumn = c.plus;
        ProtocolReport report;
        report.setOptions(options);
        report.placeOnPage(c.pageInches * 96);
        EXPECT_NEAR(report.leftMarginTenths(), c.tenths, 1e-9);
    }
}

TEST(ProtocolReportTest, LongNameWrapsOntoThreeLinesAndGrowsItsRow) {
    auto lines = molverix::testing::emptyLines();
    // 53 characters fit the 321 pixels of the compound column.
    const std::string name = "Na2SO4 solution for the titration of the barium salt in the "
                             "second flask of the morning series, 5% in distilled water";
    lines[0] = line(1, "1", name.c_str(), "1", 142.04);
    ProtocolReport report;
    const ReportPages pages =
        report.layout(lines, ProtocolOptions{}, 0, "", PageGeometry{}, kMeasure);
    const ReportPage& page = pages.pages[0];
    std::vector<const TextItem*> parts;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->chemText) {
            parts.push_back(t);
        }
    }
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->text, "Na2SO4 solution for the titration of the barium salt ");
    EXPECT_EQ(parts[1]->text, "in the second flask of the morning series, 5% in ");
    EXPECT_EQ(parts[2]->text, "distilled water");
    EXPECT_DOUBLE_EQ(parts[1]->top - parts[0]->top, 22);
    ASSERT_EQ(page.bands[4].first, "Detail");
    ASSERT_EQ(page.bands[5].first, "QRBand2");
    EXPECT_DOUBLE_EQ(page.bands[5].second - page.bands[4].second, 24 + 2 * 22);
    // The row's vertical lines, one pixel taller than the row, reach the first pixel row of the
    // band after it, where its top line lies.
    bool found = false;
    for (const PageItem& item : page.items) {
        if (const auto* l = std::get_if<LineItem>(&item);
            l && l->x1 == l->x2 && l->x1 == report.leftMargin() && l->y1 == page.bands[4].second) {
            EXPECT_DOUBLE_EQ(l->y2, page.bands[5].second);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // After the row the lines are short again.
    EXPECT_EQ(report.element("QRShape7")->height, 10);
}

// A whole number longer than the coefficient column prints whole, over further lines of its
// column; beside a long name the row grows by the taller of the two, not by both.
TEST(ProtocolReportTest, LongCoefficientWrapsInItsColumn) {
    // 15 characters of 6 pixels (plus 1) fit the 95 pixels of the column.
    const std::string coefficient = "1000000000000000000000000000000000007"; // 37 digits
    const std::string name = "Na2SO4 solution for the titration of the barium salt in the "
                             "second flask";
    const struct {
        const char* name;
        std::string compound;
        double rowHeight;
    } cases[] = {
        {"short name", "H2O", 24 + 2 * 20},
        {"name of two lines", name, 24 + 2 * 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = molverix::testing::emptyLines();
        lines[0] = line(1, coefficient.c_str(), c.compound.c_str(), "1", 18.0153);
        ProtocolReport report;
        const ReportPages pages =
            report.layout(lines, ProtocolOptions{}, 0, "", PageGeometry{}, kMeasure);
        const ReportPage& page = pages.pages[0];
        std::vector<const TextItem*> parts;
        for (const PageItem& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item);
                t && !t->chemText && t->text.find_first_not_of("0123456789") == std::string::npos &&
                !t->text.empty() && t->left == report.leftMargin() + 1) {
                parts.push_back(t);
            }
        }
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0]->text + parts[1]->text + parts[2]->text, coefficient);
        for (const TextItem* part : parts) {
            EXPECT_LE(kMeasure.chemTextWidth(part->font, part->text), 95);
            EXPECT_DOUBLE_EQ(part->width, 95);
        }
        EXPECT_DOUBLE_EQ(parts[1]->top - parts[0]->top, 20);
        ASSERT_EQ(page.bands[4].first, "Detail");
        ASSERT_EQ(page.bands[5].first, "QRBand2");
        EXPECT_DOUBLE_EQ(page.bands[5].second - page.bands[4].second, c.rowHeight);
    }
}

TEST(ChemTextWrapTest, ScaleFontIgnoresValuesThatAreNotPositive) {
    ReportChemText text("t", 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(text.scaleFont(), 1.0f);
    text.setScaleFont(1.5f);
    text.setScaleFont(0);
    text.setScaleFont(-1);
    EXPECT_FLOAT_EQ(text.scaleFont(), 1.5f);
}

TEST(ProtocolReportTest, PrintFontsAndTitleSize) {
    ProtocolReport report;
    app::AppSettings settings;
    settings.printFontSize = 11;
    settings.printFontColor = 0x0000FF;
    settings.printFontItalic = true;
    report.applyReportFont(settings);
    EXPECT_EQ(report.titleFontSize(), 18);
    EXPECT_TRUE(report.font().italic);
    EXPECT_EQ(static_cast<ReportShape*>(report.element("QRShape9"))->penColor, 0x0000FFu);
    report.applyLanguage(app::Language::English);
    EXPECT_EQ(report.captions().massHeading, "Compound");
    EXPECT_EQ(static_cast<ReportLabel*>(report.element("QRLabel5"))->caption, "Chemical compound");
}

TEST(ProtocolReportTest, RowsMoveToTheNextPageWithTheColumnHeader) {
    auto lines = molverix::testing::emptyLines();
    for (int n = 1; n <= 16; ++n) {
        lines[static_cast<std::size_t>(n - 1)] = line(n, "1", "H2O", "1", 18);
    }
    PageGeometry geometry;
    geometry.height = 500; // title 174 + header 44: 11 rows of 24 fit below
    ProtocolReport report;
    const ReportPages pages = report.layout(lines, ProtocolOptions{}, 0, "", geometry, kMeasure);
    ASSERT_EQ(pages.pages.size(), 2u);
    const auto second = bandNames(pages.pages[1]);
    EXPECT_EQ(second.front(), "PageHeader");
    EXPECT_DOUBLE_EQ(pages.pages[1].bands.front().second, 0);
    EXPECT_EQ(second.back(), "QRBand1");
    std::size_t rows = 0;
    for (const auto& page : pages.pages) {
        for (const auto& [name, top] : page.bands) {
            rows += name == "Detail";
            EXPECT_LE(top, geometry.height);
        }
    }
    EXPECT_EQ(rows, 16u);
    // The bar after line 8 stays on the page of line 8.
    const auto first = bandNames(pages.pages[0]);
    EXPECT_EQ(std::count(first.begin(), first.end(), "QRBand2"), 1);
}

// A record's bands go to the next page unless all of them fit whole on this one: the limit is
// the page's height to the pixel. Title 174 and column header 44 leave the rows from y 218;
// rows are 24 high, line 8 takes its bar of 5 along.
TEST(ProtocolReportTest, BandsNeverOverflowThePage) {
    auto lines = molverix::testing::emptyLines();
    for (int n = 1; n <= 16; ++n) {
        lines[static_cast<std::size_t>(n - 1)] = line(n, "1", "H2O", "1", 18);
    }
    const std::map<std::string, double> heights = {
        {"QRTop", 96},  {"DateBand", 24}, {"Title", 54}, {"PageHeader", 44},
        {"Detail", 24}, {"QRBand1", 1},   {"QRBand2", 5}};
    const struct {
        const char* name;
        double height;
        std::size_t rowsOnFirstPage;
        bool barOnFirstPage;
    } cases[] = {
        {"three rows fill the page to the pixel", 218 + 3 * 24, 3, false},
        {"one pixel short of the third row", 218 + 3 * 24 - 1, 2, false},
        {"line 8 and its bar fill the page to the pixel", 218 + 7 * 24 + 29, 8, true},
        {"one pixel short of the bar: line 8 moves with it", 218 + 7 * 24 + 28, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageGeometry geometry;
        geometry.height = c.height;
        ProtocolReport report;
        const ReportPages pages =
            report.layout(lines, ProtocolOptions{}, 0, "", geometry, kMeasure);
        ASSERT_GE(pages.pages.size(), 2u);
        const auto first = bandNames(pages.pages[0]);
        EXPECT_EQ(static_cast<std::size_t>(std::count(first.begin(), first.end(), "Detail")),
                  c.rowsOnFirstPage);
        EXPECT_EQ(std::count(first.begin(), first.end(), "QRBand2"), c.barOnFirstPage ? 1 : 0);
        std::size_t rows = 0;
        for (const ReportPage& page : pages.pages) {
            for (const auto& [name, top] : page.bands) {
                rows += name == "Detail";
                EXPECT_LE(top + heights.at(name), c.height) << name << " at " << top;
            }
        }
        EXPECT_EQ(rows, 16u);
    }
}

// The table's lines meet as drawn lines do, with square ends as wide as the pen: every column
// rule runs from a horizontal line to a horizontal line (the last ones to the closing line) or
// to the bar between the sides, every horizontal line ends on a column rule, and nothing stands
// out of the table's frame.
TEST(ProtocolReportTest, RulesMeetAndEndAtTheFrame) {
    const struct {
        const char* name;
        bool plus;
        bool ish;
        ProtocolLines lines;
    } cases[] = {
        {"four columns, both sides", false, true, twoReagentsOneProduct()},
        {"fifth column", true, true, twoReagentsOneProduct()},
        {"products only, the last row on line 16", false, false,
         [] {
             auto lines = twoReagentsOneProduct();
             lines[15] = line(16, "1", "O2", "1", 31.9988);
             return lines;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolOptions options;
        options.vesselColumn = c.plus;
        options.reagents = c.ish;
        ProtocolReport report;
        const ReportPages pages = report.layout(c.lines, options, 1, "", PageGeometry{}, kMeasure);
        ASSERT_EQ(pages.pages.size(), 1u);
        std::vector<LineItem> vertical, horizontal;
        std::vector<RectItem> bars;
        for (const PageItem& item : pages.pages[0].items) {
            if (const auto* l = std::get_if<LineItem>(&item)) {
                (l->x1 == l->x2 ? vertical : horizontal).push_back(*l);
            } else if (const auto* r = std::get_if<RectItem>(&item)) {
                bars.push_back(*r);
            }
        }
        ASSERT_FALSE(vertical.empty());
        ASSERT_EQ(bars.size(), c.ish ? 1u : 0u);
        const auto onHorizontal = [&](double x, double y) {
            for (const LineItem& h : horizontal) {
                // A rule one pixel past the line's end meets its square end.
                if (h.y1 == y && h.x1 <= x && x <= h.x2 + 1) {
                    return true;
                }
            }
            // Or within the thick stroke of the bar between the sides.
            for (const RectItem& bar : bars) {
                const double half = bar.penWidth / 2.0;
                if (std::abs(y - bar.top) <= half && bar.left - half <= x &&
                    x <= bar.left + bar.width + half) {
                    return true;
                }
            }
            return false;
        };
        double leftRule = vertical[0].x1, rightRule = vertical[0].x1;
        for (const LineItem& v : vertical) {
            EXPECT_TRUE(onHorizontal(v.x1, v.y1)) << "rule at x " << v.x1 << " from y " << v.y1;
            EXPECT_TRUE(onHorizontal(v.x1, v.y2)) << "rule at x " << v.x1 << " to y " << v.y2;
            leftRule = std::min(leftRule, v.x1);
            rightRule = std::max(rightRule, v.x1);
        }
        EXPECT_DOUBLE_EQ(rightRule - leftRule, c.plus ? 624 : 561);
        for (const LineItem& h : horizontal) {
            // The square end, half a pixel past x2, meets the rule's stroke.
            bool ends = false;
            for (const LineItem& v : vertical) {
                ends = ends || (v.x1 - 1 <= h.x2 && h.x2 <= v.x1 && v.y1 <= h.y1 && h.y1 <= v.y2);
            }
            EXPECT_TRUE(ends) << "line at y " << h.y1 << " to x " << h.x2;
            EXPECT_GE(h.x1, leftRule);
            EXPECT_LE(h.x2, rightRule);
        }
        // The bar's outer edges are the outer edges of the outermost rules (pen 1).
        for (const RectItem& bar : bars) {
            EXPECT_DOUBLE_EQ(bar.left - bar.penWidth / 2.0, leftRule - 0.5);
            EXPECT_DOUBLE_EQ(bar.left + bar.width + bar.penWidth / 2.0, rightRule + 0.5);
        }
        // The last rules end on the closing line.
        double closing = 0;
        for (const auto& [name, top] : pages.pages[0].bands) {
            if (name == "QRBand1") {
                closing = top;
            }
        }
        double lowest = 0;
        for (const LineItem& v : vertical) {
            lowest = std::max(lowest, v.y2);
        }
        EXPECT_DOUBLE_EQ(lowest, closing);
    }
}

TEST(ProtocolReportTest, MoleMassDisplayFormat) {
    EXPECT_EQ(reportMoleMassText(92.011), "92.011");
    EXPECT_EQ(reportMoleMassText(46.0055), "46.0055");
    EXPECT_EQ(reportMoleMassText(0), "0");
    EXPECT_EQ(reportMoleMassText(18), "18");
    EXPECT_EQ(reportMoleMassText(0.12345), "0.1235");
}

} // namespace
