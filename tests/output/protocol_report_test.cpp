// SPDX-License-Identifier: GPL-3.0-or-later

// The report layout on the band engine: which bands print for which records and options, where
// the table stands, the fifth column, the growth of a row for a long name, and pagination.

#include "output/protocol_report.h"

#include "app/text_helpers.h"
#include "export_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace molverix;
using namespace molverix::output;
using molverix::testing::Line;

// Every character 6 pixels wide, plus the one pixel a chemical text starts with.
class FixedMeasure : public TextMeasure {
public:
    int ChemTextWidth(const ReportFont&, std::string_view text) const override {
        return 1 + 6 * static_cast<int>(app::CharCount(text));
    }
};

const FixedMeasure kMeasure;

std::vector<std::string> BandNames(const ReportPage& page) {
    std::vector<std::string> names;
    for (const auto& [name, top] : page.bands) {
        names.push_back(name);
    }
    return names;
}

const TextItem* FindText(const ReportPage& page, const std::string& text) {
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text) {
            return t;
        }
    }
    return nullptr;
}

ProtocolLines TwoReagentsOneProduct() {
    auto lines = molverix::testing::EmptyLines();
    lines[0] = Line(1, "2", "H2", "4", 2.016);
    lines[1] = Line(2, "1", "O2", "", 31.9988);
    lines[8] = Line(9, "2", "H2O", "36.00000", 18.0153);
    return lines;
}

TEST(ProtocolReportTest, DefaultOptionsBandsInOrder) {
    ProtocolReport report;
    const ReportPages pages = report.Layout(TwoReagentsOneProduct(), ProtocolOptions{}, 0,
                                            "20.12.1999 14:05:00", PageGeometry{}, kMeasure);
    ASSERT_EQ(pages.pages.size(), 1u);
    const ReportPage& page = pages.pages[0];
    EXPECT_EQ(BandNames(page),
              (std::vector<std::string>{"QRTop", "DateBand", "Title", "PageHeader", "Detail",
                                        "Detail", "QRBand2", "Detail", "QRBand1"}));
    const std::vector<double> tops = {0, 96, 120, 174, 218, 242, 266, 271, 295};
    for (std::size_t i = 0; i < tops.size(); ++i) {
        EXPECT_DOUBLE_EQ(page.bands[i].second, tops[i]) << page.bands[i].first;
    }
    // The date line ends where the table ends; the empty mass of O2 is shown.
    const TextItem* date = FindText(page, "Дата и время печати 20.12.1999 14:05:00");
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(date->left + date->width, report.leftMargin() + 561);
    EXPECT_EQ(date->alignment, TextAlignment::Right);
    ASSERT_NE(FindText(page, "O2"), nullptr);
    EXPECT_TRUE(FindText(page, "O2")->chemText);
    EXPECT_NE(FindText(page, "18.0153"), nullptr);
    EXPECT_NE(FindText(page, "Расчет навесок"), nullptr);
    EXPECT_EQ(FindText(page, "Масса +"), nullptr); // no fifth column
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
         [](ProtocolOptions& o) { o.NIsh = false; },
         {"QRTop", "DateBand", "Title", "PageHeader", "Detail", "QRBand1"}},
        {"products unticked: no product rows, no bar",
         [](ProtocolOptions& o) { o.NProd = false; },
         {"QRTop", "DateBand", "Title", "PageHeader", "Detail", "Detail", "QRBand1"}},
        {"no title blocks, empty masses hidden",
         [](ProtocolOptions& o) {
             o.NTop = false;
             o.NTimeDate = false;
             o.NHeader = false;
             o.NNullMass = false;
         },
         {"PageHeader", "Detail", "QRBand2", "Detail", "QRBand1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolOptions options;
        c.change(options);
        ProtocolReport report;
        const ReportPages pages =
            report.Layout(TwoReagentsOneProduct(), options, 0, "now", PageGeometry{}, kMeasure);
        EXPECT_EQ(BandNames(pages.pages[0]), c.bands);
    }

    // Line 8 and 16 without a compound still carry the bar and the closing line; a worksheet
    // table without record 16 has no closing line.
    auto lines = TwoReagentsOneProduct();
    lines[15].reset();
    ProtocolReport report;
    const auto names = BandNames(
        report.Layout(lines, ProtocolOptions{}, 0, "", PageGeometry{}, kMeasure).pages[0]);
    EXPECT_EQ(names.back(), "Detail");
}

