// SPDX-License-Identifier: GPL-3.0-or-later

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
#include "lines/compound_items.h"
#include "lines/memory_worksheet.h"
#include "worksheet/worksheet.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <unordered_map>

namespace molverix::cli {

namespace {

// Turns the arguments of the balance command into equations, works each one out on an in-memory
// worksheet and prints aligned rows or JSON objects. runBalance checks the options first, then
// opens the tables once and hands them to an EquationRunner, which serves either the single
// equation or, through runBatch, the lines of a file or of standard input. For each equation the
// path is parseEquation, placeEquation, the compound choice, the typed coefficients, the typed
// masses and at last printPlain or printJson. The catalog and the cached number texts are shared
// by the equations of a run, while the worksheet is built anew for each.
constexpr std::string_view kName = "balance";
// The flag tells whether the option takes a value. --mass is not listed because takeMassOptions
// removes it, with its value, before the parser sees the arguments.
constexpr std::array<OptionSpec, 6> kOptions{{{"db", true},
                                              {"lang", true},
                                              {"manual", false},
                                              {"json", false},
                                              {"whole", false},
                                              {"batch", true}}};

// Serves the single-equation form only; a batch reports the same kind of failure inside the JSON
// object of the line.
int badEquation(std::ostream& err, std::string_view message) {
    err << "molverix-cli balance: " << message << "\n";
    return kExitBadEquation;
}

// Cuts the item at its first blank, but only when the part before it reads as a number and
// something follows. "3 H2" gives coefficient "3" and compound "H2"; "3H2" has no blank and stays
// one name; a name with blanks whose first word is no number also stays whole. Blank text gives
// nullopt.
std::optional<EquationItem> parseItem(std::string_view text) {
    const std::string item = app::TrimText(text);
    if (item.empty()) {
        return std::nullopt;
    }
    const std::size_t blank = item.find(' ');
    if (blank != std::string::npos) {
        double value = 0;
        const std::string rest = app::TrimText(std::string_view(item).substr(blank + 1));
        // The number is only tested here: the coefficient is handed on as text, so the worksheet
        // gets it just as it was written.
        if (app::TextToReal(std::string_view(item).substr(0, blank), value) && !rest.empty()) {
            return EquationItem{item.substr(0, blank), rest};
        }
    }
    return EquationItem{"", item};
}

// Splits one side at "+"; false when an item is empty or there are too many.
bool parseSide(std::string_view side, std::vector<EquationItem>& items, std::string& error) {
    std::size_t start = 0;
    for (;;) {
        // Every "+" separates, so a compound name cannot contain one. For "H2 + O2" the first
        // round takes "H2 " and the second, finding no further "+", takes " O2" and ends the loop;
        // parseItem trims both.
        const std::size_t plus = side.find('+', start);
        const std::string_view text = side.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        const auto item = parseItem(text);
        if (!item) {
            error = "malformed equation: an empty item";
            return false;
        }
        items.push_back(*item);
        if (plus == std::string_view::npos) {
            break;
        }
        // After a trailing "+" this equals the length of the side, which substr still accepts; the
        // next item is then empty and the side is refused.
        start = plus + 1;
    }
    // Counted after the split, so `items` is already filled when this refuses; parseEquation
    // clears both sides on a failure.
    if (items.size() > kMaxItemsPerSide) {
        error = "malformed equation: more than eight compounds on one side";
        return false;
    }
    return true;
}

// Counts occurrences that do not overlap, so "==" holds "=" twice. `what` must not be empty: the
// search would then stay at one position and the loop would not end.
std::size_t countOf(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// to_chars ignores the locale, so the decimal separator is a point everywhere: 18.01528 with 4
// decimals gives "18.0153". A value whose digits do not fit the 64 characters, such as 1e70, falls
// back to formatNumber.
std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc{} ? std::string(buffer, end) : formatNumber(value);
}

// Works in two passes, because a column's width is known only after every row has been seen: the
// first collects the cells and the widest of each column, the second pads and writes them.
void printPlain(std::string& out, const std::vector<Placed>& placed,
                const lines::MemoryWorksheet& lines, const worksheet::Worksheet& sheet,
                const lines::CompoundCatalog& catalog) {
    struct Row {
        std::string line, coefficient, compound, molarMass, mass, marks;
    };
    std::vector<Row> rows;
    // One width for each of the five measured cells. The marks come last in a row and need no
    // width.
    std::array<int, 5> widths{};
    for (const Placed& p : placed) {
        Row row;
        row.line = std::to_string(p.line);
        row.coefficient = lines.coefficientText(p.line);
        row.compound = lines.compoundName(p.line);
        row.molarMass = fixed(catalog.moleMassByName(row.compound), 4);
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
        // The order here must match the indexes of `widths` used in the padding below, and the
        // number of cells must equal the size of `widths`, which bounds the loop.
        const std::string* cells[] = {&row.line, &row.coefficient, &row.compound, &row.molarMass,
                                      &row.mass};
        for (std::size_t i = 0; i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], static_cast<int>(app::charCount(*cells[i])));
        }
        rows.push_back(row);
    }
    for (Row& row : rows) {
        app::PadLeft(row.line, widths[0]);
        app::PadRight(row.coefficient, widths[1]);
        app::PadRight(row.compound, widths[2]);
        app::PadLeft(row.molarMass, widths[3]);
        // The mass is padded only when marks follow it, so a row without marks gets no padding at
        // its end.
        if (!row.marks.empty()) {
            app::PadRight(row.mass, widths[4]);
            row.mass += "  " + row.marks;
        }
        out += row.line + "  " + row.coefficient + "  " + row.compound + "  " + row.molarMass +
               "  " + row.mass + "\n";
    }
    if (!lines.solutionLabel().text.empty()) {
        out += lines.solutionLabel().text + "\n";
        // What the reasons dialog behind the label would show.
        if (const auto reasons = sheet.solutionLabelClicked(lines.solutionLabel().text)) {
            for (const std::string& reason :
                 balance::solutionReasonLines(*reasons, sheet.language())) {
                out += reason + "\n";
            }
        }
    }
    if (!lines.balanceLabel().text.empty()) {
        out += lines.balanceLabel().text + "\n";
    }
}

