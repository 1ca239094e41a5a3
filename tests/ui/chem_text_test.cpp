// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/chem_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <optional>

using namespace molverix::ui;

namespace {

// Checks how chemical formula text is laid out and painted: which glyphs are lowered, how many
// extra pixels stand between them, and what is left out when the room is too small. The layout
// tests add up positions from font metrics and hand-written gaps, and compare them with what
// layOutChemText returns. The painting tests draw into an image and then look for dark pixels in
// the columns that the layout or the metrics give. Layout, metrics and painter must therefore
// share one font and one start, the pixel after the rectangle's left edge.
QFont testFont(int points = 10) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    return font;
}

// Where dark pixels lie between the columns fromX and toX: leftmost and rightmost column, lowest
// row.
struct Ink {
    int left = 0;
    int right = 0;
    // Rows count downwards, so the lowest ink is the largest y; comparing two of these shows
    // whether one glyph stands lower than another.
    int bottom = 0;
};

// The range is half open and cut to the image: 21 to 30 reads columns 21 to 29. Pixels with a grey
// value of 128 or more, such as the pale edges of smoothed letters, do not count. The result is
// empty when no dark pixel is found, which the tests use to show that nothing was drawn there.
std::optional<Ink> inkIn(const QImage& image, int fromX, int toX) {
    std::optional<Ink> ink;
    for (int x = std::max(0, fromX); x < std::min(image.width(), toX); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (!ink) {
                    // The first dark pixel sets all three values; starting from the zeros of Ink
                    // would hold left at column 0 for good.
                    ink = Ink{x, x, y};
                }
                ink->left = std::min(ink->left, x);
                ink->right = std::max(ink->right, x);
                ink->bottom = std::max(ink->bottom, y);
            }
        }
    }
    return ink;
}

} // namespace

class ChemTextTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void widthFormula();
    void loweredOffset();
    void paintsLoweredRunsBelowTheBaseline();
    void drawsOnlyWholeGlyphs();
    void emptyTextStillFillsTheRectangle();
    void leavesThePainterAsItWas();
    void rightToLeftRunsAreOneGlyph_data();
    void rightToLeftRunsAreOneGlyph();
    void drawsRightToLeftRunsInTheirReadingOrder();
    void cutsARightToLeftRunAtItsLastFittingCharacter();
};

