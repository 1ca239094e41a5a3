// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/solution.h"

#include "app/text_helpers.h"
#include "chem/compounds.h"

#include <array>
#include <charconv>
#include <cmath>

namespace molverix::dbedit {

namespace {

// Converts a concentration typed in one of five ways into the mole fraction of the solute, names
// the resulting solution and keeps the entries in the configuration table. soluteFraction is the
// entry point: computeFraction checks the entries one after another, stops at the first refusal
// and reduces the value to a fraction, whose range is then checked. The name is built from the
// same entries, not from the fraction. Saving and loading mirror each other field by field, so a
// change to one needs the same change to the other.
struct MethodTexts {
    const char* russian;
    const char* english;
};

// The position in this table is the method number: methodText indexes by it and methodOfText
// returns it. The order must therefore agree with the values of ConcentrationMethod.
const std::array<MethodTexts, kConcentrationMethods> kMethods{{
    {"Мольная доля", "Mole-fraction concentration"},
    {"Массовая доля", "Weight-fraction concentration"},
    {"Моляльность", "Molality"},
    {"Нормальность", "Normality"},
    {"Молярность", "Molarity"},
}};

// Grams in one litre of a solution of density 1 g/cm3, and in one kilogram of solvent.
constexpr double kGramsPerLitrePerDensity = 1000.0;
constexpr double kGramsPerKilogram = 1000.0;

// An unknown number falls back to the first method, which keeps the table lookups in bounds and
// gives the switches below a listed value.
int clampMethod(int method) {
    return method >= 0 && method < kConcentrationMethods ? method : 0;
}

// A whole number as a user types it: blanks around it, an optional sign, digits.
std::optional<int> wholeNumber(std::string_view text) {
    // The trimmed copy has to outlive the view taken from it on the next line.
    const std::string trimmed = app::TrimText(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Requiring the end pointer to reach the end of the text refuses "2.5" and "2x", of which
    // from_chars would read just the 2. A number too large for an int is refused through the error
    // code.
    if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string wrongRecord(std::string_view name) {
    return "Неверная запись \"" + std::string(name) + "\" в базе данных";
}

SolutionAnswer refuse(std::string message) {
    SolutionAnswer answer;
    answer.message = std::move(message);
    return answer;
}

// A mole fraction the record can be composed with: above 0 and at most 1. Entries at the edge of
// the range of a double (a molality of 1.7e308, a density of 1e308) overflow on the way and
// give not-a-number, an infinity or 0, which are no fractions.
bool isFraction(double fraction) {
    return fraction > 0 && fraction <= 1;
}

// A molar mass a solution can be weighed with: a record without elements weighs 0, and one
// whose counts pass the range of a double weighs infinitely much.
bool isMoleMass(double mass) {
    return mass > 0 && std::isfinite(mass);
}

SolutionAnswer accept(double fraction) {
    SolutionAnswer answer;
    answer.ok = true;
    answer.fraction = fraction;
    return answer;
}

} // namespace

std::string methodText(int method, app::Language language) {
    const MethodTexts& texts = kMethods[static_cast<std::size_t>(clampMethod(method))];
    return language == app::Language::English ? texts.english : texts.russian;
}

std::optional<int> methodOfText(std::string_view text) {
    // Both languages are compared, so a text saved under one language is still recognised after a
    // switch to the other. The match must be exact.
    for (int method = 0; method < kConcentrationMethods; ++method) {
        const MethodTexts& texts = kMethods[static_cast<std::size_t>(method)];
        if (text == texts.russian || text == texts.english) {
            return method;
        }
    }
    return std::nullopt;
}

bool methodNeedsDensity(int method) {
    return method == static_cast<int>(ConcentrationMethod::Normality) ||
           method == static_cast<int>(ConcentrationMethod::Molarity);
}

bool methodNeedsEquivalents(int method) {
    return method == static_cast<int>(ConcentrationMethod::Normality);
}

int countSolutionElements(const app::CompoundTable& compounds, std::string_view solute,
                          std::string_view solvent) {
    // Holds the element numbers of the solute in the first half and of the solvent in the second.
    // The half of a compound that is not found stays zero and adds nothing to the result.
    std::array<int, 2 * app::kCompoundSlots> places{};
    std::size_t filled = 0;
    for (const std::string_view name : {solute, solvent}) {
        if (const auto compound = chem::findCompound(compounds, name)) {
            for (const int element : compound->elements) {
                places[filled++] = element;
            }
        } else {
            filled += app::kCompoundSlots;
        }
    }
    int different = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i] == 0) {
            continue;
        }
        bool seen = false;
        // An element counts only at its first appearance. H2SO4 in H2O lists H, S, O, H, O and
        // gives 3.
        for (std::size_t j = 0; j < i; ++j) {
            seen = seen || places[j] == places[i];
        }
        different += seen ? 0 : 1;
    }
    return different;
}

