// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/main_window.h"

#include "ui/compound_combo_box.h"
#include "ui/line_edit_accessible.h"
#include "ui/ui_support.h"
#include "worksheet/ui/window_support.h"
#include "worksheet/worksheet_store.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>
#include <limits>

// The main window's controls at their design places, the size it starts with, and the layout
// recomputed on every resize.

namespace molverix::worksheet {

namespace {

// The window's design place and size before the worksheet layout resizes it.
constexpr int kDesignLeft = 116;
constexpr int kDesignTop = 93;
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 420;
// The sizing frame the layout rules count with, on each side.
constexpr int kSizingFrame = 4;
// The narrowest client width the window is given and the narrowest the layout computes with.
constexpr int kMinimumClientWidth = 632;
constexpr int kMinimumLayoutWidth = 602;
constexpr int kSystemFontPixels = 13;

// Worksheet rows: row r of a side at top 32 + 32 (r - 1).
constexpr int kFirstRowTop = 32;
constexpr int kRowPitch = 32;
constexpr int kLineHeight = 25;
constexpr int kCoefficientWidth = 73;
constexpr int kCompoundWidth = 156;
constexpr int kMassWidth = 73;
constexpr int kReagentLefts[] = {3, 79, 238};
constexpr int kProductLefts[] = {321, 397, 556};
constexpr int kVisibleEntries = 12;
constexpr int kEntryHeight = 19;
constexpr int kSearchTipPixels = 11;

constexpr Place kReagentFramePlace{0, 6, 314, 278};
constexpr Place kProductFramePlace{318, 6, 314, 278};
constexpr Place kAutoFramePlace{179, 287, 270, 22};
constexpr Place kAutoCoefficientsPlace{189, 289, 258, 17};
constexpr Place kAutoCaptionPlace{176, 288, 0, 0};
constexpr Place kBalanceLabelPlace{8, 320, 0, 0};
constexpr int kSolutionLabelTop = 320;

// The shadowed headings: the first of each pair blue, the second yellow one pixel further right
// and down, drawn over it.
struct Heading {
    int number; // LabelN
    Place place;
    bool light;
};
constexpr Heading kHeadings[] = {
    {9, {2, 7, 74, 24}, false},   {10, {3, 8, 74, 24}, true},   {11, {320, 7, 74, 24}, false},
    {12, {321, 8, 74, 24}, true}, {2, {82, 7, 145, 24}, false}, {1, {83, 8, 145, 24}, true},
    {4, {225, 7, 90, 24}, false}, {3, {226, 8, 90, 24}, true},  {6, {400, 7, 145, 24}, false},
    {5, {401, 8, 145, 24}, true}, {8, {555, 7, 74, 24}, false}, {7, {556, 8, 74, 24}, true},
};
// The width a label needs for its text in its font; the height of one line even when empty.
void sizeToText(QLabel* label) {
    const QFontMetrics metrics(label->font());
    label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

} // namespace

int MainWindow::initialWidth(int screenWidth, int windowHeight) {
    int width = screenWidth;
    if (kDesignWidth + 2 * kSizingFrame > width) {
        width = kDesignWidth + 2 * kSizingFrame;
    }
    if (3 * windowHeight < width) {
        width = 3 * windowHeight;
    }
    return width;
}

void MainWindow::createControls() {
    QFont systemFont = font();
    systemFont.setPixelSize(kSystemFontPixels);
    setFont(systemFont);
    setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
    // A screen reader reads the coefficients and masses whole (see line_edit_accessible.h).
    ui::installLineEditAccessible();

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    auto makeBevel = [this](const char* name, const Place& place) {
        auto* bevel = new QFrame(m_client);
        bevel->setObjectName(QString::fromLatin1(name));
        bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        bevel->setGeometry(place.left, place.top, place.width, place.height);
        return bevel;
    };
    m_reagentFrame = makeBevel("Bevel1", kReagentFramePlace);
    m_productFrame = makeBevel("Bevel2", kProductFramePlace);
    m_autoFrame = makeBevel("Bevel3", kAutoFramePlace);

    for (const Heading& heading : kHeadings) {
        const QByteArray name = "Label" + QByteArray::number(heading.number);
        QLabel* label = makeFixedLabel(m_client, name.constData(), heading.place);
        label->setWordWrap(false);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        setTextColour(label, heading.light ? Qt::yellow : Qt::blue);
        m_headings[static_cast<std::size_t>(heading.number)] = label;
    }

    m_items = new QStringListModel(this);
    for (int line = 1; line <= lines::kLineCount; ++line) {
        const int* lefts = lines::isProductLine(line) ? kProductLefts : kReagentLefts;
        const int top = kFirstRowTop + kRowPitch * ((line - 1) % lines::kReagentLines);

        auto* coefficient = new QLineEdit(m_client);
        coefficient->setObjectName(QStringLiteral("K%1").arg(line));
        coefficient->setGeometry(lefts[0], top, kCoefficientWidth, kLineHeight);
        coefficient->setMaxLength(kCoefficientChars);
        coefficient->setContextMenuPolicy(Qt::CustomContextMenu);
        coefficient->installEventFilter(this);
        connect(coefficient, &QLineEdit::textEdited, this,
                [this, line] { coefficientTyped(line); });
        // Whoever writes the text (the balancing, the restore, the user), the tip follows it.
        connect(coefficient, &QLineEdit::textChanged, this,
                [this, line] { updateCoefficientTip(line); });
        connect(coefficient, &QWidget::customContextMenuRequested, this,
                [this, line, coefficient](const QPoint& at) {
                    openLockMenu(line, coefficient->mapToGlobal(at), false);
                });

        auto* compound = new ui::CompoundComboBox(m_client);
        compound->setObjectName(QStringLiteral("MendKeyComboBox%1").arg(line));
        compound->setGeometry(lefts[1], top, kCompoundWidth, kLineHeight);
        // The sixteen lists show one model, so a long compound table is held once; their width
        // is the layout's, never measured over every entry.
        compound->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        compound->setModel(m_items);
        compound->setMaxVisibleItems(kVisibleEntries);
        compound->setItemHeight(kEntryHeight);
        QFont tip(QStringLiteral("MS Sans Serif"));
        tip.setPixelSize(kSearchTipPixels);
        compound->setHintFont(tip);
        compound->installEventFilter(this);
        connect(compound, &ui::KeyComboBox::changed, this, [this, line] { compoundChosen(line); });

        auto* mass = new QLineEdit(m_client);
        mass->setObjectName(QStringLiteral("E%1").arg(line));
        mass->setGeometry(lefts[2], top, kMassWidth, kLineHeight);
        mass->installEventFilter(this);
        connect(mass, &QLineEdit::textEdited, this, [this, line] { massTyped(line); });
    }

    m_autoCaption = new QLabel(m_client);
    m_autoCaption->setObjectName(QStringLiteral("LabelAuto"));
    m_autoCaption->move(kAutoCaptionPlace.left, kAutoCaptionPlace.top);
    m_autoCaption->setText(autoCoefficientsRussianCaption());
    setTextColour(m_autoCaption, palette().color(QPalette::Button));
    sizeToText(m_autoCaption);
    // It only measures the Russian caption; hidden, it is not read out by a screen reader.
    m_autoCaption->hide();

    m_autoCoefficients = new QCheckBox(m_client);
    m_autoCoefficients->setObjectName(QStringLiteral("AutoKoeff"));
    m_autoCoefficients->setGeometry(kAutoCoefficientsPlace.left, kAutoCoefficientsPlace.top,
                                    kAutoCoefficientsPlace.width, kAutoCoefficientsPlace.height);
    connect(m_autoCoefficients, &QCheckBox::clicked, this, &MainWindow::toggleAutoCoefficients);

    // The verdict labels open their dialogs when clicked, or with Space or Enter while they have
    // the keyboard focus.
    const QString focusFrame = QStringLiteral("QLabel:focus { border: 1px dotted; }");
    m_balanceLabel = new QLabel(m_client);
    m_balanceLabel->setObjectName(QStringLiteral("LabelBalance"));
    m_balanceLabel->move(kBalanceLabelPlace.left, kBalanceLabelPlace.top);
    m_balanceLabel->setStyleSheet(focusFrame);
    m_balanceLabel->installEventFilter(this);
    sizeToText(m_balanceLabel);
    m_solutionLabel = new QLabel(m_client);
    m_solutionLabel->setObjectName(QStringLiteral("LabelSingle"));
    m_solutionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_solutionLabel->move(0, kSolutionLabelTop);
    m_solutionLabel->setStyleSheet(focusFrame);
    m_solutionLabel->installEventFilter(this);
    sizeToText(m_solutionLabel);
    for (QLabel* label : {m_balanceLabel, m_solutionLabel}) {
        label->setFocusPolicy(Qt::NoFocus);
        label->setCursor(Qt::PointingHandCursor);
    }

    // Tab runs line by line: coefficient, compound, mass; the reagents, then the products.
    QWidget* previous = nullptr;
    for (int line = 1; line <= lines::kLineCount; ++line) {
        for (const char* prefix : {"K", "MendKeyComboBox", "E"}) {
            auto* widget = m_client->findChild<QWidget*>(
                QString::fromLatin1(prefix) + QString::number(line), Qt::FindDirectChildrenOnly);
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
    setTabOrder(previous, m_autoCoefficients);
    setTabOrder(m_autoCoefficients, m_balanceLabel);
    setTabOrder(m_balanceLabel, m_solutionLabel);
}

int MainWindow::worksheetHeight() const {
    // The height of one line of the verdict, also while it shows two (placeSolutionLabel).
    const int verdictLine = QFontMetrics(m_solutionLabel->font()).height();
    return kSolutionLabelTop + 2 * verdictLine + m_menuBar->sizeHint().height();
}

lines::WindowPlacement MainWindow::fitToScreen(const lines::WindowPlacement& saved) const {
    // The screen under the middle of the saved place, else the window's own one.
    const auto middle = [](int start, int size) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(start) + size / 2,
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    const QScreen* shown = QGuiApplication::screenAt(
        QPoint(middle(saved.left, saved.width), middle(saved.top, saved.height)));
    if (shown == nullptr) {
        shown = screen();
    }
    if (shown == nullptr) {
        return saved;
    }
    const QRect area = shown->availableGeometry();
    // The frame the window manager drew, once the window is shown; before, the sizing frame and
    // the title bar the start size counts with.
    FrameMargins frame{kSizingFrame, kSizingFrame + style()->pixelMetric(QStyle::PM_TitleBarHeight),
                       kSizingFrame, kSizingFrame};
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    if (isVisible() && outer != inner) {
        frame = {inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    return fitPlacement(saved, {area.x(), area.y(), area.width(), area.height()}, frame,
                        kMinimumClientWidth, worksheetHeight());
}

void MainWindow::placeAtStart() {
    const int windowHeight =
        worksheetHeight() + 2 * kSizingFrame + style()->pixelMetric(QStyle::PM_TitleBarHeight);
    int screenWidth = kDesignWidth;
    if (const QScreen* shown = screen()) {
        screenWidth = shown->availableGeometry().width();
    }
    const int clientWidth =
        std::max(initialWidth(screenWidth, windowHeight) - 2 * kSizingFrame, kMinimumClientWidth);
    resize(clientWidth, worksheetHeight());
    // The design place is kept when the window fits there; a window as wide as the screen is
    // moved left so that none of it lies beyond the screen's right edge.
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        const int right = area.x() + area.width() - width() - 2 * kSizingFrame;
        move(std::max(area.x(), std::min(x(), right)), y());
    }
    layOutControls();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layOutControls();
}

void MainWindow::layOutControls() {
    if (m_solutionLabel == nullptr) {
        return; // a resize before the controls exist
    }
    const int d = std::max(width(), kMinimumLayoutWidth);
    const int half = (d - 4) / 2;
    m_reagentFrame->resize(half, m_reagentFrame->height());
    m_productFrame->setGeometry(m_reagentFrame->x() + half + 4, m_productFrame->y(), half,
                                m_productFrame->height());
    const int c = half - m_coefficientEdits[1]->width() - m_massEdits[1]->width();

    for (int line = 1; line <= lines::kLineCount; ++line) {
        QLineEdit* coefficient = m_coefficientEdits[line];
        ui::CompoundComboBox* compound = m_compoundBoxes[line];
        QLineEdit* mass = m_massEdits[line];
        compound->setItemHeight(coefficient->height() - 6);
        compound->resize(c - 12, compound->height());
        if (lines::isProductLine(line)) {
            coefficient->move(m_productFrame->x() + 3, coefficient->y());
            compound->move(coefficient->x() + coefficient->width() + 3, compound->y());
        }
        mass->move(compound->x() + compound->width() + 3, mass->y());
    }

    auto heading = [this](int number) { return m_headings[static_cast<std::size_t>(number)]; };
    heading(12)->move(m_coefficientEdits[9]->x(), heading(12)->y());
    heading(11)->move(heading(12)->x() - 1, heading(11)->y());
    heading(6)->setGeometry(m_compoundBoxes[9]->x(), heading(6)->y(), c - 13, heading(6)->height());
    heading(5)->setGeometry(heading(6)->x() + 1, heading(5)->y(), c - 13, heading(5)->height());
    heading(2)->setGeometry(m_compoundBoxes[1]->x(), heading(2)->y(), c - 13, heading(2)->height());
    heading(1)->setGeometry(heading(2)->x() + 1, heading(1)->y(), c - 13, heading(1)->height());
    heading(4)->move(m_reagentFrame->x() + m_reagentFrame->width() - heading(4)->width() - 1,
                     heading(4)->y());
    heading(3)->move(heading(4)->x() + 1, heading(3)->y());
    heading(7)->move(m_massEdits[9]->x(), heading(7)->y());
    heading(8)->move(heading(7)->x() - 1, heading(8)->y());
    fitHeadings();

    const int pitch = m_coefficientEdits[2]->y() - m_coefficientEdits[1]->y();
    if (pitch - 2 < m_coefficientEdits[1]->height()) {
        for (int line = 1; line <= lines::kLineCount; ++line) {
            m_coefficientEdits[line]->resize(m_coefficientEdits[line]->width(), pitch - 2);
            m_massEdits[line]->resize(m_massEdits[line]->width(), pitch - 2);
            m_compoundBoxes[line]->setItemHeight(pitch - 8);
        }
    }

    const int frameHeight =
        m_coefficientEdits[16]->y() + m_coefficientEdits[16]->height() - m_reagentFrame->y() + 3;
    m_reagentFrame->resize(m_reagentFrame->width(), frameHeight);
    m_productFrame->resize(m_productFrame->width(), frameHeight);

    const int o = m_reagentFrame->x() + m_reagentFrame->width() + m_productFrame->x();
    const int autoWidth = m_autoCaption->width() + 24;
    m_autoCoefficients->setGeometry((o - autoWidth) / 2 + 4,
                                    m_reagentFrame->y() + m_reagentFrame->height() + 6, autoWidth,
                                    m_autoCoefficients->height());
    const int frameWidth = autoWidth + 14;
    m_autoFrame->setGeometry((o - frameWidth) / 2, m_autoCoefficients->y() - 3, frameWidth,
                             m_autoFrame->height());
    placeSolutionLabel();
}

void MainWindow::fitHeadings() {
    if (!m_headingFont) {
        return; // the headings get their font after the first layout
    }
    // The blue heading of each pair stands for it; its yellow shadow lies one pixel further on,
    // inside the gap.
    constexpr int kHeadingGap = 4;
    auto heading = [this](int number) -> const QLabel* {
        return m_headings[static_cast<std::size_t>(number)];
    };
    const QFont fitting = ui::fittingHeadingFont(
        *m_headingFont,
        {{heading(9), heading(2), heading(4)}, {heading(11), heading(6), heading(8)}}, kHeadingGap);
    for (std::size_t number = 1; number < m_headings.size(); ++number) {
        if (m_headings[number]->font() != fitting) {
            m_headings[number]->setFont(fitting);
        }
    }
}

void MainWindow::placeSolutionLabel() {
    sizeToText(m_solutionLabel);
    const int right = m_productFrame->x() + m_productFrame->width() - 8;
    // A verdict with its note ("...; разброс коэффициентов шире полей") may not fit beside the
    // balance verdict in a narrow window: the note then goes on a second line, for which the
    // window keeps room below the verdicts.
    QString text = m_solutionLabel->text();
    text.replace(QStringLiteral(";\n"), QStringLiteral("; "));
    const int balanceRight =
        m_balanceLabel->text().isEmpty() ? 0 : m_balanceLabel->x() + m_balanceLabel->width() + 8;
    int top = kSolutionLabelTop;
    if (right - m_solutionLabel->width() < balanceRight && text.contains(QStringLiteral("; "))) {
        text.replace(QStringLiteral("; "), QStringLiteral(";\n"));
        m_solutionLabel->setText(text);
        const QFontMetrics metrics(m_solutionLabel->font());
        m_solutionLabel->resize(metrics.size(0, text));
        // Two lines are a little taller than the room of two label heights: they end with it.
        top = std::min(top, kSolutionLabelTop + 2 * metrics.height() - m_solutionLabel->height());
    } else if (m_solutionLabel->text() != text) {
        m_solutionLabel->setText(text);
        sizeToText(m_solutionLabel);
    }
    m_solutionLabel->move(right - m_solutionLabel->width(), top);
}

} // namespace molverix::worksheet