// Each row gives one character per glyph in the glyph and lowered columns and one number in the
// gaps, so the three must have equal length: layout() reads them with the same index.
void ChemTextTest::layout_data() {
    QTest::addColumn<QString>("text");
    // The glyphs as drawn ("*" shows as the middle dot).
    QTest::addColumn<QString>("glyphs");
    // L for a lowered glyph, _ for one on the baseline.
    QTest::addColumn<QString>("lowered");
    // Extra pixels between the end of the previous glyph and the start of each glyph.
    QTest::addColumn<QList<int>>("gaps");

    // The "O" follows a number, so it starts 1 pixel later; the lowered "2" itself follows "H"
    // without a gap.
    QTest::newRow("water") << "H2O"
                           << "H2O"
                           << "_L_" << QList<int>{0, 0, 1};
    QTest::newRow("digit after a closing bracket")
        << "Fe2(SO4)3"
        << "Fe2(SO4)3"
        << "__L___L_L" << QList<int>{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The dot gets 2 pixels before it, 1 because it follows the number 4 and 1 of its own, and 1
    // pixel after it, which shows as the gap of the "5". The "5" stays on the baseline because it
    // follows the dot, not a letter.
    QTest::newRow("hydrate with middle dot")
        << "CuSO4*5H2O" << u"CuSO4\u00B75H2O"_qs << "____L___L_"
        << QList<int>{0, 0, 0, 0, 0, 2, 1, 1, 0, 1};
    QTest::newRow("leading count stays on the baseline") << "2H2"
                                                         << "2H2"
                                                         << "__L" << QList<int>{0, 1, 0};
    // A point between digits belongs to the number: it is lowered with them, and the 1 pixel comes
    // only before the "H".
    QTest::newRow("decimal count lowered as a whole") << "C2.5H5"
                                                      << "C2.5H5"
                                                      << "_LLL_L" << QList<int>{0, 0, 0, 0, 1, 0};
    QTest::newRow("number after a blank") << "NaCl 10%"
                                          << "NaCl 10%"
                                          << "________" << QList<int>{0, 0, 0, 0, 0, 0, 0, 1};
    // A number after a minus is not a count, so the "2" stays up; the minus itself follows the
    // number 4 and gets the pixel.
    QTest::newRow("charge after a minus") << "SO4-2"
                                          << "SO4-2"
                                          << "__L__" << QList<int>{0, 0, 0, 1, 0};
    QTest::newRow("digit after a Cyrillic letter")
        << u"Ж2О"_qs << u"Ж2О"_qs << "_L_" << QList<int>{0, 0, 1};
    // An opening bracket and a slash lower the number after them just as a letter does.
    QTest::newRow("digit after an opening bracket and a slash") << "(2/3"
                                                                << "(2/3"
                                                                << "_L_L" << QList<int>{0, 0, 1, 0};
    QTest::newRow("point and comma alone stay on the baseline") << "H.,2"
                                                                << "H.,2"
                                                                << "____" << QList<int>{0, 0, 0, 0};
    // Unlike an asterisk, a dot typed as such gets no pixel of its own in front, only the one
    // after it.
    QTest::newRow("a typed middle dot is spaced after it")
        << u"a\u00B7b"_qs << u"a\u00B7b"_qs << "___" << QList<int>{0, 0, 1};
    QTest::newRow("empty text") << ""
                                << ""
                                << "" << QList<int>{};
}

// Walks the expected glyphs from left to right and keeps the expected position in x. The start is
// not 0, so a layout that ignored it would fail at the first glyph.
void ChemTextTest::layout() {
    QFETCH(QString, text);
    QFETCH(QString, glyphs);
    QFETCH(QString, lowered);
    QFETCH(QList<int>, gaps);

    const QFontMetrics metrics(testFont());
    const int start = 7;
    const ChemTextLayout layout = layOutChemText(text, metrics, start);
    // A failed comparison ends the test here, so the indexes used below are within the layout's
    // glyphs.
    QCOMPARE(static_cast<qsizetype>(layout.glyphs.size()), glyphs.size());
    int x = start;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const ChemGlyph& glyph = layout.glyphs[static_cast<std::size_t>(i)];
        // The gap belongs in front of the glyph and is added before its position is compared; its
        // width is added only afterwards.
        x += gaps[i];
        QCOMPARE(glyph.text, QString(glyphs.at(i)));
        QCOMPARE(glyph.x, x);
        QCOMPARE(glyph.width, metrics.horizontalAdvance(glyph.text));
        QCOMPARE(glyph.lowered, lowered.at(i) == u'L');
        x += glyph.width;
    }
    // The pixel after a dot normally shows as the gap of the next glyph. After a last dot there is
    // no such glyph, so it is counted in the end of the layout.
    const bool endsWithDot = !glyphs.isEmpty() && glyphs.back() == u'\u00B7';
    QCOMPARE(layout.end, x + (endsWithDot ? 1 : 0));
    // The width has one pixel more than the glyphs and gaps take, so it is 1 and not 0 for an
    // empty text.
    QCOMPARE(ChemTextWidth(testFont(), nullptr, text), layout.end - start + 1);
}

void ChemTextTest::widthFormula() {
    // 1 + the glyph widths + 1 per non-number character after a number + 2 per "*".
    const QFont font = testFont(12);
    const QFontMetrics metrics(font);
    const auto w = [&](const QString& glyph) { return metrics.horizontalAdvance(glyph); };
    QCOMPARE(ChemTextWidth(font, nullptr, QString()), 1);
    // The 3 counts the characters that follow a number: the dot after 4, "H" after 5 and "O" after
    // 2. The 2 belongs to the single asterisk.
    QCOMPARE(ChemTextWidth(font, nullptr, "CuSO4*5H2O"), 1 + w("C") + w("u") + w("S") + 2 * w("O") +
                                                             w("4") + w(u"\u00B7"_qs) + w("5") +
                                                             w("H") + w("2") + 3 + 2);
    // Each of the two dots brings 2 pixels, the last one too, and no number adds anything: 2 x 2 =
    // 4.
    QCOMPARE(ChemTextWidth(font, nullptr, "**"), 1 + 2 * w(u"\u00B7"_qs) + 4);

    QImage image(200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font);
    // This overload measures with the painter's own font. The first 1 is the fixed pixel, the last
    // one stands before the "O" after the number.
    QCOMPARE(ChemTextWidth(painter, "H2O"), 1 + w("H") + w("2") + w("O") + 1);
}