namespace {

// The checks and the arithmetic of `soluteFraction`, without the final range check.
SolutionAnswer computeFraction(const app::CompoundTable& compounds, const chem::Elements& elements,
                               const SolutionEntries& entries) {
    // The order of the checks decides which message the user sees when several entries are wrong.
    // The molar masses must also be proven positive and finite before the formulas divide by them.
    if (countSolutionElements(compounds, entries.solute, entries.solvent) > kMaxSolutionElements) {
        return refuse("Раствор содержит элементов больше, чем можно записать в БД");
    }
    double v = 0;
    if (!app::TextToReal(entries.value, v) || v < 0) {
        return refuse("Неверно введена " + entries.methodText);
    }
    if (entries.solute.empty()) {
        return refuse("Не указано растворенное соединение");
    }
    const double m1 = chem::MoleMassByName(compounds, elements, entries.solute);
    if (!isMoleMass(m1)) {
        return refuse(wrongRecord(entries.solute));
    }
    if (entries.solvent.empty()) {
        return refuse("Не указан растворитель");
    }
    const double m2 = chem::MoleMassByName(compounds, elements, entries.solvent);
    if (!isMoleMass(m2)) {
        return refuse(wrongRecord(entries.solvent));
    }
    // Zero passes the check for negative values above and gets its own message here, after both
    // compounds have been checked.
    if (v == 0) {
        return refuse("Запись о чистом растворителе уже есть в БД");
    }
    const auto method = static_cast<ConcentrationMethod>(clampMethod(entries.method));
    switch (method) {
    case ConcentrationMethod::MoleFraction:
    case ConcentrationMethod::MassFraction:
        // Exactly 1 is allowed and means pure solute, for which both formulas below give the
        // fraction 1.
        if (v > 1) {
            return refuse(entries.methodText + " не может быть больше единицы");
        }
        if (method == ConcentrationMethod::MoleFraction) {
            return accept(v);
        }
        // One gram of solution holds v / m1 moles of solute and (1 - v) / m2 of solvent, and
        // multiplying through by m1 * m2 gives this form. With v = 0.4, m1 = 40 and m2 = 18 it is
        // 7.2 / (24 + 7.2), about 0.231.
        return accept(v * m2 / ((1 - v) * m1 + v * m2));
    case ConcentrationMethod::Molality: {
        // A kilogram of solvent is 1000 / m2 moles. Molality 2 with m2 = 18 gives r = 0.036 and a
        // fraction of 0.036 / 1.036, about 0.035. The solute's molar mass is not needed.
        const double r = v * m2 / kGramsPerKilogram; // moles of substance per mole of solvent
        return accept(r / (1 + r));
    }
    case ConcentrationMethod::Normality:
    case ConcentrationMethod::Molarity:
        // Both methods per litre leave the switch to share the density calculation below.
        break;
    }
    double d = 0;
    if (!app::TextToReal(entries.density, d) || d <= 0) {
        return refuse("Неверно введена плотность");
    }
    double c = v; // moles of substance per litre
    if (method == ConcentrationMethod::Normality) {
        const std::optional<int> z = wholeNumber(entries.equivalents);
        if (!z || *z <= 0) {
            return refuse("Неверно указано количество эквивалентов на формулу");
        }
        // Normality counts equivalents, so 2 N with 2 equivalents per formula is 1 mole per litre.
        // From here on both methods are the same.
        c = v / *z;
    }
    // The mass of a litre less the mass of its solute is the solvent. With d = 1.2, c = 5, m1 = 40
    // and m2 = 18 that is (1200 - 200) / 18, about 55.6 moles, and the fraction is 5 / 60.6, about
    // 0.083.
    const double s = (kGramsPerLitrePerDensity * d - c * m1) / m2; // moles of solvent per litre
    // Zero or less means that the solute alone would weigh at least as much as the whole litre.
    // The negated form refuses not-a-number as well.
    if (!(s > 0)) {
        return refuse(method == ConcentrationMethod::Normality
                          ? "Нормальность, плотность и число эквивалентов не согласуются"
                          : "Неверно указаны либо молярность, либо плотность");
    }
    return accept(c / (c + s));
}

} // namespace

