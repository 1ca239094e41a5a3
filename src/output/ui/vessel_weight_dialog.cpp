// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/ui/vessel_weight_dialog.h"

#include "app/text_helpers.h"
#include "output/protocol.h"
#include "ui/help.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace molverix::output {

namespace {

// Asks for a vessel weight in a small fixed-size modal window and stores it in the value shared
// through vesselWeight(). Each run fills the field from that value, and only OK with a readable
// number writes it back. Cancel closes the dialog and leaves the value alone.
constexpr int kHelpContext = 71256;

const ui::TextPair kCaption{"Ввод веса посуды", "Enter the weight to add"};
const ui::TextPair kOk{"OK", "OK"};
const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};
const ui::TextPair kNotNumberStart{"Не получается преобразование", "Invalid transform"};
const ui::TextPair kNotNumberEnd{"в число", "to digital value"};

constexpr ui::ControlPlace kWeightEditPlace{"Edit1", 82, 8, 97, 22};
constexpr ui::ControlPlace kButtons[] = {
    {"OKBtn", 8, 44, 77, 27}, {"CancelBtn", 92, 44, 77, 27}, {"HelpBtn", 176, 44, 77, 27}};

} // namespace

VesselWeightDialog::VesselWeightDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MassPlusDlg"));
    setFixedSize(261, 78);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    ui::setHelpContext(this, kHelpContext);

    m_weightEdit = ui::placeControl(new QLineEdit(QStringLiteral("0"), this), kWeightEditPlace);
    QPushButton** buttons[] = {&m_okButton, &m_cancelButton, &m_helpButton};
    // The member list and kButtons run in the same order, so index 0 is OK, 1 Cancel and 2 Help.
    // Automatic default is switched off so that Enter presses OK even when another button has the
    // focus.
    for (std::size_t i = 0; i < 3; ++i) {
        *buttons[i] = ui::placeControl(new QPushButton(this), kButtons[i]);
        (*buttons[i])->setAutoDefault(false);
    }
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &VesselWeightDialog::checkAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [] { ui::showHelpTopic(kHelpContext); });
    applyLanguage();
}

void VesselWeightDialog::applyLanguage() {
    setWindowTitle(ui::pickText(kCaption));
    m_okButton->setText(ui::pickText(kOk));
    m_cancelButton->setText(ui::pickText(kCancel));
    m_helpButton->setText(ui::pickText(kHelp));
}

bool VesselWeightDialog::askVesselWeight() {
    // Refilling the field drops text left from a cancelled run. OK reads this text back, so the
    // stored number has the precision shown here.
    m_weightEdit->setText(ui::toQString(fixedText(vesselWeight(), 5)));
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // Subtracting the dialog's own centre turns the screen centre into a top-left corner: on a
        // 1920 by 1080 screen at the origin, (959, 539) minus (130, 38) gives (829, 501).
        move(screen->geometry().center() - rect().center());
    }
    m_weightEdit->setFocus();
    m_weightEdit->selectAll();
    return exec() == QDialog::Accepted;
}

void VesselWeightDialog::checkAndAccept() {
    double value = 0;
    const std::string text = ui::fromQString(m_weightEdit->text());
    // The number is parsed into a local first, so a refused text never changes the shared weight.
    if (app::TextToReal(text, value)) {
        vesselWeight() = value;
        accept();
        return;
    }
    QApplication::beep();
    // The refused text stays in the field and is quoted in the message, and since accept() is not
    // called the user can correct it.
    ui::showMessageBox(this,
                       ui::pickText(kNotNumberStart) + QStringLiteral(" \"") +
                           m_weightEdit->text() + QStringLiteral("\" ") +
                           ui::pickText(kNotNumberEnd),
                       QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
    m_weightEdit->setFocus();
}

} // namespace molverix::output