// Appends the texts as a JSON list of strings.
void appendJsonList(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendJsonString(out, texts[i]);
    }
    out += ']';
}

// Appends the JSON object of one equation to `out`; `first` is put right after the opening
// brace. Written piece by piece into `out`: a batch writes a hundred thousand of these.
// The JSON texts of molar masses already written, by their bits: a batch writes the same few
// masses over and over.
class NumberTexts {
public:
    // The empty entry is inserted first and filled only when it is new, so a repeated mass costs
    // one look-up and no formatting. Keying by bits keeps 0.0 and -0.0 apart and lets even a NaN
    // be found again. The returned reference outlasts later insertions, since an unordered_map
    // does not move its elements when it grows.
    const std::string& json(double value) {
        auto [entry, added] = m_texts.try_emplace(std::bit_cast<std::uint64_t>(value));
        if (added) {
            entry->second = jsonNumber(value);
        }
        return entry->second;
    }

private:
    std::unordered_map<std::uint64_t, std::string> m_texts;
};

// `first` must be empty or end with a comma, since "solution" follows it directly. The object ends
// with a line feed, which gives a batch its one object per line.
void printJson(std::string& out, const std::string& first, const std::vector<Placed>& placed,
               const lines::MemoryWorksheet& lines, const worksheet::Worksheet& sheet,
               const lines::CompoundCatalog& catalog, NumberTexts& numbers) {
    // Stays "off" when automatic coefficients are off; the balancer's verdict is read only when
    // they are on.
    const char* solution = "off";
    if (lines.autoCoefficients()) {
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
    // Three states come from two sources: without a balance it is "incomplete", and with one the
    // label text decides between "empty" (no text) and "full".
    const char* balanceState = "incomplete";
    if (check.balanced) {
        balanceState = lines.balanceLabel().text.empty() ? "empty" : "full";
    }
    out += '{';
    out += first;
    out += "\"solution\":";
    appendJsonString(out, solution);
    out += ",\"solution_text\":";
    appendJsonString(out, lines.solutionLabel().text);
    out += ",\"balance\":";
    appendJsonString(out, balanceState);
    out += ",\"balance_text\":";
    appendJsonString(out, lines.balanceLabel().text);
    out += ",\"unbalanced\":";
    appendJsonList(out, check.unbalanced);
    out += ",\"balanced\":";
    appendJsonList(out, check.balancedElements);
    // Without reasons the two lists are written empty and the label as null, so the "reasons"
    // object has the same keys for every equation.
    const auto reasons = sheet.solutionLabelClicked(lines.solutionLabel().text);
    out += ",\"reasons\":{\"reagents_only\":";
    appendJsonList(out, reasons ? reasons->reagentsOnly : std::vector<std::string>{});
    out += ",\"products_only\":";
    appendJsonList(out, reasons ? reasons->productsOnly : std::vector<std::string>{});
    // The quotes are part of the text because null has to appear bare. When both conditions hold,
    // the impossible proportions win over the locks.
    const char* label = "null";
    if (reasons && reasons->proportionsImpossible) {
        label = "\"Label5\"";
    } else if (reasons && reasons->locksImpossible) {
        label = "\"Label6\"";
    }
    out += ",\"label\":";
    out += label;
    out += "},\"lines\":[";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int line = placed[i].line;
        const std::string compound = lines.compoundName(line);
        out += i == 0 ? "{" : ",{";
        out += "\"line\":";
        out += std::to_string(line);
        out += ",\"coefficient\":";
        appendJsonString(out, lines.coefficientText(line));
        out += ",\"compound\":";
        appendJsonString(out, compound);
        out += lines.locked(line) ? ",\"locked\":true" : ",\"locked\":false";
        out += ",\"molar_mass\":";
        out += numbers.json(catalog.moleMassByName(compound));
        // The mass goes out as the text of its cell, so an empty cell is "" here and not the dash
        // of the plain rows; the molar mass above is a JSON number.
        out += ",\"mass\":";
        appendJsonString(out, lines.massText(line));
        out += lines.reference(line) ? ",\"reference\":true}" : ",\"reference\":false}";
    }
    out += "]}\n";
}

