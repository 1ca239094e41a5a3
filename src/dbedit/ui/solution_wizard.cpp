// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/solution_wizard.h"

#include "app/app_settings.h"
#include "ui/compound_combo_box.h"
#include "ui/help.h"
#include "ui/open_table.h"
#include "ui/run_instance.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <algorithm>

namespace molverix::dbedit {

namespace {

// Asks for a solute, a solvent and a concentration and turns them into the fraction of the solute.
// The constructor opens the tables, builds the controls and restores the entries of the last run,
// which the destructor saves again. `fillCompoundLists` loads the compound names while keeping the
// selection, and `methodChosen` shows just the edits the chosen method needs. OK leads to
// `checkAndAccept`, which either shows the core's message and stays open or puts the result into
// the shared `soluteFraction()` and closes the dialog.
const ui::TextPair kCaption{"Создание записи о растворе", "Creating a solution record"};
const ui::TextPair kSoluteCaption{"Вещество", "Solute"};
const ui::TextPair kSolventCaption{"Растворитель", "Solvent"};
const ui::TextPair kMethodCaption{"Способ выражения концентрации", "Concentration representation"};
const ui::TextPair kDensityCaption{"Плотность раствора", "Solution density"};
const ui::TextPair kDensityUnit{"г/см", "g/cm"};
const ui::TextPair kEquivalentsCaption{"Эквивалентов на моль", "Number of equivalents in mole"};
const ui::TextPair kCancel{"Отмена", "Cancel"};
const ui::TextPair kHelp{"Справка", "Help"};
// Shown in both languages, as every message of the wizard.
const char* const kTooManyElements = "Раствор содержит элементов больше, чем можно записать в БД";

constexpr int kClientWidth = 483;
constexpr int kClientHeight = 215;
constexpr int kFontPixels = 13;
constexpr int kVisibleEntries = 15;
constexpr int kEditChars = 20;
const char* const kDefaultSolvent = "H2O";

const ui::ControlPlace kSolutePlace{"Label1", 0, 12, 101, 17};
const ui::ControlPlace kSoluteListPlace{"CB_Substantion", 104, 8, 377, 25};
const ui::ControlPlace kSolventPlace{"Label2", 0, 44, 100, 17};
const ui::ControlPlace kSolventListPlace{"CB_Solv", 104, 40, 377, 25};
const ui::ControlPlace kMethodCaptionPlace{"Label3", 3, 76, 234, 33};
const ui::ControlPlace kMethodListPlace{"CB_Method", 240, 72, 241, 24};
const ui::ControlPlace kValueCaptionPlace{"LabelMain", 8, 107, 228, 16};
const ui::ControlPlace kValueEditPlace{"EditMain", 240, 104, 105, 25};
const ui::ControlPlace kDensityCaptionPlace{"LabelDensity1", 0, 139, 140, 17};
const ui::ControlPlace kDensityUnitPlace{"LabelDensity2", 218, 139, 30, 17};
const ui::ControlPlace kDensityPowerPlace{"LabelDensity3", 250, 134, 8, 12};
const ui::ControlPlace kDensityEditPlace{"EditDensity", 144, 136, 73, 25};
const ui::ControlPlace kEquivalentsCaptionPlace{"LabelEq", 280, 139, 156, 38};
const ui::ControlPlace kEquivalentsEditPlace{"EditEq", 440, 136, 41, 25};
const ui::ControlPlace kOkPlace{"OKBtn", 99, 184, 77, 27};
const ui::ControlPlace kCancelPlace{"CancelBtn", 203, 184, 77, 27};
const ui::ControlPlace kHelpPlace{"HelpBtn", 307, 184, 77, 27};

// Wrapping lets a long caption go on in a second line where its place is tall enough, such as the
// 38 pixels of `LabelEq` with a font of 13.
QLabel* rightLabel(QWidget* parent, const ui::ControlPlace& p) {
    QLabel* label = ui::placeControl(new QLabel(parent), p);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// The constructor registers the wizard here as its last step and the destructor takes it out
// again, so `instance()` also finds a wizard that was made directly.
ui::RunInstance<SolutionWizard> g_instance;

} // namespace

// Holds the result of the last accepted dialog. Cancel and a refused entry leave the older number
// in place, so look at the dialog's result before reading it.
double& soluteFraction() {
    static double fraction = 0;
    return fraction;
}

// The tables are opened before any control is made, because `loadEntries` at the end of the body
// already needs `m_configTable`.
SolutionWizard::SolutionWizard(QWidget* parent)
    : QDialog(parent), m_elements(chem::Elements::fromTable(ui::openTable<app::ElementTable>())),
      m_compoundTable(ui::openTable<app::CompoundTable>()),
      m_configTable(ui::openTable<app::ConfigTable>()) {
    setObjectName(QStringLiteral("FormSolvate"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);

    m_soluteCaption = rightLabel(this, kSolutePlace);
    soluteList = ui::placeControl(new ui::CompoundComboBox(this), kSoluteListPlace);
    soluteList->setMaxVisibleItems(kVisibleEntries);
    m_solventCaption = rightLabel(this, kSolventPlace);
    solventList = ui::placeControl(new ui::CompoundComboBox(this), kSolventListPlace);
    solventList->setMaxVisibleItems(kVisibleEntries);
    // One list of names for both: a long compound table costs one list.
    solventList->setModel(soluteList->model());
    // A screen reader names each list after the label beside it.
    m_soluteCaption->setBuddy(soluteList);
    m_solventCaption->setBuddy(solventList);
    m_methodCaption = rightLabel(this, kMethodCaptionPlace);
    methodList = ui::placeControl(new QComboBox(this), kMethodListPlace);
    // The entries are made empty, and `applyLanguage` gives them their texts later; it can only
    // rename rows that exist.
    for (int method = 0; method < kConcentrationMethods; ++method) {
        methodList->addItem(QString());
    }
    // The first `addItem` selects entry 0 by itself. Going back to -1 marks that no method has
    // been chosen, which `fillCompoundLists` tests.
    methodList->setCurrentIndex(-1);
    m_valueCaption = rightLabel(this, kValueCaptionPlace);
    valueEdit = ui::placeControl(new QLineEdit(this), kValueEditPlace);
    m_densityCaption = ui::placeControl(new QLabel(this), kDensityCaptionPlace);
    m_densityUnit = ui::placeControl(new QLabel(this), kDensityUnitPlace);
    // The raised 3 of the unit: a label of its own, 5 pixels higher than `LabelDensity2` and in a
    // font of 13 - 4 = 9 pixels.
    m_densityPower = ui::placeControl(new QLabel(QStringLiteral("3"), this), kDensityPowerPlace);
    QFont small = font;
    small.setPixelSize(kFontPixels - 4);
    m_densityPower->setFont(small);
    densityEdit = ui::placeControl(new QLineEdit(this), kDensityEditPlace);
    m_equivalentsCaption = rightLabel(this, kEquivalentsCaptionPlace);
    equivalentsEdit = ui::placeControl(new QLineEdit(this), kEquivalentsEditPlace);
    for (QLineEdit* edit : {valueEdit, densityEdit, equivalentsEdit}) {
        edit->setMaxLength(kEditChars);
    }
    m_okButton = ui::placeControl(new QPushButton(QStringLiteral("OK"), this), kOkPlace);
    m_cancelButton = ui::placeControl(new QPushButton(this), kCancelPlace);
    m_helpButton = ui::placeControl(new QPushButton(this), kHelpPlace);
    m_okButton->setDefault(true);

    // Connected after the lists are set up, so that filling the methods above does not yet call
    // `methodChosen`.
    connect(methodList, &QComboBox::currentIndexChanged, this, &SolutionWizard::methodChosen);
    connect(soluteList, &ui::KeyComboBox::changed, this, &SolutionWizard::compoundsChosen);
    connect(solventList, &ui::KeyComboBox::changed, this, &SolutionWizard::compoundsChosen);
    connect(m_okButton, &QPushButton::clicked, this, &SolutionWizard::checkAndAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [] { ui::showHelpTopic(kHelpContext); });
    ui::setHelpContext(this, kHelpContext);

    // `applyLanguage` must follow: a restored method has an empty text until then, and its closing
    // `methodChosen` puts the right caption beside the value.
    loadEntries();
    applyLanguage();
    g_instance.adopt(this);
}

// The members are still alive in this body, so the controls can be read and the table written.
// `saveEntries` catches table errors, which must not leave a destructor; its result is not used.
SolutionWizard::~SolutionWizard() {
    saveEntries();
    g_instance.release(this);
}

SolutionWizard& SolutionWizard::instance() {
    return g_instance.get();
}

void SolutionWizard::loadEntries() {
    SavedSolutionEntries saved;
    try {
        saved = loadSolutionEntries(m_configTable);
    } catch (const app::TableError&) {
        return; // the controls stay as designed
    }
    auto* names = qobject_cast<QStandardItemModel*>(soluteList->model());
    // A name can be selected only when it is in the list, which is still empty at start, so the
    // saved names are added first. When both are the same, the second turn finds the name already
    // there. `fillCompoundLists` later replaces these entries with the names of the table.
    for (const std::string* name : {&saved.solute, &saved.solvent}) {
        if (!name->empty() && names != nullptr && soluteList->findText(ui::toQString(*name)) < 0) {
            soluteList->addItem(ui::toQString(*name));
        }
    }
    selectText(soluteList, ui::toQString(saved.solute));
    selectText(solventList, ui::toQString(saved.solvent));
    valueEdit->setText(ui::toQString(saved.value));
    densityEdit->setText(ui::toQString(saved.density));
    equivalentsEdit->setText(ui::toQString(saved.equivalents));
    // Without a saved method the index stays -1 until `fillCompoundLists` chooses the first.
    if (saved.method) {
        methodList->setCurrentIndex(*saved.method);
    }
}

// False means that the entries could not be written; the controls are untouched either way.
bool SolutionWizard::saveEntries() {
    try {
        saveSolutionEntries(m_configTable, entries());
    } catch (const app::TableError&) {
        return false;
    }
    return true;
}

void SolutionWizard::applyLanguage() {
    setWindowTitle(ui::pickText(kCaption));
    m_soluteCaption->setText(ui::pickText(kSoluteCaption));
    m_solventCaption->setText(ui::pickText(kSolventCaption));
    m_methodCaption->setText(ui::pickText(kMethodCaption));
    m_densityCaption->setText(ui::pickText(kDensityCaption));
    m_densityUnit->setText(ui::pickText(kDensityUnit));
    m_equivalentsCaption->setText(ui::pickText(kEquivalentsCaption));
    m_cancelButton->setText(ui::pickText(kCancel));
    m_helpButton->setText(ui::pickText(kHelp));
    const int selected = methodList->currentIndex();
    // The texts change but the choice does not, so the list's signals are held back and
    // `methodChosen` is called once at the end.
    const QSignalBlocker blocker(methodList);
    for (int method = 0; method < kConcentrationMethods; ++method) {
        methodList->setItemText(method, ui::toQString(methodText(method, app::currentLanguage())));
    }
    methodList->setCurrentIndex(selected);
    // The caption beside the value is a copy of the method's text and would otherwise stay in the
    // former language.
    methodChosen();
}

// An empty text and a name that is not in the list both give -1, so an older selection is removed
// and not kept by mistake.
void SolutionWizard::selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly));
}

