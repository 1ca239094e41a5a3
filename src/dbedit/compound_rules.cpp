// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/compound_rules.h"

#include "app/text_helpers.h"
#include "chem/compounds.h"
#include "chem/elements.h"

#include <array>
#include <charconv>
#include <cmath>

namespace molverix::dbedit {

namespace {

// Turns a compound record's eight element and count pairs into a consistent state, converts
// between pairs and formula name, weighs them and mixes two compounds into a solution. Every
// function works only on its arguments, so the order of calls is what matters. completeRecord ties
// the editing rules together: it normalises first, fills missing pairs from the name, then fills a
// missing name from the pairs. A solution is built by one addSolutionPass per compound on the same
// record, with scaleSolution after both, because scaling in between would change the proportions.
constexpr double kSolutionScaleLimit = 100.0;
// Significant digits of the molar mass the panel shows.
constexpr int kMassDigits = 9;

} // namespace

void verifyComposition(app::CompoundRecord& record, VerifyRule rule) {
    for (std::size_t i = 0; i < app::kCompoundSlots; ++i) {
        int& element = record.elements[i];
        double& count = record.counts[i];
        // The rules differ only for negative element numbers. With element -1 and count 2, Browser
        // clears the pair, while RecordDialog keeps both values.
        const bool noElement = rule == VerifyRule::Browser ? element <= 0 : element == 0;
        if (noElement) {
            count = 0;
        }
        // A zero count here is either one just cleared or one that came in as zero. Element 8 with
        // count 0 becomes one atom, and an element of 0 or less is reset, so a zero count never
        // stays beside an element.
        if (count == 0) {
            if (element > 0) {
                count = 1;
            } else {
                element = 0;
            }
        }
    }
}

bool compositionEmpty(const app::CompoundRecord& record) {
    // Counts are not looked at, so a negative element number kept by the RecordDialog rule still
    // counts as empty.
    for (const int element : record.elements) {
        if (element > 0) {
            return false;
        }
    }
    return true;
}

double largestCount(const app::CompoundRecord& record) {
    double largest = 0;
    for (const double count : record.counts) {
        if (count > largest) {
            largest = count;
        }
    }
    return largest;
}

double smallestCount(const app::CompoundRecord& record) {
    double smallest = 0;
    for (const double count : record.counts) {
        // Zero doubles as the "nothing found yet" mark, which works because only counts above 0
        // get this far. Counts 0, 3, 0.5 give 3, then 0.5.
        if (count > 0 && (smallest == 0 || count < smallest)) {
            smallest = count;
        }
    }
    return smallest;
}

bool compositionFromName(const chem::Elements& elements, app::CompoundRecord& record) {
    chem::Composition composition;
    // Parsing goes into a local composition, so a refused name cannot leave half-written pairs in
    // the record.
    if (!chem::NameToFormula(elements, record.name, composition)) {
        return false;
    }
    chem::storeComposition(composition, record);
    return true;
}

std::string nameFromComposition(const chem::Elements& elements, const app::CompoundRecord& record) {
    std::array<chem::ElementTermText, chem::kCompositionSlots> pairs;
    // The loop runs over kCompoundSlots but the array has kCompositionSlots places, so the latter
    // must not become the smaller one.
    for (std::size_t i = 0; i < app::kCompoundSlots; ++i) {
        pairs[i].symbol = record.elements[i] == 0
                              ? std::string()
                              : chem::ElementSymbol(elements, record.elements[i]);
        pairs[i].count = chem::formatCount(record.counts[i]);
    }
    return app::cutToChars(chem::FormulaFromComposition(pairs), app::kCompoundNameChars);
}

BeforePost completeRecord(const chem::Elements& elements, app::CompoundRecord& record,
                          VerifyRule rule) {
    verifyComposition(record, rule);
    if (compositionEmpty(record) && !record.name.empty()) {
        // The result is ignored on purpose of the flow: an unreadable name is still a name, so the
        // record ends as Store without pairs.
        compositionFromName(elements, record);
    }
    if (record.name.empty()) {
        verifyComposition(record, rule);
        record.name = nameFromComposition(elements, record);
    }
    return record.name.empty() ? BeforePost::Remove : BeforePost::Store;
}

double panelMoleMass(const chem::Elements& elements,
                     const std::array<PanelPair, app::kCompoundSlots>& pairs) {
    long double sum = 0;
    for (const PanelPair& pair : pairs) {
        if (pair.element <= 0) {
            continue;
        }
        const app::ElementRecord* element = elements.find(pair.element);
        if (element == nullptr) {
            continue;
        }
        double count = 0;
        if (!app::TextToReal(pair.count, count)) {
            count = pair.count.empty() ? 1 : 0;
        }
        sum += static_cast<long double>(element->mass) * count;
    }
    return static_cast<double>(sum);
}

bool moleMassInRange(const chem::Elements& elements, const app::CompoundRecord& record) {
    return std::isfinite(chem::CompoundMoleMass(record, elements));
}

std::size_t heaviestPair(const chem::Elements& elements, const app::CompoundRecord& record) {
    std::size_t heaviest = 0;
    long double heaviestWeight = 0;
    for (std::size_t i = 0; i < app::kCompoundSlots; ++i) {
        const app::ElementRecord* element =
            record.elements[i] > 0 ? elements.find(record.elements[i]) : nullptr;
        if (element == nullptr) {
            continue;
        }
        const long double weight = std::fabs(static_cast<long double>(element->mass) *
                                             static_cast<long double>(record.counts[i]));
        // The strict comparison keeps the first of equal weights, and the start value 0 keeps
        // weightless pairs from winning. For H 2, O 1 the weights are about 2 and 16, so slot 1 is
        // returned.
        if (weight > heaviestWeight) {
            heaviest = i;
            heaviestWeight = weight;
        }
    }
    return heaviest;
}

std::string moleMassText(double mass) {
    if (!std::isfinite(mass)) {
        return app::generalNumberText(mass);
    }
    std::array<char, 64> buffer{};
    // Nine significant digits with sign, point and exponent stay far below 64 characters, so the
    // error code needs no check.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), mass,
                                       std::chars_format::general, kMassDigits);
    std::string text(buffer.data(), written.ptr);
    // "1e-05" -> "1E-5", "1.5e+20" -> "1.5E20", as the other general numbers are written.
    if (const auto e = text.find('e'); e != std::string::npos) {
        std::string exponent = text.substr(e + 1);
        text.resize(e);
        text += 'E';
        if (exponent[0] == '-') {
            text += '-';
        }
        // Skips the sign and the padding zeros together: "-05" leaves "5" and "+20" leaves "20".
        // The minus was already written above.
        const std::size_t digits = exponent.find_first_not_of("+-0");
        text += digits == std::string::npos ? "0" : exponent.substr(digits);
    }
    return text;
}

