// SPDX-License-Identifier: GPL-3.0-or-later

// molverix-cli: the program's calculations without a display, on the same tables.
//
//   molverix-cli COMMAND [OPTIONS] ARGS...
//
// Each command is a `Command` of its own source file; this file lists them, prints the help and
// the version, and dispatches.

#include "cli/balance_command.h"
#include "cli/cli_command.h"
#include "cli/formula_command.h"
#include "cli/protocol_command.h"

#ifdef MOLVERIX_CLI_PDF
#include "output/ui/protocol_pdf.h"
#endif

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace {

using molverix::cli::Command;

// Picks the command named by the first argument, runs it on the arguments after that name and
// returns its exit code. The same array drives both the general help and the dispatch, so a
// command listed here appears in both. Requests for help and the version are answered before the
// commands are searched.
constexpr std::array<const Command*, 3> kCommands{
    &molverix::cli::kFormulaCommand,
    &molverix::cli::kBalanceCommand,
    &molverix::cli::kProtocolCommand,
};

void printHelp(std::ostream& out) {
    out << "usage: molverix-cli COMMAND [OPTIONS] ARGS...\n"
           "       molverix-cli --help | --version\n"
           "\n"
           "Chemical calculations on the program's tables. The tables are read from the\n"
           "directory given with --db; else from the tables of your working folder, the same\n"
           "ones the desktop program uses ($MOLVERIX_HOME, else ~/.local/share/molverix, or\n"
           "the DBPATH of the molverix.INI there), when that folder holds any of them; else\n"
           "from $MOLVERIX_TABLES; else from the delivered tables beside the program (tables/\n"
           "next to it, or ../share/molverix/tables).\n"
           "\n"
           "Commands:\n";
    // Commands appear in array order, each with the synopsis and help text it carries itself.
    for (const Command* command : kCommands) {
        out << "\n" << command->synopsis << "\n" << command->help;
    }
    out << "\n"
           "Options:\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "  COMMAND --help prints the help of that command.\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef MOLVERIX_CLI_PDF
    // Must come before the dispatch: the protocol command refuses --pdf as long as no writer is
    // set, which is also its state in a build without MOLVERIX_CLI_PDF.
    molverix::cli::setProtocolPdfWriter(&molverix::output::writeProtocolPdfFile);
#endif
    if (args.empty()) {
        // A missing command is a usage error, so the help goes to standard error and standard
        // output stays empty for a pipe.
        printHelp(std::cerr);
        return molverix::cli::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        printHelp(std::cout);
        return molverix::cli::kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "molverix-cli " << MOLVERIX_VERSION << "\n";
        return molverix::cli::kExitOk;
    }
    for (const Command* command : kCommands) {
        // The match is exact, case included.
        if (args[0] == command->name) {
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            // Recognised only directly after the command name. In "formula H2O --help" it reaches
            // the command's own option parser, which refuses it as unknown.
            if (!rest.empty() && rest[0] == "--help") {
                std::cout << command->synopsis << "\n" << command->help;
                return molverix::cli::kExitOk;
            }
            return command->run(rest, std::cout, std::cerr);
        }
    }
    std::cerr << "molverix-cli: unknown command '" << args[0] << "'\n"
              << "Try 'molverix-cli --help'.\n";
    return molverix::cli::kExitUsage;
}