void SolutionWizard::fillCompoundLists() {
    // Both names are read before the refill, because clearing the shared model takes the selection
    // from both lists.
    const QString substance = solute();
    const QString solventName = solvent();
    std::vector<std::string> stored;
    try {
        stored = m_compoundTable.readNames();
    } catch (const app::TableError&) {
        // A table that cannot be read gives empty lists, and with them both selections are lost.
        stored.clear();
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(stored.size()));
    for (const std::string& name : stored) {
        names.push_back(ui::toQString(name));
    }
    // Letter case does not count in the order; names that differ only in case keep the order of
    // the table.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    {
        // Without the blockers the refill could look like a choice by the user and bring up the
        // warning of `compoundsChosen`.
        const QSignalBlocker blockSubstance(soluteList);
        const QSignalBlocker blockSolvent(solventList);
        // Filling `soluteList` also fills `solventList`, as they share one model; adding the names
        // to both would list each twice.
        soluteList->clear();
        soluteList->addItems(names);
        selectText(soluteList, substance);
        selectText(solventList, solventName);
        // Reached when no solvent was chosen or the former one is gone from the table. If the
        // default is missing too, the solvent stays empty.
        if (solvent().isEmpty()) {
            selectText(solventList, QString::fromUtf8(kDefaultSolvent));
        }
    }
    if (methodList->currentIndex() < 0) {
        methodList->setCurrentIndex(0);
    }
    // Needed even when the index did not change, since `currentIndexChanged` is then not raised.
    methodChosen();
}

