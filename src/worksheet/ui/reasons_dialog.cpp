// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/reasons_dialog.h"

#include "app/app_settings.h"
#include "ui/help.h"
#include "worksheet/ui/window_support.h"

#include <QLabel>
#include <QPushButton>

namespace molverix::worksheet {

namespace {

// Builds a fixed-size modal dialog whose labels share one area above the buttons, and switches
// them to match the result of a balancing pass. The constructor creates the controls and then has
// `applyLanguage` write the texts that depend on the language; `fill` sets the element lists and
// the visibility, and `showReasons` fills, centres and runs the dialog. The help number below
// serves both the dialog's own help context and the Help button.
constexpr int kHelpContext = 71258;
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 148;

const TextPair kCaption{"Причины отсутствия решения", "Reasons of invalid solution"};
// The explanations (Label1, Label3, Label5, Label6) are the core's texts, which the command
// line prints too (`balance::solutionReasonText`).
const TextPair kHelp{"Справка", "Help"};
const TextPair kReagentsOnlyListName{"Элементы только в исходных", "Elements in reagents only"};
const TextPair kProductsOnlyListName{"Элементы только в продуктах", "Elements in products only"};

// The language is read at each call, so labels already filled keep their old text until
// `applyLanguage` runs again.
QString reasonText(balance::ReasonLabel label) {
    return QString::fromUtf8(balance::solutionReasonText(label, app::currentLanguage()));
}

} // namespace

ReasonsDialog::ReasonsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSolution"));
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui::setHelpContext(this, kHelpContext);

    m_reagentsOnlyHeading = makeFixedLabel(this, "Label1", {8, 0, 361, 33});
    m_reagentsOnlyList = makeFixedLabel(this, "Label2", {8, 32, 361, 25});
    m_productsOnlyHeading = makeFixedLabel(this, "Label3", {8, 56, 361, 33});
    m_productsOnlyList = makeFixedLabel(this, "Label4", {8, 88, 361, 25});
    // This label spans heights 0 to 105 and so lies over the headings and lists; `fill` decides
    // which of them show. The buttons start at 120, below them all.
    m_proportionsText = makeFixedLabel(this, "Label5", {0, 0, 377, 105});
    m_locksText = makeFixedLabel(this, "Label6", {8, 24, 369, 81});
    for (QLabel* label : {m_reagentsOnlyList, m_productsOnlyList, m_proportionsText, m_locksText}) {
        setTextColour(label, Qt::red);
    }
    m_proportionsText->hide();

    m_okButton = ui::placeControl(new QPushButton(QStringLiteral("OK"), this),
                                  {"BitBtn1", 112, 120, 65, 25});
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_helpButton = ui::placeControl(new QPushButton(this), {"BitBtn2", 200, 120, 65, 25});
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter still
    // presses OK while Help has the focus.
    m_helpButton->setAutoDefault(false);
    connect(m_helpButton, &QPushButton::clicked, this, &ReasonsDialog::showHelp);

    // Comes last because it writes to the labels and the Help button created above.
    applyLanguage();
}

void ReasonsDialog::applyLanguage() {
    setWindowTitle(pickText(kCaption));
    m_reagentsOnlyHeading->setText(reasonText(balance::ReasonLabel::ReagentsOnly));
    m_productsOnlyHeading->setText(reasonText(balance::ReasonLabel::ProductsOnly));
    m_proportionsText->setText(reasonText(balance::ReasonLabel::Proportions));
    m_locksText->setText(reasonText(balance::ReasonLabel::Locks));
    m_reagentsOnlyList->setAccessibleDescription(pickText(kReagentsOnlyListName));
    m_productsOnlyList->setAccessibleDescription(pickText(kProductsOnlyListName));
    m_helpButton->setText(pickText(kHelp));
    // Repeated in `fill`, since the headings change here and the lists change there.
    nameHeadingWithList(m_reagentsOnlyHeading, m_reagentsOnlyList);
    nameHeadingWithList(m_productsOnlyHeading, m_productsOnlyList);
}

void ReasonsDialog::fill(const balance::SolutionReasons& reasons) {
    m_reagentsOnlyList->setText(QString::fromStdString(balance::joinSymbols(reasons.reagentsOnly)));
    m_productsOnlyList->setText(QString::fromStdString(balance::joinSymbols(reasons.productsOnly)));
    // Each flag is applied whether true or false, so no explanation from an earlier fill stays
    // visible.
    m_reagentsOnlyHeading->setVisible(reasons.showReagentsOnly);
    m_productsOnlyHeading->setVisible(reasons.showProductsOnly);
    m_proportionsText->setVisible(reasons.proportionsImpossible);
    m_locksText->setVisible(reasons.locksImpossible);
    nameHeadingWithList(m_reagentsOnlyHeading, m_reagentsOnlyList);
    nameHeadingWithList(m_productsOnlyHeading, m_productsOnlyList);
}

void ReasonsDialog::showReasons(const balance::SolutionReasons& reasons) {
    fill(reasons);
    centreOnScreen(this);
    // A reused dialog would otherwise keep the focus where it was left, for example on Help.
    m_okButton->setFocus();
    // Blocks until the dialog closes, so everything above must be done first.
    exec();
}

void ReasonsDialog::showHelp() {
    ui::showHelpTopic(kHelpContext);
}

} // namespace molverix::worksheet
