// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The solution wizard's arithmetic: the mole fraction of a dissolved substance from a
// concentration stated in one of five ways, the checks of the entries in their order, the name
// of the solution record, and the wizard's entries kept in CONFIG.DB between runs.
//
// A typical call: mass fraction 0.5 of NaCl (58.44 g/mol) in water (18.015 g/mol) gives
// soluteFraction 0.5 x 18.015 / (0.5 x 58.44 + 0.5 x 18.015), about 0.2356, and the name
// "Раствор 50вес.% NaCl в H2O".

#include "app/app_settings.h"
#include "app/config_records.h"
#include "app/tables.h"

#include <optional>
#include <string>
#include <string_view>

namespace molverix::chem {
class Elements;
}

namespace molverix::dbedit {

enum class ConcentrationMethod : int {
    MoleFraction = 0, // mole fraction of the substance, 0 ... 1
    MassFraction = 1, // mass fraction, 0 ... 1 (not per cent)
    Molality = 2,     // moles of substance per kilogram of solvent
    Normality = 3,    // equivalents of substance per litre of solution
    Molarity = 4,     // moles of substance per litre of solution
};
constexpr int kConcentrationMethods = 5;

// The entry of the method list in that language.
std::string methodText(int method, app::Language language);
// The method whose entry reads `text` in either language; nothing when none does.
std::optional<int> methodOfText(std::string_view text);
// The density fields are shown for normality and molarity, the equivalents for normality.
bool methodNeedsDensity(int method);
bool methodNeedsEquivalents(int method);

// What the user entered, as texts.
struct SolutionEntries {
    std::string solute;      // CB_Substantion
    std::string solvent;     // CB_Solv
    int method = 0;          // CB_Method index; outside 0 ... 4 counts as 0
    std::string methodText;  // the method's entry as shown (used in two messages)
    std::string value;       // EditMain
    std::string density;     // EditDensity
    std::string equivalents; // EditEq
};

// The number of different element numbers (other than 0) among the pairs of the solute's and the
// solvent's records, each found by name; an empty name or one no record carries adds nothing.
int countSolutionElements(const app::CompoundTable& compounds, std::string_view solute,
                          std::string_view solvent);

// A solution record holds eight pairs at most.
constexpr int kMaxSolutionElements = 8;

struct SolutionAnswer {
    bool ok = false;
    double fraction = 0; // soluteFraction when ok
    std::string message; // the refusal, Russian in both languages, when not ok
};

// The checks of the wizard's OK in their order, then the mole fraction of the solute:
// more than eight elements; a value that is no number or below 0; no solute; a solute of molar
// mass 0 (not found or without elements) or of a molar mass that is no finite number; no
// solvent; such a solvent; the value 0 (pure solvent); then by method a fraction above 1, a bad
// density, a bad number of equivalents, and densities too low for the concentration. Last, a
// result that is no fraction above 0 and at most 1 (not-a-number from a molality of 1.7e308, 0
// from a density of 1e308) is refused with "Неверно введена " and the method's text.
SolutionAnswer soluteFraction(const app::CompoundTable& compounds, const chem::Elements& elements,
                              const SolutionEntries& entries);

// "Раствор " followed by the concentration, the solute and the solvent in the method's form;
// numbers in the general format with up to 15 significant digits. A value that is no number
// counts as 0.
std::string solutionName(const SolutionEntries& entries);

// The wizard's entries kept in CONFIG.DB: record 101 Compound = solute, Mass = value; record
// 102 Compound = solvent, Mass = density, LastLine = equivalents; record 103 Mass = method text.
struct SavedSolutionEntries {
    std::string solute;
    std::string value;
    std::string solvent;
    std::string density;
    std::string equivalents; // "" when the stored number is not above 0
    std::optional<int> method;
};

// Reads records 101 to 103; missing records give empty fields. Throws `app::TableError`.
SavedSolutionEntries loadSolutionEntries(const app::ConfigTable& conf);
// Writes records 101 to 103 in one transaction, adding missing ones. The equivalents are stored
// as the whole number of the text, 0 when it is not one. Throws `app::TableError`.
void saveSolutionEntries(app::ConfigTable& conf, const SolutionEntries& entries);

} // namespace molverix::dbedit
