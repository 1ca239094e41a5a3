// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The worksheet: sixteen lines of coefficient, compound and mass, eight reagents and eight
// products, and the interface through which the core reaches them.
//
//   WorksheetLines     the lines and the few window states the calculations read and write;
//                      the main window implements it on its controls, MemoryWorksheet in memory
//   CompoundCatalog    (compound_catalog.h) compound names -> compositions and molar masses
//   line_tests.h       FullLine, EmptyLine, isFixed, fixedCount, indexFromName
//   Worksheet          (worksheet.h) the order of work after every kind of edit
//
// A typical edit: the user types "3" into K1; the window calls `Worksheet::coefficientTyped(1)`,
// which locks line 1 through `setLocked`, rebalances through the Balancer, writes the other
// coefficients with `setCoefficientText`, the masses with `setMassText` and the two verdicts
// with `setSolutionLabel` and `setBalanceLabel`.
//
// The state the user sees lives in the implementation, never in a copy inside the core: a
// coefficient is locked exactly when `locked(n)` says so (the edit's aqua background in the
// window), and the reference mass is the one `reference(n)` marks (the yellow mass edit).

#include <cstdint>
#include <string>
#include <vector>

namespace molverix::lines {

constexpr int kLineCount = 16;
// Lines 1..8 hold the reagents, 9..16 the products.
constexpr int kReagentLines = 8;

constexpr bool isProductLine(int line) {
    return line > kReagentLines;
}

// Help context numbers of the messages the worksheet hands to the window.
constexpr int kMainWindowHelpContext = 71252;
constexpr int kDuplicateNameHelpContext = 71254;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Background of a locked coefficient edit (the lock is this colour and nothing else).
constexpr Rgb kLockColour{0, 255, 255};
// Background of a free coefficient edit.
constexpr Rgb kFreeColour{255, 255, 255};
// Background of the reference mass edit; every other mass edit has the system window colour.
constexpr Rgb kReferenceColour{255, 255, 0};
// Font of a verdict that reports a fault; the other verdicts use the system window-text colour.
constexpr Rgb kAlertColour{255, 0, 0};

// Font colour of a verdict label.
enum class LabelColour {
    Unchanged,  // keep the colour the label has
    WindowText, // the system window-text colour
    Alert,      // kAlertColour
};

struct LabelText {
    std::string text;
    LabelColour colour = LabelColour::Unchanged;
    friend bool operator==(const LabelText&, const LabelText&) = default;
};

// The main window's place on the screen, saved with the worksheet. When `maximized` is set the
// window is maximized and the four numbers are its normal place.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// A message box with one OK button that the window shows modally when the core asks.
struct WorksheetMessage {
    enum class Icon { Error, Warning };
    Icon icon = Icon::Error;
    std::string text;
    int helpContext = kMainWindowHelpContext;
};

// The sixteen lines and the window states around them.
//
// Contract for implementations:
// - `line` is always 1..16; the core never passes anything else.
// - A setter changes what the user sees and nothing more: it must not run any change handler of
//   the core (the window connects its handlers to user edits only, or checks `Updating`). The
//   core itself runs every consequence of its own writes, in the designed order.
// - The compound control of every line carries the list last given to `setCompoundItems`;
//   `compoundIndex` is the selected entry of that list (-1 when none), `compoundName` its text.
class WorksheetLines {
public:
    virtual ~WorksheetLines() = default;

    // Coefficient edit Kn.
    virtual std::string coefficientText(int line) const = 0;
    virtual void setCoefficientText(int line, const std::string& text) = 0;
    // Compound control MendKeyComboBoxn.
    virtual std::string compoundName(int line) const = 0;
    virtual int compoundIndex(int line) const = 0;
    virtual void setCompoundIndex(int line, int index) = 0;
    // Mass edit En.
    virtual std::string massText(int line) const = 0;
    virtual void setMassText(int line, const std::string& text) = 0;
    // The lock: kLockColour (true) or kFreeColour (false) on Kn.
    virtual bool locked(int line) const = 0;
    virtual void setLocked(int line, bool locked) = 0;
    // The reference mark: kReferenceColour (true) or the system window colour on En.
    virtual bool reference(int line) const = 0;
    virtual void setReference(int line, bool reference) = 0;

    // The reference line of the mass calculation, 0 or 1..16.
    virtual int lastLine() const = 0;
    virtual void setLastLine(int line) = 0;
    // The check box of automatic coefficients. Setting it must not run its click handler; the
    // core runs `toggleAutoCoefficients` itself when it changes the box.
    virtual bool autoCoefficients() const = 0;
    virtual void setAutoCoefficients(bool checked) = 0;
    // Set while the core writes into the lines; the window's change handlers return at once.
    virtual bool updating() const = 0;
    virtual void setUpdating(bool updating) = 0;

    // The same list for all sixteen compound controls (their selections are set afterwards).
    virtual void setCompoundItems(const std::vector<std::string>& items) = 0;
    // LabelSingle, the verdict of the balancing.
    virtual void setSolutionLabel(const LabelText& label) = 0;
    // LabelBalance, the verdict of the element balance check.
    virtual void setBalanceLabel(const LabelText& label) = 0;
    // The window's place, saved with the worksheet and restored from it.
    virtual WindowPlacement placement() const = 0;
    virtual void setPlacement(const WindowPlacement& placement) = 0;
    // Shows a message box modally and returns when the user has closed it.
    virtual void showMessage(const WorksheetMessage& message) = 0;
    // The hour-glass cursor around a computation; calls nest, each begin has its end.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
};

// Sets `Updating` for a scope and gives back the value it had on every exit path.
class UpdatingGuard {
public:
    explicit UpdatingGuard(WorksheetLines& lines) : m_lines(lines), m_before(lines.updating()) {
        m_lines.setUpdating(true);
    }
    ~UpdatingGuard() { m_lines.setUpdating(m_before); }
    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    WorksheetLines& m_lines;
    bool m_before;
};

// The hour-glass cursor for a scope.
class WaitGuard {
public:
    explicit WaitGuard(WorksheetLines& lines) : m_lines(lines) { m_lines.beginWait(); }
    ~WaitGuard() { m_lines.endWait(); }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

private:
    WorksheetLines& m_lines;
};

} // namespace molverix::lines
