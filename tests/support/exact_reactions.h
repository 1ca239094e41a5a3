// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reactions with known answers for the balancing tests, and the check of an answer that does not
// share the program's arithmetic: the element system is reduced over exact rationals (Boost's
// cpp_rational, reduced row echelon form), its one-dimensional solution scaled to the smallest
// whole numbers.
//
//   ExactAnswer          the free variables and the smallest whole numbers of a reaction
//   GeneratedReaction    formulas of a reaction and its answer; ReactionCorpus makes them:
//                        realistic reactions from a pool of real compounds, reactions of random
//                        compounds, and the same with one compound blown up into a polymer of
//                        up to 10^12 units or with counts of up to 10^18
//   PolymerReactions     the five reactions of the large molecule
//                        C597000000H744000002N225000000O390000001P60000000

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace molverix::testing {

using ExactWhole = boost::multiprecision::cpp_int;
using ExactRational = boost::multiprecision::cpp_rational;

// A composition by element symbol; counts are whole doubles.
using SymbolCounts = std::map<std::string, double>;

// Reads a formula without brackets ("C597000000H744000002", "Fe2S3O12"); repeated symbols add.
inline SymbolCounts ReadPlainFormula(std::string_view formula) {
    SymbolCounts counts;
    std::size_t at = 0;
    while (at < formula.size()) {
        std::string symbol(1, formula[at++]);
        if (at < formula.size() && formula[at] >= 'a' && formula[at] <= 'z') {
            symbol += formula[at++];
        }
        const std::size_t digits = at;
        while (at < formula.size() && formula[at] >= '0' && formula[at] <= '9') {
            ++at;
        }
        double count = 1;
        if (at > digits) {
            std::from_chars(formula.data() + digits, formula.data() + at, count);
        }
        counts[symbol] += count;
    }
    return counts;
}

// A whole double in every decimal digit ("999999999999999872").
inline std::string WholeText(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

// Writes a composition as a formula in the order given.
inline std::string PlainFormula(const std::vector<std::pair<std::string, double>>& counts) {
    std::string formula;
    for (const auto& [symbol, count] : counts) {
        formula += symbol;
        if (count != 1) {
            formula += WholeText(count);
        }
    }
    return formula;
}

struct ExactAnswer {
    int freeVariables = 0;
    // With one free variable: the smallest whole numbers per compound, turned so that most are
    // positive (on a tie, the first non-zero one is positive).
    std::vector<ExactWhole> smallest;
};

// The answer of reagents + products (products counted negative), over exact rationals.
inline ExactAnswer ExactNullspace(const std::vector<SymbolCounts>& compounds,
                                  std::size_t reagentCount) {
    std::vector<std::string> symbols;
    for (const SymbolCounts& compound : compounds) {
        for (const auto& entry : compound) {
            if (std::find(symbols.begin(), symbols.end(), entry.first) == symbols.end()) {
                symbols.push_back(entry.first);
            }
        }
    }
    const std::size_t n = compounds.size();
    std::vector<std::vector<ExactRational>> m(symbols.size(), std::vector<ExactRational>(n));
    for (std::size_t c = 0; c < n; ++c) {
        for (const auto& [symbol, count] : compounds[c]) {
            const std::size_t row = static_cast<std::size_t>(
                std::find(symbols.begin(), symbols.end(), symbol) - symbols.begin());
            const ExactRational value{ExactWhole(count)};
            m[row][c] += c < reagentCount ? value : -value;
        }
    }
    std::vector<std::size_t> pivots;
    std::size_t rank = 0;
    for (std::size_t c = 0; c < n && rank < m.size(); ++c) {
        std::size_t r = rank;
        while (r < m.size() && m[r][c] == 0) {
            ++r;
        }
        if (r == m.size()) {
            continue;
        }
        std::swap(m[r], m[rank]);
        const ExactRational pivot = m[rank][c];
        for (ExactRational& entry : m[rank]) {
            entry /= pivot;
        }
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (i != rank && m[i][c] != 0) {
                const ExactRational factor = m[i][c];
                for (std::size_t k = 0; k < n; ++k) {
                    m[i][k] -= factor * m[rank][k];
                }
            }
        }
        pivots.push_back(c);
        ++rank;
    }
    ExactAnswer answer;
    answer.freeVariables = static_cast<int>(n - rank);
    if (answer.freeVariables != 1) {
        return answer;
    }
    std::size_t free = 0;
    while (std::find(pivots.begin(), pivots.end(), free) != pivots.end()) {
        ++free;
    }
    std::vector<ExactRational> x(n);
    x[free] = 1;
    for (std::size_t k = 0; k < rank; ++k) {
        x[pivots[k]] = -m[k][free];
    }
    ExactWhole denominators = 1;
    for (const ExactRational& value : x) {
        denominators =
            boost::multiprecision::lcm(denominators, boost::multiprecision::denominator(value));
    }
    ExactWhole divisor = 0;
    for (const ExactRational& value : x) {
        const ExactRational scaled = value * denominators;
        answer.smallest.push_back(boost::multiprecision::numerator(scaled));
        divisor = boost::multiprecision::gcd(divisor, answer.smallest.back());
    }
    int sign = 0;
    for (ExactWhole& value : answer.smallest) {
        value /= divisor;
        sign += value.sign();
    }
    const auto first = std::find_if(answer.smallest.begin(), answer.smallest.end(),
                                    [](const ExactWhole& v) { return v != 0; });
    if (sign < 0 || (sign == 0 && first != answer.smallest.end() && *first < 0)) {
        for (ExactWhole& value : answer.smallest) {
            value = -value;
        }
    }
    return answer;
}

struct GeneratedReaction {
    std::string kind; // how it was made, for the trace of a failing case
    std::vector<std::string> reagents;
    std::vector<std::string> products;
    // Per compound, reagents first: the smallest whole numbers (all positive for a generated
    // reaction, whose sides follow the signs of its answer).
    std::vector<ExactWhole> answer;
    // Free variables of the exact system; `answer` is only filled when there is one.
    int freeVariables = 1;

    std::vector<std::string> compounds() const {
        std::vector<std::string> all = reagents;
        all.insert(all.end(), products.begin(), products.end());
        return all;
    }
    std::string equation() const {
        std::string text;
        for (std::size_t i = 0; i < reagents.size(); ++i) {
            text += (i == 0 ? "" : " + ") + reagents[i];
        }
        text += " = ";
        for (std::size_t i = 0; i < products.size(); ++i) {
            text += (i == 0 ? "" : " + ") + products[i];
        }
        return text;
    }
};

// The answer of a reaction given by its formulas, as ExactNullspace finds it.
inline ExactAnswer ExactAnswerOf(const std::vector<std::string>& reagents,
                                 const std::vector<std::string>& products) {
    std::vector<SymbolCounts> compounds;
    for (const std::string& formula : reagents) {
        compounds.push_back(ReadPlainFormula(formula));
    }
    for (const std::string& formula : products) {
        compounds.push_back(ReadPlainFormula(formula));
    }
    return ExactNullspace(compounds, reagents.size());
}

// Real compounds written without brackets, over the elements of the fixture tables.
inline const std::vector<std::string>& RealCompounds() {
    static const std::vector<std::string> pool = {
        "H2",       "O2",     "N2",      "Cl2",    "H2O",   "H2O2",     "CO",    "CO2",   "CH4",
        "C2H6",     "C3H8",   "C2H4",    "C2H2",   "C6H6",  "C6H12O6",  "C2H6O", "CH4O",  "NH3",
        "NO",       "NO2",    "N2O",     "N2O4",   "HNO3",  "HNO2",     "H2SO4", "SO2",   "SO3",
        "H2S",      "S",      "P4",      "P4O10",  "H3PO4", "PCl5",     "PCl3",  "HCl",   "NaCl",
        "NaOH",     "Na2CO3", "NaHCO3",  "Na2SO4", "Na2O",  "KMnO4",    "MnO2",  "MnCl2", "KCl",
        "K2SO4",    "MnSO4",  "K2Cr2O7", "Cr2O3",  "CrCl3", "Fe",       "FeO",   "Fe2O3", "Fe3O4",
        "FeS",      "FeS2",   "FeCl3",   "FeCl2",  "FeSO4", "Fe2S3O12", "Cu",    "CuO",   "Cu2O",
        "CuSO4",    "CuN2O6", "Zn",      "ZnO",    "ZnCl2", "ZnSO4",    "Al",    "Al2O3", "AlCl3",
        "Al2S3O12", "Ca",     "CaO",     "CaCO3",  "CaC2",  "CaH2O2",   "CaCl2", "CaSO4", "Ca3P2O8",
        "Mg",       "MgO",    "MgCl2",   "MgCO3",  "Ag",    "AgNO3",    "AgCl",  "C",     "SiO2",
        "SiCl4",    "KNO3",   "KClO3",   "NH4Cl",  "N2H4",  "NaNO3",
    };
    return pool;
}

// The symbols of the elements the generated reactions use, with round atomic masses.
struct ElementSymbolMass {
    int number;
    const char* symbol;
    double mass;
};
inline const std::vector<ElementSymbolMass>& CorpusElements() {
    static const std::vector<ElementSymbolMass> elements = {
        {1, "H", 1},      {6, "C", 12},   {7, "N", 14},   {8, "O", 16},   {11, "Na", 23},
        {12, "Mg", 24},   {13, "Al", 27}, {14, "Si", 28}, {15, "P", 31},  {16, "S", 32},
        {17, "Cl", 35.5}, {19, "K", 39},  {20, "Ca", 40}, {24, "Cr", 52}, {25, "Mn", 55},
        {26, "Fe", 56},   {29, "Cu", 64}, {30, "Zn", 65}, {47, "Ag", 108}};
    return elements;
}

// Makes reactions with known answers from a fixed seed: the same corpus every run.
class ReactionCorpus {
public:
    explicit ReactionCorpus(unsigned seed) : m_random(seed) {}

    // A reaction of 3 to 7 real compounds whose answer is unique with no zero: its sides are
    // the signs of the answer.
    GeneratedReaction realistic() {
        const std::vector<std::string>& pool = RealCompounds();
        for (;;) {
            // Compounds over a few shared elements, so that most draws balance.
            const std::string& first = pool[pick(pool.size())];
            SymbolCounts allowed = ReadPlainFormula(first);
            const std::string& second = pool[pick(pool.size())];
            for (const auto& entry : ReadPlainFormula(second)) {
                allowed[entry.first] = 1;
            }
            std::vector<std::string> within;
            for (const std::string& formula : pool) {
                const SymbolCounts counts = ReadPlainFormula(formula);
                if (std::all_of(counts.begin(), counts.end(),
                                [&](const auto& e) { return allowed.count(e.first) > 0; })) {
                    within.push_back(formula);
                }
            }
            const std::size_t size = std::min<std::size_t>(allowed.size() + 1, 7);
            if (within.size() < size || size < 3) {
                continue;
            }
            std::shuffle(within.begin(), within.end(), m_random);
            within.resize(size);
            if (auto reaction = fromCompounds("realistic", within)) {
                return *reaction;
            }
        }
    }

    // A reaction of random compounds over 2 to 4 of the elements, with counts up to `largest`
    // (drawn evenly on a logarithmic scale, so that small and huge counts both occur); counts
    // above 2^53 are whole doubles of every size in between.
    GeneratedReaction random(double largest, const std::string& kind) {
        static const char* const symbols[] = {"C", "H", "N", "O", "P", "S", "Fe", "Cu"};
        for (;;) {
            const std::size_t elements = 2 + pick(3);
            std::vector<std::string> chosen(std::begin(symbols), std::end(symbols));
            std::shuffle(chosen.begin(), chosen.end(), m_random);
            chosen.resize(elements);
            std::vector<std::string> formulas;
            for (std::size_t c = 0; c < elements + 1; ++c) {
                std::vector<std::pair<std::string, double>> counts;
                for (const std::string& symbol : chosen) {
                    if (pick(3) != 0) {
                        counts.emplace_back(symbol, count(largest));
                    }
                }
                if (counts.empty()) {
                    counts.emplace_back(chosen[pick(chosen.size())], count(largest));
                }
                formulas.push_back(PlainFormula(counts));
            }
            if (auto reaction = fromCompounds(kind, formulas)) {
                return *reaction;
            }
        }
    }

    // `reaction` with one compound made a polymer of `units` units and, with `offset`, a few
    // atoms more of its first element: its coefficient then lies far below the others, as the
    // large molecule's does.
    GeneratedReaction scaled(const GeneratedReaction& reaction, double units, bool offset) {
        std::vector<std::string> formulas = reaction.compounds();
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::vector<std::string> changed = formulas;
            std::string& target = changed[pick(changed.size())];
            std::vector<std::pair<std::string, double>> counts;
            for (const auto& [symbol, count] : ReadPlainFormula(target)) {
                counts.emplace_back(symbol, count * units);
            }
            if (offset) {
                counts.front().second += static_cast<double>(1 + pick(3));
            }
            target = PlainFormula(counts);
            if (auto made = fromCompounds(
                    reaction.kind + (offset ? " polymer, offset" : " polymer"), changed)) {
                return *made;
            }
        }
        return reaction;
    }

    // Random compounds over 2 to 4 elements and one more element whose count is always a fixed
    // multiple of the first one's (as S is of Fe in FeS2 and Fe2S4): the element rows depend on
    // each other, and elimination in doubles leaves residues where rows should vanish. The sides
    // are drawn at random, so the answer may be unique, several or none, and may hold negative
    // numbers and zeros.
    // `extraCompounds` more compounds than elements + 1 make several solutions likely.
    GeneratedReaction tied(double largest, std::size_t extraCompounds = 0) {
        for (;;) {
            GeneratedReaction reaction = tiedOnce(largest, extraCompounds);
            const std::vector<std::string> compounds = reaction.compounds();
            // A name is at most 80 characters in the compound table.
            if (std::all_of(compounds.begin(), compounds.end(),
                            [](const std::string& name) { return name.size() <= 80; })) {
                return reaction;
            }
        }
    }

    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }

