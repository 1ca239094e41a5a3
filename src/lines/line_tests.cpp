// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/line_tests.h"

#include "app/text_helpers.h"

namespace molverix::lines {

namespace {

bool inRange(int line) {
    return line >= 1 && line <= kLineCount;
}

} // namespace

bool readNumber(std::string_view text, double& value) {
    return app::TextToReal(app::TrimText(text), value);
}

bool FullLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line) {
    if (!inRange(line)) {
        return false;
    }
    double mass = 0;
    double coefficient = 0;
    // The reads come first, so the catalog is searched only when both texts are numbers. Only the
    // coefficient must differ from 0: a mass of "0" still makes a full line.
    return readNumber(lines.massText(line), mass) &&
           readNumber(lines.coefficientText(line), coefficient) && coefficient != 0.0 &&
           catalog.findCompound(lines.compoundName(line)).has_value();
}

bool EmptyLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line) {
    if (!inRange(line)) {
        return true;
    }
    double coefficient = 0;
    // The coefficient is compared with 0 only after it was read. A known compound with coefficient
    // "2" and an unreadable mass is neither empty nor full.
    return !catalog.findCompound(lines.compoundName(line)).has_value() ||
           !readNumber(lines.coefficientText(line), coefficient) || coefficient == 0.0;
}

bool isFixed(const WorksheetLines& lines, int line) {
    double value = 0;
    return inRange(line) && lines.locked(line) && lines.compoundIndex(line) > 0 &&
           readNumber(lines.coefficientText(line), value);
}

int fixedCount(const WorksheetLines& lines) {
    int count = 0;
    for (int line = 1; line <= kLineCount; ++line) {
        if (isFixed(lines, line)) {
            ++count;
        }
    }
    return count;
}

int indexFromName(const std::vector<std::string>& items, std::string_view name) {
    if (app::TrimText(name).empty()) {
        return 0;
    }
    // Starting at 1 keeps result 0 free to mean the blank entry.
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i] == name) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

} // namespace molverix::lines
