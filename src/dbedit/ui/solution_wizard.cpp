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

const ui::TextPair kCaption{"Создание записи о растворе", "Creating a solution record"};
const ui::TextPair kLabel1{"Вещество", "Solute"};
const ui::TextPair kLabel2{"Растворитель", "Solvent"};
const ui::TextPair kLabel3{"Способ выражения концентрации", "Concentration representation"};
const ui::TextPair kLabelDensity1{"Плотность раствора", "Solution density"};
const ui::TextPair kLabelDensity2{"г/см", "g/cm"};
const ui::TextPair kLabelEq{"Эквивалентов на моль", "Number of equivalents in mole"};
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

const ui::ControlPlace kLabel1Place{"Label1", 0, 12, 101, 17};
const ui::ControlPlace kSubstPlace{"CB_Substantion", 104, 8, 377, 25};
const ui::ControlPlace kLabel2Place{"Label2", 0, 44, 100, 17};
const ui::ControlPlace kSolvPlace{"CB_Solv", 104, 40, 377, 25};
const ui::ControlPlace kLabel3Place{"Label3", 3, 76, 234, 33};
const ui::ControlPlace kMethodPlace{"CB_Method", 240, 72, 241, 24};
const ui::ControlPlace kLabelMainPlace{"LabelMain", 8, 107, 228, 16};
const ui::ControlPlace kEditMainPlace{"EditMain", 240, 104, 105, 25};
const ui::ControlPlace kDensity1Place{"LabelDensity1", 0, 139, 140, 17};
const ui::ControlPlace kDensity2Place{"LabelDensity2", 218, 139, 30, 17};
const ui::ControlPlace kDensity3Place{"LabelDensity3", 250, 134, 8, 12};
const ui::ControlPlace kEditDensityPlace{"EditDensity", 144, 136, 73, 25};
const ui::ControlPlace kLabelEqPlace{"LabelEq", 280, 139, 156, 38};
const ui::ControlPlace kEditEqPlace{"EditEq", 440, 136, 41, 25};
const ui::ControlPlace kOKPlace{"OKBtn", 99, 184, 77, 27};
const ui::ControlPlace kCancelPlace{"CancelBtn", 203, 184, 77, 27};
const ui::ControlPlace kHelpPlace{"HelpBtn", 307, 184, 77, 27};

QLabel* rightLabel(QWidget* parent, const ui::ControlPlace& p) {
    QLabel* label = ui::PlaceControl(new QLabel(parent), p);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

ui::RunInstance<TFormSolvate> g_instance;

} // namespace

double& SoluteFraction() {
    static double fraction = 0;
    return fraction;
}

