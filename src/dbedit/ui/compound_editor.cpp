// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/compound_editor.h"

#include "app/app_settings.h"
#include "app/text_helpers.h"
#include "chem/formula.h"
#include "dbedit/divide_rules.h"
#include "dbedit/ui/data_source.h"
#include "dbedit/ui/divide_dialog.h"
#include "dbedit/ui/element_field.h"
#include "dbedit/ui/field_edit.h"
#include "dbedit/ui/glyphs.h"
#include "dbedit/ui/solution_wizard.h"
#include "ui/help.h"
#include "ui/open_table.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace molverix::dbedit {

namespace {

const ui::TextPair kNameFromFormula{"Формулу - в название", "Name from formula"};
const ui::TextPair kFormulaFromName{"Название - в формулу", "Formula from name"};
const ui::TextPair kSolutionWizard{"Мастер растворов", "Solution wizard"};
const ui::TextPair kOkHint{"Выход с подтверждением", "Exit with save"};
const ui::TextPair kCancelHint{"Выход с отменой", "Cancel last changes and exit"};
const ui::TextPair kHelpHint{"Справка", ""};
const ui::TextPair kElements{"Элементы", "Elements"};
const ui::TextPair kCoefficients{"Коэффициенты", "Coefficients"};
const ui::TextPair kMoleMass{"Молярная масса", "Mole mass"};
const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};
const ui::TextPair kNoFormula{"Не получается преобразование названия в формулу",
                              "Transform of this name to formula is not available"};
// A store the database engine refused for another reason than a lock or a write-protected file
// (which the table's own texts name): a full disk, a damaged file.
const ui::TextPair kStoreRefused{
    "Не удалось записать соединение в базу данных. Запись осталась в окне: "
    "устраните причину и повторите.",
    "The compound could not be stored in the database. The record stays in the window: "
    "remove the cause and try again."};
const ui::TextPair kInvalidCount{"Неверное значение коэффициента", "Invalid value of coefficient"};
const ui::TextPair kMoleMassOutOfRange{
    "Коэффициент слишком велик: молярная масса соединения не может быть вычислена",
    "Coefficient is too large: mole mass of the compound cannot be calculated"};

constexpr int kMendWidth = 33;
constexpr int kMendHeight = 24;
constexpr int kCountWidth = 57;
constexpr int kCountHeight = 24;

} // namespace

TCompoundEditor::TCompoundEditor(QWidget* parent, VerifyRule rule, int countOffset)
    // The element table first, then the compound table, as every window opens them; a table
    // that cannot be opened ends the program from OpenFormTables.
    : QDialog(parent),
      m_elements(chem::Elements::fromTable(ui::OpenFormTables<app::ElementTable>())),
      m_table(ui::OpenFormTables<app::CompoundTable>()), m_rule(rule), m_countOffset(countOffset) {
    m_rows = std::make_unique<CompoundRows>(m_table);
    m_dataSet = std::make_unique<CompoundDataSet>(*m_rows);
    DataSource1 = new TDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    ui::SetHelpContext(this, kHelpContext);
}

TCompoundEditor::~TCompoundEditor() {
    disconnectChildren();
    QObject::disconnect(DataSource1, nullptr, nullptr, nullptr);
    DataSource1->setDataSet(nullptr);
    // The controls and the grid's model read the record set while they are hidden and taken
    // apart: they go now, while it still exists.
    hide();
    QList<QPointer<QObject>> children;
    for (QObject* child : this->children()) {
        children.push_back(child);
    }
    for (const QPointer<QObject>& child : children) {
        delete child.data();
    }
}

void TCompoundEditor::disconnectChildren() {
    // Controls still send signals (a focus leaving, a text cleared) while the window is taken
    // apart; its handlers are gone by then.
    for (QObject* object : findChildren<QObject*>()) {
        QObject::disconnect(object, nullptr, this, nullptr);
    }
}

