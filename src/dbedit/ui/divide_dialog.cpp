// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/divide_dialog.h"

#include "app/app_settings.h"
#include "ui/help.h"
#include "ui/run_instance.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace molverix::dbedit {

namespace {

constexpr int kClientWidth = 317;
constexpr int kClientHeight = 121;

const ui::ControlPlace kCaptionPlace{"Label1", 6, 8, 305, 25};
const ui::ControlPlace kDivisorEditPlace{"Edit1", 48, 40, 225, 24};
// The three buttons are 77 wide and 84 apart, leaving gaps of 7 and equal margins: 36 on the left
// and 317 - 281 = 36 on the right.
const ui::ControlPlace kOkPlace{"OKBtn", 36, 84, 77, 27};
const ui::ControlPlace kCancelPlace{"CancelBtn", 120, 84, 77, 27};
const ui::ControlPlace kHelpPlace{"HelpBtn", 204, 84, 77, 27};

const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};

// The constructor registers the dialog here and the destructor takes it out again, so `instance`
// does not hand out a destroyed window.
ui::RunInstance<DivideDialog> g_instance;

} // namespace

DivideDialog::DivideDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("MnozDlg"));
    setFixedSize(kClientWidth, kClientHeight);
    // Set on the dialog itself, the bold font is inherited by the child controls.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    m_caption = ui::placeControl(new QLabel(this), kCaptionPlace);
    m_caption->setAlignment(Qt::AlignCenter);
    divisorEdit = ui::placeControl(new QLineEdit(this), kDivisorEditPlace);
    m_okButton = ui::placeControl(new QPushButton(QStringLiteral("OK"), this), kOkPlace);
    m_cancelButton = ui::placeControl(new QPushButton(this), kCancelPlace);
    m_helpButton = ui::placeControl(new QPushButton(this), kHelpPlace);
    // As the default button, OK also answers Enter pressed in the divisor edit.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &DivideDialog::checkAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this,
            [] { ui::showHelpTopic(kDivideHelpContext); });
    ui::setHelpContext(this, kDivideHelpContext);
    applyLanguage();
    // Adoption comes last, when the controls exist and carry their texts.
    g_instance.adopt(this);
}

DivideDialog::~DivideDialog() {
    g_instance.release(this);
}

DivideDialog& DivideDialog::instance() {
    return g_instance.get();
}

void DivideDialog::applyLanguage() {
    m_caption->setText(ui::toQString(divideCaption(app::currentLanguage())));
    m_cancelButton->setText(ui::pickText(kCancel));
    m_helpButton->setText(ui::pickText(kHelp));
}

// Keeps the whole proposal because `checkAndAccept` measures the typed divisor against it. Limits
// and text stay until the next call, so a shared dialog needs a fresh proposal before each use.
void DivideDialog::setProposal(const DivideProposal& proposal) {
    m_limits = proposal;
    divisorEdit->setText(ui::toQString(proposal.proposedDivisor));
}

// Leaves the dialog open with the whole text selected, so the next key typed replaces the refused
// divisor.
void DivideDialog::refuse() {
    divisorEdit->selectAll();
    divisorEdit->setFocus();
}

// An invalid divisor can't be confirmed: the user gets an error and returns to the edit. One that
// is too small or too large is only questioned, and OK lets it through. Every path that doesn't
// return early ends in `accept`.
void DivideDialog::checkAndAccept() {
    const app::Language language = app::currentLanguage();
    // Only OK counts as consent; any other result sends the user back to the edit.
    const auto ask = [this](const std::string& text) {
        QApplication::beep();
        return ui::showMessageBox(this, ui::toQString(text), QMessageBox::Warning,
                                  QMessageBox::Ok | QMessageBox::Cancel,
                                  kDivideHelpContext) == QMessageBox::Ok;
    };
    // The check gets the typed text together with the limits from `setProposal`, and `m_divisor`
    // for its result.
    switch (checkDivisor(ui::fromQString(divisorEdit->text()), m_limits, m_divisor)) {
    case DivisorCheck::Invalid:
        QApplication::beep();
        ui::showMessageBox(this, ui::toQString(invalidDivisorMessage(language)),
                           QMessageBox::Critical, QMessageBox::Ok, kDivideHelpContext);
        refuse();
        return;
    // For example, answering Cancel here runs `refuse` and keeps the dialog open, while OK breaks
    // out of the switch and closes it as accepted.
    case DivisorCheck::TooSmall:
        if (!ask(tooSmallDivisorQuestion(language))) {
            refuse();
            return;
        }
        break;
    case DivisorCheck::TooLarge:
        if (!ask(tooLargeDivisorQuestion(language))) {
            refuse();
            return;
        }
        break;
    case DivisorCheck::Accept:
        break;
    }
    accept();
}

} // namespace molverix::dbedit
