#include "cli/balance_command.h"

#include "app/app_settings.h"
#include "app/tables.h"
#include "app/text_helpers.h"
#include "balance/balancing.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "cli/cli_output.h"
#include "lines/compound_catalog.h"
#include "lines/memory_worksheet.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace molverix::cli {

namespace {

constexpr std::string_view kName = "balance";
constexpr std::array<OptionSpec, 4> kOptions{
    {{"db", true}, {"lang", true}, {"manual", false}, {"json", false}}};

int BadEquation(std::ostream& err, std::string_view message) {
    err << "molverix-cli balance: " << message << "\n";
    return kExitBadEquation;
}

std::optional<EquationItem> ParseItem(std::string_view text) {
    const std::string item = app::TrimText(text);
    if (item.empty()) {
        return std::nullopt;
    }
    const std::size_t blank = item.find(' ');
    if (blank != std::string::npos) {
        double value = 0;
        const std::string rest = app::TrimText(std::string_view(item).substr(blank + 1));
        if (app::TextToReal(std::string_view(item).substr(0, blank), value) && !rest.empty()) {
            return EquationItem{item.substr(0, blank), rest};
        }
    }
    return EquationItem{"", item};
}

// Splits one side at "+"; false when an item is empty or there are too many.
bool ParseSide(std::string_view side, std::vector<EquationItem>& items, std::string& error) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = side.find('+', start);
        const std::string_view text = side.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        const auto item = ParseItem(text);
        if (!item) {
            error = "malformed equation: an empty item";
            return false;
        }
        items.push_back(*item);
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }
    if (items.size() > kMaxItemsPerSide) {
        error = "malformed equation: more than eight compounds on one side";
        return false;
    }
    return true;
}

std::size_t CountOf(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : FormatNumber(value);
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            json += ',';
        }
        json += JsonString(texts[i]);
    }
    return json + "]";
}

struct Placed {
    int line;
    EquationItem item;
};

void PrintPlain(std::ostream& out, const std::vector<Placed>& placed,
                const lines::MemoryWorksheet& lines, const lines::CompoundCatalog& catalog) {
    struct Row {
        std::string line, coefficient, compound, molarMass, mass, marks;
    };
    std::vector<Row> rows;
    std::array<int, 5> widths{};
    for (const Placed& p : placed) {
        Row row;
        row.line = std::to_string(p.line);
        row.coefficient = lines.coefficientText(p.line);
        row.compound = lines.compoundName(p.line);
        row.molarMass = Fixed(catalog.MoleMassByName(row.compound), 4);
        row.mass = lines.massText(p.line);
        // An empty cell shows a dash (assigned as one character: g++ 12 misreads the literal
        // assignment here as an overlapping copy).
        if (row.coefficient.empty()) {
            row.coefficient.assign(1, '-');
        }
        if (row.mass.empty()) {
            row.mass.assign(1, '-');
        }
        if (lines.locked(p.line)) {
            row.marks = "locked";
        }
        if (lines.reference(p.line)) {
            row.marks += row.marks.empty() ? "reference" : " reference";
        }
        const std::string* cells[] = {&row.line, &row.coefficient, &row.compound, &row.molarMass,
                                      &row.mass};
        for (std::size_t i = 0; i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], static_cast<int>(app::CharCount(*cells[i])));
        }
        rows.push_back(row);
    }
    for (Row& row : rows) {
        app::PadLeft(row.line, widths[0]);
        app::PadRight(row.coefficient, widths[1]);
        app::PadRight(row.compound, widths[2]);
        app::PadLeft(row.molarMass, widths[3]);
        if (!row.marks.empty()) {
            app::PadRight(row.mass, widths[4]);
            row.mass += "  " + row.marks;
        }
        out << row.line << "  " << row.coefficient << "  " << row.compound << "  " << row.molarMass
            << "  " << row.mass << "\n";
    }
    if (!lines.solutionLabel().text.empty()) {
        out << lines.solutionLabel().text << "\n";
    }
    if (!lines.balanceLabel().text.empty()) {
        out << lines.balanceLabel().text << "\n";
    }
}

