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

// Provides what the compound windows share: the opened tables, the panel of symbol and count
// editors, and the steps between typed text and stored record. The editors are bound to the
// current record through the data source by the field names N1, K1 and so on, while operations on
// a whole composition change a copy of `current()` and hand it back with `setRecord`.
// `updateRecord` is the gate before a record is stored or left: symbols first, then the editors'
// texts, then the molar mass. `postRecord` passes through it before it stores. A derived window
// calls `buildPanel` in its constructor, before it uses the controls.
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

// The sizes are the same in each window; only the positions come from `PanelPlaces`.
constexpr int kElementFieldWidth = 33;
constexpr int kElementFieldHeight = 24;
constexpr int kCountWidth = 57;
constexpr int kCountHeight = 24;

} // namespace

// `countOffset` shifts the numbers in the object names of the count editors: with 0 the first is
// DBEdit1, with 3 it would be DBEdit4. `rule` is handed to the composition check in
// `verifyComposition`.
CompoundEditor::CompoundEditor(QWidget* parent, VerifyRule rule, int countOffset)
    // The element table first, then the compound table, as every window opens them; a table
    // that cannot be opened ends the program from openTable.
    : QDialog(parent), m_elements(chem::Elements::fromTable(ui::openTable<app::ElementTable>())),
      m_compoundTable(ui::openTable<app::CompoundTable>()), m_rule(rule),
      m_countOffset(countOffset) {
    // The rows are built on the table and the data set on the rows, so this order cannot be
    // changed.
    m_rows = std::make_unique<CompoundRows>(m_compoundTable);
    m_dataSet = std::make_unique<CompoundDataSet>(*m_rows);
    m_dataSource = new DataSource(this);
    m_dataSource->setObjectName(QStringLiteral("DataSource1"));
    ui::setHelpContext(this, kHelpContext);
}

CompoundEditor::~CompoundEditor() {
    disconnectChildren();
    // Cuts the data source off from all receivers, the editors included, while
    // `disconnectChildren` removes only the connections that lead to this window.
    QObject::disconnect(m_dataSource, nullptr, nullptr, nullptr);
    m_dataSource->setDataSet(nullptr);
    // The controls and the grid's model read the record set while they are hidden and taken
    // apart: they go now, while it still exists.
    hide();
    // Deleting a child changes `children()`, so the loop below works on a copy. If one deletion
    // takes another listed object with it, its `QPointer` turns null, and deleting null does
    // nothing. The data source is among the children and goes here too.
    QList<QPointer<QObject>> children;
    for (QObject* child : this->children()) {
        children.push_back(child);
    }
    for (const QPointer<QObject>& child : children) {
        delete child.data();
    }
}

void CompoundEditor::disconnectChildren() {
    // Controls still send signals (a focus leaving, a text cleared) while the window is taken
    // apart; its handlers are gone by then.
    for (QObject* object : findChildren<QObject*>()) {
        // Only connections with this window as receiver or context are removed, lambdas included;
        // those between the controls stay. The search is recursive, so it also reaches objects
        // inside a control, such as the selection model of a grid.
        QObject::disconnect(object, nullptr, this, nullptr);
    }
}