bool addSolutionPass(app::CompoundRecord& record, const app::CompoundRecord& compound,
                     double weight) {
    bool allWritten = true;
    for (std::size_t j = 0; j < app::kCompoundSlots; ++j) {
        const int element = compound.elements[j];
        const double added = compound.counts[j] * weight;
        if (element == 0 || added == 0) {
            continue;
        }
        // kCompoundSlots is one past the last valid slot and means "not found" for both variables.
        std::size_t target = app::kCompoundSlots;
        std::size_t lastUsed = app::kCompoundSlots; // none yet
        for (std::size_t i = 0; i < app::kCompoundSlots; ++i) {
            if (record.elements[i] == element) {
                target = i;
                break;
            }
            if (record.elements[i] != 0) {
                lastUsed = i;
            }
        }
        if (target == app::kCompoundSlots) {
            // A new element goes behind the last used pair, not into a gap: with slots 0 and 2
            // used it takes slot 3.
            target = lastUsed == app::kCompoundSlots ? 0 : lastUsed + 1;
            if (target >= app::kCompoundSlots) {
                allWritten = false;
                // Going on instead of returning lets later elements that already have a pair still
                // receive their share.
                continue;
            }
            record.elements[target] = element;
        }
        // Adding merges an element shared by both compounds. It also means that free slots must
        // hold a count of 0 beforehand, since a leftover count would be included.
        record.counts[target] += added;
    }
    return allWritten;
}

void scaleSolution(app::CompoundRecord& record) {
    const double largest = largestCount(record);
    // An infinite count is left alone because its logarithm could not be converted to an int
    // below.
    if (!(largest >= kSolutionScaleLimit) || !std::isfinite(largest)) {
        return;
    }
    // For a largest count of 250 the logarithm is about 2.4, the power 1 and the divisor 10,
    // giving 25. One divisor for all counts keeps their ratios.
    const int power = static_cast<int>(std::floor(std::log(largest) / std::log(10.0))) - 1;
    const double divisor = std::pow(10.0, power);
    for (double& count : record.counts) {
        count /= divisor;
    }
}

std::string symbolCaseText(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        // Explicit ASCII ranges keep the result independent of the locale and leave the bytes of
        // multi-byte UTF-8 characters unchanged.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') {
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    }
    return s;
}

} // namespace molverix::dbedit
