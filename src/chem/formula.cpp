// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/formula.h"

#include "app/text_helpers.h"
#include "chem/elements.h"

#include <cstdint>

namespace molverix::chem {

namespace {

constexpr char kAdductSign = '*';

bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isSmall(char c) {
    return c >= 'a' && c <= 'z';
}
bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',';
}

// The closer of an opening bracket, 0 for any other character.
char closerOf(char c) {
    switch (c) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    default:
        return 0;
    }
}

// The end of the longest run of number characters from `from`.
std::size_t numberRunEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && isNumberCharacter(text[from])) {
        ++from;
    }
    return from;
}

// Whole-number runs of up to this many digits are exact in a double and read directly.
constexpr std::size_t kDirectDigits = 15;

// A run of number characters read as `TextToReal` reads it. The common whole counts ("2",
// "10") take a shortcut with the same, exact, result.
bool readNumber(std::string_view run, double& value) {
    if (run.size() <= kDirectDigits) {
        std::uint64_t whole = 0;
        bool digitsOnly = true;
        for (const char c : run) {
            if (c < '0' || c > '9') {
                digitsOnly = false;
                break;
            }
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (digitsOnly) {
            value = static_cast<double>(whole);
            return true;
        }
    }
    return app::TextToReal(run, value);
}

// A count or multiplier after a symbol or a group: `factor` stays as it is without a run.
bool readCount(std::string_view text, std::size_t& p, double& factor) {
    const std::size_t end = numberRunEnd(text, p);
    if (end == p) {
        return true;
    }
    const bool read = readNumber(text.substr(p, end - p), factor);
    p = end;
    return read;
}

// The scan of one text and of the parts nested in it. Every nested part (scope of a multiplier,
// bracket group, adduct) is a strictly shorter view of the same text, so the depth never exceeds
// the text length; `m_base` turns positions in a part into positions in the whole text.
class FormulaScan {
public:
    FormulaScan(const Elements& elements, std::string_view whole)
        : m_elements(elements), m_base(whole.data()) {}

    const FormulaResult& result() const { return m_result; }

    bool parse(std::string_view text, Composition& c) {
        clearComposition(c);
        if (text.empty()) {
            return fail(FormulaFault::EmptyText, text, 0);
        }
        const std::size_t length = text.size();
        std::size_t p = 0;
        while (p < length) {
            const char ch = text[p];
            if (isCapital(ch)) {
                // A capital and a small letter are always one symbol: 'Co' is cobalt, never C + o.
                const std::size_t symbolLength = (p + 1 < length && isSmall(text[p + 1])) ? 2 : 1;
                const int element = ElementNumber(m_elements, text.substr(p, symbolLength));
                if (element <= 0) {
                    return fail(FormulaFault::UnknownSymbol, text, p);
                }
                const std::size_t symbolAt = p;
                p += symbolLength;
                double count = 1.0;
                if (!readCount(text, p, count)) {
                    return fail(FormulaFault::BadNumber, text, symbolAt + symbolLength);
                }
                if (!addElementCount(c, element, count)) {
                    return fail(FormulaFault::TooManyElements, text, symbolAt);
                }
            } else if (isNumberCharacter(ch)) {
                // A leading multiplier; it scales everything up to the next top-level adduct
                // sign.
                if (p != 0) {
                    return fail(FormulaFault::UnexpectedCharacter, text, p);
                }
                const std::size_t runEnd = numberRunEnd(text, 0);
                if (runEnd >= length) {
                    return fail(FormulaFault::MultiplierAlone, text, 0);
                }
                double multiplier = 0.0;
                if (!readNumber(text.substr(0, runEnd), multiplier)) {
                    return fail(FormulaFault::BadNumber, text, 0);
                }
                std::size_t scopeEnd = runEnd;
                while (scopeEnd < length && text[scopeEnd] != kAdductSign) {
                    if (closerOf(text[scopeEnd]) != 0) {
                        const std::size_t closer = matchBracket(text, scopeEnd);
                        if (closer == kNoBracket) {
                            return fail(FormulaFault::UnmatchedBracket, text, scopeEnd);
                        }
                        scopeEnd = closer + 1;
                    } else {
                        ++scopeEnd;
                    }
                }
                Composition scope;
                if (!parse(text.substr(runEnd, scopeEnd - runEnd), scope)) {
                    return false;
                }
                scaleComposition(scope, multiplier);
                if (!mergeComposition(c, scope)) {
                    return fail(FormulaFault::TooManyElements, text, 0);
                }
                p = scopeEnd;
            } else if (closerOf(ch) != 0) {
                const std::size_t closer = matchBracket(text, p);
                if (closer == kNoBracket) {
                    return fail(FormulaFault::UnmatchedBracket, text, p);
                }
                Composition group;
                if (!parse(text.substr(p + 1, closer - p - 1), group)) {
                    return false;
                }
                const std::size_t groupAt = p;
                p = closer + 1;
                double factor = 1.0;
                if (!readCount(text, p, factor)) {
                    return fail(FormulaFault::BadNumber, text, closer + 1);
                }
                scaleComposition(group, factor);
                if (!mergeComposition(c, group)) {
                    return fail(FormulaFault::TooManyElements, text, groupAt);
                }
            } else if (ch == kAdductSign) {
                // The rest of the text is the adduct ('5H2O' of 'CuSO4*5H2O'), with its own
                // leading multiplier; the scan ends with it.
                if (p + 1 == length) {
                    return fail(FormulaFault::TrailingAdductSign, text, p);
                }
                Composition adduct;
                if (!parse(text.substr(p + 1), adduct)) {
                    return false;
                }
                if (!mergeComposition(c, adduct)) {
                    return fail(FormulaFault::TooManyElements, text, p + 1);
                }
                return true;
            } else {
                return fail(FormulaFault::UnexpectedCharacter, text, p);
            }
        }
        return true;
    }

private:
    bool fail(FormulaFault fault, std::string_view part, std::size_t at) {
        m_result.fault = fault;
        m_result.position = static_cast<std::size_t>(part.data() - m_base) + at;
        return false;
    }

    const Elements& m_elements;
    const char* m_base;
    FormulaResult m_result;
};

} // namespace