// The offset is a third of the point size, rounded down: 8 gives 2, 10 gives 3 and 12 gives 4.
void ChemTextTest::loweredOffset() {
    // The qualified name is needed: inside the class the test of the same name hides the function.
    QCOMPARE(molverix::ui::loweredOffset(testFont(8)), 2);
    QCOMPARE(molverix::ui::loweredOffset(testFont(10)), 3);
    QCOMPARE(molverix::ui::loweredOffset(testFont(12)), 4);
    QFont pixels = testFont();
    // Setting a pixel size takes the point size away from the font, so the points have to be
    // worked out from the screen's resolution: 16 x 72 / 96 = 12.
    pixels.setPixelSize(16);
    if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()) != 96) {
        QSKIP("the pixel font case assumes a screen of 96 dots per inch");
    }
    QCOMPARE(molverix::ui::loweredOffset(pixels), 4); // 16 pixels are 12 points at 96 dots per inch
}

void ChemTextTest::paintsLoweredRunsBelowTheBaseline() {
    QImage image(120, 40, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the white ground the search for ink would find
    // leftovers.
    image.fill(Qt::white);
    const QFont font = testFont(10);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The last argument leaves the ground as it is; with false the rectangle is first filled
        // with the painter's brush.
        DrawChemText(painter, QRect(10, 5, 100, 30), "2H2", true);
    }
    // The layout starts at 11 because the text begins one pixel inside the rectangle, whose left
    // edge is 10.
    const ChemTextLayout layout = layOutChemText("2H2", QFontMetrics(font), 11);
    const auto& g = layout.glyphs;
    const auto first = inkIn(image, g[0].x, g[0].x + g[0].width);
    const auto letter = inkIn(image, g[1].x, g[1].x + g[1].width);
    const auto second = inkIn(image, g[2].x, g[2].x + g[2].width);
    QVERIFY(first && letter && second);
    // "2" and "H" stand on the same baseline; the lowered "2" stands 10 div 3 pixels lower.
    QCOMPARE(first->bottom, letter->bottom);
    QCOMPARE(second->bottom, letter->bottom + 3);
    QVERIFY(first->left >= 11);
}

// Makes the rectangle just wide enough for "H2", then one pixel narrower. With the width 1 + h +
// two its exclusive right edge is 21 + h + two, exactly where the digit ends; one pixel less must
// drop the digit whole, not cut it.
void ChemTextTest::drawsOnlyWholeGlyphs() {
    const QFont font = testFont(10);
    const QFontMetrics metrics(font);
    const int h = metrics.horizontalAdvance("H");
    const int two = metrics.horizontalAdvance("2");
    struct Case {
        const char* name;
        int width;
        bool twoDrawn;
    };
    // The rectangle starts at x = 20; glyphs start at 21. "2" ends (exclusive) at 21 + h + two.
    const Case cases[] = {
        {"the digit fits exactly", 1 + h + two, true},
        {"one pixel short of the digit", h + two, false},
    };
    for (const Case& c : cases) {
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // The rectangle is filled here, and a white brush keeps that filling from counting as
            // ink.
            painter.setBrush(Qt::white);
            DrawChemText(painter, QRect(20, 5, c.width, 30), "H2O", false);
        }
        const int digitAt = 21 + h;
        QVERIFY2(inkIn(image, 21, digitAt).has_value(), c.name);
        QVERIFY2(inkIn(image, digitAt, digitAt + two).has_value() == c.twoDrawn, c.name);
        // Nothing after the last drawn glyph: the "O" is never drawn in part.
        QVERIFY2(!inkIn(image, 20 + c.width, 200).has_value(), c.name);
    }
}