// Hiding an edit does not empty it: `entries` still reads it, so a density typed for one method is
// saved and comes back when such a method is chosen again.
void SolutionWizard::methodChosen() {
    const int method = methodList->currentIndex();
    m_valueCaption->setText(methodList->currentText());
    const bool density = methodNeedsDensity(method);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_densityCaption, m_densityUnit,
                                                           m_densityPower, densityEdit}) {
        widget->setVisible(density);
    }
    const bool equivalents = methodNeedsEquivalents(method);
    m_equivalentsCaption->setVisible(equivalents);
    equivalentsEdit->setVisible(equivalents);
}

int SolutionWizard::countSolutionElements() const {
    try {
        // The qualifier is needed: inside the class the bare name means this method, which takes
        // no arguments.
        return dbedit::countSolutionElements(m_compoundTable, ui::fromQString(solute()),
                                             ui::fromQString(solvent()));
    } catch (const app::TableError&) {
        // With 0 as the answer, a table that cannot be read causes no warning in
        // `compoundsChosen`.
        return 0;
    }
}

void SolutionWizard::compoundsChosen() {
    // This is only a warning: the selection stays as the user made it, and OK runs its own check.
    if (countSolutionElements() > kMaxSolutionElements) {
        QApplication::beep();
        ui::showMessageBox(this, QString::fromUtf8(kTooManyElements), QMessageBox::Warning,
                           QMessageBox::Ok, kHelpContext);
    }
}