private:
    GeneratedReaction tiedOnce(double largest, std::size_t extraCompounds) {
        static const char* const symbols[] = {"C", "H", "N", "O", "P", "S", "Fe", "Cu"};
        const std::size_t elements = 2 + pick(3);
        std::vector<std::string> chosen(std::begin(symbols), std::end(symbols));
        std::shuffle(chosen.begin(), chosen.end(), m_random);
        chosen.resize(elements + 1);
        const double ratio = static_cast<double>(1 + pick(5));
        std::vector<std::string> formulas;
        for (std::size_t c = 0; c < elements + 1 + extraCompounds; ++c) {
            std::vector<std::pair<std::string, double>> counts;
            for (std::size_t e = 0; e < elements; ++e) {
                if (pick(10) < 7) {
                    counts.emplace_back(chosen[e], count(largest));
                }
            }
            if (counts.empty()) {
                counts.emplace_back(chosen[0], count(largest));
            }
            if (counts.front().first == chosen[0]) {
                counts.emplace_back(chosen[elements], counts.front().second * ratio);
            }
            formulas.push_back(PlainFormula(counts));
        }
        GeneratedReaction reaction;
        reaction.kind = "tied elements";
        const std::size_t reagents = 1 + pick(elements);
        reaction.reagents.assign(formulas.begin(), formulas.begin() + static_cast<long>(reagents));
        reaction.products.assign(formulas.begin() + static_cast<long>(reagents), formulas.end());
        const ExactAnswer answer = ExactAnswerOf(reaction.reagents, reaction.products);
        reaction.freeVariables = answer.freeVariables;
        reaction.answer = answer.smallest;
        return reaction;
    }

    double count(double largest) {
        const double exponent =
            std::uniform_real_distribution<double>(0, std::log10(largest))(m_random);
        return std::max(1.0, std::floor(std::pow(10.0, exponent)));
    }

    // The compounds as a reaction when their answer is unique without a zero; the sides follow
    // the signs of the answer.
    std::optional<GeneratedReaction> fromCompounds(const std::string& kind,
                                                   const std::vector<std::string>& formulas) {
        std::vector<SymbolCounts> compounds;
        for (const std::string& formula : formulas) {
            compounds.push_back(ReadPlainFormula(formula));
        }
        const ExactAnswer answer = ExactNullspace(compounds, compounds.size());
        if (answer.freeVariables != 1 || std::any_of(answer.smallest.begin(), answer.smallest.end(),
                                                     [](const ExactWhole& v) { return v == 0; })) {
            return std::nullopt;
        }
        GeneratedReaction reaction;
        reaction.kind = kind;
        std::vector<ExactWhole> reagentAnswer;
        std::vector<ExactWhole> productAnswer;
        for (std::size_t c = 0; c < formulas.size(); ++c) {
            if (answer.smallest[c] > 0) {
                reaction.reagents.push_back(formulas[c]);
                reagentAnswer.push_back(answer.smallest[c]);
            } else {
                reaction.products.push_back(formulas[c]);
                productAnswer.push_back(-answer.smallest[c]);
            }
        }
        if (reaction.reagents.empty() || reaction.products.empty() ||
            reaction.reagents.size() > 8 || reaction.products.size() > 8) {
            return std::nullopt;
        }
        // A name is at most 80 characters in the compound table.
        for (const std::string& formula : formulas) {
            if (formula.size() > 80) {
                return std::nullopt;
            }
        }
        reaction.answer = reagentAnswer;
        reaction.answer.insert(reaction.answer.end(), productAnswer.begin(), productAnswer.end());
        return reaction;
    }

    std::mt19937 m_random;
};