// Both calls draw no glyph, so only the ground differs: the first fills its rectangle, the second
// leaves it alone.
void ChemTextTest::emptyTextStillFillsTheRectangle() {
    QImage image(50, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setBrush(Qt::blue);
        DrawChemText(painter, QRect(5, 5, 20, 10), QString(), false);
        DrawChemText(painter, QRect(30, 5, 10, 10), QString(), true);
    }
    // The pen was left black, so a blue corner also shows that no outline is drawn.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::blue));
    // A QRect at 5, 5 of 20 by 10 ends at column 24 and row 14; the next pixel on the diagonal
    // must still be white.
    QCOMPARE(image.pixelColor(24, 14), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(25, 15), QColor(Qt::white));
    QCOMPARE(image.pixelColor(35, 10), QColor(Qt::white));
}

void ChemTextTest::leavesThePainterAsItWas() {
    QImage image(100, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFont font = testFont(9);
    painter.setFont(font);
    painter.setBrush(Qt::yellow);
    painter.setPen(Qt::red);
    // The formula has lowered digits and a dot, so the drawing goes through its special cases
    // before the painter's settings are compared.
    DrawChemText(painter, QRect(0, 0, 100, 30), "CuSO4*5H2O", false);
    QCOMPARE(painter.font(), font);
    QCOMPARE(painter.brush().color(), QColor(Qt::yellow));
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
}

// A run holds several characters in one glyph, so the glyphs are split at "|" here, and kinds and
// gaps have one entry per piece, not per character.
void ChemTextTest::rightToLeftRunsAreOneGlyph_data() {
    QTest::addColumn<QString>("text");
    // The glyphs, separated by "|".
    QTest::addColumn<QString>("glyphs");
    // R for a right-to-left run, L for a lowered glyph, _ for one on the baseline.
    QTest::addColumn<QString>("kinds");
    // Extra pixels between the end of the previous glyph and the start of each glyph.
    QTest::addColumn<QList<int>>("gaps");

    QTest::newRow("one Hebrew word") << u"מים"_qs << u"מים"_qs << "R" << QList<int>{0};
    QTest::newRow("words and a number between them")
        << u"מים 2 ליטר"_qs << u"מים 2 ליטר"_qs << "R" << QList<int>{0};
    // The run begins at its first Hebrew letter: the blank before it is a glyph of its own and
    // takes the pixel due after the number 4.
    QTest::newRow("a formula keeps its lowered digits before a Hebrew word")
        << u"H2SO4 חומצה"_qs << u"H|2|S|O|4| |חומצה"_qs << "_L__L_R"
        << QList<int>{0, 0, 1, 0, 0, 1, 0};
    QTest::newRow("a formula after an Arabic word")
        << u"ماء H2O"_qs << u"ماء| |H|2|O"_qs << "R__L_" << QList<int>{0, 0, 0, 0, 1};
    QTest::newRow("a digit after the run follows a letter and is lowered")
        << u"מים2"_qs << u"מים|2"_qs << "RL" << QList<int>{0, 0};
    // Inside a run the dot gets no extra pixels, since gaps exist only between glyphs.
    QTest::newRow("the asterisk of a run shows as the middle dot")
        << u"מלח*מים"_qs << u"מלח\u00B7מים"_qs << "R" << QList<int>{0};
    // The run ends with its last letter; the blank and the quantity after it follow the rules for
    // ordinary glyphs, with 1 pixel before the percent sign.
    QTest::newRow("trailing quantity stays outside")
        << u"תמיסה 10%"_qs << u"תמיסה| |1|0|%"_qs << "R____" << QList<int>{0, 0, 0, 0, 1};
}

void ChemTextTest::rightToLeftRunsAreOneGlyph() {
    QFETCH(QString, text);
    QFETCH(QString, glyphs);
    QFETCH(QString, kinds);
    QFETCH(QList<int>, gaps);

    const QFontMetrics metrics(testFont());
    const ChemTextLayout layout = layOutChemText(text, metrics, 3);
    const QStringList expected = glyphs.split(u'|');
    QCOMPARE(static_cast<qsizetype>(layout.glyphs.size()), expected.size());
    int x = 3;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ChemGlyph& glyph = layout.glyphs[static_cast<std::size_t>(i)];
        x += gaps[i];
        QCOMPARE(glyph.text, expected[i]);
        QCOMPARE(glyph.rightToLeft, kinds.at(i) == u'R');
        QCOMPARE(glyph.lowered, kinds.at(i) == u'L');
        QCOMPARE(glyph.x, x);
        // A run is measured shaped, as one piece.
        QCOMPARE(glyph.width, metrics.horizontalAdvance(glyph.text));
        x += glyph.width;
    }
    // No row ends with a dot outside a run, so nothing is added to the end here.
    QCOMPARE(layout.end, x);
}

