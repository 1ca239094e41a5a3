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

const ui::ControlPlace kLabel1{"Label1", 6, 8, 305, 25};
const ui::ControlPlace kEdit1{"Edit1", 48, 40, 225, 24};
const ui::ControlPlace kOKBtn{"OKBtn", 36, 84, 77, 27};
const ui::ControlPlace kCancelBtn{"CancelBtn", 120, 84, 77, 27};
const ui::ControlPlace kHelpBtn{"HelpBtn", 204, 84, 77, 27};

const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};

ui::RunInstance<TMnozDlg> g_instance;

} // namespace

TMnozDlg::TMnozDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("MnozDlg"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    Label1 = ui::PlaceControl(new QLabel(this), kLabel1);
    Label1->setAlignment(Qt::AlignCenter);
    Edit1 = ui::PlaceControl(new QLineEdit(this), kEdit1);
    OKBtn = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this), kOKBtn);
    CancelBtn = ui::PlaceControl(new QPushButton(this), kCancelBtn);
    HelpBtn = ui::PlaceControl(new QPushButton(this), kHelpBtn);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TMnozDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ui::ShowHelpTopic(kDivideHelpContext); });
    ui::SetHelpContext(this, kDivideHelpContext);
    SetLanguage();
    g_instance.adopt(this);
}

TMnozDlg::~TMnozDlg() {
    g_instance.release(this);
}

TMnozDlg& TMnozDlg::MnozDlg() {
    return g_instance.get();
}

void TMnozDlg::SetLanguage() {
    Label1->setText(ui::ToQString(DivideCaption(app::CurrentLanguage())));
    CancelBtn->setText(ui::PickText(kCancel));
    HelpBtn->setText(ui::PickText(kHelp));
}

void TMnozDlg::setProposal(const DivideProposal& proposal) {
    m_limits = proposal;
    Edit1->setText(ui::ToQString(proposal.Edit1));
}

void TMnozDlg::refuse() {
    Edit1->selectAll();
    Edit1->setFocus();
}

void TMnozDlg::OKBtnClick() {
    const app::Language language = app::CurrentLanguage();
    const auto ask = [this](const std::string& text) {
        QApplication::beep();
        return ui::ShowMessageBox(this, ui::ToQString(text), QMessageBox::Warning,
                                  QMessageBox::Ok | QMessageBox::Cancel,
                                  kDivideHelpContext) == QMessageBox::Ok;
    };
    switch (CheckDivisor(ui::FromQString(Edit1->text()), m_limits, m_divisor)) {
    case DivisorCheck::Invalid:
        QApplication::beep();
        ui::ShowMessageBox(this, ui::ToQString(InvalidDivisorMessage(language)),
                           QMessageBox::Critical, QMessageBox::Ok, kDivideHelpContext);
        refuse();
        return;
    case DivisorCheck::TooSmall:
        if (!ask(TooSmallDivisorQuestion(language))) {
            refuse();
            return;
        }
        break;
    case DivisorCheck::TooLarge:
        if (!ask(TooLargeDivisorQuestion(language))) {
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
