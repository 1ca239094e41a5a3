// SPDX-License-Identifier: GPL-3.0-or-later

#include "lines/line_tests.h"

#include "app/text_helpers.h"

namespace molverix::lines {

namespace {

bool InRange(int line) {
    return line >= 1 && line <= kLineCount;
}

} // namespace

bool ReadNumber(std::string_view text, double& value) {
    return app::TextToReal(app::TrimText(text), value);
}

bool FullLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line) {
    if (!InRange(line)) {
        return false;
    }
    double mass = 0;
    double coefficient = 0;
    return ReadNumber(lines.massText(line), mass) &&
           ReadNumber(lines.coefficientText(line), coefficient) && coefficient != 0.0 &&
           catalog.FindCompound(lines.compoundName(line)).has_value();
}

bool EmptyLine(const WorksheetLines& lines, const CompoundCatalog& catalog, int line) {
    if (!InRange(line)) {
        return true;
    }
    double coefficient = 0;
    return !catalog.FindCompound(lines.compoundName(line)).has_value() ||
           !ReadNumber(lines.coefficientText(line), coefficient) || coefficient == 0.0;
}

bool IsFixed(const WorksheetLines& lines, int line) {
    double value = 0;
    return InRange(line) && lines.locked(line) && lines.compoundIndex(line) > 0 &&
           ReadNumber(lines.coefficientText(line), value);
}

int fixedCount(const WorksheetLines& lines) {
    int count = 0;
    for (int line = 1; line <= kLineCount; ++line) {
        if (IsFixed(lines, line)) {
            ++count;
        }
    }
    return count;
}

int IndexFromName(const std::vector<std::string>& items, std::string_view name) {
    if (app::TrimText(name).empty()) {
        return 0;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i] == name) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

} // namespace molverix::lines