TFormSolvate::TFormSolvate(QWidget* parent)
    : QDialog(parent),
      m_elements(chem::Elements::fromTable(ui::OpenFormTables<app::ElementTable>())),
      m_table(ui::OpenFormTables<app::CompoundTable>()),
      m_conf(ui::OpenFormTables<app::ConfigTable>()) {
    setObjectName(QStringLiteral("FormSolvate"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);

    Label1 = rightLabel(this, kLabel1Place);
    CB_Substantion = ui::PlaceControl(new ui::TMendKeyComboBox(this), kSubstPlace);
    CB_Substantion->setMaxVisibleItems(kVisibleEntries);
    Label2 = rightLabel(this, kLabel2Place);
    CB_Solv = ui::PlaceControl(new ui::TMendKeyComboBox(this), kSolvPlace);
    CB_Solv->setMaxVisibleItems(kVisibleEntries);
    // One list of names for both: a long compound table costs one list.
    CB_Solv->setModel(CB_Substantion->model());
    // A screen reader names each list after the label beside it.
    Label1->setBuddy(CB_Substantion);
    Label2->setBuddy(CB_Solv);
    Label3 = rightLabel(this, kLabel3Place);
    CB_Method = ui::PlaceControl(new QComboBox(this), kMethodPlace);
    for (int method = 0; method < kConcentrationMethods; ++method) {
        CB_Method->addItem(QString());
    }
    CB_Method->setCurrentIndex(-1);
    LabelMain = rightLabel(this, kLabelMainPlace);
    EditMain = ui::PlaceControl(new QLineEdit(this), kEditMainPlace);
    LabelDensity1 = ui::PlaceControl(new QLabel(this), kDensity1Place);
    LabelDensity2 = ui::PlaceControl(new QLabel(this), kDensity2Place);
    LabelDensity3 = ui::PlaceControl(new QLabel(QStringLiteral("3"), this), kDensity3Place);
    QFont small = font;
    small.setPixelSize(kFontPixels - 4);
    LabelDensity3->setFont(small);
    EditDensity = ui::PlaceControl(new QLineEdit(this), kEditDensityPlace);
    LabelEq = rightLabel(this, kLabelEqPlace);
    EditEq = ui::PlaceControl(new QLineEdit(this), kEditEqPlace);
    for (QLineEdit* edit : {EditMain, EditDensity, EditEq}) {
        edit->setMaxLength(kEditChars);
    }
    OKBtn = ui::PlaceControl(new QPushButton(QStringLiteral("OK"), this), kOKPlace);
    CancelBtn = ui::PlaceControl(new QPushButton(this), kCancelPlace);
    HelpBtn = ui::PlaceControl(new QPushButton(this), kHelpPlace);
    OKBtn->setDefault(true);

    connect(CB_Method, &QComboBox::currentIndexChanged, this, &TFormSolvate::CB_MethodChange);
    connect(CB_Substantion, &ui::TCustomKeyCombo::changed, this, &TFormSolvate::CB_Change);
    connect(CB_Solv, &ui::TCustomKeyCombo::changed, this, &TFormSolvate::CB_Change);
    connect(OKBtn, &QPushButton::clicked, this, &TFormSolvate::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ui::ShowHelpTopic(kHelpContext); });
    ui::SetHelpContext(this, kHelpContext);

    FormCreate();
    SetLanguage();
    g_instance.adopt(this);
}

TFormSolvate::~TFormSolvate() {
    SaveEntries();
    g_instance.release(this);
}

TFormSolvate& TFormSolvate::FormSolvate() {
    return g_instance.get();
}

void TFormSolvate::FormCreate() {
    SavedSolutionEntries saved;
    try {
        saved = LoadSolutionEntries(m_conf);
    } catch (const app::TableError&) {
        return; // the controls stay as designed
    }
    auto* names = qobject_cast<QStandardItemModel*>(CB_Substantion->model());
    for (const std::string* name : {&saved.solute, &saved.solvent}) {
        if (!name->empty() && names != nullptr &&
            CB_Substantion->findText(ui::ToQString(*name)) < 0) {
            CB_Substantion->addItem(ui::ToQString(*name));
        }
    }
    selectText(CB_Substantion, ui::ToQString(saved.solute));
    selectText(CB_Solv, ui::ToQString(saved.solvent));
    EditMain->setText(ui::ToQString(saved.value));
    EditDensity->setText(ui::ToQString(saved.density));
    EditEq->setText(ui::ToQString(saved.equivalents));
    if (saved.method) {
        CB_Method->setCurrentIndex(*saved.method);
    }
}

bool TFormSolvate::SaveEntries() {
    try {
        SaveSolutionEntries(m_conf, entries());
    } catch (const app::TableError&) {
        return false;
    }
    return true;
}

void TFormSolvate::SetLanguage() {
    setWindowTitle(ui::PickText(kCaption));
    Label1->setText(ui::PickText(kLabel1));
    Label2->setText(ui::PickText(kLabel2));
    Label3->setText(ui::PickText(kLabel3));
    LabelDensity1->setText(ui::PickText(kLabelDensity1));
    LabelDensity2->setText(ui::PickText(kLabelDensity2));
    LabelEq->setText(ui::PickText(kLabelEq));
    CancelBtn->setText(ui::PickText(kCancel));
    HelpBtn->setText(ui::PickText(kHelp));
    const int selected = CB_Method->currentIndex();
    const QSignalBlocker blocker(CB_Method);
    for (int method = 0; method < kConcentrationMethods; ++method) {
        CB_Method->setItemText(method, ui::ToQString(MethodText(method, app::CurrentLanguage())));
    }
    CB_Method->setCurrentIndex(selected);
    CB_MethodChange();
}

