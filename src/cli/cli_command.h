// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The commands of molverix-cli. Each command lives in its own source file and exposes one
// `Command` value; main.cpp lists them, prints their help and dispatches to `run`.
//
// Adding a command: write <name>_command.cpp/.h defining `extern const Command k<Name>Command`,
// add the source to molverix_cli_commands in CMakeLists.txt and its address to `kCommands` in
// main.cpp. Nothing else changes.

#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::cli {

// Exit codes shared by every command.
constexpr int kExitOk = 0;
constexpr int kExitTableError = 1; // a table missing or unusable; its message on stderr
constexpr int kExitUsage = 64;     // unknown option, missing argument

struct Command {
    std::string_view name;     // "formula"
    std::string_view synopsis; // "formula [--db DIR] [--json] TEXT..."
    std::string_view help;     // what it does, its options and exit codes; lines end in '\n'
    // Runs the command on the arguments after its name.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

struct OptionSpec {
    std::string_view name; // without the leading "--"
    bool takesValue;
};

struct ParsedOptions {
    std::map<std::string, std::string, std::less<>> values; // present options ("" for flags)
    std::vector<std::string> operands;
    std::string error; // not empty when the arguments were refused

    bool has(std::string_view name) const { return values.find(name) != values.end(); }
};

// Splits the arguments into options and operands. An argument starting with "--" is an option:
// "--name" or "--name=value"; an option that takes a value also takes the next argument
// ("--db DIR"). "--" alone ends the options. Every other argument, "-OH" included, is an
// operand. Refused: an unknown option, a missing value, a value given to a flag.
ParsedOptions parseOptions(const std::vector<std::string>& args, std::span<const OptionSpec> specs);

// The table directory: "--db DIR"; else the tables of the user's working folder, as the desktop
// program reads them (`userWorkingDirectory`, `tablesDirectoryOf`), when that folder holds
// any; else the delivered tables.
std::string tablesDirectory(const ParsedOptions& options);

// Writes a usage error of command `name` and returns `kExitUsage`.
int usageError(std::ostream& err, std::string_view name, std::string_view message);

} // namespace molverix::cli