void CompoundEditor::buildPanel(const PanelPlaces& places) {
    m_nameFromCompositionButton =
        ui::placeControl(new QPushButton(this), places.nameFromCompositionButton);
    m_compositionFromNameButton =
        ui::placeControl(new QPushButton(this), places.compositionFromNameButton);
    m_wizardButton = ui::placeControl(new QPushButton(this), places.wizardButton);
    m_nameFromCompositionButton->setIcon(glyphIcon(Glyph::NameFromComposition));
    m_compositionFromNameButton->setIcon(glyphIcon(Glyph::CompositionFromName));
    m_wizardButton->setIcon(glyphIcon(Glyph::SolutionWizard));
    for (QPushButton* button :
         {m_nameFromCompositionButton, m_compositionFromNameButton, m_wizardButton}) {
        // Without this, Enter pressed in an editor could trigger one of these buttons.
        button->setAutoDefault(false);
    }
    connect(m_nameFromCompositionButton, &QPushButton::clicked, this,
            &CompoundEditor::writeNameFromComposition);
    connect(m_compositionFromNameButton, &QPushButton::clicked, this,
            &CompoundEditor::readCompositionFromName);
    connect(m_wizardButton, &QPushButton::clicked, this, &CompoundEditor::runSolutionWizard);

    m_moleMassLabel = ui::placeControl(new QLabel(this), places.moleMassLabel);
    m_moleMassLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_moleMassEdit = ui::placeControl(new QLineEdit(this), places.moleMassEdit);
    m_moleMassEdit->setReadOnly(true);
    QPalette face = m_moleMassEdit->palette();
    // The read-only field takes the button colour as background, so it does not look like a field
    // to type in.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_moleMassEdit->setPalette(face);
    // Tab passes the field by, but a click still allows its text to be selected and copied.
    m_moleMassEdit->setFocusPolicy(Qt::ClickFocus);
    m_elementsLabel = ui::placeControl(new QLabel(this), places.elementsLabel);
    m_elementsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_countsLabel = ui::placeControl(new QLabel(this), places.countsLabel);
    m_countsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The symbol fields are all created before the first count editor. Qt's default tab order
    // follows creation, so Tab runs through the symbols and then through the counts.
    for (int i = 0; i < app::kCompoundSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* mend = new ElementFieldEdit(this);
        // `shownMoleMass` finds the controls by these names, so names here and there must change
        // together.
        mend->setObjectName(QStringLiteral("DBMendEdit%1").arg(i + 1));
        mend->setGeometry(places.elementX[slot], places.elementY, kElementFieldWidth,
                          kElementFieldHeight);
        mend->setElements(&m_elements);
        mend->setDataSource(m_dataSource);
        mend->setDataField(elementFieldName(i + 1));
        connect(mend, &ElementField::symbolChanged, this, &CompoundEditor::updateMoleMass);
        connect(mend, &ElementField::symbolLeft, this, &CompoundEditor::elementFieldLeft);
        m_elementFields[slot] = mend;
    }
    for (int i = 0; i < app::kCompoundSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        auto* count = new FieldEdit(this);
        count->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1 + m_countOffset));
        count->setGeometry(places.countX[slot], places.countY, kCountWidth, kCountHeight);
        count->setDataSource(m_dataSource);
        count->setDataField(countFieldName(i + 1));
        connect(count, &QLineEdit::textChanged, this, &CompoundEditor::updateMoleMass);
        connect(count, &FieldEdit::invalidCount, this,
                [this](FieldEdit* sender) { showCountRefused(sender, kInvalidCount); });
        connect(count, &FieldEdit::countOutOfRange, this,
                [this](FieldEdit* sender) { showCountRefused(sender, kMoleMassOutOfRange); });
        // Weighs the whole compound with the typed value in its slot, on a copy, so a count can be
        // refused because of what the other pairs add. `slot` is captured by value because the
        // check runs long after the loop has ended.
        count->setCountCheck([this, slot](double value) {
            app::CompoundRecord record = m_dataSet->current();
            record.counts[slot] = value;
            return moleMassInRange(m_elements, record);
        });
        // Needed for the double click that opens the divide dialog in `eventFilter`.
        count->installEventFilter(this);
        m_countEdits[slot] = count;
    }

    m_okButton = ui::placeControl(new QPushButton(QStringLiteral("OK"), this), places.okButton);
    m_cancelButton = ui::placeControl(new QPushButton(this), places.cancelButton);
    m_helpButton = ui::placeControl(new QPushButton(this), places.helpButton);
    for (QPushButton* button : {m_okButton, m_cancelButton, m_helpButton}) {
        button->setAutoDefault(false);
    }
    connect(m_helpButton, &QPushButton::clicked, this, [] { ui::showHelpTopic(kHelpContext); });
    // Covers changes that do not start in an editor, such as a move to another record.
    connect(m_dataSource, &DataSource::dataChanged, this, &CompoundEditor::updateMoleMass);
}

// Uses the controls without a check, so `buildPanel` must have run.
void CompoundEditor::setPanelLanguage() {
    m_nameFromCompositionButton->setToolTip(ui::pickText(kNameFromFormula));
    m_compositionFromNameButton->setToolTip(ui::pickText(kFormulaFromName));
    m_wizardButton->setToolTip(ui::pickText(kSolutionWizard));
    m_okButton->setToolTip(ui::pickText(kOkHint));
    m_cancelButton->setToolTip(ui::pickText(kCancelHint));
    m_cancelButton->setText(ui::pickText(kCancel));
    m_helpButton->setToolTip(ui::pickText(kHelpHint));
    m_helpButton->setText(ui::pickText(kHelp));
    m_elementsLabel->setText(ui::pickText(kElements));
    m_countsLabel->setText(ui::pickText(kCoefficients));
    m_moleMassLabel->setText(ui::pickText(kMoleMass));
    const int language = static_cast<int>(app::currentLanguage());
    for (ElementFieldEdit* mend : m_elementFields) {
        mend->setLanguage(language);
    }
}

