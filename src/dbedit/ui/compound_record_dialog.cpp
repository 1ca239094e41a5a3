// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/compound_record_dialog.h"

#include "app/app_settings.h"
#include "app/text_helpers.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/field_edit.h"
#include "ui/chem_text.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace molverix::dbedit {

namespace {

const ui::TextPair kCaption{"Данные о химическом соединении (Новая запись БД)",
                            "New chemical compound database record"};
const ui::TextPair kLabel1{"Название соединения", "Compound name"};
const ui::TextPair kImageHint{"Так название будет выглядеть в списках",
                              "Image of the compound name in Molverix"};
const ui::TextPair kNameHint{"Так название будет записано в БД",
                             "Image of the compound name in the database"};

constexpr int kClientWidth = 604;
constexpr int kClientHeight = 215;
// The name is drawn this far below the preview's top.
constexpr int kPreviewTopMargin = 5;

const ControlPlace kBevel{"Bevel1", 0, 0, 602, 10};
const ControlPlace kLabel1Place{"Label1", 1, 7, 82, 39};
const ControlPlace kDBEdit1{"DBEdit1", 88, 4, 513, 21};
const ControlPlace kImage1{"Image1", 88, 24, 513, 24};

} // namespace

QString& NewCompoundName() {
    static QString name;
    return name;
}

TCompoundDlg::TCompoundDlg(QWidget* parent) : TCompoundEditor(parent, VerifyRule::RecordDialog, 1) {
    setObjectName(QStringLiteral("CompoundDlg"));
    setFixedSize(kClientWidth, kClientHeight);

    Bevel1 = ui::PlaceControl(new QFrame(this), kBevel);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label1 = ui::PlaceControl(new QLabel(this), kLabel1Place);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    DBEdit1 = ui::PlaceControl(new TDBEdit(this), kDBEdit1);
    Image1 = ui::PlaceControl(new QLabel(this), kImage1);

    PanelPlaces places{};
    places.bitBtn1 = {"BitBtn1", 8, 72, 25, 25};
    places.bitBtn3 = {"BitBtn3", 48, 72, 25, 25};
    places.bitBtn2 = {"BitBtn2", 88, 72, 25, 25};
    places.label4 = {"Label4", 288, 74, 209, 25};
    places.massEdit = {"MassEdit", 504, 72, 89, 24};
    places.label2 = {"Label2", 36, 116, 80, 17};
    places.label3 = {"Label3", 1, 155, 115, 17};
    places.mendX = {129, 190, 251, 312, 373, 434, 495, 556};
    places.mendY = 112;
    places.countX = {117, 178, 239, 300, 362, 423, 484, 545};
    places.countY = 152;
    places.okBtn = {"OKBtn", 158, 184, 77, 27};
    places.cancelBtn = {"CancelBtn", 262, 184, 77, 27};
    places.helpBtn = {"HelpBtn", 366, 184, 77, 27};
    buildPanel(places);
    Bevel1->lower();
    connect(OKBtn, &QPushButton::clicked, this, &TCompoundDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TCompoundDlg::CancelBtnClick);

    // FormCreate: the one record this dialog works on, then the layout of the preview.
    m_dataSet->insert();
    DataSource1->setDataSet(m_dataSet.get());
    DBEdit1->setDataSource(DataSource1);
    DBEdit1->setDataField(QStringLiteral("Name"));
    connect(DBEdit1, &QLineEdit::textChanged, this, &TCompoundDlg::DBEdit1Change);
    Image1->setGeometry(Image1->x(), DBEdit1->y() + DBEdit1->height() - 1, Image1->width(),
                        DBEdit1->height() + 3);
    Bevel1->setFixedHeight(Image1->y() + Image1->height() + 1 - Bevel1->y());

    SetLanguage();
    DBEdit1Change();
    DBEdit1->setFocus();
}

TCompoundDlg::~TCompoundDlg() {
    disconnectChildren();
}

void TCompoundDlg::SetLanguage() {
    const app::Language language = app::CurrentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    setWindowTitle(ui::PickText(kCaption));
    setPanelLanguage();
    Label1->setText(ui::PickText(kLabel1));
    DBEdit1Change();
}

void TCompoundDlg::DBEdit1Change() {
    QPixmap image(Image1->size());
    image.fill(palette().color(QPalette::Button));
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setBrush(palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::WindowText));
        QRect clip = image.rect();
        ui::DrawChemText(painter, clip, QString(), false);
        clip.setTop(clip.top() + kPreviewTopMargin);
        ui::DrawChemText(painter, clip, DBEdit1->text(), false);
    }
    Image1->setPixmap(image);
    const bool named = !DBEdit1->text().isEmpty();
    Image1->setToolTip(named ? ui::PickText(kImageHint) : QString());
    DBEdit1->setToolTip(named ? ui::PickText(kNameHint) : QString());
}

void TCompoundDlg::OKBtnClick() {
    if (!UpdateRecord()) {
        return;
    }
    app::CompoundRecord record = m_dataSet->current();
    const bool store =
        CompleteRecord(m_elements, record, VerifyRule::RecordDialog) == BeforePost::Store;
    if (!store) {
        cancelRecord();
        QDialog::reject();
        return;
    }
    m_dataSet->setRecord(record);
    m_dataSet->setName(record.Name);
    if (!postRecord()) {
        return; // the refusal is shown; the typed record stays for another try
    }
    NewCompoundName() = ui::ToQString(record.Name);
    accept();
}

void TCompoundDlg::CancelBtnClick() {
    resetEditors();
    cancelRecord();
    QDialog::reject();
}

void TCompoundDlg::reject() {
    CancelBtnClick();
}

bool RunCompoundDialog(QWidget* parent) {
    TCompoundDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace molverix::dbedit
