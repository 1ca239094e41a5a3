// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/startup_screen.h"

#include "app/app_settings.h"
#include "ui/ui_support.h"
#include "worksheet/ui/main_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace molverix::desktop {

namespace {

constexpr int kClientWidth = 434;
constexpr int kClientHeight = 150;
constexpr int kTickMs = 100;

struct LabelPlace {
    int left;
    int top;
    int width;
    int height;
};

// The title's three labels lie one pixel apart: navy shadow, white light, silver face.
constexpr LabelPlace kTitleShadowPlace{3, 3, 434, 60};
constexpr LabelPlace kTitleLightPlace{1, 1, 434, 60};
constexpr LabelPlace kTitlePlace{2, 2, 434, 60};
constexpr LabelPlace kAdvertPlace{0, 64, 433, 41};

const char* const kPreparing = "Preparing to work...";
const char* const kWorking = "Working...";
const char* const kAdvert = "There is a lot of empty space. But there could be your advertizing";

QLabel* makeLabel(QWidget* parent, const char* name, const LabelPlace& place, QColor colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place.left, place.top, place.width, place.height);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The picture under the labels: the red of the screen, darkening towards the bottom edge.
QPixmap screenPicture() {
    QPixmap picture(kClientWidth, kClientHeight);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, kClientHeight);
    gradient.setColorAt(0.0, QColor(0xFF, 0x00, 0x00));
    gradient.setColorAt(1.0, QColor(0x90, 0x00, 0x00));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

} // namespace

StartupScreen::StartupScreen(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TTmpForm"));
    setWindowTitle(QStringLiteral("MolVerix Control Center"));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::red);
    setPalette(palette);
    setAutoFillBackground(true);
    setCursor(Qt::WaitCursor);
    // The settings are read once, as the screen comes up, from the INI file of the directory the
    // program was started in.
    app::readSettings();
    // The font names of the settings may carry a Windows character-set suffix of their own.
    ui::installFontSubstitute(app::settings().graphFontName);
    ui::installFontSubstitute(app::settings().printFontName);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(0, 0, kClientWidth, kClientHeight);
    m_picture->setPixmap(screenPicture());

    QFont title(QStringLiteral("Arial Cyr"));
    title.setPixelSize(40);
    title.setBold(true);
    title.setItalic(true);
    m_titleShadow = makeLabel(this, "Label3", kTitleShadowPlace, QColor(0x00, 0x00, 0x80));
    m_titleLight = makeLabel(this, "Label2", kTitleLightPlace, Qt::white);
    m_title = makeLabel(this, "Label1", kTitlePlace, QColor(0xC0, 0xC0, 0xC0));
    for (QLabel* label : {m_titleShadow, m_titleLight, m_title}) {
        label->setFont(title);
    }
    setTitle(QString::fromLatin1(kPreparing));

    m_advert = makeLabel(this, "Label8", kAdvertPlace, Qt::yellow);
    m_advert->setText(QString::fromLatin1(kAdvert));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &StartupScreen::tick);
    m_timer->start();
}

StartupScreen::~StartupScreen() = default;

void StartupScreen::setTitle(const QString& text) {
    m_title->setText(text);
    m_titleLight->setText(m_title->text());
    m_titleShadow->setText(m_title->text());
}

void StartupScreen::tick() {
    if (m_firstTick) {
        // Cleared first: the ticks that arrive while the main window runs come back in here
        // through its modal loop and must find nothing to do.
        m_firstTick = false;
        m_windows.createAll();
        hide();
        setTitle(QString::fromLatin1(kWorking));
        m_windows.mainWindow()->runModal();
        m_mainClosed = true;
        show();
        raise();
        m_windows.destroyMainWindow();
        return;
    }
    if (m_mainClosed) {
        m_timer->stop();
        close();
    }
}

void StartupScreen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit finished(0);
    }
}

} // namespace molverix::desktop