void PrintJson(std::ostream& out, const std::vector<Placed>& placed,
               const lines::MemoryWorksheet& lines, const worksheet::Worksheet& sheet,
               const lines::CompoundCatalog& catalog) {
    std::string solution = "off";
    if (lines.AutoKoeff()) {
        switch (sheet.balancer().verdict()) {
        case balance::SolutionVerdict::Unique:
            solution = "unique";
            break;
        case balance::SolutionVerdict::Several:
            solution = "several";
            break;
        case balance::SolutionVerdict::None:
            solution = "none";
            break;
        }
    }
    const balance::BalanceResult& check = sheet.lastBalance();
    std::string balanceState = "incomplete";
    if (check.balanced) {
        balanceState = lines.balanceLabel().text.empty() ? "empty" : "full";
    }
    std::string json = "{\"solution\":" + JsonString(solution);
    json += ",\"solution_text\":" + JsonString(lines.solutionLabel().text);
    json += ",\"balance\":" + JsonString(balanceState);
    json += ",\"balance_text\":" + JsonString(lines.balanceLabel().text);
    json += ",\"unbalanced\":" + JsonList(check.unbalanced);
    json += ",\"balanced\":" + JsonList(check.balancedElements);
    const auto reasons = sheet.LabelSingleClick(lines.solutionLabel().text);
    json += ",\"reasons\":{\"reagents_only\":" +
            JsonList(reasons ? reasons->reagentsOnly : std::vector<std::string>{});
    json += ",\"products_only\":" +
            JsonList(reasons ? reasons->productsOnly : std::vector<std::string>{});
    std::string label = "null";
    if (reasons && reasons->Label5) {
        label = "\"Label5\"";
    } else if (reasons && reasons->Label6) {
        label = "\"Label6\"";
    }
    json += ",\"label\":" + label + "}";
    json += ",\"lines\":[";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int line = placed[i].line;
        const std::string compound = lines.compoundName(line);
        json += i == 0 ? "{" : ",{";
        json += "\"line\":" + std::to_string(line);
        json += ",\"coefficient\":" + JsonString(lines.coefficientText(line));
        json += ",\"compound\":" + JsonString(compound);
        json += std::string(",\"locked\":") + (lines.locked(line) ? "true" : "false");
        json += ",\"molar_mass\":" + JsonNumber(catalog.MoleMassByName(compound));
        json += ",\"mass\":" + JsonString(lines.massText(line));
        json += std::string(",\"reference\":") + (lines.reference(line) ? "true" : "false");
        json += "}";
    }
    out << json << "]}\n";
}

int runBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --mass may be given several times, in order; the other options go through the parser.
    std::vector<std::string> rest;
    std::vector<std::string> masses;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--mass") {
            if (i + 1 >= args.size()) {
                return UsageError(err, kName, "option --mass needs a value");
            }
            masses.push_back(args[++i]);
        } else if (!optionsEnded && arg.rfind("--mass=", 0) == 0) {
            masses.push_back(arg.substr(7));
        } else {
            optionsEnded = optionsEnded || arg == "--";
            rest.push_back(arg);
        }
    }
    const ParsedOptions options = ParseOptions(rest, kOptions);
    if (!options.error.empty()) {
        return UsageError(err, kName, options.error);
    }
    app::Language language = app::Language::Russian;
    if (const auto lang = options.values.find("lang"); lang != options.values.end()) {
        if (lang->second == "en") {
            language = app::Language::English;
        } else if (lang->second != "ru") {
            return UsageError(err, kName, "--lang takes ru or en");
        }
    }
    app::CurrentLanguage() = language; // also the language of a table's messages
    if (options.operands.empty()) {
        return UsageError(err, kName, "no equation given");
    }
    std::string text;
    for (const std::string& operand : options.operands) {
        text += (text.empty() ? "" : " ") + operand;
    }
    const Equation equation = ParseEquation(text);
    if (!equation.error.empty()) {
        return BadEquation(err, equation.error);
    }
    struct TypedMass {
        std::string compound;
        std::string value;
    };
    std::vector<TypedMass> typedMasses;
    for (const std::string& mass : masses) {
        const std::size_t equals = mass.rfind('=');
        if (equals == std::string::npos || app::TrimText(mass.substr(0, equals)).empty()) {
            return UsageError(err, kName, "--mass takes NAME=VALUE");
        }
        typedMasses.push_back({app::TrimText(mass.substr(0, equals)), mass.substr(equals + 1)});
    }

    const std::string directory = TablesDirectory(options);
    try {
        const chem::Elements elements = chem::Elements::load(directory);
        const app::CompoundTable compounds = app::CompoundTable::open(directory);
        lines::TableCatalog catalog(compounds, elements);

        std::vector<Placed> placed;
        for (std::size_t i = 0; i < equation.reagents.size(); ++i) {
            placed.push_back({static_cast<int>(i) + 1, equation.reagents[i]});
        }
        for (std::size_t i = 0; i < equation.products.size(); ++i) {
            placed.push_back(
                {lines::kReagentLines + static_cast<int>(i) + 1, equation.products[i]});
        }
        // A name the compound table lacks is read as a formula, for this run only.
        for (const Placed& p : placed) {
            if (catalog.FindCompound(p.item.compound)) {
                continue;
            }
            chem::Composition composition{};
            if (!chem::NameToFormula(elements, p.item.compound, composition)) {
                return BadEquation(err, "unknown compound '" + p.item.compound +
                                            "': not in the compound table and not a formula");
            }
            catalog.addTransient(p.item.compound, composition);
        }

        lines::MemoryWorksheet lines;
        lines.setAutoKoeff(!options.has("manual"));
        worksheet::Worksheet sheet(lines, catalog, nullptr, language);
        (void)sheet.BuildItems();
        lines.clearMessages(); // duplicate names in the table are no concern of this run

        for (const Placed& p : placed) {
            lines.selectCompound(p.line, p.item.compound);
            if (sheet.CB_All_Change(p.line, false) == worksheet::CompoundChange::OpenNewCompound) {
                return BadEquation(err, "'" + p.item.compound + "' is the new-compound entry");
            }
        }
        for (const Placed& p : placed) {
            if (!p.item.coefficient.empty()) {
                lines.setCoefficientText(p.line, p.item.coefficient);
                sheet.K_All_Change(p.line);
            }
        }
        for (const TypedMass& mass : typedMasses) {
            const auto on = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) {
                return p.item.compound == mass.compound;
            });
            if (on == placed.end()) {
                return BadEquation(err, "--mass " + mass.compound +
                                            ": the equation has no such compound");
            }
            lines.setMassText(on->line, mass.value);
            sheet.E_All_Change(on->line);
        }
        for (const lines::WorksheetMessage& message : lines.messages()) {
            err << "molverix-cli balance: " << message.text << "\n";
        }
        if (options.has("json")) {
            PrintJson(out, placed, lines, sheet, catalog);
        } else {
            PrintPlain(out, placed, lines, catalog);
        }
    } catch (const app::TableError& error) {
        err << app::CommandLineTableMessage(error) << "\n";
        return kExitTableError;
    }
    return kExitOk;
}

} // namespace

