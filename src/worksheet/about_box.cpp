/*
 * Builds a small fixed-size modal window from constant tables of texts and pixel places.
 * `ShowAboutBox` creates the dialog on the stack and blocks in `exec` until it closes. The
 * constructor makes the controls first, then attaches the help topic, then calls `SetLanguage`,
 * which writes into those controls and so cannot run earlier. Texts are picked at the moment of
 * the call, so a language change shows only after `SetLanguage` runs again.
 */
#include "worksheet/about_box.h"

#include "app/app_settings.h"
#include "app/help.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace molverix::worksheet {

namespace {

struct TextPair {
    const char* russian;
    const char* english;
};

QString pick(const TextPair& text) {
    return QString::fromUtf8(app::CurrentLanguage() == app::Language::English ? text.english
                                                                              : text.russian);
}

const TextPair kCaption{"О программе", "About"};
const TextPair kLabel1{"Перед Вами Molverix\n(программа для химических расчетов)\n",
                       "This program has been designed to calculate masses of reagents and "
                       "products\n"};
const TextPair kLabel4{"Molverix v.2.1", "Molverix v.2.1"};
const TextPair kOk{"OK", "OK"};
const TextPair kHelp{"Help", "Help"};
const TextPair kHelpName{"Справка", "Help"};
const TextPair kOkDescription{"Закрыть окно", "Close the window"};
const TextPair kHelpDescription{"Справка об этом окне", "Help for this window"};

// One topic serves the window and both its buttons, so F1 and the Help button lead to the same
// page.
constexpr int kAboutHelpContext = 71251;
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 194;
constexpr int kFontPixels = 13;

struct Place {
    const char* name;
    int x;
    int y;
    int width;
    int height;
};
constexpr Place kLabel1Place{"Label1", 0, 8, 361, 41};
constexpr Place kLabel4Place{"Label4", 0, 48, 361, 25};
// The two buttons stand as a centred pair: they span 81 to 278 of the 360 pixels, which leaves 81
// on the left and 82 on the right.
constexpr Place kOkPlace{"OKBtn", 81, 160, 77, 27};
constexpr Place kHelpPlace{"HelpBtn", 201, 160, 77, 27};

// The new control belongs to `parent`, which deletes it; the pointers kept by the dialog do not
// own anything.
template <typename Widget> Widget* make(QWidget* parent, const Place& place) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(place.name));
    widget->setGeometry(place.x, place.y, place.width, place.height);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const Place& place) {
    auto* label = make<QLabel>(parent, place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    // `setWindowFlags` replaces the whole set, so every wanted flag is listed here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font = this->font();
    // A pixel size keeps the text in step with the pixel places above; the child controls inherit
    // this font from the dialog.
    font.setPixelSize(kFontPixels);
    setFont(font);

    Label1 = makeLabel(this, kLabel1Place);
    Label4 = makeLabel(this, kLabel4Place);
    // The palette is copied, changed in one role and set back, so the other colours stay as they
    // were.
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(blue);
    OKBtn = make<QPushButton>(this, kOkPlace);
    OKBtn->setDefault(true);
    HelpBtn = make<QPushButton>(this, kHelpPlace);
    // Dialog buttons are auto-default in Qt; with that off, Enter still presses OK while Help has
    // the focus.
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, &TAboutBox::HelpBtnClick);

    app::SetHelpContext(this, kAboutHelpContext);
    app::SetHelpContext(OKBtn, kAboutHelpContext);
    app::SetHelpContext(HelpBtn, kAboutHelpContext);
    SetLanguage();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // `rect()` starts at 0,0, so its centre is half the window, here (179, 96). A work area
        // centred on (959, 519) puts the corner at (780, 423).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TAboutBox::SetLanguage() {
    setWindowTitle(pick(kCaption));
    setAccessibleName(pick(kCaption));
    Label1->setText(pick(kLabel1));
    // The label's text ends in a line break; a screen reader gets the words alone.
    Label1->setAccessibleName(pick(kLabel1).simplified());
    Label4->setText(pick(kLabel4));
    Label4->setAccessibleName(pick(kLabel4));
    OKBtn->setText(pick(kOk));
    OKBtn->setAccessibleName(pick(kOk));
    OKBtn->setAccessibleDescription(pick(kOkDescription));
    HelpBtn->setText(pick(kHelp));
    HelpBtn->setAccessibleName(pick(kHelpName));
    HelpBtn->setAccessibleDescription(pick(kHelpDescription));
}

void TAboutBox::HelpBtnClick() {
    app::ShowHelpTopic(kAboutHelpContext);
}

void ShowAboutBox(QWidget* parent) {
    TAboutBox box(parent);
    box.exec();
}

} // namespace molverix::worksheet
