// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/ui/main_window_lines.h"

#include "ui/compound_combo_box.h"
#include "ui/help.h"
#include "ui/ui_support.h"
#include "worksheet/ui/window_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <QStringListModel>

#include <algorithm>

namespace molverix::worksheet {

namespace {

QColor toQColor(const lines::Rgb& colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QColor baseColour(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

void setBaseColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

// The system window colour: the base colour an edit has without a colour of its own.
QColor systemWindowColour(const QLineEdit* edit) {
    return QApplication::palette(edit).color(QPalette::Base);
}

// A number longer than its edit is read from its first digit: after the program writes it, the
// edit shows its beginning (setText alone leaves the cursor, and with it the view, at the end).
// What the user types is shown from its beginning once the focus leaves the edit
// (`MainWindow::eventFilter`), never while they type.
void writeNumberText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

void showLabel(QLabel* label, const lines::LabelText& text) {
    label->setText(ui::toQString(text.text));
    switch (text.colour) {
    case lines::LabelColour::Unchanged:
        break;
    case lines::LabelColour::WindowText:
        setTextColour(label, QApplication::palette(label).color(QPalette::WindowText));
        break;
    case lines::LabelColour::Alert:
        setTextColour(label, toQColor(lines::kAlertColour));
        break;
    }
}

} // namespace

std::string MainWindow::Lines::coefficientText(int line) const {
    return ui::fromQString(m_window.m_coefficientEdits[line]->text());
}

void MainWindow::Lines::setCoefficientText(int line, const std::string& text) {
    // The typing limit of eight characters does not cut what the balancing writes.
    QLineEdit* edit = m_window.m_coefficientEdits[line];
    const QString shown = ui::toQString(text);
    edit->setMaxLength(std::max(MainWindow::kCoefficientChars, static_cast<int>(shown.size())));
    writeNumberText(edit, shown);
}

std::string MainWindow::Lines::compoundName(int line) const {
    return ui::fromQString(m_window.m_compoundBoxes[line]->currentText());
}

int MainWindow::Lines::compoundIndex(int line) const {
    return m_window.m_compoundBoxes[line]->currentIndex();
}

void MainWindow::Lines::setCompoundIndex(int line, int index) {
    ui::CompoundComboBox* box = m_window.m_compoundBoxes[line];
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

std::string MainWindow::Lines::massText(int line) const {
    return ui::fromQString(m_window.m_massEdits[line]->text());
}

void MainWindow::Lines::setMassText(int line, const std::string& text) {
    writeNumberText(m_window.m_massEdits[line], ui::toQString(text));
}

bool MainWindow::Lines::locked(int line) const {
    return baseColour(m_window.m_coefficientEdits[line]) == toQColor(lines::kLockColour);
}

void MainWindow::Lines::setLocked(int line, bool locked) {
    setBaseColour(m_window.m_coefficientEdits[line],
                  toQColor(locked ? lines::kLockColour : lines::kFreeColour));
}

bool MainWindow::Lines::reference(int line) const {
    return baseColour(m_window.m_massEdits[line]) == toQColor(lines::kReferenceColour);
}

void MainWindow::Lines::setReference(int line, bool reference) {
    QLineEdit* edit = m_window.m_massEdits[line];
    setBaseColour(edit, reference ? toQColor(lines::kReferenceColour) : systemWindowColour(edit));
}

int MainWindow::Lines::lastLine() const {
    return m_window.m_lastLine;
}

void MainWindow::Lines::setLastLine(int line) {
    m_window.m_lastLine = line;
}

bool MainWindow::Lines::autoCoefficients() const {
    return m_window.m_autoCoefficients->isChecked();
}

void MainWindow::Lines::setAutoCoefficients(bool checked) {
    // `clicked` is the box's user signal; setting the state raises only `toggled`.
    m_window.m_autoCoefficients->setChecked(checked);
}

bool MainWindow::Lines::updating() const {
    return m_window.m_updating;
}

void MainWindow::Lines::setUpdating(bool updating) {
    m_window.m_updating = updating;
}

void MainWindow::Lines::setCompoundItems(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) {
        list.append(ui::toQString(item));
    }
    // One model behind all sixteen lists: replacing its rows resets every list's selection.
    m_window.m_items->setStringList(list);
}

void MainWindow::Lines::setSolutionLabel(const lines::LabelText& label) {
    showLabel(m_window.m_solutionLabel, label);
    m_window.placeSolutionLabel();
    // The label opens the reasons dialog only while it reports no solution; only then can it
    // be reached with the keyboard.
    m_window.m_solutionLabel->setFocusPolicy(balance::isNoSolutionText(label.text) ? Qt::TabFocus
                                                                                   : Qt::NoFocus);
}

void MainWindow::Lines::setBalanceLabel(const lines::LabelText& label) {
    showLabel(m_window.m_balanceLabel, label);
    m_window.m_balanceLabel->adjustSize();
    m_window.placeSolutionLabel(); // it stands clear of this verdict
    m_window.m_balanceLabel->setFocusPolicy(balance::isNotBalancedText(label.text) ? Qt::TabFocus
                                                                                   : Qt::NoFocus);
}

lines::WindowPlacement MainWindow::Lines::placement() const {
    const bool maximized = m_window.isMaximized();
    const QRect place = maximized ? m_window.normalGeometry() : m_window.geometry();
    return {place.x(), place.y(), place.width(), place.height(), maximized};
}

void MainWindow::Lines::setPlacement(const lines::WindowPlacement& placement) {
    // A place without a usable size (a maximized record whose numbers did not read) keeps the
    // size the window has, so that un-maximizing never leaves a window of no size.
    if (placement.width > 0 && placement.height > 0) {
        if (m_window.isMaximized()) {
            m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
        }
        // A place saved on a larger screen is brought onto this one.
        const lines::WindowPlacement fitted = m_window.fitToScreen(placement);
        m_window.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
    }
    if (placement.maximized) {
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    } else if (m_window.isMaximized()) {
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    }
}

void MainWindow::Lines::showMessage(const lines::WorksheetMessage& message) {
    const bool error = message.icon == lines::WorksheetMessage::Icon::Error;
    if (error) {
        QApplication::beep(); // refused input is signalled by the question sound
    }
    ui::showMessageBox(&m_window, ui::toQString(message.text),
                       error ? QMessageBox::Critical : QMessageBox::Warning, QMessageBox::Ok,
                       message.helpContext);
}

void MainWindow::Lines::beginWait() {
    ++m_window.m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::Lines::endWait() {
    if (m_window.m_waitDepth > 0) {
        --m_window.m_waitDepth;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace molverix::worksheet