// With no entry selected the result is empty, whatever the box displays, so a returned name was
// always an entry of the list.
QString SolutionWizard::solute() const {
    return soluteList->currentIndex() < 0 ? QString() : soluteList->currentText();
}

QString SolutionWizard::solvent() const {
    return solventList->currentIndex() < 0 ? QString() : solventList->currentText();
}

SolutionEntries SolutionWizard::entries() const {
    SolutionEntries e;
    e.solute = ui::fromQString(solute());
    e.solvent = ui::fromQString(solvent());
    // With no method chosen the index -1 is passed on as 0, while `methodText` stays empty.
    e.method = std::max(methodList->currentIndex(), 0);
    e.methodText = ui::fromQString(methodList->currentText());
    e.value = ui::fromQString(valueEdit->text());
    e.density = ui::fromQString(densityEdit->text());
    e.equivalents = ui::fromQString(equivalentsEdit->text());
    return e;
}

QString SolutionWizard::solutionName() const {
    return ui::toQString(dbedit::solutionName(entries()));
}

void SolutionWizard::checkAndAccept() {
    SolutionAnswer answer;
    try {
        answer = dbedit::soluteFraction(m_compoundTable, m_elements, entries());
    } catch (const app::TableError& error) {
        // Only the message is filled in after a table error, so the refusal below relies on `ok`
        // being false in a new `SolutionAnswer`.
        answer.message = error.what();
    }
    if (!answer.ok) {
        QApplication::beep();
        ui::showMessageBox(this, ui::toQString(answer.message), QMessageBox::Critical,
                           QMessageBox::Ok, kHelpContext);
        // The dialog stays open with all entries, so the user can correct them and press OK again.
        return;
    }
    // Stored before `accept`, so the number is in place when the caller of the modal dialog goes
    // on.
    soluteFraction() = answer.fraction;
    accept();
}

} // namespace molverix::dbedit
