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

constexpr int kHelpContext = 71256;

const ui::TextPair kCaption{"Ввод веса посуды", "Enter the weight to add"};
const ui::TextPair kOk{"OK", "OK"};
const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};
const ui::TextPair kNotNumberStart{"Не получается преобразование", "Invalid transform"};
const ui::TextPair kNotNumberEnd{"в число", "to digital value"};

constexpr ui::ControlPlace kEdit1{"Edit1", 82, 8, 97, 22};
constexpr ui::ControlPlace kButtons[] = {
    {"OKBtn", 8, 44, 77, 27}, {"CancelBtn", 92, 44, 77, 27}, {"HelpBtn", 176, 44, 77, 27}};

} // namespace

TMassPlusDlg::TMassPlusDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MassPlusDlg"));
    setFixedSize(261, 78);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    ui::SetHelpContext(this, kHelpContext);

    Edit1 = ui::PlaceControl(new QLineEdit(QStringLiteral("0"), this), kEdit1);
    QPushButton** buttons[] = {&OKBtn, &CancelBtn, &HelpBtn};
    for (std::size_t i = 0; i < 3; ++i) {
        *buttons[i] = ui::PlaceControl(new QPushButton(this), kButtons[i]);
        (*buttons[i])->setAutoDefault(false);
    }
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TMassPlusDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ui::ShowHelpTopic(kHelpContext); });
    SetLanguage();
}

void TMassPlusDlg::SetLanguage() {
    setWindowTitle(ui::PickText(kCaption));
    OKBtn->setText(ui::PickText(kOk));
    CancelBtn->setText(ui::PickText(kCancel));
    HelpBtn->setText(ui::PickText(kHelp));
}

bool TMassPlusDlg::AskVesselWeight() {
    Edit1->setText(ui::ToQString(FixedText(VesselWeight(), 5)));
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    Edit1->setFocus();
    Edit1->selectAll();
    return exec() == QDialog::Accepted;
}

void TMassPlusDlg::OKBtnClick() {
    double value = 0;
    const std::string text = ui::FromQString(Edit1->text());
    if (app::TextToReal(text, value)) {
        VesselWeight() = value;
        accept();
        return;
    }
    QApplication::beep();
    ui::ShowMessageBox(this,
                       ui::PickText(kNotNumberStart) + QStringLiteral(" \"") + Edit1->text() +
                           QStringLiteral("\" ") + ui::PickText(kNotNumberEnd),
                       QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
    Edit1->setFocus();
}

} // namespace molverix::output
