/*
 * Decides how chemical text is drawn: which digits are lowered, and where a caption wider than its
 * place is broken. Both jobs first cut the UTF-8 text into characters with SplitCharacters and
 * then count in characters, not bytes. ChemTextRuns groups neighbours of equal level into runs,
 * while WrapChemText fills line after line, measuring with the caller's width function. No state
 * is kept between calls.
 */
#include "output/chem_text_rules.h"

#include "app/text_helpers.h"

namespace molverix::output {

namespace {

constexpr std::size_t kCaptionChars = 255;
constexpr const char* kMiddleDot = "\u00B7";

bool IsNumberCharacter(std::string_view c) {
    return c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || c[0] == ',' || c[0] == '.');
}

// Digits are included so that a leading number stays whole: in 12H2O the first 2 follows a digit
// and is not lowered.
bool KeepsBaseline(std::string_view c) {
    if (c.size() != 1) {
        return false;
    }
    switch (c[0]) {
    case '\t':
    case ' ':
    case '%':
    case '&':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '\\':
    case '|':
        return true;
    default:
        return c[0] >= '0' && c[0] <= '9';
    }
}

std::string Join(const std::vector<std::string>& characters, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count && i < characters.size(); ++i) {
        text += characters[i];
    }
    return text;
}

} // namespace

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = app::Utf8SequenceLength(text, pos);
        // A zero length is taken as one byte, otherwise the loop would not move on.
        if (length == 0) {
            length = 1;
        }
        characters.emplace_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::vector<ChemRun> ChemTextRuns(std::string_view name) {
    const std::vector<std::string> characters = SplitCharacters(name);
    std::vector<ChemRun> runs;
    bool lowered = false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& c = characters[i];
        if (IsNumberCharacter(c)) {
            // A comma or point cannot start lowering but continues it, so C1,5 lowers all of 1,5.
            // 2H2O gives 2H on the baseline, 2 lowered and O on the baseline.
            if (!lowered && c != "," && c != "." && i > 0 && !KeepsBaseline(characters[i - 1])) {
                lowered = true;
            }
        } else {
            lowered = false;
        }
        // The star is swapped in the output alone; the level test reads the raw character, so in
        // CuSO4*5H2O the 5 stays on the baseline.
        const std::string glyph = c == "*" ? std::string(kMiddleDot) : c;
        if (runs.empty() || runs.back().lowered != lowered) {
            runs.push_back({lowered, glyph});
        } else {
            runs.back().glyphs += glyph;
        }
    }
    return runs;
}

bool IsChemBreakCharacter(std::string_view c) {
    if (c.size() != 1) {
        return false;
    }
    switch (c[0]) {
    case '\t':
    case ' ':
    case '%':
    case '&':
    case '*':
    case '+':
    case '-':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

std::vector<std::string> WrapChemText(std::string_view caption, int width,
                                      const std::function<int(std::string_view)>& widthOf) {
    std::vector<std::string> rest = SplitCharacters(caption);
    if (rest.size() > kCaptionChars) {
        rest.resize(kCaptionChars);
    }
    std::vector<std::string> lines;
    if (rest.empty()) {
        lines.emplace_back();
        return lines;
    }
    while (!rest.empty()) {
        std::size_t n = rest.size();
        // One character is taken even when it is wider than the line, so each turn shortens the
        // rest and the loop ends.
        while (n > 1 && widthOf(Join(rest, 0, n)) > width) {
            --n;
        }
        const std::size_t fit = n;
        if (n < rest.size()) {
            // Positions count from 1 here: the character at n is rest[n - 1].
            while (n > 1 && !IsChemBreakCharacter(rest[n - 1])) {
                --n;
            }
        }
        // A break that leaves less than half of what fits is given up: with 10 characters fitting,
        // a break after 4 becomes a cut at 10, while a break after 5 stands.
        if (fit / 2 > n) {
            n = fit;
        }
        lines.push_back(Join(rest, 0, n));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
        while (!rest.empty() && rest.front() == " ") {
            rest.erase(rest.begin());
        }
    }
    return lines;
}

} // namespace molverix::output
