// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/formula_command.h"

#include "app/tables.h"
#include "app/text_helpers.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "cli/cli_output.h"

#include <array>

namespace molverix::cli {

namespace {

// Reads each operand as a chemical formula and prints one line for it, as plain text or as a JSON
// object. runFormula checks the arguments, loads the element table once and then takes the
// operands in order. Each one goes through chem::parseFormula, whose result and composition are
// handed to plainLine or jsonLine. A bad text does not stop the run; it only changes the exit code
// at the end.
constexpr std::array<OptionSpec, 2> kOptions{{{"db", true}, {"json", false}}};

// Gives the words that follow "not a formula: ". None, or a value outside the enumeration, gives
// an empty string.
std::string_view faultText(chem::FormulaFault fault) {
    switch (fault) {
    case chem::FormulaFault::None:
        break;
    case chem::FormulaFault::EmptyText:
        return "empty formula";
    case chem::FormulaFault::TooLong:
        return "longer than 255 characters";
    case chem::FormulaFault::UnknownSymbol:
        return "unknown element symbol";
    case chem::FormulaFault::BadNumber:
        return "unreadable number";
    case chem::FormulaFault::MultiplierAlone:
        return "multiplier without formula";
    case chem::FormulaFault::UnmatchedBracket:
        return "bracket without its closer";
    case chem::FormulaFault::TrailingAdductSign:
        return "nothing after '*'";
    case chem::FormulaFault::TooManyElements:
        return "more than eight elements";
    case chem::FormulaFault::UnexpectedCharacter:
        return "unexpected character";
    }
    return "";
}

// One text as a line of plain output: "CuSO4*5H2O  Cu 1  S 1  O 9  H 10  249.685", or
// "h2o  not a formula: unexpected character at 1" (characters counted from 1).
std::string plainLine(std::string_view text, const chem::FormulaResult& result,
                      const chem::Composition& c, const chem::Elements& elements) {
    std::string line(text);
    if (!result.ok()) {
        line += "  not a formula: ";
        line += faultText(result.fault);
        line += " at ";
        // The fault position is a byte offset, while the user counts characters. With one two-byte
        // letter before a fault at byte 2, charCount sees one character and the line says 2. The
        // position must not exceed the length of the text, where substr would throw.
        line += std::to_string(app::charCount(text.substr(0, result.position)) + 1);
        return line;
    }
    // The filled slots are read from the front, so the elements print in slot order.
    for (std::size_t i = 0; i < chem::filledSlots(c); ++i) {
        line += "  " + chem::ElementSymbol(elements, c[i].element) + " " + formatNumber(c[i].count);
    }
    return line + "  " + formatNumber(chem::compositionMoleMass(c, elements));
}

// One text as a JSON object on one line.
std::string jsonLine(std::string_view text, bool parsed, const chem::Composition& c,
                     const chem::Elements& elements) {
    std::string line = "{\"text\":" + jsonString(text);
    // `c` is not read for a text that failed, and unlike the plain line the object names neither
    // the fault nor its place.
    if (!parsed) {
        return line + ",\"ok\":false}";
    }
    line += ",\"ok\":true,\"composition\":[";
    for (std::size_t i = 0; i < chem::filledSlots(c); ++i) {
        line += i == 0 ? "{" : ",{";
        line += "\"symbol\":" + jsonString(chem::ElementSymbol(elements, c[i].element));
        // The element field serves both as the key for the symbol lookup and as the printed
        // number.
        line += ",\"number\":" + std::to_string(c[i].element);
        line += ",\"count\":" + jsonNumber(c[i].count) + "}";
    }
    return line + "],\"molar_mass\":" + jsonNumber(chem::compositionMoleMass(c, elements)) + "}";
}

// Usage errors are settled before the table is opened, so a wrong option returns kExitUsage even
// when the table is unusable too.
int runFormula(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions options = parseOptions(args, kOptions);
    if (!options.error.empty()) {
        return usageError(err, "formula", options.error);
    }
    if (options.operands.empty()) {
        return usageError(err, "formula", "no formula given");
    }
    // Declared outside the try block because the loop below needs the table after loading has
    // succeeded.
    chem::Elements elements;
    try {
        elements = chem::Elements::load(tablesDirectory(options));
    } catch (const app::TableError& error) {
        err << app::commandLineTableMessage(error) << "\n";
        return kExitTableError;
    }
    const bool json = options.has("json");
    bool allParsed = true;
    for (const std::string& text : options.operands) {
        // A fresh composition for each text, so nothing is carried over from the one before.
        chem::Composition c;
        const chem::FormulaResult result = chem::parseFormula(elements, text, c);
        allParsed = allParsed && result.ok();
        out << (json ? jsonLine(text, result.ok(), c, elements)
                     : plainLine(text, result, c, elements))
            << "\n";
    }
    return allParsed ? kExitOk : kExitNotParsed;
}

} // namespace

// The values follow the field order of Command: name, synopsis, help, run. The extern declaration
// in the header gives this constant external linkage; without it a namespace-scope const would be
// invisible to main.cpp.
const Command kFormulaCommand{
    "formula",
    "formula [--db DIR] [--json] TEXT...",
    "  Reads each TEXT as a chemical formula ('CuSO4*5H2O', 'K4[Fe(CN)6]', '2H2O') and prints\n"
    "  one line per text: the text, each element with its count in order of first appearance,\n"
    "  and the molar mass in g/mol. A text that is no formula prints 'not a formula', the\n"
    "  fault and the character where it was found.\n"
    "  --db DIR   read the element table MENDELEV.DB of DIR instead of the default one\n"
    "  --json     print one JSON object per line instead: {\"text\":...,\"ok\":true,\n"
    "             \"composition\":[{\"symbol\":\"Cu\",\"number\":29,\"count\":1},...],\n"
    "             \"molar_mass\":...} or {\"text\":...,\"ok\":false}\n"
    "  --         end of options (a text may then start with \"--\")\n"
    "  Exit code: 0 when every text is a formula, 2 when one is not, 1 when the element table\n"
    "  cannot be used (its message on standard error), 64 for a usage error.\n",
    runFormula,
};

} // namespace molverix::cli