Equation ParseEquation(std::string_view text) {
    Equation equation;
    std::string_view separator = "->";
    const std::size_t arrows = CountOf(text, "->");
    if (arrows == 0) {
        separator = "=";
    }
    const std::size_t separators = arrows > 0 ? arrows : CountOf(text, "=");
    if (separators != 1) {
        equation.error = separators == 0 ? "malformed equation: no \"=\" or \"->\""
                                         : "malformed equation: more than one \"=\" or \"->\"";
        return equation;
    }
    const std::size_t at = text.find(separator);
    if (!ParseSide(text.substr(0, at), equation.reagents, equation.error) ||
        !ParseSide(text.substr(at + separator.size()), equation.products, equation.error)) {
        equation.reagents.clear();
        equation.products.clear();
    }
    return equation;
}

const Command kBalanceCommand{
    "balance",
    "balance [--db DIR] [--lang ru|en] [--manual] [--json] EQUATION [--mass NAME=VALUE]...",
    "  Balances EQUATION ('H2 + O2 = H2O', '->' also separates the sides, at most eight\n"
    "  compounds a side) on the worksheet of the main window and computes the masses. An item\n"
    "  may start with a coefficient and a blank ('3 H2'): it is typed, so it is locked. Names\n"
    "  are looked up in the compound table; a name that is not there is read as a formula for\n"
    "  this run only. Prints one row per line (line, coefficient, compound, molar mass, mass,\n"
    "  'locked' and 'reference' marks), then the solution verdict and the balance verdict.\n"
    "  --db DIR            the tables of DIR instead of the default ones (see --help)\n"
    "  --lang ru|en        language of the verdicts (default ru)\n"
    "  --manual            automatic coefficients off: only the given coefficients count\n"
    "  --mass NAME=VALUE   the mass typed on the first line of that compound, in the order\n"
    "                      given; the last full line typed is the reference of the masses\n"
    "  --json              one JSON object: solution, solution_text, balance, balance_text,\n"
    "                      unbalanced, balanced, reasons, lines\n"
    "  Exit code: 0 when it computed (whatever the verdict), 2 for a malformed equation or an\n"
    "  unknown compound, 1 when a table cannot be used, 64 for a usage error.\n",
    runBalance,
};

} // namespace molverix::cli