// One set serves every equation of a run. EquationRunner keeps a reference to it, so it must be
// complete before the runner is built and must outlive it.
struct RunOptions {
    app::Language language = app::Language::Russian;
    bool manual = false;
    bool json = false;
    bool whole = false;
    std::vector<TypedMass> masses;
};

// What became of one equation: kExitOk with its output, or kExitBadEquation with the reason.
struct Outcome {
    int code = kExitOk;
    std::string error;
};

// Balances equations one after another on the tables opened once.
class EquationRunner {
public:
    // Options, elements and catalog are held by reference and must outlive the runner; runBalance
    // declares them before it. The text of the new-compound entry depends on the language alone,
    // so it is fetched once.
    EquationRunner(const RunOptions& options, const chem::Elements& elements,
                   lines::TableCatalog& catalog)
        : m_options(options), m_elements(elements), m_catalog(catalog),
          m_newCompound(lines::newCompoundItem(options.language)) {}

    // Appends the output of `text` (plain rows or one JSON object starting with `jsonFirst`) to
    // `out` and the worksheet's messages to `messages`. Table errors pass through.
    Outcome run(std::string_view text, const std::string& jsonFirst, std::string& out,
                std::vector<std::string>& messages) {
        // In a batch this is the first parse of the line. The single equation has been parsed
        // before in runBalance, where a malformed one ends the run without opening a table.
        const Equation equation = parseEquation(text);
        if (!equation.error.empty()) {
            return {kExitBadEquation, equation.error};
        }
        const std::vector<Placed> placed = placeEquation(equation);
        // A name the compound table lacks is read as a formula, for this run only.
        std::vector<std::string> items = {"  ", m_newCompound};
        for (const Placed& p : placed) {
            // The search skips the blank entry and starts at the new-compound entry, so each name
            // is listed once: "H2 + O2 = H2O + H2" adds H2, O2 and H2O. An item spelled like the
            // new-compound entry is not added again either.
            if (std::find(items.begin() + 1, items.end(), p.item.compound) == items.end()) {
                items.push_back(p.item.compound);
            }
            if (m_catalog.findCompound(p.item.compound)) {
                continue;
            }
            chem::Composition composition{};
            // A name that is neither in the table nor a formula refuses the whole equation here,
            // before a worksheet exists.
            if (!chem::NameToFormula(m_elements, p.item.compound, composition)) {
                return {kExitBadEquation, "unknown compound '" + p.item.compound +
                                              "': not in the compound table and not a formula"};
            }
            m_catalog.addTransient(p.item.compound, composition);
        }

        // The lists hold the blank entry, the new-compound entry and this equation's names:
        // the calculations see names only, so a line shows what it would with the whole table.
        lines::MemoryWorksheet lines;
        // The mode and the list are set before a compound is chosen below. The worksheet is local
        // to this call, so locks, masses and messages of one equation do not reach the next.
        lines.setAutoCoefficients(!m_options.manual);
        lines.setCompoundItems(items);
        worksheet::Worksheet sheet(lines, m_catalog, nullptr, m_options.language);
        sheet.setWholeNumbers(m_options.whole);

        // Every compound is chosen, then the order of work of the last choice runs once: each
        // earlier choice would only have balanced a part that the last pass balances again.
        for (const Placed& p : placed) {
            lines.selectCompound(p.line, p.item.compound);
            // An item spelled like the new-compound entry selects that entry instead of a
            // compound, so it is refused before any calculation starts.
            if (lines.compoundName(p.line) == m_newCompound) {
                return {kExitBadEquation, "'" + p.item.compound + "' is the new-compound entry"};
            }
        }
        (void)sheet.compoundChosen(placed.back().line, false);
        // Coefficients are typed only after all compounds stand on their lines. Each one is set as
        // text and then reported to the sheet, the two steps of a user's input; an item without a
        // coefficient is left to the sheet.
        for (const Placed& p : placed) {
            if (!p.item.coefficient.empty()) {
                lines.setCoefficientText(p.line, p.item.coefficient);
                sheet.coefficientTyped(p.line);
            }
        }
        // Masses come after the coefficients and in the order given, which matters because the
        // last full line typed becomes the reference.
        for (const TypedMass& mass : m_options.masses) {
            const auto on = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) {
                return p.item.compound == mass.compound;
            });
            // In a batch the same masses apply to each line, so an equation that lacks the
            // compound is refused by itself and the run goes on.
            if (on == placed.end()) {
                return {kExitBadEquation,
                        "--mass " + mass.compound + ": the equation has no such compound"};
            }
            lines.setMassText(on->line, mass.value);
            sheet.massTyped(on->line);
        }
        for (const lines::WorksheetMessage& message : lines.messages()) {
            messages.push_back(message.text);
        }
        // Every refusal above returns before this point, so `out` gets either the complete output
        // of an equation or nothing. runBatch relies on this when it appends an error object to
        // the same buffer.
        if (m_options.json) {
            printJson(out, jsonFirst, placed, lines, sheet, m_catalog, m_numbers);
        } else {
            printPlain(out, placed, lines, sheet, m_catalog);
        }
        return {};
    }

