// SPDX-License-Identifier: GPL-3.0-or-later

#include "worksheet/worksheet_store.h"

#include "app/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace molverix::worksheet {

// The line model is this layer's vocabulary.
using namespace molverix::lines;

namespace {

// Translates the worksheet's state into numbered table records and back. Records have fixed
// fields, so the placement and language borrow those of a line, with numbers written as decimal
// text. Reading checks that text again and gives no value, or 0 for the reference line, when it is
// unusable. Fitting a placement to a screen is separate arithmetic that touches no record.
std::string decimalText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<int> decimalNumber(std::string_view text) {
    const std::string trimmed = app::TrimText(text);
    int value = 0;
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be one number: "", "+", "12px" and values beyond int all give nothing.
    if (first == last || error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string fixedMarks(const WorksheetLines& lines) {
    std::string marks;
    for (int line = 1; line <= kLineCount; ++line) {
        marks += lines.locked(line) ? '+' : '-';
    }
    return marks;
}

void applyFixedMarks(std::string_view marks, WorksheetLines& lines) {
    std::size_t position = 0;
    for (int line = 1; line <= kLineCount; ++line) {
        bool plus = false;
        if (position < marks.size()) {
            plus = marks[position] == '+';
            const std::string next = app::cutToChars(marks.substr(position), 1);
            // Stepping at least one byte keeps the loop moving when the cut returns nothing.
            position += next.empty() ? 1 : next.size();
        }
        lines.setLocked(line, plus);
    }
}

std::vector<app::ConfigWrite> worksheetWrites(const WorksheetLines& lines, app::Language language) {
    std::vector<app::ConfigWrite> writes;
    // The three extra records hold the placement, the language and the marks.
    writes.reserve(kLineCount + 3);
    for (int line = 1; line <= kLineCount; ++line) {
        app::ConfigWrite write;
        write.number = line;
        write.coefficient = lines.coefficientText(line);
        write.compound = lines.compoundName(line);
        write.mass = lines.massText(line);
        // Repeated in every line record, though restoreWorksheet takes this and the automatic flag
        // from the last line's record.
        write.lastLine = lines.lastLine();
        write.autoCoefficients = lines.autoCoefficients();
        writes.push_back(std::move(write));
    }
    const WindowPlacement place = lines.placement();
    app::ConfigWrite placement;
    placement.number = app::kPlacementRecord;
    placement.coefficient = decimalText(place.left);
    placement.compound = decimalText(place.top);
    placement.mass = decimalText(place.width);
    // The height goes into the integer field, so unlike the other three numbers it needs no
    // parsing in placementFromRecord.
    placement.lastLine = place.height;
    placement.autoCoefficients = place.maximized;
    writes.push_back(std::move(placement));

    app::ConfigWrite languageWrite;
    languageWrite.number = app::kLanguageRecord;
    // Stored as the enumerator's number, so renumbering app::Language would change what saved
    // records mean.
    languageWrite.coefficient = decimalText(static_cast<int>(language));
    writes.push_back(std::move(languageWrite));

    app::ConfigWrite marks;
    marks.number = app::kFixedMarksRecord;
    marks.compound = fixedMarks(lines);
    writes.push_back(std::move(marks));
    return writes;
}

std::optional<WindowPlacement> placementFromRecord(const app::ConfigRecord& record) {
    WindowPlacement placement;
    placement.height = record.lastLine;
    placement.maximized = record.autoCoefficients;
    const auto left = decimalNumber(record.coefficient);
    const auto top = decimalNumber(record.compound);
    const auto width = decimalNumber(record.mass);
    if (left && top && width) {
        placement.left = *left;
        placement.top = *top;
        placement.width = *width;
    } else if (!placement.maximized) {
        return std::nullopt;
    } else {
        // A maximized window is still worth restoring without its normal place; the zero height
        // replaces the stored one, which means little without the other three.
        placement.height = 0; // maximized, with no readable normal place
    }
    return placement;
}

namespace {

struct Span {
    std::int64_t start;
    std::int64_t size;
};

// One axis of fitPlacement, in 64 bits so that no saved number can overflow.
Span fitSpan(Span window, Span area, std::int64_t before, std::int64_t after, std::int64_t least) {
    // Shrinks only a window that does not fit with its frame: in an area of 1000 with margins of
    // 8, 1200 becomes 984. The least size wins over the area, but a window already smaller than
    // that is never enlarged.
    if (window.size + before + after > area.size) {
        window.size = std::max(area.size - before - after, std::min(window.size, least));
    }
    const std::int64_t last = area.start + area.size - after - window.size;
    const std::int64_t first = area.start + before;
    // The near edge is applied last and so wins when even the least size is too big: the window
    // then runs over the far edge. Otherwise a window of 300 saved at 900 in that area moves back
    // to 692.
    window.start = std::max(std::min(window.start, last), first);
    return window;
}

int toInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

WindowPlacement fitPlacement(const WindowPlacement& saved, const ScreenArea& area,
                             const FrameMargins& frame, int leastWidth, int leastHeight) {
    const Span x = fitSpan({saved.left, saved.width}, {area.left, area.width}, frame.left,
                           frame.right, leastWidth);
    const Span y = fitSpan({saved.top, saved.height}, {area.top, area.height}, frame.top,
                           frame.bottom, leastHeight);
    return {toInt(x.start), toInt(y.start), toInt(x.size), toInt(y.size), saved.maximized};
}

std::optional<app::Language> languageFromRecord(const app::ConfigRecord& record) {
    const auto number = decimalNumber(record.coefficient);
    // Compared with each known language instead of cast, so an unknown number cannot become an
    // invalid enumerator.
    if (number && *number == static_cast<int>(app::Language::Russian)) {
        return app::Language::Russian;
    }
    if (number && *number == static_cast<int>(app::Language::English)) {
        return app::Language::English;
    }
    return std::nullopt;
}

int restoredLastLine(int stored) {
    // 0 matches no line, so restoreWorksheet then clears the reference mark on every line.
    return stored >= 1 && stored <= kLineCount ? stored : 0;
}

} // namespace molverix::worksheet