std::size_t matchBracket(std::string_view text, std::size_t open) {
    if (open >= text.size()) {
        return kNoBracket;
    }
    // The closers still expected, innermost last: an explicit stack in place of recursion, so
    // that no text can exhaust the call stack.
    std::array<char, kMaxFormulaChars> expected{};
    std::size_t depth = 0;
    expected[depth++] = closerOf(text[open]);
    if (expected[0] == 0) {
        return kNoBracket;
    }
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == expected[depth - 1]) {
            if (--depth == 0) {
                return i;
            }
        } else if (const char closer = closerOf(ch); closer != 0) {
            if (depth == expected.size()) {
                return kNoBracket;
            }
            expected[depth++] = closer;
        }
        // Closers of the other kinds and every other character are skipped.
    }
    return kNoBracket;
}

FormulaResult parseFormula(const Elements& elements, std::string_view text, Composition& c) {
    if (text.size() > kMaxFormulaChars) {
        clearComposition(c);
        return {FormulaFault::TooLong, kMaxFormulaChars};
    }
    FormulaScan scan(elements, text);
    scan.parse(text, c);
    return scan.result();
}

bool NameToFormula(const Elements& elements, std::string_view text, Composition& c) {
    return parseFormula(elements, text, c).ok();
}

std::string ElementTerm(std::string_view symbol, std::string_view count) {
    const std::string s = app::TrimText(symbol);
    const std::string n = app::TrimText(count);
    if (s.empty() || n.empty()) {
        return {};
    }
    return n == "1" ? s : s + n;
}

std::string FormulaFromComposition(const std::array<ElementTermText, kCompositionSlots>& pairs) {
    std::string formula;
    for (const ElementTermText& pair : pairs) {
        formula += ElementTerm(pair.symbol, pair.count);
    }
    return app::cutToChars(formula, kMaxFormulaChars);
}

} // namespace molverix::chem