void TCompoundEditor::buildPanel(const PanelPlaces& places) {
    BitBtn1 = ui::PlaceControl(new QPushButton(this), places.bitBtn1);
    BitBtn3 = ui::PlaceControl(new QPushButton(this), places.bitBtn3);
    BitBtn2 = ui::PlaceControl(new QPushButton(this), places.bitBtn2);
    BitBtn1->setIcon(GlyphIcon(Glyph::NameFromComposition));
    BitBtn3->setIcon(GlyphIcon(Glyph::CompositionFromName));
    BitBtn2->setIcon(GlyphIcon(Glyph::SolutionWizard));
    for (QPushButton* button : {BitBtn1, BitBtn3, BitBtn2}) {
        button->setAutoDefault(false);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TCompoundEditor::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TCompoundEditor::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCompoundEditor::SolvateBtnClick);

    Label4 = ui::PlaceControl(new QLabel(this), places.label4);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MassEdit = ui::PlaceControl(new QLineEdit(this), places.massEdit);
    MassEdit->setReadOnly(true);
    QPalette face = MassEdit->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    MassEdit->setPalette(face);
    MassEdit->setFocusPolicy(Qt::ClickFocus);
    Label2 = ui::PlaceControl(new QLabel(this), places.label2);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = ui::PlaceControl(new QLabel(this), places.label3);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (int i = 0; i < app::kCompoundSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* mend = new TDBMendEdit(this);
        mend->setObjectName(QStringLiteral("DBMendEdit%1").arg(i + 1));
        mend->setGeometry(places.mendX[slot], places.mendY, kMendWidth, kMendHeight);
        mend->setElements(&m_elements);
        mend->SetDB(DataSource1);
        mend->SetFField(ElemFieldByNum(i + 1));
        connect(mend, &TCustomMend::OnChangeText, this, &TCompoundEditor::MassChange);
        connect(mend, &TCustomMend::OnExitText, this, &TCompoundEditor::DBMendEditExit);
        m_mendEdits[slot] = mend;
    }
    for (int i = 0; i < app::kCompoundSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* count = new TDBEdit(this);
        count->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1 + m_countOffset));
        count->setGeometry(places.countX[slot], places.countY, kCountWidth, kCountHeight);
        count->setDataSource(DataSource1);
        count->setDataField(KoeffFieldByNum(i + 1));
        connect(count, &QLineEdit::textChanged, this, &TCompoundEditor::MassChange);
        connect(count, &TDBEdit::invalidCount, this,
                [this](TDBEdit* sender) { showCountRefused(sender, kInvalidCount); });
        connect(count, &TDBEdit::countOutOfRange, this,
                [this](TDBEdit* sender) { showCountRefused(sender, kMoleMassOutOfRange); });
        count->setCountCheck([this, slot](double value) {
            app::CompoundRecord record = m_dataSet->current();
            record.K[slot] = value;
            return MoleMassInRange(m_elements, record);
        });
        count->installEventFilter(this);
        m_countEdits[slot] = count;
    }

    OKBtn = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this), places.okBtn);
    CancelBtn = ui::PlaceControl(new QPushButton(this), places.cancelBtn);
    HelpBtn = ui::PlaceControl(new QPushButton(this), places.helpBtn);
    for (QPushButton* button : {OKBtn, CancelBtn, HelpBtn}) {
        button->setAutoDefault(false);
    }
    connect(HelpBtn, &QPushButton::clicked, this, [] { ui::ShowHelpTopic(kHelpContext); });
    connect(DataSource1, &TDataSource::dataChanged, this, &TCompoundEditor::MassChange);
}

void TCompoundEditor::setPanelLanguage() {
    BitBtn1->setToolTip(ui::PickText(kNameFromFormula));
    BitBtn3->setToolTip(ui::PickText(kFormulaFromName));
    BitBtn2->setToolTip(ui::PickText(kSolutionWizard));
    OKBtn->setToolTip(ui::PickText(kOkHint));
    CancelBtn->setToolTip(ui::PickText(kCancelHint));
    CancelBtn->setText(ui::PickText(kCancel));
    HelpBtn->setToolTip(ui::PickText(kHelpHint));
    HelpBtn->setText(ui::PickText(kHelp));
    Label2->setText(ui::PickText(kElements));
    Label3->setText(ui::PickText(kCoefficients));
    Label4->setText(ui::PickText(kMoleMass));
    const int language = static_cast<int>(app::CurrentLanguage());
    for (TDBMendEdit* mend : m_mendEdits) {
        mend->SetLang(language);
    }
}

QString TCompoundEditor::ElemFieldByNum(int i) {
    return i >= 1 && i <= app::kCompoundSlots ? QStringLiteral("N%1").arg(i) : QString();
}

QString TCompoundEditor::KoeffFieldByNum(int i) {
    return i >= 1 && i <= app::kCompoundSlots ? QStringLiteral("K%1").arg(i) : QString();
}

TDBMendEdit* TCompoundEditor::MendEditByNum(int i) const {
    return i >= 1 && i <= app::kCompoundSlots ? m_mendEdits[static_cast<std::size_t>(i - 1)]
                                              : nullptr;
}

TDBEdit* TCompoundEditor::EditByNum(int i) const {
    return i >= 1 && i <= app::kCompoundSlots ? m_countEdits[static_cast<std::size_t>(i - 1)]
                                              : nullptr;
}

