// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/protocol_report.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <string_view>

namespace molverix::output {

namespace {

// Builds the printed protocol table on the band engine. Constant tables give the design places of
// bands, labels and lines; the constructor turns them into objects that later code finds again by
// name and changes in place, so one set of elements serves run after run. A run enters through
// layout, which stores the options, weight and time, fits the table to the page and starts the
// engine. For a record the engine calls computeLineFields, which fills m_record and the labels,
// and the band handlers then read m_record and m_options to size lines and decide what prints.
constexpr int kTableWidth = 561;     // four columns
constexpr int kPlusTableWidth = 624; // with the mass plus vessel column
constexpr int kResetLineHeight = 10;
// 10 / 25.4 is about 0.394 tenths of an inch; margins in this class are kept in tenths of an inch.
constexpr double kOneMillimetreInTenths = 10.0 / 25.4;

struct BandSpec {
    const char* name;
    BandKind kind;
    int height;
};

// The names are lookup keys for kLabels, kShapes and the constructor, so renaming a band means
// changing it in those places too. The heights are in design pixels.
const BandSpec kBands[] = {
    {"QRTop", BandKind::Title, 96},   {"DateBand", BandKind::Title, 24},
    {"Title", BandKind::Title, 54},   {"PageHeader", BandKind::ColumnHeader, 44},
    {"Detail", BandKind::Detail, 24}, {"QRBand1", BandKind::Detail, 1},
    {"QRBand2", BandKind::Detail, 5},
};

struct LabelSpec {
    const char* band;
    const char* name;
    int x, y, w, h;
    TextAlignment alignment;
    bool transparent;
};

// Texts, in drawing order; the lines of each band are drawn over them.
const LabelSpec kLabels[] = {
    {"DateBand", "QRDateTime", 192, 0, 369, 21, TextAlignment::Right, false},
    {"Title", "QRSysData1", 0, 0, 561, 29, TextAlignment::Center, false},
    {"Title", "QRLabel4", 0, 28, 561, 21, TextAlignment::Center, false},
    {"PageHeader", "QRLabel1", 1, 4, 95, 25, TextAlignment::Center, true},
    {"PageHeader", "QRLabel2", 1, 22, 95, 25, TextAlignment::Center, true},
    {"PageHeader", "QRLabel5", 98, 12, 321, 29, TextAlignment::Center, true},
    {"PageHeader", "QRLabel6", 422, 4, 69, 25, TextAlignment::Center, true},
    {"PageHeader", "QRLabel3", 422, 22, 69, 24, TextAlignment::Center, true},
    {"PageHeader", "QRLabel7", 493, 4, 67, 25, TextAlignment::Center, true},
    {"PageHeader", "QRLabel8", 493, 22, 67, 24, TextAlignment::Center, true},
    {"PageHeader", "QRL7_d", 562, 4, 61, 25, TextAlignment::Center, true},
    {"PageHeader", "QRL8_d", 563, 22, 59, 24, TextAlignment::Center, true},
    {"Detail", "QRDBText1", 1, 2, 95, 20, TextAlignment::Center, false},
    {"Detail", "QRDBText3", 422, 2, 69, 20, TextAlignment::Center, false},
    {"Detail", "QRDBText4", 494, 2, 65, 20, TextAlignment::Center, false},
    {"Detail", "QRDBT2_d", 562, 2, 61, 20, TextAlignment::Center, false},
};

struct ShapeSpec {
    const char* band;
    const char* name;
    ShapeKind kind;
    int x, y, w, h;
};

// The column edges follow from x plus width: QRShape2 ends at 492 + 69 = 561, the width of the
// four-column table. Lines of kResetLineHeight are stretched to the real row height by the
// before-print handlers and put back afterwards.
const ShapeSpec kShapes[] = {
    {"PageHeader", "QRShape1", ShapeKind::HorizontalLine, 0, 0, 561, 1},
    {"PageHeader", "QRShape6", ShapeKind::VerticalLine, 0, 0, 1, kResetLineHeight},
    {"PageHeader", "QRShape3", ShapeKind::LeftAndRightLines, 96, 0, 325, kResetLineHeight},
    {"PageHeader", "QRShape2", ShapeKind::LeftAndRightLines, 492, 0, 69, kResetLineHeight},
    {"PageHeader", "QRS1_d", ShapeKind::HorizontalLine, 553, 0, 72, 1},
    {"PageHeader", "QRS2_d", ShapeKind::VerticalLine, 624, 0, 1, kResetLineHeight},
    {"Detail", "QRShape8", ShapeKind::HorizontalLine, 0, 0, 561, 1},
    {"Detail", "QRShape7", ShapeKind::VerticalLine, 0, 0, 1, kResetLineHeight},
    {"Detail", "QRShape4", ShapeKind::LeftAndRightLines, 96, 0, 325, kResetLineHeight},
    {"Detail", "QRShape5", ShapeKind::LeftAndRightLines, 492, 0, 69, kResetLineHeight},
    {"Detail", "QRS8_d", ShapeKind::HorizontalLine, 560, 0, 65, 1},
    {"Detail", "QRS5_d", ShapeKind::VerticalLine, 624, 0, 1, kResetLineHeight},
    {"QRBand1", "QRShape9", ShapeKind::HorizontalLine, 0, 0, 561, 1},
    {"QRBand1", "QRS9_d", ShapeKind::HorizontalLine, 560, 0, 65, 1},
    {"QRBand2", "QRShape10", ShapeKind::Rectangle, 1, -1, 560, 6},
};

// The elements of the optional fifth column, shown or hidden together.
const char* const kPlusColumn[] = {"QRS1_d", "QRS2_d", "QRS5_d", "QRS8_d",
                                   "QRS9_d", "QRL7_d", "QRL8_d", "QRDBT2_d"};

} // namespace

// Starts from four fixed decimals and strips from the right: "100.5000" becomes "100.5", and
// "18.0000" becomes "18." and then "18". A tiny negative value such as -0.00001 would end as "-0",
// which is turned into "0".
std::string reportMoleMassText(double moleMass) {
    std::string text = fixedText(moleMass, 4);
    // Without a point the zeros belong to the whole number and must stay. With one, the loop stops
    // at the point at the latest, so the text can't run empty.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

// Bands come first because labels and lines are added to them by name. Lines are added after the
// texts to be drawn over them, and the handlers and links are set once the elements exist.
ProtocolReport::ProtocolReport() {
    for (const BandSpec& spec : kBands) {
        m_bands.push_back(std::make_unique<ReportBand>(spec.name, spec.kind, spec.height));
    }
    for (const LabelSpec& spec : kLabels) {
        // The coefficient may be a whole number of any length: it goes on over further lines
        // of its column rather than into the compound's.
        auto label =
            std::string_view(spec.name) == "QRDBText1"
                ? std::make_unique<ReportWrappingLabel>(spec.name, spec.x, spec.y, spec.w, spec.h)
                : std::make_unique<ReportLabel>(spec.name, spec.x, spec.y, spec.w, spec.h);
        label->alignment = spec.alignment;
        label->transparent = spec.transparent;
        band(spec.band).add(std::move(label));
    }
    auto chemText = std::make_unique<ReportChemText>("QRChemText1", 98, 1, 321, 22);
    chemText->alignment = TextAlignment::Center;
    chemText->transparent = true;
    // The band owns the element; m_chemText is a plain pointer to it, valid as long as the band
    // keeps it.
    m_chemText = &band("Detail").add(std::move(chemText));
    for (const ShapeSpec& spec : kShapes) {
        band(spec.band).add(
            std::make_unique<ReportShape>(spec.name, spec.kind, spec.x, spec.y, spec.w, spec.h));
    }
    static_cast<ReportShape&>(*element("QRShape10")).penWidth = 3;

    // The handlers capture this, so the object must stay at its address while the bands can call
    // them; copying is deleted in the class for that reason too.
    band("QRTop").beforePrint = [this](ReportBand&) { return printsTopSpace(); };
    band("DateBand").beforePrint = [this](ReportBand&) { return printsDate(); };
    band("Title").beforePrint = [this](ReportBand&) { return printsTitle(); };
    band("PageHeader").beforePrint = [this](ReportBand&) {
        beforeColumnHeader();
        return true;
    };
    band("PageHeader").afterPrint = [this](ReportBand&) { afterColumnHeader(); };
    band("Detail").beforePrint = [this](ReportBand&) { return beforeDetail(); };
    band("Detail").afterPrint = [this](ReportBand&) { afterDetail(); };
    band("QRBand1").beforePrint = [this](ReportBand&) { return printsClosingLine(); };
    band("QRBand2").beforePrint = [this](ReportBand&) { return printsSeparator(); };
    band("Detail").linkBand = &band("QRBand1");
    band("QRBand1").linkBand = &band("QRBand2");

    m_report.titleBands = {&band("QRTop"), &band("DateBand"), &band("Title")};
    m_report.columnHeader = &band("PageHeader");
    m_report.detailBand = &band("Detail");

    // Gives a new report usable captions and fonts before the caller applies the real language and
    // settings.
    applyLanguage(app::Language::Russian);
    applyReportFont(app::AppSettings{});
}

// With assertions compiled out, an unknown name yields the first band instead of stopping.
ReportBand& ProtocolReport::band(std::string_view name) {
    for (const auto& band : m_bands) {
        if (band->name == name) {
            return *band;
        }
    }
    assert(false && "no such band");
    return *m_bands.front();
}

// Searches band by band and returns the first match, so element names have to be unique across the
// whole report.
ReportElement* ProtocolReport::element(std::string_view name) const {
    for (const auto& band : m_bands) {
        if (ReportElement* found = band->find(name)) {
            return found;
        }
    }
    return nullptr;
}

// The name must belong to a label. The cast gives null for a missing element as well as for a line
// or the like, and the assertion catches both.
ReportLabel& ProtocolReport::label(std::string_view name) const {
    ReportLabel* found = dynamic_cast<ReportLabel*>(element(name));
    assert(found != nullptr);
    return *found;
}

// The names must exist, since the result of element is used without a check.
void ProtocolReport::setHeights(std::initializer_list<const char*> names, int height) const {
    for (const char* name : names) {
        element(name)->height = height;
    }
}

void ProtocolReport::applyLanguage(app::Language language) {
    m_captions = captionsFor(language);
    applyCaptions();
}

// Runs on a language change and again at the start of a run, because the date label includes
// m_now. The second heading line of the vessel column, QRL8_d, is a number and is set in
// setVesselColumn.
void ProtocolReport::applyCaptions() {
    label("QRSysData1").caption = m_captions.title;
    label("QRDateTime").caption = m_captions.dateText + m_now;
    label("QRLabel4").caption = m_captions.programLine;
    label("QRLabel1").caption = m_captions.coefficientHeading;
    label("QRLabel2").caption = m_captions.coefficientHeading2;
    label("QRLabel3").caption = m_captions.moleMassHeading2;
    label("QRLabel5").caption = m_captions.compoundHeading;
    label("QRLabel6").caption = m_captions.moleMassHeading;
    label("QRLabel7").caption = m_captions.massHeading;
    label("QRLabel8").caption = m_captions.massHeading2;
    label("QRL7_d").caption = m_captions.vesselMassHeading;
}

void ProtocolReport::applyReportFont(const app::AppSettings& settings) {
    ReportFont font;
    font.name = settings.printFontName;
    font.size = settings.printFontSize;
    font.bold = settings.printFontBold;
    font.italic = settings.printFontItalic;
    font.strikeout = settings.printFontStrikeout;
    font.underline = settings.printFontUnderline;
    font.colour = settings.printFontColor;
    m_report.font = font;
    ReportFont title = font;
    // A size of 10 gives 16; a size of 9 gives 14.4, rounded to 14.
    title.size = static_cast<int>(std::nearbyint(1.6 * settings.printFontSize));
    label("QRSysData1").font = title;
    for (const auto& band : m_bands) {
        for (const auto& element : band->elements) {
            if (auto* shape = dynamic_cast<ReportShape*>(element.get())) {
                shape->penColor = settings.printFontColor;
            }
        }
    }
}

// The title uses the report font's size when it has no font of its own.
int ProtocolReport::titleFontSize() const {
    return label("QRSysData1").font.value_or(m_report.font).size;
}

// Call it after m_vesselWeight is set, because the column heading shows that weight.
void ProtocolReport::setVesselColumn(bool visible) {
    const int width = visible ? kPlusTableWidth : kTableWidth;
    label("QRLabel4").width = width;
    label("QRSysData1").width = width;
    ReportLabel& dateTime = label("QRDateTime");
    // Keeps the date flush with the table's right edge: 561 - 369 = 192 without the fifth column,
    // 624 - 369 = 255 with it.
    dateTime.left = width - dateTime.width;
    for (const char* name : kPlusColumn) {
        element(name)->visible = visible;
    }
    label("QRL8_d").caption = fixedText(m_vesselWeight, 5);
    element("QRShape10")->width = width - 1;
    m_vesselColumnVisible = visible;
}

void ProtocolReport::placeOnPage(double pageWidth, double screenDpi) {
    const int width = m_options.vesselColumn ? kPlusTableWidth : kTableWidth;
    setVesselColumn(m_options.vesselColumn);
    // The page width in screen pixels, compared with the table as the screen shows it.
    const double pageScreen = pageWidth * screenDpi / kDesignDpi;
    // The screen resolution cancels out here: the result is the page width less the table width,
    // in inches.
    const double freeInches = pageScreen / screenDpi - width / kDesignDpi;
    // A table that fills the page to within two screen pixels, or overhangs it, gets the
    // one-millimetre margin whatever alignment is chosen.
    if (pageScreen <= width * screenDpi / kDesignDpi + 2 || m_options.leftAligned) {
        m_leftMarginTenths = kOneMillimetreInTenths;
    } else if (m_options.centered) {
        // Half the free width in tenths of an inch is freeInches * 10 / 2: 2.4 free inches give a
        // margin of 12 tenths.
        m_leftMarginTenths = std::nearbyint(freeInches * 5);
    } else {
        // Right alignment leaves a tenth of an inch at the right: 2.4 free inches give 24 - 1 = 23
        // tenths.
        m_leftMarginTenths = std::nearbyint(freeInches * 10) - 1;
    }
    // Right alignment on a page with hardly any room gets here: 0.04 free inches round to 0
    // tenths, and less 1 that is -1.
    if (std::nearbyint(m_leftMarginTenths) < 0) {
        m_leftMarginTenths = 0;
    }
    m_chemText->setScaleFont(static_cast<float>(screenDpi / kDesignDpi));
}

// Must run before the band handlers are asked about a line, as they test the copy kept in
// m_record.
void ProtocolReport::computeLineFields(const ProtocolLine& line) {
    m_record = line;
    m_chemText->caption = line.compound;
    // A mass that gives no sum leaves the fifth column blank.
    m_massPlusVessel = massPlusVessel(line.mass, m_vesselWeight).value_or("");
    label("QRDBText1").caption = line.coefficient;
    label("QRDBText3").caption = reportMoleMassText(line.moleMass);
    label("QRDBText4").caption = line.mass;
    label("QRDBT2_d").caption = m_massPlusVessel;
}

// One pixel more than the band, so that the column lines meet the row below: 44 + 1 = 45 at the
// design height.
void ProtocolReport::beforeColumnHeader() {
    setHeights({"QRShape2", "QRShape3", "QRShape6", "QRS2_d"}, band("PageHeader").height + 1);
}

// Returns the lines to their design height, so the stretched value doesn't outlast the band.
void ProtocolReport::afterColumnHeader() {
    setHeights({"QRShape2", "QRShape3", "QRShape6", "QRS2_d"}, kResetLineHeight);
}

bool ProtocolReport::beforeDetail() {
    // The vertical lines reach one pixel into the next row, so the rows join even when this
    // one has grown for a long compound name.
    setHeights({"QRShape4", "QRShape5", "QRShape7", "QRS5_d", "QRS8_d"},
               band("Detail").currentHeight + 1);
    // The line heights above are set even for a line that is then left out.
    return lineSelected(m_record, m_options);
}

void ProtocolReport::afterDetail() {
    setHeights({"QRShape4", "QRShape5", "QRShape7", "QRS5_d", "QRS8_d"}, kResetLineHeight);
}

// The stored options, weight and time must be in place before applyCaptions and placeOnPage, which
// read them.
ReportPages ProtocolReport::layout(const ProtocolLines& lines, const ProtocolOptions& options,
                                   double vesselWeight, const std::string& now,
                                   PageGeometry geometry, const TextMeasure& measure,
                                   double screenDpi) {
    m_options = options;
    m_vesselWeight = vesselWeight;
    m_now = now;
    applyCaptions();
    placeOnPage(geometry.width, screenDpi);
    // geometry is a copy, so the caller's margin is not changed.
    geometry.leftMargin = leftMargin();
    // Empty slots are dropped here, so the engine's index counts existing lines and is not the
    // worksheet number; handlers therefore go by m_record.number. The pointers refer to the
    // caller's lines, which outlive this call.
    std::vector<const ProtocolLine*> records;
    for (const auto& line : lines) {
        if (line) {
            records.push_back(&*line);
        }
    }
    return m_report.layout(
        static_cast<int>(records.size()),
        [&](int index) { computeLineFields(*records[static_cast<std::size_t>(index)]); }, geometry,
        measure);
}

} // namespace molverix::output
