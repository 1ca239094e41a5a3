// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// `lines::WorksheetLines` on the main window's own controls. Nothing is copied: every getter
// reads a control and every setter writes one, so the worksheet's state is what the user sees.

#include "lines/worksheet_lines.h"
#include "worksheet/ui/main_window.h"

namespace molverix::worksheet {

// Lets the worksheet logic work through an abstract interface while the window's edits, combo
// boxes, labels and flags hold the state. Lock and reference marks exist only as background
// colours of the edits, so repainting an edit changes its mark. A line number indexes the window's
// control arrays directly and must lie between 1 and `lines::kLineCount`.
class MainWindow::Lines final : public lines::WorksheetLines {
public:
    // Keeps only a reference, so the window must outlive this object.
    explicit Lines(MainWindow& window) : m_window(window) {}

    std::string coefficientText(int line) const override;
    void setCoefficientText(int line, const std::string& text) override;
    std::string compoundName(int line) const override;
    int compoundIndex(int line) const override;
    // An index outside the list, such as 5 with five entries, becomes -1 and clears the selection.
    void setCompoundIndex(int line, int index) override;
    std::string massText(int line) const override;
    void setMassText(int line, const std::string& text) override;
    bool locked(int line) const override;
    void setLocked(int line, bool locked) override;
    bool reference(int line) const override;
    void setReference(int line, bool reference) override;

    int lastLine() const override;
    void setLastLine(int line) override;
    bool autoCoefficients() const override;
    void setAutoCoefficients(bool checked) override;
    bool updating() const override;
    void setUpdating(bool updating) override;

    void setCompoundItems(const std::vector<std::string>& items) override;
    void setSolutionLabel(const lines::LabelText& label) override;
    void setBalanceLabel(const lines::LabelText& label) override;
    lines::WindowPlacement placement() const override;
    void setPlacement(const lines::WindowPlacement& placement) override;
    void showMessage(const lines::WorksheetMessage& message) override;
    // Calls nest: each one adds an override cursor that one `endWait` removes.
    void beginWait() override;
    void endWait() override;

private:
    MainWindow& m_window;
};

} // namespace molverix::worksheet