TEST(ProtocolReportTest, FifthColumnWithVesselWeight) {
    ProtocolOptions options;
    options.NPlus = true;
    auto lines = TwoReagentsOneProduct();
    lines[0]->Mass = "1,5";
    lines[8]->Mass = "about 3";
    ProtocolReport report;
    const ReportPages pages = report.Layout(lines, options, 12.5, "", PageGeometry{}, kMeasure);
    const ReportPage& page = pages.pages[0];
    EXPECT_TRUE(report.plusColumnVisible());
    ASSERT_NE(FindText(page, "Масса +"), nullptr);
    ASSERT_NE(FindText(page, "12.50000"), nullptr);
    ASSERT_NE(FindText(page, "14.00000"), nullptr);
    EXPECT_DOUBLE_EQ(FindText(page, "14.00000")->left, report.leftMargin() + 562);
    const auto* title = FindText(page, "Расчет навесок");
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->width, 624);
    EXPECT_EQ(report.element("QRDateTime")->Left, 624 - 369);
    EXPECT_EQ(report.element("QRShape10")->Width, 623);
    // The row whose mass is not a number has an empty fifth cell.
    std::size_t emptyCells = 0;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item);
            t && t->text.empty() && t->left == report.leftMargin() + 562) {
            ++emptyCells;
        }
    }
    EXPECT_EQ(emptyCells, 2u); // O2 has no mass, H2O a mass that is no number

    options.NPlus = false;
    report.Layout(lines, options, 12.5, "", PageGeometry{}, kMeasure);
    EXPECT_FALSE(report.element("QRL8_d")->Visible);
    EXPECT_EQ(report.element("QRShape10")->Width, 560);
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
        options.NLeft = c.left;
        options.NCenter = c.center;
        options.NRight = c.right;
        options.NPlus = c.plus;
        ProtocolReport report;
        report.setOptions(options);
        report.QuickReportBeforePrint(c.pageInches * 96);
        EXPECT_NEAR(report.leftMarginTenths(), c.tenths, 1e-9);
    }
}

TEST(ProtocolReportTest, LongNameWrapsOntoThreeLinesAndGrowsItsRow) {
    auto lines = molverix::testing::EmptyLines();
    // 53 characters fit the 321 pixels of the compound column.
    const std::string name = "Na2SO4 solution for the titration of the barium salt in the "
                             "second flask of the morning series, 5% in distilled water";
    lines[0] = Line(1, "1", name.c_str(), "1", 142.04);
    ProtocolReport report;
    const ReportPages pages =
        report.Layout(lines, ProtocolOptions{}, 0, "", PageGeometry{}, kMeasure);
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
    // The row's vertical lines reach one pixel into the next row.
    bool found = false;
    for (const PageItem& item : page.items) {
        if (const auto* l = std::get_if<LineItem>(&item);
            l && l->x1 == l->x2 && l->x1 == report.leftMargin() && l->y1 == page.bands[4].second) {
            EXPECT_DOUBLE_EQ(l->y2 - l->y1, 24 + 2 * 22 + 1);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // After the row the lines are short again.
    EXPECT_EQ(report.element("QRShape7")->Height, 10);
}

TEST(ChemTextWrapTest, ScaleFontIgnoresValuesThatAreNotPositive) {
    ReportChemText text("t", 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(text.ScaleFont(), 1.0f);
    text.setScaleFont(1.5f);
    text.setScaleFont(0);
    text.setScaleFont(-1);
    EXPECT_FLOAT_EQ(text.ScaleFont(), 1.5f);
}

TEST(ProtocolReportTest, PrintFontsAndTitleSize) {
    ProtocolReport report;
    app::AppSettings settings;
    settings.PrintFontSize = 11;
    settings.PrintFontColor = 0x0000FF;
    settings.PrintFontItalic = true;
    report.SetPrintFonts(settings);
    EXPECT_EQ(report.titleFontSize(), 18);
    EXPECT_TRUE(report.font().italic);
    EXPECT_EQ(static_cast<ReportShape*>(report.element("QRShape9"))->PenColor, 0x0000FFu);
    report.SetLanguage(app::Language::English);
    EXPECT_EQ(report.captions().QRLabel7, "Compound");
    EXPECT_EQ(static_cast<ReportLabel*>(report.element("QRLabel5"))->Caption, "Chemical compound");
}

TEST(ProtocolReportTest, RowsMoveToTheNextPageWithTheColumnHeader) {
    auto lines = molverix::testing::EmptyLines();
    for (int n = 1; n <= 16; ++n) {
        lines[static_cast<std::size_t>(n - 1)] = Line(n, "1", "H2O", "1", 18);
    }
    PageGeometry geometry;
    geometry.height = 500; // title 174 + header 44: 11 rows of 24 fit below
    ProtocolReport report;
    const ReportPages pages = report.Layout(lines, ProtocolOptions{}, 0, "", geometry, kMeasure);
    ASSERT_EQ(pages.pages.size(), 2u);
    const auto second = BandNames(pages.pages[1]);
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
    const auto first = BandNames(pages.pages[0]);
    EXPECT_EQ(std::count(first.begin(), first.end(), "QRBand2"), 1);
}

TEST(ProtocolReportTest, MoleMassDisplayFormat) {
    EXPECT_EQ(ReportMoleMassText(92.011), "92.011");
    EXPECT_EQ(ReportMoleMassText(46.0055), "46.0055");
    EXPECT_EQ(ReportMoleMassText(0), "0");
    EXPECT_EQ(ReportMoleMassText(18), "18");
    EXPECT_EQ(ReportMoleMassText(0.12345), "0.1235");
}

} // namespace
