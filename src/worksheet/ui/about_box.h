// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The about box `AboutBox`: the program's name and version, an OK button and a Help button.
// It is created when the user opens it and freed when it closes (`showAboutBox`).

#include <QDialog>

class QLabel;
class QPushButton;

namespace molverix::worksheet {

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Sets the caption, the description and the version for the current language.
    void applyLanguage();

private:
    void showHelp();

    QLabel* m_description = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_helpButton = nullptr;
};

// Creates the about box over `parent`, shows it modally and frees it when it closes.
// Help topic of the about box.
constexpr int kAboutHelpContext = 71251;

void showAboutBox(QWidget* parent);

} // namespace molverix::worksheet
