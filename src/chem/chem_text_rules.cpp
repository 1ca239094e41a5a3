// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/chem_text_rules.h"

#include "app/text_helpers.h"

namespace molverix::chem {

namespace {

// Cuts a compound name up for display: which digits sink below the baseline, where a long caption
// breaks into lines, and which stretches run right to left. UTF-8 text first becomes one string
// per character through splitCharacters. From there chemTextRuns decodes each one with codePoint
// and carries the previous character and its lowered state into chemCharacterLowered, while
// wrapChemText measures rejoined prefixes with the caller's widthOf. rightToLeftRuns takes code
// points that are already decoded. No state is kept between calls, so the functions can be used in
// any order.
constexpr std::size_t kCaptionChars = 255;

// The code point of one character of `splitCharacters` (a lone byte stands for itself).
char32_t codePoint(std::string_view c) {
    const auto byte = [&](std::size_t i) {
        // The step through unsigned char matters where char is signed: a byte such as 0xC2 would
        // otherwise be sign-extended and spoil the masks and shifts.
        return static_cast<char32_t>(static_cast<unsigned char>(c[i]));
    };
    switch (c.size()) {
    case 2:
        // For the middle dot, bytes C2 B7, this gives (0x02 << 6) | 0x37 = 0xB7.
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
               (byte(3) & 0x3F);
    default:
        return c.empty() ? 0 : byte(0);
    }
}

std::string join(const std::vector<std::string>& characters, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count && i < characters.size(); ++i) {
        text += characters[i];
    }
    return text;
}

} // namespace

bool isChemNumberCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U',' || c == U'.';
}

bool keepsChemBaseline(char32_t previous) {
    // The break characters and the number characters.
    return isChemBreakCharacter(previous) || isChemNumberCharacter(previous);
}

bool chemCharacterLowered(char32_t c, bool first, char32_t previous, bool previousLowered) {
    if (!isChemNumberCharacter(c)) {
        return false;
    }
    // previousLowered is tested first, so in "C10H22" the "0" stays lowered although the "1"
    // before it would keep a digit on the baseline. In "10%" the "1" is first and not lowered, and
    // the "0" then follows a digit on the baseline, so both stay up.
    return previousLowered || (c != U',' && c != U'.' && !first && !keepsChemBaseline(previous));
}

std::vector<std::string> splitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = app::utf8SequenceLength(text, pos);
        if (length == 0) {
            // A length of 0 would leave pos where it is and the loop would never end.
            length = 1;
        }
        characters.emplace_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::vector<ChemRun> chemTextRuns(std::string_view name) {
    const std::vector<std::string> characters = splitCharacters(name);
    std::vector<ChemRun> runs;
    bool lowered = false;
    char32_t previous = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& c = characters[i];
        const char32_t code = codePoint(c);
        // Needs the state of the character before, so `lowered` and `previous` must still hold the
        // old values when passed in.
        lowered = chemCharacterLowered(code, i == 0, previous, lowered);
        previous = code;
        // Only the glyph changes; `previous` keeps the "*", which is what holds the "5" of
        // "CuSO4*5H2O" on the baseline.
        const std::string glyph = code == U'*' ? app::encodeUtf8(kChemMiddleDot) : c;
        if (runs.empty() || runs.back().lowered != lowered) {
            runs.push_back({lowered, glyph});
        } else {
            runs.back().glyphs += glyph;
        }
    }
    return runs;
}

bool isChemBreakCharacter(char32_t c) {
    switch (c) {
    case U'\t':
    case U' ':
    case U'%':
    case U'&':
    case U'*':
    case U'+':
    case U'-':
    case U'\\':
    case U'|':
        return true;
    default:
        return false;
    }
}

bool isChemBreakCharacter(std::string_view character) {
    // The break characters are all ASCII, so a longer sequence can be ruled out by its size.
    return character.size() == 1 && isChemBreakCharacter(codePoint(character));
}

std::vector<std::string> wrapChemText(std::string_view caption, int width,
                                      const std::function<int(std::string_view)>& widthOf) {
    std::vector<std::string> rest = splitCharacters(caption);
    if (rest.size() > kCaptionChars) {
        // The limit counts characters, not bytes, so no UTF-8 sequence is cut in half.
        rest.resize(kCaptionChars);
    }
    std::vector<std::string> lines;
    if (rest.empty()) {
        lines.emplace_back();
        return lines;
    }
    while (!rest.empty()) {
        std::size_t n = rest.size();
        // Stopping at 1 makes each pass take at least one character, even when the width is too
        // small for it, so the outer loop ends.
        while (n > 1 && widthOf(join(rest, 0, n)) > width) {
            --n;
        }
        const std::size_t fit = n;
        if (n < rest.size()) {
            // Positions count from 1 here: the character at n is rest[n - 1].
            while (n > 1 && !isChemBreakCharacter(rest[n - 1])) {
                --n;
            }
        }
        // With 10 characters fitting, a break after the 4th is given up (5 > 4) and the line is
        // cut at 10, while a break after the 5th is kept.
        if (fit / 2 > n) {
            n = fit;
        }
        lines.push_back(join(rest, 0, n));
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
        // Blanks left at the very end of the caption are used up here too, so they add no empty
        // last line.
        while (!rest.empty() && rest.front() == " ") {
            rest.erase(rest.begin());
        }
    }
    return lines;
}

bool isRightToLeftCharacter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool joinsRightToLeftRun(char32_t c) {
    if (isRightToLeftCharacter(c) || c == U'\t') {
        return true;
    }
    if (c >= 0x20 && c <= 0x7E) {
        const bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        return !letter;
    }
    // Latin-1 signs and the no-break space; its letters and the three letter-like signs
    // (feminine and masculine ordinal, micro) are left-to-right.
    if (c >= 0xA0 && c <= 0xBF) {
        return c != 0xAA && c != 0xB5 && c != 0xBA;
    }
    if (c == 0xD7 || c == 0xF7) {
        return true;
    }
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF);
}

std::vector<TextSpan> rightToLeftRuns(std::u32string_view text) {
    std::vector<TextSpan> runs;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isRightToLeftCharacter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::size_t last = i;
        for (std::size_t j = i + 1; j < text.size() && joinsRightToLeftRun(text[j]); ++j) {
            // Only a right-to-left character moves `last`; blanks and digits are passed over on
            // trial and count once another such character follows. Letters at 0, 1 and 4 with a
            // blank and a digit between them and a blank at 5 give first 0, count 5.
            if (isRightToLeftCharacter(text[j])) {
                last = j;
            }
        }
        runs.push_back({first, last - first + 1});
        i = last + 1;
    }
    return runs;
}

} // namespace molverix::chem
