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

// Shows the element table as a modal window and hands back the number of the button pressed.
// `pickElement` makes the window at the first call, and its constructor registers it in
// `g_picker`, where later calls find it. `createButtons` reads the records and fills `m_buttons`
// and `m_numbers` side by side; a click stores its number in `m_chosen` and ends the dialog, and
// `pickElement` then copies it out. The language travels through the shared `pickerLanguage`,
// which is compared at each opening.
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

PeriodicTablePicker* g_picker = nullptr;
// `applyLanguage` takes record k for the hint of button k, so the order of the records and of the
// buttons must stay the same.
std::vector<app::ElementRecord> g_records; // the records the buttons were built from

} // namespace

// The reference lets an editor assign the language before the window exists; an existing window
// takes it over in `pickElement`.
int& pickerLanguage() {
    static int language = 0;
    return language;
}

PeriodicTablePicker::PeriodicTablePicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MendForm"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    // Entry i receives the label made from `kLabels[i]`, so both arrays must keep the same order.
    QLabel** labels[] = {&m_lanthanoids, &m_actinoids};
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const Place& place = kLabels[i];
        QLabel* label = new QLabel(QString::fromUtf8(place.caption), this);
        label->setObjectName(QString::fromUtf8(place.name));
        label->setGeometry(place.x, place.y, place.w, place.h);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        *labels[i] = label;
    }
    // The labels must exist by now, since `createButtons` ends with `applyLanguage`, which sets
    // their hints.
    createButtons();
    g_picker = this;
}

PeriodicTablePicker::~PeriodicTablePicker() {
    // A window that is no longer the registered one must not clear the pointer to its successor.
    if (g_picker == this) {
        g_picker = nullptr;
    }
}

PeriodicTablePicker* PeriodicTablePicker::instance() {
    return g_picker;
}

void PeriodicTablePicker::createButtons() {
    {
        // The table object lives only in this block and is gone before the buttons are built from
        // the records read.
        const app::ElementTable table = ui::openTable<app::ElementTable>();
        g_records = table.readAll();
    }
    // Arrow keys move to the nearest button in their direction within one group.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (const ElementButtonPlace& place : periodicButtons(g_records)) {
        auto* button = new QPushButton(ui::toQString(place.caption), this);
        button->setObjectName(QStringLiteral("ElementButton%1").arg(m_buttons.size() + 1));
        button->setGeometry(place.left, place.top, place.width, place.height);
        button->setAutoDefault(true);
        group->addButton(button);
        // Captured by value, because `place` ends with its turn of the loop while the click comes
        // much later.
        const int number = place.number;
        connect(button, &QPushButton::clicked, this, [this, number] { elementClicked(number); });
        m_buttons.push_back(button);
        m_numbers.push_back(number);
    }
    m_language = -1; // the first applyLanguage sets every text
    applyLanguage();
}

void PeriodicTablePicker::applyLanguage() {
    m_language = pickerLanguage();
    setWindowTitle(pick(kCaption, m_language));
    m_lanthanoids->setToolTip(pick(kLanthanoids, m_language));
    m_actinoids->setToolTip(pick(kActinoids, m_language));
    for (int k = 0; k < m_buttons.size(); ++k) {
        m_buttons[k]->setToolTip(
            ui::toQString(elementButtonHint(g_records[static_cast<std::size_t>(k)], m_language)));
    }
}

QPushButton* PeriodicTablePicker::buttonOf(int number) const {
    // The position in `m_numbers` is also the position in `m_buttons`; of two equal numbers the
    // first is found.
    const int index = static_cast<int>(m_numbers.indexOf(number));
    return index >= 0 ? m_buttons[index] : nullptr;
}

void PeriodicTablePicker::elementClicked(int number) {
    m_chosen = number;
    accept();
}

void PeriodicTablePicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void pickElement(int& number) {
    if (g_picker == nullptr) {
        new PeriodicTablePicker(); // kept until destroyPeriodicTablePicker
    }
    PeriodicTablePicker& form = *g_picker;
    if (form.language() != pickerLanguage()) {
        form.applyLanguage();
    }
    // An empty field (0) or an unknown symbol (-1) moves no focus.
    if (QPushButton* button = form.buttonOf(number); button != nullptr && number > 0) {
        button->setFocus();
    }
    // `m_chosen` still holds the pick of an earlier showing after Escape, so it is read only when
    // the dialog was accepted.
    if (form.exec() == QDialog::Accepted) {
        number = form.chosen();
    }
}

void destroyPeriodicTablePicker() {
    // The destructor clears `g_picker`, so a later `pickElement` builds a new window and a second
    // call here does nothing.
    delete g_picker;
}

} // namespace molverix::dbedit