// The large molecule of the reports, and five reactions of it with their smallest numbers.
constexpr const char* kLargeMolecule = "C597000000H744000002N225000000O390000001P60000000";

inline std::vector<GeneratedReaction> PolymerReactions() {
    const std::string m = kLargeMolecule;
    return {
        {"combustion to NO2 and P4O10",
         {m, "O2"},
         {"CO2", "H2O", "NO2", "P4O10"},
         {1, 888000000, 597000000, 372000001, 225000000, 15000000}},
        {"combustion to N2 and P4O10",
         {m, "O2"},
         {"CO2", "H2O", "N2", "P4O10"},
         {1, 663000000, 597000000, 372000001, 112500000, 15000000}},
        {"nitric acid to NO and H3PO4",
         {m, "HNO3"},
         {"CO2", "H2O", "NO", "H3PO4"},
         {1, 1034000000, 597000000, 799000001, 1259000000, 60000000}},
        {"combustion to N2 and H3PO4",
         {m, "O2"},
         {"CO2", "H2O", "N2", "H3PO4"},
         {1, 663000000, 597000000, 282000001, 112500000, 60000000}},
        {"oxidation to HNO3 and H3PO4",
         {m, "O2"},
         {"CO2", "H2O", "HNO3", "H3PO4"},
         {1, 944250000, 597000000, 169500001, 225000000, 60000000}},
    };
}

} // namespace molverix::testing
