// SPDX-License-Identifier: GPL-3.0-or-later

#include "balance/balancing.h"

#include "app/text_helpers.h"
#include "balance/fixed_text.h"
#include "lines/line_tests.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace molverix::balance {

namespace {

using lines::CompoundCatalog;
using lines::WorksheetLines;

constexpr const char* kOneSolution[] = {"Решение единственно", "One Solution"};
constexpr const char* kSeveralSolutions[] = {"Решение НЕ единственно", "Several solutions"};
constexpr const char* kNoSolution[] = {"Решение отсутствует", "No solution"};
// Added to the verdict when a coefficient is too small beside the others for six decimals.
constexpr const char* kCoefficientsSpan[] = {"разброс коэффициентов шире полей",
                                             "coefficients span more than the fields show"};

// The explanations of the reasons dialog.
constexpr const char* kReasonTexts[][2] = {
    {"Следующие элементы есть в исходных, но отсутствуют в продуктах:",
     "Following elements are in reagents and absent in reactants:"},
    {"Следующие элементы есть в продуктах, но отсутствуют в исходных:",
     "Following elements are in reactants and absent in reagents:"},
    {"Некоторые пропорции между элементами в данном наборе реагентов соблюсти невозможно. "
     "Видимо, в ходе реакции некоторые элементы меняют степень окисления, а соотвествующая "
     "степень свободы (наличие окислителя или восстановителя) не предусмотрена.",
     "Some proportions between elements are not available in this set of compounds. If some "
     "elements must change valence in the reaction, the set must include oxidizer (or "
     "reoxidizer)"},
    {"Некоторые пропорции между элементами в заданных условиях соблюсти невозможно. Может быть, "
     "стоит разблокировать некоторые коэффициенты?",
     "Some proportions between elements are not available with fixed coefficients. Free one or "
     "more coefficients and see result!"},
};

const char* pick(const char* const (&texts)[2], app::Language language) {
    return texts[language == app::Language::English ? 1 : 0];
}

// An element number that has a row of the system and an entry in the side flags.
bool hasRow(int element) {
    return element > 0 && element <= kSolverRows;
}

} // namespace

lines::LabelText solutionLabel(bool autoCoefficients, SolutionVerdict verdict,
                               app::Language language) {
    using lines::LabelColour;
    if (!autoCoefficients) {
        return {"", LabelColour::Unchanged};
    }
    switch (verdict) {
    case SolutionVerdict::Unique:
        return {pick(kOneSolution, language), LabelColour::WindowText};
    case SolutionVerdict::Several:
        return {pick(kSeveralSolutions, language), LabelColour::WindowText};
    case SolutionVerdict::None:
        break;
    }
    return {pick(kNoSolution, language), LabelColour::Alert};
}

lines::LabelText solutionLabel(bool autoCoefficients, SolutionVerdict verdict,
                               app::Language language, bool coefficientsSpan) {
    lines::LabelText label = solutionLabel(autoCoefficients, verdict, language);
    if (coefficientsSpan && autoCoefficients && verdict != SolutionVerdict::None) {
        label.text += "; ";
        label.text += pick(kCoefficientsSpan, language);
    }
    return label;
}

bool isNoSolutionText(const std::string& text) {
    return text == kNoSolution[0] || text == kNoSolution[1];
}

