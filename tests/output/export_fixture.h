// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The worksheet of the examples: 2 NO2 = N2O4 with the mass 10 typed for NO2 and 10.00000
// computed for N2O4, molar masses 46.0055 and 92.011.

#include "output/protocol.h"

namespace molverix::testing {

inline output::ProtocolLine line(int num, const char* koeff, const char* compound, const char* mass,
                                 double moleMass) {
    output::ProtocolLine line;
    line.number = num;
    line.coefficient = koeff;
    line.compound = compound;
    line.mass = mass;
    line.moleMass = moleMass;
    return line;
}

// Sixteen line records, every one empty but those given. An empty line keeps the compound
// list's blank entry "  ", as the worksheet saves it.
inline output::ProtocolLines emptyLines() {
    output::ProtocolLines lines;
    for (int n = 1; n <= output::kProtocolLines; ++n) {
        lines[static_cast<std::size_t>(n - 1)] = line(n, "", "  ", "", 0);
    }
    return lines;
}

inline output::ProtocolLines nitrogenDioxideLines() {
    output::ProtocolLines lines = emptyLines();
    lines[0] = line(1, "2", "NO2", "10", 46.0055);
    lines[8] = line(9, "1", "N2O4", "10.00000", 92.011);
    return lines;
}

} // namespace molverix::testing