// Numbers start at 1: 1 gives "N1", while 0 or a number above the slot count gives an empty name.
QString CompoundEditor::elementFieldName(int i) {
    return i >= 1 && i <= app::kCompoundSlots ? QStringLiteral("N%1").arg(i) : QString();
}

QString CompoundEditor::countFieldName(int i) {
    return i >= 1 && i <= app::kCompoundSlots ? QStringLiteral("K%1").arg(i) : QString();
}

// Takes the number as it appears in the field names, so 1 is the first array entry. Callers have
// to expect null for a number outside the slots.
ElementFieldEdit* CompoundEditor::elementFieldAt(int i) const {
    return i >= 1 && i <= app::kCompoundSlots ? m_elementFields[static_cast<std::size_t>(i - 1)]
                                              : nullptr;
}

FieldEdit* CompoundEditor::countEditAt(int i) const {
    return i >= 1 && i <= app::kCompoundSlots ? m_countEdits[static_cast<std::size_t>(i - 1)]
                                              : nullptr;
}

// Looks at direct children only, so a widget inside another control cannot be taken for one of the
// panel's own.
QWidget* CompoundEditor::findControl(const QString& name) const {
    return findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void CompoundEditor::verifyComposition() {
    app::CompoundRecord record = m_dataSet->current();
    // The qualified name is needed because the member of the same name hides the free function;
    // the small methods below do the same. The check works on a copy, and the data set is touched
    // only if a symbol or a count really changed.
    dbedit::verifyComposition(record, m_rule);
    if (record.elements != m_dataSet->current().elements ||
        record.counts != m_dataSet->current().counts) {
        m_dataSet->setRecord(record);
    }
}

bool CompoundEditor::compositionEmpty() const {
    return dbedit::compositionEmpty(m_dataSet->current());
}

double CompoundEditor::largestCount() const {
    return dbedit::largestCount(m_dataSet->current());
}

double CompoundEditor::smallestCount() const {
    return dbedit::smallestCount(m_dataSet->current());
}

// Reads the controls and not the record, so the mass shown follows the typing before a text has
// reached the record. A control that cannot be found leaves its pair empty, which lets this run
// while the panel is only partly built.
double CompoundEditor::shownMoleMass() const {
    std::array<PanelPair, app::kCompoundSlots> pairs{};
    for (int i = 1; i <= app::kCompoundSlots; ++i) {
        auto* mend =
            qobject_cast<ElementFieldEdit*>(findControl(QStringLiteral("DBMendEdit%1").arg(i)));
        auto* count = qobject_cast<QLineEdit*>(
            findControl(QStringLiteral("DBEdit%1").arg(i + m_countOffset)));
        if (mend == nullptr || count == nullptr) {
            continue;
        }
        pairs[static_cast<std::size_t>(i - 1)] = {mend->elementNumber(),
                                                  ui::fromQString(count->text())};
    }
    return panelMoleMass(m_elements, pairs);
}

void CompoundEditor::updateMoleMass() {
    // A signal may arrive before the panel has its mass field; there is nothing to show then.
    if (m_moleMassEdit != nullptr) {
        m_moleMassEdit->setText(ui::toQString(moleMassText(shownMoleMass())));
    }
}

void CompoundEditor::clearPairs() {
    app::CompoundRecord record = m_dataSet->current();
    record.elements.fill(0);
    record.counts.fill(0);
    m_dataSet->setRecord(record);
}

void CompoundEditor::writeNameFromComposition() {
    // The composition is put in order first. The texts are then read from the editors, so the name
    // carries the counts as they are written there.
    verifyComposition();
    std::array<chem::ElementTermText, chem::kCompositionSlots> pairs;
    // Both editor arrays are indexed by this loop, so `chem::kCompositionSlots` must not exceed
    // `app::kCompoundSlots`.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i].symbol = ui::fromQString(m_elementFields[i]->text());
        pairs[i].count = ui::fromQString(m_countEdits[i]->text());
    }
    // A formula longer than the name field is cut at the limit and not refused.
    m_dataSet->setName(
        app::cutToChars(chem::FormulaFromComposition(pairs), app::kCompoundNameChars));
}

