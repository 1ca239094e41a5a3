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
const ui::TextPair kNameCaption{"Название соединения", "Compound name"};
const ui::TextPair kImageHint{"Так название будет выглядеть в списках",
                              "Image of the compound name in Molverix"};
const ui::TextPair kNameHint{"Так название будет записано в БД",
                             "Image of the compound name in the database"};

constexpr int kClientWidth = 604;
constexpr int kClientHeight = 215;
// The name is drawn this far below the preview's top.
constexpr int kPreviewTopMargin = 5;

// The height of 10 is only a starting value; the constructor stretches the frame once the preview
// below the name edit has its final place.
const ControlPlace kFramePlace{"Bevel1", 0, 0, 602, 10};
const ControlPlace kNameCaptionPlace{"Label1", 1, 7, 82, 39};
const ControlPlace kNameEditPlace{"DBEdit1", 88, 4, 513, 21};
const ControlPlace kNamePreviewPlace{"Image1", 88, 24, 513, 24};

} // namespace

// The string is created on the first call and lives until the program ends, so it outlasts the
// dialog that filled it. A cancelled dialog leaves the earlier name in it, so callers must check
// the dialog's result before reading it.
QString& newCompoundName() {
    static QString name;
    return name;
}

CompoundRecordDialog::CompoundRecordDialog(QWidget* parent)
    : CompoundEditor(parent, VerifyRule::RecordDialog, 1) {
    setObjectName(QStringLiteral("CompoundDlg"));
    setFixedSize(kClientWidth, kClientHeight);

    m_frame = ui::placeControl(new QFrame(this), kFramePlace);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_nameCaption = ui::placeControl(new QLabel(this), kNameCaptionPlace);
    m_nameCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameCaption->setWordWrap(true);
    nameEdit = ui::placeControl(new FieldEdit(this), kNameEditPlace);
    namePreview = ui::placeControl(new QLabel(this), kNamePreviewPlace);

    // Element fields and count editors are laid out as eight columns about 61 pixels apart, each
    // count editor starting 11 or 12 pixels left of its element field, for example 117 under 129.
    PanelPlaces places{};
    places.nameFromCompositionButton = {"BitBtn1", 8, 72, 25, 25};
    places.compositionFromNameButton = {"BitBtn3", 48, 72, 25, 25};
    places.wizardButton = {"BitBtn2", 88, 72, 25, 25};
    places.moleMassLabel = {"Label4", 288, 74, 209, 25};
    places.moleMassEdit = {"MassEdit", 504, 72, 89, 24};
    places.elementsLabel = {"Label2", 36, 116, 80, 17};
    places.countsLabel = {"Label3", 1, 155, 115, 17};
    places.elementX = {129, 190, 251, 312, 373, 434, 495, 556};
    places.elementY = 112;
    places.countX = {117, 178, 239, 300, 362, 423, 484, 545};
    places.countY = 152;
    places.okButton = {"OKBtn", 158, 184, 77, 27};
    places.cancelButton = {"CancelBtn", 262, 184, 77, 27};
    places.helpButton = {"HelpBtn", 366, 184, 77, 27};
    buildPanel(places);
    m_frame->lower();
    connect(m_okButton, &QPushButton::clicked, this, &CompoundRecordDialog::storeAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &CompoundRecordDialog::cancelAndClose);

    // FormCreate: the one record this dialog works on, then the layout of the preview.
    m_dataSet->insert();
    // Linking emits `dataChanged` at once, so the new record must already be inserted or listeners
    // would first load the state before it.
    m_dataSource->setDataSet(m_dataSet.get());
    nameEdit->setDataSource(m_dataSource);
    nameEdit->setDataField(QStringLiteral("Name"));
    connect(nameEdit, &QLineEdit::textChanged, this, &CompoundRecordDialog::showNamePreview);
    // The preview overlaps the edit's last pixel row: an edit at y 4 and 21 high puts it at 4 + 21
    // - 1 = 24, with a height of 21 + 3 = 24.
    namePreview->setGeometry(namePreview->x(), nameEdit->y() + nameEdit->height() - 1,
                             namePreview->width(), nameEdit->height() + 3);
    // The frame ends one pixel below the preview; with the preview at 24 and 24 high, and the
    // frame at 0, that is 49.
    m_frame->setFixedHeight(namePreview->y() + namePreview->height() + 1 - m_frame->y());

    applyLanguage();
    // Needed although `applyLanguage` also draws the preview, because that method returns early
    // for a language other than Russian or English.
    showNamePreview();
    nameEdit->setFocus();
}