SolutionAnswer soluteFraction(const app::CompoundTable& compounds, const chem::Elements& elements,
                              const SolutionEntries& entries) {
    SolutionAnswer answer = computeFraction(compounds, elements, entries);
    // Only accepted answers are tested, so a refusal keeps its more specific message. A value so
    // small that the fraction underflows to 0 is refused here.
    if (answer.ok && !isFraction(answer.fraction)) {
        return refuse("Неверно введена " + entries.methodText);
    }
    return answer;
}

std::string solutionName(const SolutionEntries& entries) {
    double v = 0;
    // The result of the reading is not checked, so the entries should have been accepted by
    // soluteFraction first.
    app::TextToReal(entries.value, v);
    const std::string& s = entries.solute;
    const std::string& w = entries.solvent;
    const auto number = [](double value) { return app::generalNumberText(value); };
    std::string name = "Раствор ";
    switch (static_cast<ConcentrationMethod>(clampMethod(entries.method))) {
    case ConcentrationMethod::MoleFraction:
        // The two shares add up to 1: a value of 0.5 for NaCl in H2O gives 0.5(NaCl)+0.5(H2O).
        name += number(v) + "(" + s + ")+" + number(1 - v) + "(" + w + ")";
        break;
    case ConcentrationMethod::MassFraction:
        // The entry is a fraction of 1 and the name shows percent, so 0.25 appears as 25.
        name += number(v * 100) + "вес.% " + s + " в " + w;
        break;
    case ConcentrationMethod::Molality:
        name += number(v) + "-моляльный " + s + " в " + w;
        break;
    case ConcentrationMethod::Normality:
        name += number(v) + "Н " + s + " в " + w;
        break;
    case ConcentrationMethod::Molarity:
        name += number(v) + "М " + s + " в " + w;
        break;
    }
    return name;
}

SavedSolutionEntries loadSolutionEntries(const app::ConfigTable& conf) {
    SavedSolutionEntries saved;
    // The configuration fields are reused here: mass holds the typed value in the solute record,
    // the density in the solvent record and the method's text in the method record. A record that
    // cannot be read leaves the defaults in place.
    if (const auto solute = conf.read(app::kSoluteRecord)) {
        saved.solute = solute->compound;
        saved.value = solute->mass;
    }
    if (const auto solvent = conf.read(app::kSolventRecord)) {
        saved.solvent = solvent->compound;
        saved.density = solvent->mass;
        // A number of 0 or less means that no usable equivalents were saved, so the entry keeps
        // its default instead of showing 0.
        if (solvent->lastLine > 0) {
            saved.equivalents = std::to_string(solvent->lastLine);
        }
    }
    if (const auto method = conf.read(app::kMethodRecord)) {
        saved.method = methodOfText(method->mass);
    }
    return saved;
}

void saveSolutionEntries(app::ConfigTable& conf, const SolutionEntries& entries) {
    app::ConfigWrite solute;
    solute.number = app::kSoluteRecord;
    solute.compound = entries.solute;
    solute.mass = entries.value;
    app::ConfigWrite solvent;
    solvent.number = app::kSolventRecord;
    solvent.compound = entries.solvent;
    solvent.mass = entries.density;
    // Text that is not a whole number is stored as 0, which loadSolutionEntries treats as not
    // given.
    solvent.lastLine = wholeNumber(entries.equivalents).value_or(0);
    app::ConfigWrite method;
    method.number = app::kMethodRecord;
    // The method is stored as its displayed text, so it has to be one of the texts in kMethods to
    // be found again on loading.
    method.mass = entries.methodText;
    conf.write({solute, solvent, method});
}

} // namespace molverix::dbedit
