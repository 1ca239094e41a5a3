// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_names.h"

namespace molverix::app {

namespace {

// Only the 26 ASCII capitals change, so the result does not depend on the locale and the bytes of
// UTF-8 letters pass through untouched.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalBlindToCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string fontFamilyWithoutCharset(std::string_view family) {
    for (const std::string_view suffix : kCharsetSuffixes) {
        // A name no longer than the suffix is skipped, which also keeps the subtraction in
        // `substr` from wrapping.
        if (family.size() > suffix.size() &&
            equalBlindToCase(family.substr(family.size() - suffix.size()), suffix)) {
            std::string_view base = family.substr(0, family.size() - suffix.size());
            // "Arial  Cyr" with two blanks leaves "Arial " after the cut; trimming gives "Arial".
            while (!base.empty() && base.back() == ' ') {
                base.remove_suffix(1);
            }
            if (!base.empty()) {
                return std::string(base);
            }
        }
    }
    return std::string(family);
}

std::vector<std::string> fontStandIns(std::string_view family) {
    std::vector<std::string> standIns;
    const std::string base = fontFamilyWithoutCharset(family);
    if (base != family) {
        standIns.push_back(base);
    }
    for (const FontStandIn& standIn : kFontStandIns) {
        // Whole names are compared, so "Arial Narrow" does not match "Arial".
        if (equalBlindToCase(base, standIn.family)) {
            standIns.emplace_back(standIn.sameWidths);
            standIns.emplace_back(standIn.lastResort);
            break;
        }
    }
    return standIns;
}

} // namespace molverix::app
