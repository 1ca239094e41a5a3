// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/ui/periodic_table_picker.h"

#include "dbedit/periodic_layout.h"
#include "ui/open_table.h"
#include "ui/ui_support.h"
#include "ui/window_tables.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace molverix::dbedit {

namespace {

const ui::TextPair kCaption{"Периодическая система элементов", "Periodic Table"};
const ui::TextPair kLanthanoids{"Лантаноиды в предпоследней строке",
                                "Lantanoids are in the bottom part"};
const ui::TextPair kActinoids{"Актиноиды в последней строке", "Actinoids are in the last line"};

QString pick(const ui::TextPair& text, int language) {
    return QString::fromUtf8(language == 2 ? text.english : text.russian);
}

constexpr int kClientWidth = 543;
constexpr int kClientHeight = 336;
constexpr int kFontPixels = 13;

struct Place {
    const char* name;
    int x, y, w, h;
    const char* caption;
};
const Place kLabels[] = {
    {"Label1", 114, 180, 46, 19, "Ln*"},
    {"Label2", 114, 228, 46, 19, "Ac*"},
};

TMendForm* g_mendForm = nullptr;
std::vector<app::ElementRecord> g_records; // the records the buttons were built from

} // namespace

int& PickerLanguage() {
    static int language = 0;
    return language;
}

TMendForm::TMendForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MendForm"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    QLabel** labels[] = {&Label1, &Label2};
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const Place& place = kLabels[i];
        QLabel* label = new QLabel(QString::fromUtf8(place.caption), this);
        label->setObjectName(QString::fromUtf8(place.name));
        label->setGeometry(place.x, place.y, place.w, place.h);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        *labels[i] = label;
    }
    FormCreate();
    g_mendForm = this;
}

TMendForm::~TMendForm() {
    if (g_mendForm == this) {
        g_mendForm = nullptr;
    }
}

TMendForm* TMendForm::MendForm() {
    return g_mendForm;
}

void TMendForm::FormCreate() {
    {
        const app::ElementTable table = ui::OpenFormTables<app::ElementTable>();
        g_records = table.readAll();
    }
    // Arrow keys move to the nearest button in their direction within one group.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (const ElementButtonPlace& place : PeriodicButtons(g_records)) {
        auto* button = new QPushButton(ui::ToQString(place.caption), this);
        button->setObjectName(QStringLiteral("ElementButton%1").arg(m_buttons.size() + 1));
        button->setGeometry(place.left, place.top, place.width, place.height);
        button->setAutoDefault(true);
        group->addButton(button);
        const int number = place.number;
        connect(button, &QPushButton::clicked, this, [this, number] { Butt1Click(number); });
        m_buttons.push_back(button);
        m_numbers.push_back(number);
    }
    m_language = -1; // the first SetLanguage sets every text
    SetLanguage();
}

void TMendForm::SetLanguage() {
    m_language = PickerLanguage();
    setWindowTitle(pick(kCaption, m_language));
    Label1->setToolTip(pick(kLanthanoids, m_language));
    Label2->setToolTip(pick(kActinoids, m_language));
    for (int k = 0; k < m_buttons.size(); ++k) {
        m_buttons[k]->setToolTip(
            ui::ToQString(ElementButtonHint(g_records[static_cast<std::size_t>(k)], m_language)));
    }
}

QPushButton* TMendForm::buttonOf(int number) const {
    const int index = static_cast<int>(m_numbers.indexOf(number));
    return index >= 0 ? m_buttons[index] : nullptr;
}

void TMendForm::Butt1Click(int number) {
    m_chosen = number;
    accept();
}

void TMendForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PickElement(int& number) {
    if (g_mendForm == nullptr) {
        new TMendForm(); // kept until DestroyMendForm
    }
    TMendForm& form = *g_mendForm;
    if (form.language() != PickerLanguage()) {
        form.SetLanguage();
    }
    if (QPushButton* button = form.buttonOf(number); button != nullptr && number > 0) {
        button->setFocus();
    }
    if (form.exec() == QDialog::Accepted) {
        number = form.chosen();
    }
}

void DestroyMendForm() {
    delete g_mendForm;
}

} // namespace molverix::dbedit
