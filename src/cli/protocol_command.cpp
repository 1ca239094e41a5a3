// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/protocol_command.h"

#include "app/app_settings.h"
#include "app/tables.h"
#include "app/text_helpers.h"
#include "chem/composition.h"
#include "chem/elements.h"
#include "chem/formula.h"
#include "cli/balance_command.h"
#include "lines/compound_catalog.h"
#include "lines/memory_worksheet.h"
#include "output/report_captions.h"
#include "output/text_export.h"
#include "output/word_commands.h"
#include "output/word_document.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>

namespace molverix::cli {

namespace {

// Writes the protocol of an equation as text, tab-separated text, HTML or PDF. runProtocol checks
// the options first, then opens the tables, enters the equation on an in-memory worksheet, copies
// the resulting lines into a ProtocolLines value and hands that to one writer. Compounds,
// coefficients and masses have to be entered in that order. The PDF writer is a function pointer
// shared through pdfWriter(), which has to be set with setProtocolPdfWriter before a run that uses
// --pdf.
constexpr std::string_view kName = "protocol";
// --mass is absent because takeMassOptions removes it before parseOptions sees the arguments; left
// in, it would be refused as unknown.
constexpr std::array<OptionSpec, 8> kOptions{{{"db", true},
                                              {"lang", true},
                                              {"format", true},
                                              {"options", true},
                                              {"vessel", true},
                                              {"date", true},
                                              {"pdf", true},
                                              {"manual", false}}};

// Returns a reference to one function-local static, so the setter and runProtocol work on the same
// pointer. It is null until a writer is set.
ProtocolPdfWriter& pdfWriter() {
    static ProtocolPdfWriter writer = nullptr;
    return writer;
}

// For faults in the equation or its compounds, which exit with kExitBadEquation; faults in the
// options go through usageError and exit with kExitUsage.
int badEquation(std::ostream& err, std::string_view message) {
    err << "molverix-cli protocol: " << message << "\n";
    return kExitBadEquation;
}

// The local date and time as the protocol prints it: DD.MM.YYYY HH:MM:SS.
std::string currentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own structure instead of a static buffer shared with other
    // callers.
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
    return buffer;
}

} // namespace

// Replaces any writer set earlier; passing null makes --pdf unavailable again.
void setProtocolPdfWriter(ProtocolPdfWriter writer) {
    pdfWriter() = writer;
}

// The list replaces the ticks instead of adding to them: what it does not name ends up off, apart
// from the zoom fields and the default placement. On false, `options` may already be partly
// changed, so the caller must not go on with it.
bool parseProtocolOptions(std::string_view list, output::ProtocolOptions& options,
                          std::string& error) {
    // Copied before the reset because the list has no names for the zoom fields; they are put back
    // once the marks are cleared.
    const output::ProtocolOptions zoom = options;
    options = output::ProtocolOptions{};
    for (bool* mark : options.marks()) {
        *mark = false;
    }
    options.zoomOneToOne = zoom.zoomOneToOne;
    options.zoomToWidth = zoom.zoomToWidth;
    options.zoomToFit = zoom.zoomToFit;
    // Maps each name to a pointer to member, so a single loop can set any of the flags. An option
    // missing from this table is reported as unknown.
    const struct {
        std::string_view name;
        bool output::ProtocolOptions::*field;
    } names[] = {
        {"header", &output::ProtocolOptions::header},
        {"reagents", &output::ProtocolOptions::reagents},
        {"products", &output::ProtocolOptions::products},
        {"date", &output::ProtocolOptions::dateTime},
        {"emptymass", &output::ProtocolOptions::emptyMasses},
        {"emptycoeff", &output::ProtocolOptions::emptyCoefficients},
        {"left", &output::ProtocolOptions::leftAligned},
        {"center", &output::ProtocolOptions::centered},
        {"right", &output::ProtocolOptions::rightAligned},
        {"top", &output::ProtocolOptions::topSpace},
        {"vessel", &output::ProtocolOptions::vesselColumn},
    };
    std::size_t start = 0;
    // With <= a start equal to the size is still handled, and substr returns an empty name there.
    // For "header,,date" (12 characters) start goes 0, 7, 8 and then 13, which ends the loop.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            comma = list.size();
        }
        const std::string name = app::TrimText(list.substr(start, comma - start));
        start = comma + 1;
        // Doubled or trailing commas are harmless, and an empty list is accepted; it leaves only
        // the centered placement.
        if (name.empty()) {
            continue;
        }
        bool known = false;
        for (const auto& entry : names) {
            if (entry.name == name) {
                options.*entry.field = true;
                known = true;
            }
        }
        if (!known) {
            error = "unknown protocol option '" + name + "'";
            return false;
        }
    }
    // Each bool counts as 0 or 1: "left,right" gives 2 and is refused, while "left,left" sets the
    // same flag twice and gives 1.
    const int placements = options.leftAligned + options.centered + options.rightAligned;
    if (placements > 1) {
        error = "--options takes one of left, center, right";
        return false;
    }
    // From here on exactly one placement is set.
    if (placements == 0) {
        options.centered = true;
    }
    return true;
}