private:
    const RunOptions& m_options;
    const chem::Elements& m_elements;
    lines::TableCatalog& m_catalog;
    std::string m_newCompound;
    NumberTexts m_numbers;
};

// Shows "molverix-cli balance: N lines" on a terminal, from the first second of a run on.
class Progress {
public:
    // Enabled only when `err` is std::cerr itself and standard error is a terminal, so a
    // redirected run or another stream gets no progress text. m_next is computed from m_start,
    // which therefore has to stay declared before it.
    explicit Progress(std::ostream& err)
        : m_err(err), m_enabled(&err == &std::cerr && isatty(STDERR_FILENO) == 1),
          m_start(std::chrono::steady_clock::now()), m_next(m_start + std::chrono::seconds(1)) {}

    void update(std::size_t done) {
        // The clock is read only at every 256th line, which keeps the cost per line small; a batch
        // of fewer than 256 lines shows no progress, however long it takes.
        if (!m_enabled || done % 256 != 0) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < m_next) {
            return;
        }
        // Later updates are at least 250 milliseconds apart. The carriage return makes each one
        // overwrite the last on the same terminal line.
        m_next = now + std::chrono::milliseconds(250);
        m_err << "\rmolverix-cli balance: " << done << " lines" << std::flush;
        m_shown = true;
    }

    void finish(std::size_t done) {
        // Writes the final count and ends the line, but only if a progress line was shown; a short
        // run leaves the terminal untouched.
        if (m_shown) {
            m_err << "\rmolverix-cli balance: " << done << " lines\n" << std::flush;
        }
    }

