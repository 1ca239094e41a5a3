/*
 * Asks for the vessel weight in a modal dialog of fixed size and keeps the answer in the value
 * behind VesselWeight(). AskVesselWeight fills the field from that value and blocks until the
 * dialog closes. OKBtnClick writes the value back before accepting, so a caller that gets true can
 * read the new weight at once; cancelling leaves the old one.
 */
#include "output/mass_plus_dialog.h"

#include "app/app_settings.h"
#include "app/help.h"
#include "app/text_helpers.h"
#include "app/ui_support.h"
#include "output/protocol.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace molverix::output {

namespace {

constexpr int kHelpContext = 71256;

struct TextPair {
    const char* russian;
    const char* english;
};

QString Text(const TextPair& pair) {
    return QString::fromUtf8(app::CurrentLanguage() == app::Language::English ? pair.english
                                                                              : pair.russian);
}

const TextPair kCaption{"Ввод веса посуды", "Enter the weight to add"};
const TextPair kOk{"OK", "OK"};
const TextPair kCancel{"Отмена", "Cancel"};
const TextPair kHelp{"Справка", "Help"};
// The two halves enclose the rejected text: Invalid transform "abc" to digital value.
const TextPair kNotNumberStart{"Не получается преобразование", "Invalid transform"};
const TextPair kNotNumberEnd{"в число", "to digital value"};

struct Place {
    const char* name;
    int x, y, w, h;
};
const Place kEdit1{"Edit1", 82, 8, 97, 22};
// The order must match the pointer array in the constructor, which pairs buttons and places by
// index.
const Place kButtons[] = {
    {"OKBtn", 8, 44, 77, 27}, {"CancelBtn", 92, 44, 77, 27}, {"HelpBtn", 176, 44, 77, 27}};

} // namespace

TMassPlusDlg::TMassPlusDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MassPlusDlg"));
    setFixedSize(261, 78);
    QFont font(QStringLiteral("MS Sans Serif"));
    // A size in pixels keeps the text in step with the pixel positions of the controls, whatever
    // the screen's resolution.
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    app::SetHelpContext(this, kHelpContext);

    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QString::fromUtf8(kEdit1.name));
    Edit1->setGeometry(kEdit1.x, kEdit1.y, kEdit1.w, kEdit1.h);
    QPushButton** buttons[] = {&OKBtn, &CancelBtn, &HelpBtn};
    for (std::size_t i = 0; i < 3; ++i) {
        *buttons[i] = new QPushButton(this);
        (*buttons[i])->setObjectName(QString::fromUtf8(kButtons[i].name));
        (*buttons[i])->setGeometry(kButtons[i].x, kButtons[i].y, kButtons[i].w, kButtons[i].h);
        (*buttons[i])->setAutoDefault(false);
    }
    // With auto-default off for all three buttons, Enter goes to OK even while Cancel or Help has
    // the focus.
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TMassPlusDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { app::ShowHelpTopic(kHelpContext); });
    // Comes last because it writes to the buttons created above.
    SetLanguage();
}

void TMassPlusDlg::SetLanguage() {
    setWindowTitle(Text(kCaption));
    OKBtn->setText(Text(kOk));
    CancelBtn->setText(Text(kCancel));
    HelpBtn->setText(Text(kHelp));
}

bool TMassPlusDlg::AskVesselWeight() {
    // The field shows 5 decimals and OK reads the field, so a weight of 0.1234567 accepted
    // unedited is stored as 0.12346.
    Edit1->setText(app::ToQString(FixedText(VesselWeight(), 5)));
    // Without a screen the position is left to Qt.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    Edit1->setFocus();
    Edit1->selectAll();
    return exec() == QDialog::Accepted;
}

void TMassPlusDlg::OKBtnClick() {
    double value = 0;
    const std::string text = app::FromQString(Edit1->text());
    // Text that is not a number leaves the stored weight alone and the dialog open, with the entry
    // still there to correct.
    if (app::TextToReal(text, value)) {
        VesselWeight() = value;
        accept();
        return;
    }
    QApplication::beep();
    app::ShowMessageBox(this,
                        Text(kNotNumberStart) + QStringLiteral(" \"") + Edit1->text() +
                            QStringLiteral("\" ") + Text(kNotNumberEnd),
                        QMessageBox::Critical, QMessageBox::Ok, kHelpContext);
    Edit1->setFocus();
}

} // namespace molverix::output