namespace {

// Every option is checked before a table is opened, and nothing goes to `out` until the worksheet
// is complete, so a refused run leaves standard output empty.
int runProtocol(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    std::vector<std::string> masses;
    // Has to precede parseOptions, whose map keeps one value per name, while --mass may be given
    // once for each compound.
    if (!takeMassOptions(args, masses, rest)) {
        return usageError(err, kName, "option --mass needs a value");
    }
    const ParsedOptions options = parseOptions(rest, kOptions);
    if (!options.error.empty()) {
        return usageError(err, kName, options.error);
    }
    app::Language language = app::Language::Russian;
    if (!readLanguageOption(options, language)) {
        return usageError(err, kName, "--lang takes ru or en");
    }
    app::currentLanguage() = language; // also the language of a table's messages
    std::string format = "text";
    if (const auto f = options.values.find("format"); f != options.values.end()) {
        format = f->second;
        if (format != "text" && format != "tsv" && format != "html") {
            return usageError(err, kName, "--format takes text, tsv or html");
        }
    }
    output::ProtocolOptions protocolOptions;
    double vesselWeight = 0;
    if (const auto v = options.values.find("vessel"); v != options.values.end()) {
        if (!app::TextToReal(v->second, vesselWeight)) {
            return usageError(err, kName, "--vessel takes a number of grams");
        }
        // Ticked before --options is read, because that list clears the ticks. "--vessel 5" alone
        // shows the column; "--vessel 5 --options header" keeps the weight but hides the column
        // unless the list also names vessel.
        protocolOptions.vesselColumn = true;
    }
    if (const auto list = options.values.find("options"); list != options.values.end()) {
        std::string error;
        if (!parseProtocolOptions(list->second, protocolOptions, error)) {
            return usageError(err, kName, error);
        }
    }
    const auto pdf = options.values.find("pdf");
    // Refused here, before any table is read, so the call through the pointer further down never
    // meets null.
    if (pdf != options.values.end() && pdfWriter() == nullptr) {
        return usageError(err, kName, "--pdf needs the program built with its windows");
    }
    const auto date = options.values.find("date");
    // The --date text is used exactly as given; its form is not checked.
    const std::string now = date != options.values.end() ? date->second : currentDateTime();

    if (options.operands.empty()) {
        return usageError(err, kName, "no equation given");
    }
    const Equation equation = parseEquation(joinOperands(options.operands));
    if (!equation.error.empty()) {
        return badEquation(err, equation.error);
    }
    std::vector<TypedMass> typedMasses;
    // Read only after the equation has been accepted, so when both are malformed the equation is
    // the fault reported.
    if (!parseTypedMasses(masses, typedMasses)) {
        return usageError(err, kName, "--mass takes NAME=VALUE");
    }

    const std::string directory = tablesDirectory(options);
    try {
        const chem::Elements elements = chem::Elements::load(directory);
        const app::CompoundTable compounds = app::CompoundTable::open(directory);
        lines::TableCatalog catalog(compounds, elements);

        // The same set-up as the balance command: lines, unknown names read as formulas, then
        // compounds, typed coefficients and masses in the window's order.
        const std::vector<Placed> placed = placeEquation(equation);
        for (const Placed& p : placed) {
            // The compound table comes first; only a name it lacks is read as a formula.
            if (catalog.findCompound(p.item.compound)) {
                continue;
            }
            chem::Composition composition{};
            if (!chem::NameToFormula(elements, p.item.compound, composition)) {
                return badEquation(err, "unknown compound '" + p.item.compound +
                                            "': not in the compound table and not a formula");
            }
            // Registered before the worksheet is set up, so that the name is in the catalog when
            // its line selects it below.
            catalog.addTransient(p.item.compound, composition);
        }
        lines::MemoryWorksheet lines;
        // Automatic coefficients are on unless --manual is given, and the choice is made before
        // the worksheet sees its first compound.
        lines.setAutoCoefficients(!options.has("manual"));
        worksheet::Worksheet sheet(lines, catalog, nullptr, language);
        (void)sheet.buildItems();
        // Drops what the set-up itself reported, so the messages printed later come from the edits
        // below.
        lines.clearMessages();
        // Each edit takes two steps: the text is put on the line, then the worksheet is told about
        // it. The worksheet must be told second, since it is the line that carries the new value.
        for (const Placed& p : placed) {
            lines.selectCompound(p.line, p.item.compound);
            if (sheet.compoundChosen(p.line, false) == worksheet::CompoundChange::OpenNewCompound) {
                return badEquation(err, "'" + p.item.compound + "' is the new-compound entry");
            }
        }
        for (const Placed& p : placed) {
            // A coefficient that was not given is no edit at all. In "3 H2 + N2 = 2 NH3" only H2
            // and NH3 get one here.
            if (!p.item.coefficient.empty()) {
                lines.setCoefficientText(p.line, p.item.coefficient);
                sheet.coefficientTyped(p.line);
            }
        }
        for (const TypedMass& mass : typedMasses) {
            // The name must match the equation's spelling exactly, and the search stops at the
            // first match: a compound written twice gets the mass on one line only.
            const auto on = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) {
                return p.item.compound == mass.compound;
            });
            if (on == placed.end()) {
                return badEquation(err, "--mass " + mass.compound +
                                            ": the equation has no such compound");
            }
            lines.setMassText(on->line, mass.value);
            sheet.massTyped(on->line);
        }
        // Worksheet messages go to standard error and leave the exit code alone; the protocol is
        // still written.
        for (const lines::WorksheetMessage& message : lines.messages()) {
            err << "molverix-cli protocol: " << message.text << "\n";
        }