void ChemTextTest::drawsRightToLeftRunsInTheirReadingOrder() {
    // The run looks exactly as the text engine draws the word by itself: letters from right to
    // left, Arabic letters joined; a glyph-by-glyph walk would draw them reversed and apart.
    struct Case {
        const char* name;
        QString text;
        QString run;
    };
    const Case cases[] = {
        {"Hebrew", u"H2O מים"_qs, u"מים"_qs},
        {"Hebrew words", u"NaCl תמיסה מימית"_qs, u"תמיסה מימית"_qs},
        {"Arabic", u"H2O ماء مقطر"_qs, u"ماء مقطر"_qs},
    };
    const QFont font = testFont(12);
    for (const Case& c : cases) {
        const ChemTextLayout layout = layOutChemText(c.text, QFontMetrics(font), 11);
        const ChemGlyph& run = layout.glyphs.back();
        // The comparison below cuts out the columns of the last glyph, so that glyph must be the
        // whole run.
        QVERIFY2(run.rightToLeft && run.text == c.run, c.name);
        QImage drawn(300, 40, QImage::Format_RGB32);
        QImage expected(300, 40, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(Qt::black);
            DrawChemText(painter, QRect(10, 5, 280, 30), c.text, true);
        }
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Drawing at a point takes the baseline, not the top: the rectangle's top of 5 plus
            // the ascent.
            painter.drawText(QPoint(run.x, 5 + QFontMetrics(font).ascent()), c.run);
        }
        // Only the run's columns are compared; the formula before it has its own rules.
        const QRect area(run.x, 0, run.width, 40);
        QVERIFY2(drawn.copy(area) == expected.copy(area), c.name);
        // Two empty areas would be equal too, so the run must have left ink.
        QVERIFY2(inkIn(drawn, run.x, run.x + run.width).has_value(), c.name);
    }
}

void ChemTextTest::cutsARightToLeftRunAtItsLastFittingCharacter() {
    // Too narrow for the whole run: the longest beginning that ends with a letter of the run and
    // fits is drawn in its reading order; nothing past the edge.
    const QFont font = testFont(12);
    const QFontMetrics metrics(font);
    const QString text = u"מים ליטר"_qs;
    // One pixel less than the first word, the blank and one letter need. That letter does not fit,
    // and the beginning before it ends with a blank, which is no letter of the run, so the first
    // word alone remains.
    const int room = metrics.horizontalAdvance(u"מים ל"_qs) - 1;
    QImage drawn(300, 40, QImage::Format_RGB32);
    QImage expected(300, 40, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    expected.fill(Qt::white);
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The added pixel makes up for the one left free at the left edge, so exactly room pixels
        // are there for glyphs.
        DrawChemText(painter, QRect(10, 5, room + 1, 30), text, true);
    }
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(11, 5 + metrics.ascent()), u"מים"_qs);
    }
    // The whole image is compared, which also covers everything to the right of the edge.
    QVERIFY(drawn == expected);
    QVERIFY(inkIn(drawn, 11, 11 + metrics.horizontalAdvance(u"מים"_qs)).has_value());
}

// Sets up the application object that fonts, metrics and the primary screen depend on.
QTEST_MAIN(ChemTextTest)
#include "chem_text_test.moc"