private:
    std::ostream& m_err;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_next;
};

// How much of a line too long to be an equation its error object shows, in characters.
constexpr std::size_t kEchoedChars = 80;

// One JSON object per input line, in order; a line that cannot be balanced gives its error.
int runBatch(std::istream& in, EquationRunner& runner, std::ostream& out, std::ostream& err) {
    // Objects are gathered up to 65536 bytes before they are written, which saves a write for each
    // line.
    constexpr std::size_t kFlushBytes = 1 << 16;
    std::string buffer;
    std::string text;
    std::vector<std::string> messages;
    std::size_t count = 0;
    // Once a line has failed the code stays at the failure; later good lines do not reset it.
    int code = kExitOk;
    Progress progress(err);
    // Empty lines are not skipped: they have no separator, so they give an error object. This
    // keeps the objects in step with the lines of the input and the line numbers in the messages
    // right.
    for (BatchLine read = readBatchLine(in, text); read != BatchLine::End;
         read = readBatchLine(in, text)) {
        ++count;
        if (read == BatchLine::TooLong) {
            // Said at once and before the rest is skipped, which may take long (or, for an
            // endless input without line ends, until the run is stopped).
            buffer += "{\"equation\":" + jsonString(app::cutToChars(text, kEchoedChars) + "...") +
                      ",\"error\":" +
                      jsonString("line longer than " + std::to_string(kMaxBatchLineBytes) +
                                 " bytes: no equation") +
                      "}\n";
            code = kExitBadEquation;
            // The buffer may still hold the objects of earlier lines; writing it whole keeps the
            // output in input order.
            out << buffer << std::flush;
            buffer.clear();
            // The rest of the line must be consumed, or the next read would take it for a new
            // equation.
            skipBatchLine(in);
            progress.update(count);
            continue;
        }
        if (!text.empty() && text.back() == '\r') {
            text.pop_back(); // a file written on Windows
        }
        // Ends with a comma so that both the result and the error object can continue it, as in
        // {"equation":"H2","error":...}.
        const std::string first = "\"equation\":" + jsonString(text) + ",";
        messages.clear();
        const Outcome outcome = runner.run(text, first, buffer, messages);
        if (outcome.code != kExitOk) {
            buffer += "{" + first + "\"error\":" + jsonString(outcome.error) + "}\n";
            code = outcome.code;
        }
        // Worksheet messages go to the error stream with the line number, so the JSON output holds
        // nothing but objects. A refused equation has none, since the runner copies them only
        // after its last check.
        for (const std::string& message : messages) {
            err << "molverix-cli balance: line " << count << ": " << message << "\n";
        }
        if (buffer.size() >= kFlushBytes) {
            out << buffer;
            buffer.clear();
        }
        progress.update(count);
    }
    // Writes what stayed below the threshold, before the progress line is closed.
    out << buffer << std::flush;
    progress.finish(count);
    return code;
}