QWidget* TCompoundEditor::FindComp(const QString& name) const {
    return findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TCompoundEditor::VerifyComp() {
    app::CompoundRecord record = m_dataSet->current();
    dbedit::VerifyComp(record, m_rule);
    if (record.N != m_dataSet->current().N || record.K != m_dataSet->current().K) {
        m_dataSet->setRecord(record);
    }
}

bool TCompoundEditor::EmptyComp() const {
    return dbedit::EmptyComp(m_dataSet->current());
}

double TCompoundEditor::GetMaxKoeff() const {
    return dbedit::GetMaxKoeff(m_dataSet->current());
}

double TCompoundEditor::GetMinKoeff() const {
    return dbedit::GetMinKoeff(m_dataSet->current());
}

double TCompoundEditor::GetEditMoleMass() const {
    std::array<PanelPair, app::kCompoundSlots> pairs{};
    for (int i = 1; i <= app::kCompoundSlots; ++i) {
        auto* mend = qobject_cast<TDBMendEdit*>(FindComp(QStringLiteral("DBMendEdit%1").arg(i)));
        auto* count =
            qobject_cast<QLineEdit*>(FindComp(QStringLiteral("DBEdit%1").arg(i + m_countOffset)));
        if (mend == nullptr || count == nullptr) {
            continue;
        }
        pairs[static_cast<std::size_t>(i - 1)] = {mend->NumElem(), ui::FromQString(count->text())};
    }
    return PanelMoleMass(m_elements, pairs);
}

void TCompoundEditor::MassChange() {
    if (MassEdit != nullptr) {
        MassEdit->setText(ui::ToQString(MoleMassText(GetEditMoleMass())));
    }
}

void TCompoundEditor::ClearRecord() {
    app::CompoundRecord record = m_dataSet->current();
    record.N.fill(0);
    record.K.fill(0);
    m_dataSet->setRecord(record);
}

void TCompoundEditor::BitBtn1Click() {
    VerifyComp();
    std::array<chem::ElementTermText, chem::kCompositionSlots> pairs;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i].symbol = ui::FromQString(m_mendEdits[i]->text());
        pairs[i].count = ui::FromQString(m_countEdits[i]->text());
    }
    m_dataSet->setName(
        app::CutToChars(chem::FormulaFromComposition(pairs), app::kCompoundNameChars));
}

