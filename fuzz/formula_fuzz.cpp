// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes as a formula text and as a typed number.
//
// Checks that the parser, the bracket matcher and the number reader answer every input without
// a crash or a sanitizer report, that a refusal points into the text, and that a successful
// parse keeps the composition's rules: filled slots first, each element once, every element
// known to the table.

#include "app/text_helpers.h"
#include "chem/compounds.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "chem/table_sources.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace molverix;
using fuzz::check;
using fuzz::deliveredElements;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const chem::Elements& elements = deliveredElements();

    chem::Composition c;
    const chem::FormulaResult result = chem::parseFormula(elements, text, c);
    check(result.ok() == chem::NameToFormula(elements, text, c));
    check(result.ok() || result.position <= text.size());
    if (result.ok()) {
        const std::size_t filled = chem::filledSlots(c);
        check(filled > 0);
        for (std::size_t i = 0; i < chem::kCompositionSlots; ++i) {
            if (i >= filled) {
                check(c[i].element == 0 && c[i].count == 0.0);
                continue;
            }
            check(elements.find(c[i].element) != nullptr);
            for (std::size_t j = 0; j < i; ++j) {
                check(c[j].element != c[i].element);
            }
            static_cast<void>(chem::formatCount(c[i].count));
        }
        static_cast<void>(chem::compositionMoleMass(c, elements));
    }

    for (std::size_t open = 0; open < text.size() && open < 64; ++open) {
        const std::size_t closer = chem::matchBracket(text, open);
        check(closer == chem::kNoBracket || (closer > open && closer < text.size()));
    }

    double value = 1.0;
    if (app::TextToReal(text, value)) {
        static_cast<void>(chem::formatCount(value));
    } else {
        check(value == 0.0);
    }
    return 0;
}