// The checks run from cheap to costly: options, the equation's form, the typed masses, the batch
// file and then the tables. A usage error is thus reported without touching a file.
int runBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --mass may be given several times, in order; the other options go through the parser.
    std::vector<std::string> rest;
    std::vector<std::string> masses;
    if (!takeMassOptions(args, masses, rest)) {
        return usageError(err, kName, "option --mass needs a value");
    }
    const ParsedOptions options = parseOptions(rest, kOptions);
    if (!options.error.empty()) {
        return usageError(err, kName, options.error);
    }
    RunOptions run;
    if (!readLanguageOption(options, run.language)) {
        return usageError(err, kName, "--lang takes ru or en");
    }
    app::currentLanguage() = run.language; // also the language of a table's messages
    run.manual = options.has("manual");
    run.whole = options.has("whole");
    const auto batch = options.values.find("batch");
    // A batch is always written as JSON, whether or not --json is given.
    run.json = options.has("json") || batch != options.values.end();
    if (batch != options.values.end() && !options.operands.empty()) {
        return usageError(err, kName,
                          "--batch reads the equations from its file, not from "
                          "the command line");
    }
    if (batch == options.values.end() && options.operands.empty()) {
        return usageError(err, kName, "no equation given");
    }
    const std::string text = joinOperands(options.operands);
    if (batch == options.values.end()) {
        // A malformed equation is refused before any table is opened.
        const Equation equation = parseEquation(text);
        if (!equation.error.empty()) {
            return badEquation(err, equation.error);
        }
    }
    if (!parseTypedMasses(masses, run.masses)) {
        return usageError(err, kName, "--mass takes NAME=VALUE");
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    // A file name of "-" leaves `in` at standard input. `file` is declared outside this block
    // because `in` may point to it until the batch is done.
    if (batch != options.values.end() && batch->second != "-") {
        // Opened as binary so that the bytes arrive unchanged; runBatch removes a carriage return
        // at the end of a line itself.
        file.open(batch->second, std::ios::binary);
        if (!file) {
            err << "molverix-cli balance: cannot read '" << batch->second << "'\n";
            return kExitNoInput;
        }
        in = &file;
    }

    const std::string directory = tablesDirectory(options);
    // Covers the whole batch as well as the loading, so a table error in the middle of a run also
    // ends it with kExitTableError.
    try {
        const chem::Elements elements = chem::Elements::load(directory);
        const app::CompoundTable compounds = app::CompoundTable::open(directory);
        lines::TableCatalog catalog(compounds, elements);
        catalog.refresh(); // look-ups are kept for the whole run
        EquationRunner runner(run, elements, catalog);
        if (batch != options.values.end()) {
            return runBatch(*in, runner, out, err);
        }
        std::string output;
        std::vector<std::string> messages;
        // With an empty first part the JSON object starts directly with "solution"; the user knows
        // the single equation already.
        const Outcome outcome = runner.run(text, "", output, messages);
        if (outcome.code != kExitOk) {
            return badEquation(err, outcome.error);
        }
        for (const std::string& message : messages) {
            err << "molverix-cli balance: " << message << "\n";
        }
        out << output;
    } catch (const app::TableError& error) {
        err << app::commandLineTableMessage(error) << "\n";
        return kExitTableError;
    }
    return kExitOk;
}

} // namespace