void TFormSolvate::selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly));
}

void TFormSolvate::SetItems() {
    const QString substance = solute();
    const QString solventName = solvent();
    std::vector<std::string> stored;
    try {
        stored = m_table.readNames();
    } catch (const app::TableError&) {
        stored.clear();
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(stored.size()));
    for (const std::string& name : stored) {
        names.push_back(ui::ToQString(name));
    }
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    {
        const QSignalBlocker blockSubstance(CB_Substantion);
        const QSignalBlocker blockSolvent(CB_Solv);
        CB_Substantion->clear();
        CB_Substantion->addItems(names);
        selectText(CB_Substantion, substance);
        selectText(CB_Solv, solventName);
        if (solvent().isEmpty()) {
            selectText(CB_Solv, QString::fromUtf8(kDefaultSolvent));
        }
    }
    if (CB_Method->currentIndex() < 0) {
        CB_Method->setCurrentIndex(0);
    }
    CB_MethodChange();
}

void TFormSolvate::CB_MethodChange() {
    const int method = CB_Method->currentIndex();
    LabelMain->setText(CB_Method->currentText());
    const bool density = MethodNeedsDensity(method);
    for (QWidget* widget : std::initializer_list<QWidget*>{LabelDensity1, LabelDensity2,
                                                           LabelDensity3, EditDensity}) {
        widget->setVisible(density);
    }
    const bool equivalents = MethodNeedsEquivalents(method);
    LabelEq->setVisible(equivalents);
    EditEq->setVisible(equivalents);
}

int TFormSolvate::SumNumElems() const {
    try {
        return dbedit::SumNumElems(m_table, ui::FromQString(solute()), ui::FromQString(solvent()));
    } catch (const app::TableError&) {
        return 0;
    }
}

void TFormSolvate::CB_Change() {
    if (SumNumElems() > kMaxSolutionElements) {
        QApplication::beep();
        ui::ShowMessageBox(this, QString::fromUtf8(kTooManyElements), QMessageBox::Warning,
                           QMessageBox::Ok, kHelpContext);
    }
}

QString TFormSolvate::solute() const {
    return CB_Substantion->currentIndex() < 0 ? QString() : CB_Substantion->currentText();
}

QString TFormSolvate::solvent() const {
    return CB_Solv->currentIndex() < 0 ? QString() : CB_Solv->currentText();
}

SolutionEntries TFormSolvate::entries() const {
    SolutionEntries e;
    e.solute = ui::FromQString(solute());
    e.solvent = ui::FromQString(solvent());
    e.method = std::max(CB_Method->currentIndex(), 0);
    e.methodText = ui::FromQString(CB_Method->currentText());
    e.value = ui::FromQString(EditMain->text());
    e.density = ui::FromQString(EditDensity->text());
    e.equivalents = ui::FromQString(EditEq->text());
    return e;
}

QString TFormSolvate::GetSolvName() const {
    return ui::ToQString(dbedit::GetSolvName(entries()));
}

void TFormSolvate::OKBtnClick() {
    SolutionAnswer answer;
    try {
        answer = dbedit::SoluteFraction(m_table, m_elements, entries());
    } catch (const app::TableError& error) {
        answer.message = error.what();
    }
    if (!answer.ok) {
        QApplication::beep();
        ui::ShowMessageBox(this, ui::ToQString(answer.message), QMessageBox::Critical,
                           QMessageBox::Ok, kHelpContext);
        return;
    }
    SoluteFraction() = answer.fraction;
    accept();
}

} // namespace molverix::dbedit