std::string coefficientText(long double value) {
    if (!std::isfinite(value) || std::fabs(value) < kZeroCoefficient) {
        return {};
    }
    // Every coefficient a pass writes fits: up to 19 times the largest double, 310 digits.
    std::string text = fixedText(value, 6);
    for (int removed = 0; removed < 6 && !text.empty() && text.back() == '0'; ++removed) {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

bool CoefficientTextShowsZero(const std::string& text) {
    return text.find_first_not_of("-0.") == std::string::npos;
}

std::string NonZeroCoefficientText(long double value) {
    if (!std::isfinite(value) || value == 0) {
        return {};
    }
    std::string text = coefficientText(value);
    if (!CoefficientTextShowsZero(text)) {
        return text;
    }
    // Six significant digits: "6.66667e-08" from the conversion, then shortened.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 5);
    if (error != std::errc{}) {
        return {};
    }
    const std::string_view converted(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = converted.find('e');
    std::string mantissa(converted.substr(0, e));
    while (mantissa.back() == '0') {
        mantissa.pop_back();
    }
    if (mantissa.back() == '.') {
        mantissa.pop_back();
    }
    std::string_view exponent = converted.substr(e + 1);
    const char sign = exponent.front();
    exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    text = mantissa + "e";
    if (sign == '-') {
        text += '-';
    }
    text += exponent;
    return text;
}

const char* solutionReasonText(ReasonLabel label, app::Language language) {
    return pick(kReasonTexts[static_cast<int>(label)], language);
}

std::vector<std::string> solutionReasonLines(const SolutionReasons& reasons,
                                             app::Language language) {
    std::vector<std::string> lines;
    if (reasons.showReagentsOnly) {
        lines.push_back(std::string(solutionReasonText(ReasonLabel::ReagentsOnly, language)) + " " +
                        joinSymbols(reasons.reagentsOnly));
    }
    if (reasons.showProductsOnly) {
        lines.push_back(std::string(solutionReasonText(ReasonLabel::ProductsOnly, language)) + " " +
                        joinSymbols(reasons.productsOnly));
    }
    if (reasons.proportionsImpossible) {
        lines.emplace_back(solutionReasonText(ReasonLabel::Proportions, language));
    }
    if (reasons.locksImpossible) {
        lines.emplace_back(solutionReasonText(ReasonLabel::Locks, language));
    }
    return lines;
}

std::string joinSymbols(const std::vector<std::string>& symbols) {
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!text.empty()) {
            text += ", ";
        }
        text += symbol;
    }
    return text;
}

void Balancer::clearElementSides() {
    m_reagentHasElement.fill(false);
    m_productHasElement.fill(false);
}

bool Balancer::solve(WorksheetLines& lines, const CompoundCatalog& catalog, app::Language language,
                     int typedLine) {
    if (m_solver.solutionValid) {
        m_lastPass = PassEnd::Current;
        return false;
    }
    lines::UpdatingGuard updating(lines);
    lines::WaitGuard wait(lines);

    m_solver.resetSystem();
    clearElementSides();
    m_numFixed = lines::fixedCount(lines);
    m_whole.reset();
    m_coefficientsSpan = false;
    // The counts of the free lines, kept only when whole numbers may be asked for.
    const bool keepCounts = m_wholeNumbers && m_numFixed == 0;
    std::vector<WholeColumn> wholeColumns;

    // Adds count x factor of every element of the compound to the current column; elements
    // without a row (numbers above 110) are skipped.
    const auto addCompound = [&](const app::CompoundRecord& compound, int line,
                                 long double factor) {
        for (std::size_t j = 0; j < compound.elements.size(); ++j) {
            const int element = compound.elements[j];
            if (!hasRow(element)) {
                continue;
            }
            double& entry = m_solver.elementMatrix[element][m_solver.columnCount];
            const long double amount = factor * static_cast<long double>(compound.counts[j]);
            if (lines::isProductLine(line)) {
                entry = static_cast<double>(static_cast<long double>(entry) - amount);
                m_productHasElement[element] = true;
            } else {
                entry = static_cast<double>(static_cast<long double>(entry) + amount);
                m_reagentHasElement[element] = true;
            }
        }
    };

    // Which free lines have a known compound: the coefficients are written to exactly those.
    std::array<bool, lines::kLineCount + 1> known{};
    for (int line = 1; line <= lines::kLineCount; ++line) {
        if (lines::isFixed(lines, line)) {
            continue;
        }
        const app::CompoundRecord* compound = catalog.findCompoundRecord(lines.compoundName(line));
        if (compound == nullptr) {
            continue;
        }
        known[static_cast<std::size_t>(line)] = true;
        ++m_solver.columnCount;
        m_solver.columnLine[m_solver.columnCount] = static_cast<std::uint8_t>(line);
        addCompound(*compound, line, 1.0L);
        if (keepCounts) {
            wholeColumns.push_back(WholeColumn{line, compound->elements, compound->counts});
        }
    }

    if (m_numFixed > 0) {
        // The locked terms: sum of coefficient x counts, as the variable t of
        // sum M[e][c] x[c] + F[e] t = 0, later normalised to t = 1.
        ++m_solver.columnCount;
        m_solver.columnLine[m_solver.columnCount] = 0;
        for (int line = 1; line <= lines::kLineCount; ++line) {
            if (!lines::isFixed(lines, line)) {
                continue;
            }
            const app::CompoundRecord* compound =
                catalog.findCompoundRecord(lines.compoundName(line));
            double coefficient = 0;
            // Read trimmed, as the balance check and the line tests read it: "3 " is 3.
            if (compound != nullptr &&
                lines::readNumber(lines.coefficientText(line), coefficient)) {
                addCompound(*compound, line, static_cast<long double>(coefficient));
            }
        }
    }

    if (m_solver.columnCount <= 1) {
        updateSolutionLabel(lines, language);
        m_lastPass = PassEnd::EndedEarly;
        return false;
    }

    // Only the rows of elements some line brought can be non-zero.
    std::array<bool, kSolverRows + 1> written{};
    for (std::size_t e = 1; e < written.size(); ++e) {
        written[e] = m_reagentHasElement[e] || m_productHasElement[e];
    }
    m_solver.removeZeroRows(written);
    m_solver.reduceSystem();
    m_solver.backSubstitute();
    if (m_numFixed > 0 && m_solver.solution[0] == 0.0) {
        // The locked column was removed as forced to zero: the locks contradict the balance.
        m_solver.solutionValid = false;
    }
    if (keepCounts) {
        ApplyWholeSystem(wholeColumns);
    }
    // Nothing has changed the lines since they were read above (the window's handlers wait while
    // `Updating` is set), so the look-ups of the build stand for those of writeSolution.
    writeCoefficients(lines, known, typedLine);
    updateSolutionLabel(lines, language);
    m_lastPass = PassEnd::Completed;
    return true;
}

void Balancer::ApplyWholeSystem(const std::vector<WholeColumn>& columns) {
    // The floating solver's values orient the exact numbers; when it found nothing, they are
    // stale or zero and orient nothing.
    static const std::array<double, kSolutionLines + 1> kNoValues{};
    const std::optional<WholeSolution> exact =
        SolveWholeSystem(columns, m_solver.solutionValid ? m_solver.solution : kNoValues);
    if (!exact) {
        return; // a count is not whole: the floating solver alone answers
    }
    // Counts of 10^9 and more leave residues in the floating elimination far above its
    // tolerance, so that it may see one free variable too few or too many; the exact
    // reduction knows.
    switch (exact->freeVariables) {
    case 0:
        m_solver.solutionValid = false;
        break;
    case 1:
        m_whole = exact->coefficients;
        m_solver.solutionValid = true;
        m_solver.solutionUnique = true;
        break;
    default:
        // Several: the exact solution with all free variables equal, in smallest whole numbers.
        // Where the free variables are those of the floating solver, this is the designed
        // solution with every free variable 1, scaled to whole numbers.
        m_whole = exact->coefficients;
        m_solver.solutionValid = true;
        m_solver.solutionUnique = false;
        break;
    }
}

void Balancer::writeSolution(WorksheetLines& lines, const CompoundCatalog& catalog) {
    std::array<bool, lines::kLineCount + 1> known{};
    for (int line = 1; line <= lines::kLineCount; ++line) {
        known[static_cast<std::size_t>(line)] =
            !lines::isFixed(lines, line) && catalog.findCompound(lines.compoundName(line));
    }
    writeCoefficients(lines, known, 0);
}

void Balancer::writeCoefficients(WorksheetLines& lines,
                                 const std::array<bool, lines::kLineCount + 1>& known,
                                 int typedLine) {
    if (!m_solver.solutionValid) {
        return;
    }
    auto& solution = m_solver.solution;
    m_numFixed = lines::fixedCount(lines);
    m_coefficientsSpan = false;
    long double multiplier = 1.0L;
    if (m_numFixed == 0) {
        // A line whose value is exactly 0 is whole for every multiplier: such lines are
        // counted once, and the search looks at the others only.
        std::array<int, kSolutionLines> valued{};
        int valuedCount = 0;
        int zeroLines = 0;
        for (int line = 1; line <= kSolutionLines; ++line) {
            if (solution[line] == 0.0) {
                ++zeroLines;
            } else {
                valued[static_cast<std::size_t>(valuedCount++)] = line;
            }
        }
        int bestMultiplier = 0;
        int bestCount = 0;
        for (int m = 1; m <= kMaxMultiplier; ++m) {
            int whole = zeroLines;
            for (int i = 0; i < valuedCount; ++i) {
                const int line = valued[static_cast<std::size_t>(i)];
                const long double value = static_cast<long double>(m) * solution[line];
                // rint rounds halves to even in the default rounding mode. It is nearbyint
                // without the saving and restoring of the floating-point state that only keeps
                // the inexact flag unchanged, which nothing here reads: the same value, many
                // times faster.
                if (std::fabs(std::rint(value) - value) < kWholeNumberTolerance) {
                    ++whole;
                }
            }
            if (whole > bestCount) {
                bestCount = whole;
                bestMultiplier = m;
            }
            if (bestCount == kSolutionLines) {
                break; // every value is whole: no later multiplier can count more
            }
        }
        // Most non-zero coefficients should come out positive; a tie keeps the sign.
        int sign = 0;
        for (int line = 1; line <= kSolutionLines; ++line) {
            const long double value = static_cast<long double>(bestMultiplier) * solution[line];
            if (value > 0.1L) {
                ++sign;
            } else if (value < -0.1L) {
                --sign;
            }
        }
        multiplier = sign < 0 ? -bestMultiplier : bestMultiplier;
    } else {
        const long double scale = solution[0];
        for (int line = 1; line <= kSolutionLines; ++line) {
            solution[line] = static_cast<double>(solution[line] / scale);
        }
        solution[0] = 1.0;
    }

    for (int line = 1; line <= lines::kLineCount; ++line) {
        if (lines::isFixed(lines, line) || line == typedLine) {
            continue; // a locked line keeps the text the user typed
        }
        std::string text; // a line without a known compound gets no coefficient
        if (known[static_cast<std::size_t>(line)]) {
            if (m_whole && m_numFixed == 0) {
                const std::string& whole = (*m_whole)[static_cast<std::size_t>(line)];
                text = whole != "0" ? whole : std::string();
            } else {
                // Never blank unless 0: a value the six decimals cannot show gets its own text.
                const long double value = multiplier * solution[line];
                text = coefficientText(value);
                // Only "", "0" and "-0" show nothing.
                const bool maybeNothing = text.empty() || (text.size() <= 2 && text.back() == '0');
                if (maybeNothing && value != 0 && std::isfinite(value) &&
                    CoefficientTextShowsZero(text)) {
                    text = NonZeroCoefficientText(value);
                    m_coefficientsSpan = true;
                }
            }
        }
        lines.setCoefficientText(line, text);
        if (lines.locked(line)) {
            lines.setLocked(line, false); // a lock that held no number, or no compound
        }
    }
}

void Balancer::updateSolutionLabel(WorksheetLines& lines, app::Language language) const {
    lines.setSolutionLabel(
        solutionLabel(lines.autoCoefficients(), verdict(), language, m_coefficientsSpan));
}

SolutionVerdict Balancer::verdict() const {
    if (!m_solver.solutionValid) {
        return SolutionVerdict::None;
    }
    return m_solver.solutionUnique ? SolutionVerdict::Unique : SolutionVerdict::Several;
}

SolutionReasons Balancer::reasons(int numFixed, const CompoundCatalog& catalog) const {
    SolutionReasons reasons;
    for (int element = 1; element <= kSolverRows; ++element) {
        if (m_reagentHasElement[element] && !m_productHasElement[element]) {
            reasons.reagentsOnly.push_back(catalog.elementSymbol(element));
        }
        if (m_productHasElement[element] && !m_reagentHasElement[element]) {
            reasons.productsOnly.push_back(catalog.elementSymbol(element));
        }
    }
    reasons.showReagentsOnly = !reasons.reagentsOnly.empty();
    reasons.showProductsOnly = !reasons.productsOnly.empty();
    if (!reasons.showReagentsOnly && !reasons.showProductsOnly) {
        reasons.proportionsImpossible = numFixed <= 1;
        reasons.locksImpossible = numFixed >= 2;
    }
    return reasons;
}

} // namespace molverix::balance