// Reads straight from the stream buffer and so has to set the end-of-file state itself; the next
// call then returns End. "a\nb" gives "a" and "b", while a line feed at the very end does not
// produce another, empty line.
BatchLine readBatchLine(std::istream& in, std::string& text) {
    using Traits = std::char_traits<char>;
    text.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr || !in.good()) {
        return BatchLine::End;
    }
    // Tells an empty last piece from a real line: End is returned only if not one character came
    // before the end of the input.
    bool any = false;
    for (;;) {
        // Only looks at the character; sbumpc consumes it later. On TooLong the character that did
        // not fit therefore stays in the stream for skipBatchLine.
        const Traits::int_type c = buffer->sgetc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            return any ? BatchLine::Read : BatchLine::End;
        }
        any = true;
        if (Traits::to_char_type(c) == '\n') {
            buffer->sbumpc();
            return BatchLine::Read;
        }
        // Tested after the line feed, so a line of exactly kMaxBatchLineBytes bytes is still read;
        // one byte more makes it too long, with `text` holding the bytes up to the limit.
        if (text.size() == kMaxBatchLineBytes) {
            return BatchLine::TooLong;
        }
        text.push_back(Traits::to_char_type(c));
        buffer->sbumpc();
    }
}

// The largest streamsize means no limit for ignore, which stops after the line feed. If the input
// ends first, the end-of-file state is set and the next readBatchLine returns End.
void skipBatchLine(std::istream& in) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

std::vector<Placed> placeEquation(const Equation& equation) {
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < equation.reagents.size(); ++i) {
        placed.push_back({static_cast<int>(i) + 1, equation.reagents[i]});
    }
    for (std::size_t i = 0; i < equation.products.size(); ++i) {
        placed.push_back({lines::kReagentLines + static_cast<int>(i) + 1, equation.products[i]});
    }
    return placed;
}

// Moves the values of "--mass V" and "--mass=V" to `masses` and everything else, in order, to
// `rest`. After "--" nothing is taken out any more, and the "--" itself is passed on for the
// option parser.
bool takeMassOptions(const std::vector<std::string>& args, std::vector<std::string>& masses,
                     std::vector<std::string>& rest) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--mass") {
            if (i + 1 >= args.size()) {
                return false;
            }
            // The next argument is the value whatever it looks like, even if it starts with
            // dashes.
            masses.push_back(args[++i]);
        } else if (!optionsEnded && arg.rfind("--mass=", 0) == 0) {
            masses.push_back(arg.substr(7));
        } else {
            optionsEnded = optionsEnded || arg == "--";
            rest.push_back(arg);
        }
    }
    return true;
}

// Splits at the last "=", so a name may contain one: "A=B=5" is the name "A=B" with the value "5".
// The name is trimmed to match the trimmed items of an equation; the value stays as typed and is
// not checked here. On false, `typed` may hold the entries before the refused one.
bool parseTypedMasses(const std::vector<std::string>& masses, std::vector<TypedMass>& typed) {
    for (const std::string& mass : masses) {
        const std::size_t equals = mass.rfind('=');
        if (equals == std::string::npos || app::TrimText(mass.substr(0, equals)).empty()) {
            return false;
        }
        typed.push_back({app::TrimText(mass.substr(0, equals)), mass.substr(equals + 1)});
    }
    return true;
}

// Russian is set first, so it holds when the option is absent. The values are compared exactly:
// "EN" is refused.
bool readLanguageOption(const ParsedOptions& options, app::Language& language) {
    language = app::Language::Russian;
    const auto lang = options.values.find("lang");
    if (lang == options.values.end() || lang->second == "ru") {
        return true;
    }
    if (lang->second == "en") {
        language = app::Language::English;
        return true;
    }
    return false;
}

// Joins with single blanks, so an equation may be given unquoted as several arguments: H2 + O2 =
// H2O becomes "H2 + O2 = H2O".
std::string joinOperands(const std::vector<std::string>& operands) {
    std::string text;
    for (const std::string& operand : operands) {
        text += (text.empty() ? "" : " ") + operand;
    }
    return text;
}

