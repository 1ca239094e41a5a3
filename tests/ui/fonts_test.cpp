// SPDX-License-Identifier: GPL-3.0-or-later

// The design's font names drawn in the faces installed here, and the main window's headings,
// which keep to their columns at every width and in both languages.

#include "app/app_settings.h"
#include "ui/ui_support.h"

#include "window_fixture.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using molverix::testing::WindowFixture;
namespace app = molverix::app;
namespace ui = molverix::ui;
using molverix::worksheet::MainWindow;

namespace {

// Checks how design font names resolve to installed faces and how heading fonts are shrunk to fit.
// The substitutes are installed once, before any test resolves a font. `fittingHeadingFont` is
// first tried on hand-made labels, then the real main window is taken through languages and
// widths, and `headingsFault` measures the headings anew from their texts and labels instead of
// relying on the fitting code. Headings are looked up by object name, "Label" and a number.
QLabel* heading(MainWindow* main, int number) {
    return main->findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
}

void chooseLanguage(MainWindow* main, const char* item) {
    auto* bar = main->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    auto* menu = main->findChild<QMenu*>(QStringLiteral("NLanguage"));
    // The menu is opened from the bar and waited for, because the place of an item can be clicked
    // only once the menu is on screen.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    auto* action = main->findChild<QAction*>(QString::fromLatin1(item));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// What is wrong with one row of headings (coefficient, compound, mass) in `font`: a text cut by
// its label, or two texts closer than four pixels; empty when nothing is.
QString rowFault(MainWindow* main, std::initializer_list<int> numbers, const QFont& font) {
    const QFontMetrics metrics(font);
    // Far enough to the left that the first heading of a row is never too close to a neighbour.
    int previousRight = -1000;
    for (const int number : numbers) {
        const QLabel* label = heading(main, number);
        const int width = metrics.horizontalAdvance(label->text());
        if (width > label->width()) {
            return QStringLiteral("Label%1 \"%2\" is cut: %3 > %4")
                .arg(number)
                .arg(label->text())
                .arg(width)
                .arg(label->width());
        }
        // The texts are taken as centred, so the gap is measured between texts and not between
        // labels, which may overlap. A 60 pixel text in a 90 pixel label at x 100 runs from 115 to
        // 175, and the next text must start at 179 or later. The numbers must therefore be given
        // from left to right.
        const int left = label->x() + (label->width() - width) / 2;
        if (left - previousRight < 4) {
            return QStringLiteral("Label%1 \"%2\" runs into the heading before it")
                .arg(number)
                .arg(label->text());
        }
        previousRight = left + width;
    }
    return {};
}

QString headingsFault(MainWindow* main, const QFont& font) {
    // The two rows are measured separately, and the second only when the first has no fault, so
    // the message names the first fault found.
    QString fault = rowFault(main, {9, 2, 4}, font);
    return fault.isEmpty() ? rowFault(main, {11, 6, 8}, font) : fault;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::installFontSubstitutes(); }

    void designNamesAreDrawnInFacesOfTheSameWidths() {
        // The face to expect on this machine: the family itself where it is installed, otherwise
        // its Liberation counterpart, chosen by the first letter of the name (A, T, or anything
        // else for Courier New).
        const auto face = [](const char* family) {
            return QFontDatabase::hasFamily(QString::fromLatin1(family))
                       ? QString::fromLatin1(family)
                       : QString::fromLatin1(family[0] == 'A'   ? "Liberation Sans"
                                             : family[0] == 'T' ? "Liberation Serif"
                                                                : "Liberation Mono");
        };
        struct Case {
            const char* name;
            QString expected;
        };
        const Case cases[] = {
            {"Arial Cyr", face("Arial")},
            {"Arial CE", face("Arial")},
            {"Arial Greek", face("Arial")},
            {"Arial Tur", face("Arial")},
            {"Arial Baltic", face("Arial")},
            {"Times New Roman Cyr", face("Times New Roman")},
            {"Courier New CE", face("Courier New")},
            {"Arial", face("Arial")},
        };
        const QString russian = QStringLiteral("Исходные вещества");
        for (const Case& c : cases) {
            QFont font(QString::fromLatin1(c.name));
            font.setPointSize(14);
            font.setBold(true);
            // `QFontInfo` tells the family really used; the font itself would only repeat the name
            // it was asked for.
            QCOMPARE(QFontInfo(font).family(), c.expected);
            QFont expected(c.expected);
            expected.setPointSize(14);
            expected.setBold(true);
            // Measured on Cyrillic text, since a face lacking those letters would draw them from
            // another one with other widths.
            QCOMPARE(QFontMetrics(font).horizontalAdvance(russian),
                     QFontMetrics(expected).horizontalAdvance(russian));
        }

        // A family of the settings with a suffix of its own is drawn as the family.
        ui::installFontSubstitute("DejaVu Serif Tur");
        QCOMPARE(QFontInfo(QFont(QStringLiteral("DejaVu Serif Tur"))).family(),
                 QFontInfo(QFont(QStringLiteral("DejaVu Serif"))).family());
    }

    void headingsShrinkUntilWholeAndApart() {
        QWidget window;
        QFont design(QStringLiteral("Liberation Sans"));
        design.setPointSize(14);
        design.setBold(true);
        const QString text = QStringLiteral("Навески");
        // The boxes below are built from this measured width, so each case stays tight or roomy
        // whatever the face's exact metrics are.
        const int textWidth = QFontMetrics(design).horizontalAdvance(text); // about 85 pixels
        struct Case {
            const char* name;
            QRect first;
            QString firstText;
            QRect second;
            // A range, because the size reached depends on how the face rounds its widths. Equal
            // bounds demand one exact size.
            int expectedAtMost; // points
            int expectedAtLeast;
        };
        // Take a text of 85 pixels in the overlapping case: the first text ends at 87 and the
        // second starts at 67. For a text of width w the gap is 65 - w, so four free pixels need w
        // of at most 61, roughly 10 points, inside the range 9 to 13. With the first text empty,
        // the same boxes must leave the full 14 points.
        const Case cases[] = {
            {"room enough", {0, 0, textWidth + 10, 24}, text, {textWidth + 20, 0, 90, 24}, 14, 14},
            {"boxes overlapping: texts apart",
             {0, 0, textWidth + 4, 24},
             text,
             {textWidth - 20, 0, textWidth + 4, 24},
             13,
             9},
            {"a label narrower than its text",
             {0, 0, textWidth / 2, 24},
             text,
             {200, 0, 90, 24},
             8,
             6},
            {"an empty label is passed over",
             {0, 0, textWidth + 4, 24},
             QString(),
             {textWidth - 20, 0, textWidth + 4, 24},
             14,
             14},
            {"nothing fits: the smallest size", {0, 0, 5, 24}, text, {200, 0, 90, 24}, 6, 6},
        };
        for (const Case& c : cases) {
            QLabel first(c.firstText, &window);
            first.setGeometry(c.first);
            QLabel second(text, &window);
            second.setGeometry(c.second);
            // One row of two labels, with four pixels as the least gap between their texts.
            const QFont fitting = ui::fittingHeadingFont(design, {{&first, &second}}, 4);
            QVERIFY2(fitting.pointSize() <= c.expectedAtMost, c.name);
            QVERIFY2(fitting.pointSize() >= c.expectedAtLeast, c.name);
            QCOMPARE(fitting.family(), design.family());
            QVERIFY(fitting.bold());
            // At 6 points the shrinking stops whether or not the texts fit, as the five pixel
            // label shows, so fit and gap are checked above that size only.
            if (fitting.pointSize() > 6) {
                const QFontMetrics metrics(fitting);
                const int secondWidth = metrics.horizontalAdvance(text);
                const int secondLeft = c.second.x() + (c.second.width() - secondWidth) / 2;
                QVERIFY2(secondWidth <= c.second.width(), c.name);
                if (!c.firstText.isEmpty()) {
                    const int firstWidth = metrics.horizontalAdvance(c.firstText);
                    QVERIFY2(firstWidth <= c.first.width(), c.name);
                    QVERIFY2(secondLeft - (c.first.x() + (c.first.width() - firstWidth) / 2 +
                                           firstWidth) >=
                                 4,
                             c.name);
                }
            }
        }
        // A font sized in pixels shrinks in pixels.
        QFont pixels = design;
        // Setting a pixel size makes `pointSize()` return -1, so code that looked at points alone
        // could not shrink this font. The lower limit checked here is 8 pixels.
        pixels.setPixelSize(19);
        QLabel narrow(text, &window);
        narrow.setGeometry(0, 0, textWidth / 2, 24);
        const QFont fitting = ui::fittingHeadingFont(pixels, {{&narrow}}, 4);
        QVERIFY(fitting.pixelSize() < 19 && fitting.pixelSize() >= 8);
        QVERIFY(QFontMetrics(fitting).horizontalAdvance(text) <= narrow.width());
    }

    void headingsKeepToTheirColumnsAtEveryWidth() {
        WindowFixture fixture;
        MainWindow* main = fixture.start();
        QCOMPARE(app::currentLanguage(), app::Language::Russian);
        const int designSize = app::settings().graphFontSize;
        // Starts narrow, so the first language is already fitted where room is scarce.
        main->resize(632, main->height());
        // Russian comes again after English, so the texts are also changed back and fitted a
        // second time.
        for (const char* language : {"NRussian", "NEnglish", "NRussian"}) {
            // The new texts are fitted at once, at the narrow width the last run ended with;
            // then at every width.
            chooseLanguage(main, language);
            // 0 stands for leaving the width alone, which checks the fit made by the language
            // change itself, before any resize could trigger another.
            for (const int width : {0, 1272, 1024, 800, 632}) {
                if (width != 0) {
                    main->resize(width, main->height());
                }
                // Names the width the window really has, which may differ from the one asked for.
                const QString where = QStringLiteral("%1 at %2").arg(language).arg(main->width());
                const QFont font = heading(main, 9)->font();
                // The font keeps the design's name; the installed face comes in only when it is
                // drawn.
                QCOMPARE(font.family(), QString("Arial Cyr"));
                QVERIFY(font.bold());
                // All twelve headings share one font, so the tightest place in either row decides
                // the size for the rest.
                for (int number = 1; number <= 12; ++number) {
                    QCOMPARE(heading(main, number)->font(), font);
                }
                QVERIFY2(font.pointSize() <= designSize, qPrintable(where));
                const QString fault = headingsFault(main, font);
                QVERIFY2(fault.isEmpty(), qPrintable(where + ": " + fault));
                // No larger size would do.
                if (font.pointSize() < designSize) {
                    QFont larger = font;
                    larger.setPointSize(font.pointSize() + 1);
                    QVERIFY2(!headingsFault(main, larger).isEmpty(), qPrintable(where));
                }
                if (main->width() == 1272) {
                    QCOMPARE(font.pointSize(), designSize); // room enough for the design size
                }
            }
        }
        // Narrow and Russian, the headings are smaller than the design size.
        main->resize(632, main->height());
        // Shows that the narrow case really forces a smaller size; if everything fitted at the
        // design size, the checks above would prove nothing about shrinking.
        QVERIFY(heading(main, 2)->font().pointSize() < designSize);
        fixture.stop();
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
