// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's help window: one top-level window, created at the first help request and kept,
// that shows a topic of the help file by its number.
//
// Every request reads the help file again (it is small), so a corrected file is seen at the next
// F1. A file that is missing, unreadable, too large or malformed, and a topic the file does not
// have, give a message in the window in the current language instead of the topic. Links between
// topics (`<a href="#71252">`) are followed inside the window; web links go to the browser.
// Images, backgrounds and style sheets a topic names are never read. Escape closes the window.

#include <QWidget>

#include <vector>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace molverix::ui {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows topic `topic` (a number as it stands in the file, language offset included) and
    // brings the window to the front.
    void showTopic(int topic);
    // Sets the caption and the buttons for the current language.
    void applyLanguage();

    // The topic shown, or 0 while the window shows a message instead of a topic.
    int shownTopic() const { return m_shownTopic; }

private:
    void display(int topic);
    void present();
    void anchorClicked(const QUrl& link);
    void backClicked();
    void contentsClicked();
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QPushButton* m_back = nullptr;
    QPushButton* m_contents = nullptr;
    QTextBrowser* m_browser = nullptr;
    std::vector<int> m_history;
    int m_shownTopic = 0;
};

} // namespace molverix::ui