// An arrow takes precedence: "=" is looked for only when the text has no "->", so in "A -> B=C"
// the product is "B=C". Exactly one separator is required. A non-empty `error` marks a refused
// equation, and its sides are then empty.
Equation parseEquation(std::string_view text) {
    Equation equation;
    std::string_view separator = "->";
    const std::size_t arrows = countOf(text, "->");
    if (arrows == 0) {
        separator = "=";
    }
    const std::size_t separators = arrows > 0 ? arrows : countOf(text, "=");
    if (separators != 1) {
        equation.error = separators == 0 ? "malformed equation: no \"=\" or \"->\""
                                         : "malformed equation: more than one \"=\" or \"->\"";
        return equation;
    }
    const std::size_t at = text.find(separator);
    // The right side is parsed only if the left one passed, so the error names the first fault
    // from the left.
    if (!parseSide(text.substr(0, at), equation.reagents, equation.error) ||
        !parseSide(text.substr(at + separator.size()), equation.products, equation.error)) {
        equation.reagents.clear();
        equation.products.clear();
    }
    return equation;
}

// The help text repeats values the code holds elsewhere, such as the limit of eight compounds, the
// longest batch line and the 80 characters of kEchoedChars; a change to one of them has to be made
// here too.
const Command kBalanceCommand{
    "balance",
    "balance [--db DIR] [--lang ru|en] [--manual] [--whole] [--json] EQUATION\n"
    "        [--mass NAME=VALUE]...\n"
    "balance --batch FILE|- [--db DIR] [--lang ru|en] [--manual] [--whole] [--mass NAME=VALUE]...",
    "  Balances EQUATION ('H2 + O2 = H2O', '->' also separates the sides, at most eight\n"
    "  compounds a side) on the worksheet of the main window and computes the masses. An item\n"
    "  may start with a coefficient and a blank ('3 H2'): it is typed, so it is locked. Names\n"
    "  are looked up in the compound table; a name that is not there is read as a formula for\n"
    "  this run only. Prints one row per line (line, coefficient, compound, molar mass, mass,\n"
    "  'locked' and 'reference' marks), then the solution verdict (with its reasons when there\n"
    "  is no solution) and the balance verdict.\n"
    "  --db DIR            the tables of DIR instead of the default ones (see --help)\n"
    "  --lang ru|en        language of the verdicts (default ru)\n"
    "  --manual            automatic coefficients off: only the given coefficients count\n"
    "  --whole             without locks and with whole counts, the coefficients found\n"
    "                      exactly: a unique solution as the smallest whole numbers, every\n"
    "                      digit however many, also where the multiplier search up to 19\n"
    "                      leaves decimals; several as the smallest with the free ones equal\n"
    "  --mass NAME=VALUE   the mass typed on the first line of that compound, in the order\n"
    "                      given; the last full line typed is the reference of the masses\n"
    "  --json              one JSON object: solution, solution_text, balance, balance_text,\n"
    "                      unbalanced, balanced, reasons, lines\n"
    "  --batch FILE|-      one equation per line of FILE (- for standard input), the same\n"
    "                      options for each; one JSON object per line, in order, led by\n"
    "                      \"equation\"; a line that cannot be balanced gives {\"equation\",\n"
    "                      \"error\"} and the run goes on. A line longer than 65536 bytes\n"
    "                      is no equation: its error shows its first 80 characters. A\n"
    "                      progress line is shown on a terminal when the run takes longer\n"
    "                      than a second.\n"
    "  Exit code: 0 when it computed (whatever the verdict; with --batch: every line), 2 for a\n"
    "  malformed equation or an unknown compound (with --batch: on any line), 1 when a table\n"
    "  cannot be used, 66 when the batch file cannot be read, 64 for a usage error.\n",
    runBalance,
};

} // namespace molverix::cli