// The child controls outlive this destructor's body, and a late `textChanged` from one of them
// would otherwise call `showNamePreview` on a partly destroyed dialog.
CompoundRecordDialog::~CompoundRecordDialog() {
    disconnectChildren();
}

// Another language leaves the present texts untouched. The preview is refreshed too because its
// hints depend on the language.
void CompoundRecordDialog::applyLanguage() {
    const app::Language language = app::currentLanguage();
    if (language != app::Language::Russian && language != app::Language::English) {
        return;
    }
    setWindowTitle(ui::pickText(kCaption));
    setPanelLanguage();
    m_nameCaption->setText(ui::pickText(kNameCaption));
    showNamePreview();
}

void CompoundRecordDialog::showNamePreview() {
    QPixmap image(namePreview->size());
    image.fill(palette().color(QPalette::Button));
    {
        // The painter has its own block so that it has finished with the pixmap before the label
        // takes it.
        QPainter painter(&image);
        painter.setFont(font());
        painter.setBrush(palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::WindowText));
        QRect clip = image.rect();
        ui::DrawChemText(painter, clip, QString(), false);
        // Moving only the top edge keeps the bottom where it is, so a 24 pixel high area leaves 19
        // for the name.
        clip.setTop(clip.top() + kPreviewTopMargin);
        ui::DrawChemText(painter, clip, nameEdit->text(), false);
    }
    namePreview->setPixmap(image);
    const bool named = !nameEdit->text().isEmpty();
    namePreview->setToolTip(named ? ui::pickText(kImageHint) : QString());
    nameEdit->setToolTip(named ? ui::pickText(kNameHint) : QString());
}

// Typed texts go into the record first, then the record is completed and posted. A failed
// `updateRecord` or `postRecord` returns without closing, so the user can correct the entry.
void CompoundRecordDialog::storeAndClose() {
    if (!updateRecord()) {
        return;
    }
    // Completion works on a copy, so the data set keeps the record as typed until the outcome is
    // known to be `Store`.
    app::CompoundRecord record = m_dataSet->current();
    const bool store =
        completeRecord(m_elements, record, VerifyRule::RecordDialog) == BeforePost::Store;
    if (!store) {
        cancelRecord();
        // The base method is called directly, since this class's `reject` would drop the record a
        // second time.
        QDialog::reject();
        return;
    }
    m_dataSet->setRecord(record);
    m_dataSet->setName(record.name);
    if (!postRecord()) {
        return; // the refusal is shown; the typed record stays for another try
    }
    // Set only after the post succeeded, and before `accept` ends the modal loop whose caller
    // reads it.
    newCompoundName() = ui::toQString(record.name);
    accept();
}

// Pending texts are dropped before the record's changes, so nothing typed remains to be written
// afterwards. Calling the overridden `reject` here instead of the base one would recurse without
// end.
void CompoundRecordDialog::cancelAndClose() {
    resetEditors();
    cancelRecord();
    QDialog::reject();
}

// Qt calls this for Escape and for closing the window, so both clean up exactly as the Cancel
// button does.
void CompoundRecordDialog::reject() {
    cancelAndClose();
}

bool runCompoundRecordDialog(QWidget* parent) {
    CompoundRecordDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace molverix::dbedit