void CompoundEditor::readCompositionFromName() {
    // A name still being typed must reach the record before it is read below. In a window without
    // an editor for the Name field the loop changes nothing.
    for (FieldEdit* edit : findChildren<FieldEdit*>()) {
        if (edit->dataField() == QLatin1String("Name")) {
            edit->updateRecord();
        }
    }
    app::CompoundRecord record = m_dataSet->current();
    // Works on a copy, so a name that cannot be read leaves the current composition as it was.
    if (!compositionFromName(m_elements, record)) {
        QApplication::beep();
        ui::showMessageBox(this, ui::pickText(kNoFormula), QMessageBox::Critical, QMessageBox::Ok,
                           kHelpContext);
        return;
    }
    // Texts left in the count editors belong to the old composition and must not be written over
    // the counts read from the name.
    for (FieldEdit* count : m_countEdits) {
        count->reset();
    }
    m_dataSet->setRecord(record);
}

void CompoundEditor::runSolutionWizard() {
    SolutionWizard& wizard = SolutionWizard::instance();
    // The wizard is one shared instance, so its lists are filled again before each showing.
    wizard.fillCompoundLists();
    if (wizard.exec() != QDialog::Accepted) {
        return;
    }
    // A solution is a compound of its own: it never replaces the stored record the window
    // shows. A record being inserted is the one the user started for it.
    if (m_dataSet->state() != DataSetState::Insert) {
        // Inserting leaves the current record, so its typed texts have to be accepted first. If
        // they are refused, the wizard's result is not used.
        if (!updateRecord()) {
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
    // The solution replaces any pairs already entered; the name is kept.
    record.elements.fill(0);
    record.counts.fill(0);
    const double fraction = soluteFraction();
    const struct {
        QString name;
        // The two weights add up to 1. For equal masses of NaCl and water the fraction is about
        // 0.2356, so the solvent weighs in with about 0.7644.
        double weight;
    } passes[] = {{wizard.solute(), fraction}, {wizard.solvent(), 1 - fraction}};
    for (const auto& pass : passes) {
        // A name without a record in the wizard's table adds nothing.
        if (const auto compound = wizard.compoundTable().findByName(ui::fromQString(pass.name))) {
            addSolutionPass(record, *compound, pass.weight);
        }
    }
    // A name the user has already given to the record being inserted is kept.
    if (record.name.empty()) {
        record.name =
            app::cutToChars(ui::fromQString(wizard.solutionName()), app::kCompoundNameChars);
    }
    // Runs after both passes because it takes the combined record. The result is only placed in
    // the window here; storing it is left to the usual paths, with their checks.
    scaleSolution(record);
    m_dataSet->setRecord(record);
}

bool CompoundEditor::updateRecord() {
    // A record is not stored while an element editor holds a text that is no symbol: the
    // editor keeps the focus until the symbol is corrected or cleared.
    for (ElementFieldEdit* mend : m_elementFields) {
        // A negative number marks a text that is no symbol; 0 stands for no element and passes.
        if (mend->elementNumber() < 0) {
            QApplication::beep();
            mend->setFocus();
            return false;
        }
    }
    // Covers every `FieldEdit` in the window, a name editor too and not just the counts. It stops
    // at the first refusal, and the editors before that one have already written their values to
    // the record.
    for (FieldEdit* edit : findChildren<FieldEdit*>()) {
        if (!edit->updateRecord()) {
            return false;
        }
    }
    // A count is weighed as it is typed, but an element typed or picked after it, or a division,
    // can still bring the molar mass out of range: such a record is not stored. A stored record
    // merely looked at can always be left.
    if (m_dataSet->state() != DataSetState::Browse &&
        !moleMassInRange(m_elements, m_dataSet->current())) {
        showMoleMassOutOfRange();
        return false;
    }
    return true;
}

void CompoundEditor::showMoleMassOutOfRange() {
    QApplication::beep();
    ui::showMessageBox(this, ui::pickText(kMoleMassOutOfRange), QMessageBox::Critical,
                       QMessageBox::Ok, kHelpContext);
    // The focus goes to the count to correct.
    const std::size_t heaviest = heaviestPair(m_elements, m_dataSet->current());
    // The selected text is replaced by the next key typed.
    m_countEdits[heaviest]->setFocus();
    m_countEdits[heaviest]->selectAll();
}

void CompoundEditor::showStoreRefused(const app::TableError& error) {
    QApplication::beep();
    // A lock and a write-protected file are told in the table's own words, with the folder;
    // the record stays in the window either way.
    const bool named = error.failure() == app::TableFailure::InUse ||
                       error.failure() == app::TableFailure::ReadOnly;
    ui::showMessageBox(
        this, named ? ui::toQString(app::desktopTableMessage(error)) : ui::pickText(kStoreRefused),
        QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
}

bool CompoundEditor::postRecord() {
    // Brings the editors up to date before the store, even if the caller has just done so. Both
    // failures below have shown their message when this returns false, so a caller only has to
    // stay open.
    if (!updateRecord()) {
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

void CompoundEditor::resetEditors() {
    for (FieldEdit* edit : findChildren<FieldEdit*>()) {
        edit->reset();
    }
}

void CompoundEditor::cancelRecord() {
    try {
        // A table error is swallowed so that it cannot keep `cancelAndClose` from closing the
        // window.
        m_dataSet->cancel();
    } catch (const app::TableError&) {
        // The changes are dropped all the same; the grid shows the table as it can be read.
    }
}

void CompoundEditor::showCountRefused(FieldEdit* sender, const ui::TextPair& text) {
    if (QApplication::focusWidget() == m_cancelButton) {
        return; // leaving through Cancel drops the typed text anyway
    }
    if (m_countRefused) {
        return; // one message for one refusal, though the focus leaving and a store both ask
    }
    // Set before the message opens, because the box takes the focus away from the editor and can
    // make it report the same text again.
    m_countRefused = true;
    QApplication::beep();
    ui::showMessageBox(this, ui::pickText(text), QMessageBox::Critical, QMessageBox::Ok,
                       kHelpContext);
    // The focus returns only after the current event is done; set at once, it could be lost to the
    // focus change still under way. The flag is released at the same moment. With the editor as
    // context, the call is dropped if the editor is deleted first.
    QTimer::singleShot(0, sender, [this, sender] {
        m_countRefused = false;
        sender->setFocus();
        sender->selectAll();
    });
}

void CompoundEditor::openDivideDialog(FieldEdit* sender) {
    // The division works on the record, so the text in the double-clicked editor has to be
    // accepted first.
    if (sender == nullptr || !sender->updateRecord()) {
        return;
    }
    const double value = m_dataSource->fieldReal(sender->dataField());
    Counts counts{};
    std::copy(m_dataSet->current().counts.begin(), m_dataSet->current().counts.end(),
              counts.begin());
    const std::optional<DivideProposal> proposal = openDivide(value, counts);
    // No proposal means there is nothing to divide, and the dialog does not open.
    if (!proposal) {
        return;
    }
    DivideDialog& dialog = DivideDialog::instance();
    // The dialog is shared and keeps its contents between runs, so the proposal is set each time
    // before it is shown.
    dialog.setProposal(*proposal);
    dialog.divisorEdit->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // All the counts go through the division, not just the one that was double-clicked. The result
    // is weighed on a copy before the data set sees it.
    const Counts divided = divideCounts(counts, dialog.divisor());
    app::CompoundRecord record = m_dataSet->current();
    std::copy(divided.begin(), divided.end(), record.counts.begin());
    if (!moleMassInRange(m_elements, record)) {
        // A divisor so small that the counts pass the range of a double: nothing is divided.
        QApplication::beep();
        ui::showMessageBox(this, ui::pickText(kMoleMassOutOfRange), QMessageBox::Critical,
                           QMessageBox::Ok, kHelpContext);
        return;
    }
    m_dataSet->setRecord(record);
}

bool CompoundEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (FieldEdit* count : m_countEdits) {
            if (watched == count) {
                openDivideDialog(count);
                // Returning true keeps the double click from the line edit, which would otherwise
                // select the word under the pointer.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CompoundEditor::elementFieldLeft(QObject* sender) {
    auto* mend = qobject_cast<ElementFieldEdit*>(sender);
    // An emptied field has number 0 and may be left; only a text that is no symbol calls the focus
    // back.
    if (mend == nullptr || mend->elementNumber() >= 0) {
        return;
    }
    // The focus has already gone to its new owner; only Cancel may take it away.
    if (QApplication::focusWidget() == m_cancelButton) {
        return;
    }
    QApplication::beep();
    // Waits until the focus change has finished before taking the focus back. The field is the
    // context, so nothing runs if it has been deleted by then.
    QTimer::singleShot(0, mend, [mend] { mend->setFocus(); });
}

} // namespace molverix::dbedit
