// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The periodic table the element editors open: one button per record of MENDELEV.DB (at most
// 120) at the places of its `Row` and `Col`, built once at the first use and kept for the run.
//
//   pickElement(number)   shows the table with the focus on `number`'s button; a click, Enter
//                         or Space on a button picks it, Escape leaves `number` as it was

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;

namespace molverix::dbedit {

class PeriodicTablePicker : public QDialog {
    Q_OBJECT

public:
    // Builds the buttons from the element table of the table directory.
    explicit PeriodicTablePicker(QWidget* parent = nullptr);
    ~PeriodicTablePicker() override;

    // Texts for `pickerLanguage`: 0 or 1 Russian, 2 English.
    void applyLanguage();
    int language() const { return m_language; }

    // Button k (1-based) stands for the k-th element record; `elementButtons()[k - 1]`.
    const QVector<QPushButton*>& elementButtons() const { return m_buttons; }
    int elementButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // The chosen element's number after the OK result.
    int chosen() const { return m_chosen; }

    // The button standing for element `number`, nullptr when there is none.
    QPushButton* buttonOf(int number) const;

    // The window, when it has been made.
    static PeriodicTablePicker* instance();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createButtons();
    void elementClicked(int number);

    QLabel* m_lanthanoids = nullptr;
    QLabel* m_actinoids = nullptr;
    QVector<QPushButton*> m_buttons;
    QVector<int> m_numbers;
    int m_language = 0;
    int m_chosen = 0;
};

// The language an editor sets before it opens the table.
int& pickerLanguage();

// Shows the periodic table (creating it at the first call) with the focus on the button of
// `number` when it has one; on a pick `number` becomes the chosen element, otherwise it stays.
void pickElement(int& number);

// Destroys the window (the program does so at its end; tests between cases).
void destroyPeriodicTablePicker();

} // namespace molverix::dbedit