void TCompoundEditor::BitBtn3Click() {
    for (TDBEdit* edit : findChildren<TDBEdit*>()) {
        if (edit->DataField() == QLatin1String("Name")) {
            edit->UpdateRecord();
        }
    }
    app::CompoundRecord record = m_dataSet->current();
    if (!CompositionFromName(m_elements, record)) {
        QApplication::beep();
        ui::ShowMessageBox(this, ui::PickText(kNoFormula), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    for (TDBEdit* count : m_countEdits) {
        count->Reset();
    }
    m_dataSet->setRecord(record);
}

void TCompoundEditor::SolvateBtnClick() {
    TFormSolvate& wizard = TFormSolvate::FormSolvate();
    wizard.SetItems();
    if (wizard.exec() != QDialog::Accepted) {
        return;
    }
    // A solution is a compound of its own: it never replaces the stored record the window
    // shows. A record being inserted is the one the user started for it.
    if (m_dataSet->state() != DataSetState::Insert) {
        if (!UpdateRecord()) {
            return;
        }
        try {
            m_dataSet->insert();
        } catch (const app::TableError& error) {
            showStoreRefused(error);
            return;
        }
    }
    resetEditors();
    app::CompoundRecord record = m_dataSet->current();
    record.N.fill(0);
    record.K.fill(0);
    const double fraction = SoluteFraction();
    const struct {
        QString name;
        double weight;
    } passes[] = {{wizard.solute(), fraction}, {wizard.solvent(), 1 - fraction}};
    for (const auto& pass : passes) {
        if (const auto compound = wizard.Table1().findByName(ui::FromQString(pass.name))) {
            AddSolutionPass(record, *compound, pass.weight);
        }
    }
    if (record.Name.empty()) {
        record.Name =
            app::CutToChars(ui::FromQString(wizard.GetSolvName()), app::kCompoundNameChars);
    }
    ScaleSolution(record);
    m_dataSet->setRecord(record);
}

bool TCompoundEditor::UpdateRecord() {
    // A record is not stored while an element editor holds a text that is no symbol: the
    // editor keeps the focus until the symbol is corrected or cleared.
    for (TDBMendEdit* mend : m_mendEdits) {
        if (mend->NumElem() < 0) {
            QApplication::beep();
            mend->setFocus();
            return false;
        }
    }
    for (TDBEdit* edit : findChildren<TDBEdit*>()) {
        if (!edit->UpdateRecord()) {
            return false;
        }
    }
    // A count is weighed as it is typed, but an element typed or picked after it, or a division,
    // can still bring the molar mass out of range: such a record is not stored. A stored record
    // merely looked at can always be left.
    if (m_dataSet->state() != DataSetState::Browse &&
        !MoleMassInRange(m_elements, m_dataSet->current())) {
        showMoleMassOutOfRange();
        return false;
    }
    return true;
}

void TCompoundEditor::showMoleMassOutOfRange() {
    QApplication::beep();
    ui::ShowMessageBox(this, ui::PickText(kMoleMassOutOfRange), QMessageBox::Critical,
                       QMessageBox::Ok, kHelpContext);
    // The focus goes to the count to correct.
    const std::size_t heaviest = HeaviestPair(m_elements, m_dataSet->current());
    m_countEdits[heaviest]->setFocus();
    m_countEdits[heaviest]->selectAll();
}

void TCompoundEditor::showStoreRefused(const app::TableError& error) {
    QApplication::beep();
    // A lock and a write-protected file are told in the table's own words, with the folder;
    // the record stays in the window either way.
    const bool named = error.failure() == app::TableFailure::InUse ||
                       error.failure() == app::TableFailure::ReadOnly;
    ui::ShowMessageBox(
        this, named ? ui::ToQString(app::DesktopTableMessage(error)) : ui::PickText(kStoreRefused),
        QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
}

bool TCompoundEditor::postRecord() {
    if (!UpdateRecord()) {
        return false;
    }
    try {
        m_dataSet->post();
    } catch (const app::TableError& error) {
        showStoreRefused(error);
        return false;
    }
    return true;
}

void TCompoundEditor::resetEditors() {
    for (TDBEdit* edit : findChildren<TDBEdit*>()) {
        edit->Reset();
    }
}

void TCompoundEditor::cancelRecord() {
    try {
        m_dataSet->cancel();
    } catch (const app::TableError&) {
        // The changes are dropped all the same; the grid shows the table as it can be read.
    }
}

void TCompoundEditor::showCountRefused(TDBEdit* sender, const ui::TextPair& text) {
    if (QApplication::focusWidget() == CancelBtn) {
        return; // leaving through Cancel drops the typed text anyway
    }
    if (m_countRefused) {
        return; // one message for one refusal, though the focus leaving and a store both ask
    }
    m_countRefused = true;
    QApplication::beep();
    ui::ShowMessageBox(this, ui::PickText(text), QMessageBox::Critical, QMessageBox::Ok,
                       kHelpContext);
    QTimer::singleShot(0, sender, [this, sender] {
        m_countRefused = false;
        sender->setFocus();
        sender->selectAll();
    });
}

void TCompoundEditor::DBEditDblClick(TDBEdit* sender) {
    if (sender == nullptr || !sender->UpdateRecord()) {
        return;
    }
    const double value = DataSource1->fieldReal(sender->DataField());
    Counts counts{};
    std::copy(m_dataSet->current().K.begin(), m_dataSet->current().K.end(), counts.begin());
    const std::optional<DivideProposal> proposal = OpenDivide(value, counts);
    if (!proposal) {
        return;
    }
    TMnozDlg& dialog = TMnozDlg::MnozDlg();
    dialog.setProposal(*proposal);
    dialog.Edit1->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const Counts divided = DivideCounts(counts, dialog.Divisor());
    app::CompoundRecord record = m_dataSet->current();
    std::copy(divided.begin(), divided.end(), record.K.begin());
    if (!MoleMassInRange(m_elements, record)) {
        // A divisor so small that the counts pass the range of a double: nothing is divided.
        QApplication::beep();
        ui::ShowMessageBox(this, ui::PickText(kMoleMassOutOfRange), QMessageBox::Critical,
                           QMessageBox::Ok, kHelpContext);
        return;
    }
    m_dataSet->setRecord(record);
}

bool TCompoundEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (TDBEdit* count : m_countEdits) {
            if (watched == count) {
                DBEditDblClick(count);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCompoundEditor::DBMendEditExit(QObject* sender) {
    auto* mend = qobject_cast<TDBMendEdit*>(sender);
    if (mend == nullptr || mend->NumElem() >= 0) {
        return;
    }
    // The focus has already gone to its new owner; only Cancel may take it away.
    if (QApplication::focusWidget() == CancelBtn) {
        return;
    }
    QApplication::beep();
    QTimer::singleShot(0, mend, [mend] { mend->setFocus(); });
}

} // namespace molverix::dbedit
