#include "balance/balancing.h"

#include "app/text_helpers.h"
#include "lines/line_tests.h"

#include <charconv>
#include <cmath>

namespace molverix::balance {

namespace {

using lines::CompoundCatalog;
using lines::WorksheetLines;

constexpr const char* kOneSolution[] = {"Решение единственно", "One Solution"};
constexpr const char* kSeveralSolutions[] = {"Решение НЕ единственно", "Several solutions"};
constexpr const char* kNoSolution[] = {"Решение отсутствует", "No solution"};

const char* Pick(const char* const (&texts)[2], app::Language language) {
    return texts[language == app::Language::English ? 1 : 0];
}

// An element number that has a row of the system and an entry in the side flags.
bool HasRow(int element) {
    return element > 0 && element <= kSolverRows;
}

} // namespace

lines::LabelText SolutionLabel(bool autoKoeff, SolutionVerdict verdict, app::Language language) {
    using lines::LabelColour;
    if (!autoKoeff) {
        return {"", LabelColour::Unchanged};
    }
    switch (verdict) {
    case SolutionVerdict::Unique:
        return {Pick(kOneSolution, language), LabelColour::WindowText};
    case SolutionVerdict::Several:
        return {Pick(kSeveralSolutions, language), LabelColour::WindowText};
    case SolutionVerdict::None:
        break;
    }
    return {Pick(kNoSolution, language), LabelColour::Alert};
}

bool IsNoSolutionText(const std::string& text) {
    return text == kNoSolution[0] || text == kNoSolution[1];
}

std::string CoefficientText(long double value) {
    if (!std::isfinite(value) || std::fabs(value) < kZeroCoefficient) {
        return {};
    }
    // Room for every coefficient a pass writes: up to 19 times the largest double, 310 digits.
    char buffer[512];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc{}) {
        return {}; // only a long double far beyond any double gets here
    }
    std::string text(buffer, end);
    for (int removed = 0; removed < 6 && !text.empty() && text.back() == '0'; ++removed) {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string JoinSymbols(const std::vector<std::string>& symbols) {
    std::string text;
    for (const std::string& symbol : symbols) {
        if (!text.empty()) {
            text += ", ";
        }
        text += symbol;
    }
    return text;
}

void Balancer::ClearElementSides() {
    ReagentHasElement.fill(false);
    ProductHasElement.fill(false);
}

bool Balancer::GetSolution(WorksheetLines& lines, const CompoundCatalog& catalog,
                           app::Language language) {
    if (m_solver.SolutionValid) {
        m_lastPass = PassEnd::Current;
        return false;
    }
    lines::UpdatingGuard updating(lines);
    lines::WaitGuard wait(lines);

    m_solver.ResetSystem();
    ClearElementSides();
    m_numFixed = lines::GetNumFixed(lines);

    // Adds count x factor of every element of the compound to the current column; elements
    // without a row (numbers above 110) are skipped.
    const auto addCompound = [&](const app::CompoundRecord& compound, int line,
                                 long double factor) {
        for (std::size_t j = 0; j < compound.N.size(); ++j) {
            const int element = compound.N[j];
            if (!HasRow(element)) {
                continue;
            }
            double& entry = m_solver.ElementMatrix[element][m_solver.ColumnCount];
            const long double amount = factor * static_cast<long double>(compound.K[j]);
            if (lines::IsProductLine(line)) {
                entry = static_cast<double>(static_cast<long double>(entry) - amount);
                ProductHasElement[element] = true;
            } else {
                entry = static_cast<double>(static_cast<long double>(entry) + amount);
                ReagentHasElement[element] = true;
            }
        }
    };

    for (int line = 1; line <= lines::kLineCount; ++line) {
        if (lines::IsFixed(lines, line)) {
            continue;
        }
        const auto compound = catalog.FindCompound(lines.compoundName(line));
        if (!compound) {
            continue;
        }
        ++m_solver.ColumnCount;
        m_solver.ColumnLine[m_solver.ColumnCount] = static_cast<std::uint8_t>(line);
        addCompound(*compound, line, 1.0L);
    }

    if (m_numFixed > 0) {
        // The locked terms: sum of coefficient x counts, as the variable t of
        // sum M[e][c] x[c] + F[e] t = 0, later normalised to t = 1.
        ++m_solver.ColumnCount;
        m_solver.ColumnLine[m_solver.ColumnCount] = 0;
        for (int line = 1; line <= lines::kLineCount; ++line) {
            if (!lines::IsFixed(lines, line)) {
                continue;
            }
            const auto compound = catalog.FindCompound(lines.compoundName(line));
            double coefficient = 0;
            // Read trimmed, as the balance check and the line tests read it: "3 " is 3.
            if (compound && lines::ReadNumber(lines.coefficientText(line), coefficient)) {
                addCompound(*compound, line, static_cast<long double>(coefficient));
            }
        }
    }

    if (m_solver.ColumnCount <= 1) {
        SetLabelSingle(lines, language);
        m_lastPass = PassEnd::EndedEarly;
        return false;
    }

    m_solver.RemoveZeroRows();
    m_solver.ReduceSystem();
    m_solver.BackSubstitute();
    if (m_numFixed > 0 && m_solver.Solution[0] == 0.0) {
        // The locked column was removed as forced to zero: the locks contradict the balance.
        m_solver.SolutionValid = false;
    }
    SolutionToText(lines, catalog);
    SetLabelSingle(lines, language);
    m_lastPass = PassEnd::Completed;
    return true;
}

void Balancer::SolutionToText(WorksheetLines& lines, const CompoundCatalog& catalog) {
    if (!m_solver.SolutionValid) {
        return;
    }
    auto& solution = m_solver.Solution;
    m_numFixed = lines::GetNumFixed(lines);
    long double multiplier = 1.0L;
    if (m_numFixed == 0) {
        int bestMultiplier = 0;
        int bestCount = 0;
        for (int m = 1; m <= kMaxMultiplier; ++m) {
            int whole = 0;
            for (int line = 1; line <= kSolutionLines; ++line) {
                const long double value = static_cast<long double>(m) * solution[line];
                // nearbyint rounds halves to even in the default rounding mode.
                if (std::fabs(std::nearbyint(value) - value) < kWholeNumberTolerance) {
                    ++whole;
                }
            }
            if (whole > bestCount) {
                bestCount = whole;
                bestMultiplier = m;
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
        if (lines::IsFixed(lines, line)) {
            continue; // a locked line keeps the text the user typed
        }
        std::string text;
        if (catalog.FindCompound(lines.compoundName(line))) {
            text = CoefficientText(multiplier * solution[line]);
        }
        lines.setCoefficientText(line, text);
    }
}

void Balancer::SetLabelSingle(WorksheetLines& lines, app::Language language) const {
    lines.setSolutionLabel(SolutionLabel(lines.AutoKoeff(), verdict(), language));
}

SolutionVerdict Balancer::verdict() const {
    if (!m_solver.SolutionValid) {
        return SolutionVerdict::None;
    }
    return m_solver.SolutionUnique ? SolutionVerdict::Unique : SolutionVerdict::Several;
}

SolutionReasons Balancer::Reasons(int numFixed, const CompoundCatalog& catalog) const {
    SolutionReasons reasons;
    for (int element = 1; element <= kSolverRows; ++element) {
        if (ReagentHasElement[element] && !ProductHasElement[element]) {
            reasons.reagentsOnly.push_back(catalog.ElementSymbol(element));
        }
        if (ProductHasElement[element] && !ReagentHasElement[element]) {
            reasons.productsOnly.push_back(catalog.ElementSymbol(element));
        }
    }
    reasons.Label1 = !reasons.reagentsOnly.empty();
    reasons.Label3 = !reasons.productsOnly.empty();
    if (!reasons.Label1 && !reasons.Label3) {
        reasons.Label5 = numFixed <= 1;
        reasons.Label6 = numFixed >= 2;
    }
    return reasons;
}

} // namespace molverix::balance