        // The protocol is made from the sixteen lines as the print command saves them.
        output::ProtocolLines protocolLines;
        for (int n = 1; n <= output::kProtocolLines; ++n) {
            output::ProtocolLine line;
            line.number = n;
            line.coefficient = lines.coefficientText(n);
            line.compound = lines.compoundName(n);
            line.mass = lines.massText(n);
            line.moleMass = catalog.moleMassByName(line.compound);
            protocolLines[static_cast<std::size_t>(n - 1)] = line;
        }
        const output::ReportCaptions captions = output::captionsFor(language);
        // --pdf takes precedence over --format: the file is written and nothing goes to standard
        // output.
        if (pdf != options.values.end()) {
            output::ProtocolRequest request{
                protocolLines, protocolOptions, vesselWeight, now, static_cast<int>(language),
                pdf->second};
            std::string error;
            if (!pdfWriter()(request, error)) {
                err << "molverix-cli protocol: " << error << "\n";
                // A PDF that cannot be written shares exit code 1 with an unusable table.
                return kExitTableError;
            }
            return kExitOk;
        }
        if (format == "text") {
            out << output::plainTextProtocol(protocolLines, protocolOptions, captions, vesselWeight,
                                             now);
        } else if (format == "tsv") {
            // The date is not passed to this format, so --date has no effect on it.
            out << output::spreadsheetProtocol(protocolLines, protocolOptions, captions,
                                               vesselWeight);
        } else {
            // The HTML takes three stages: buildWordProtocol records commands, sendWordCommands
            // plays them to the transport, and the transport's callback turns the finished
            // document into text.
            output::WordCommands commands;
            output::WordProtocolInput input;
            input.options = protocolOptions;
            input.captions = captions;
            input.vesselWeight = vesselWeight;
            input.now = now;
            output::buildWordProtocol(commands, protocolLines, input);
            // Declared before the transport because the callback holds a reference to it and must
            // not outlive it.
            std::string html;
            output::DocumentTransport transport(
                [&](const output::WordDocument& document) { html = documentToHtml(document); });
            (void)output::sendWordCommands(commands, transport);
            out << html;
        }
    } catch (const app::TableError& error) {
        err << app::commandLineTableMessage(error) << "\n";
        return kExitTableError;
    }
    return kExitOk;
}

} // namespace

// The defaults listed under --options are the initial values of output::ProtocolOptions, which
// apply when the option is absent, so the help text has to change along with them.
const Command kProtocolCommand{
    "protocol",
    "protocol [--db DIR] [--lang ru|en] [--format text|tsv|html] [--options LIST]\n"
    "         [--vessel GRAMS] [--date TEXT] [--pdf FILE] [--manual] EQUATION\n"
    "         [--mass NAME=VALUE]...",
    "  Sets up the worksheet as 'balance' does and writes the protocol of the preview window:\n"
    "  the fixed-width text of its Text command (lines end with CR LF), the tab-separated text\n"
    "  for a spreadsheet, the HTML document of its word-document command, or a PDF file.\n"
    "  --format text|tsv|html  what goes to standard output (default text)\n"
    "  --options LIST      the ticked options, separated by commas: header, reagents,\n"
    "                      products, date, top, emptymass, emptycoeff, vessel and one of left,\n"
    "                      center, right (default: header,reagents,products,date,emptymass,\n"
    "                      center,top)\n"
    "  --vessel GRAMS      the vessel weight added in the fifth column; without --options it\n"
    "                      also ticks the column\n"
    "  --date TEXT         printed instead of the current date and time (DD.MM.YYYY HH:MM:SS)\n"
    "  --pdf FILE          write the printed protocol to FILE as PDF instead\n"
    "  --db, --lang, --manual, --mass as for balance\n"
    "  Exit code: 0 when it wrote the protocol, 2 for a malformed equation or an unknown\n"
    "  compound, 1 when a table cannot be used or the PDF cannot be written, 64 for a usage\n"
    "  error.\n",
    runProtocol,
};

} // namespace molverix::cli
