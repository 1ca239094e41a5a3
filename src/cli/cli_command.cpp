// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_command.h"

#include "app/paths.h"

#include <algorithm>

namespace molverix::cli {

// Turns a command's arguments into options and operands, picks the table directory from them and
// words usage errors. parseOptions walks the arguments once and stops at the first fault, leaving
// in `values` and `operands` what it had gathered, so a caller must test `error` before it uses
// the rest. tablesDirectory reads the "db" entry of that same result, and usageError gives back
// the exit code so a caller can return it directly.
ParsedOptions parseOptions(const std::vector<std::string>& args,
                           std::span<const OptionSpec> specs) {
    ParsedOptions parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            parsed.operands.push_back(arg);
            continue;
        }
        // A second "--" never gets here: optionsEnded already makes it an operand.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // In "--db=a=b" the first '=' is at 4, so the name is the two characters from 2 and the
        // value is "a=b".
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) {
            parsed.error = "unknown option --" + name;
            return parsed;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!spec->takesValue) {
                parsed.error = "option --" + name + " takes no value";
                return parsed;
            }
            value = arg.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= args.size()) {
                parsed.error = "option --" + name + " needs a value";
                return parsed;
            }
            // Taken without a look at its form: "--db --json" makes "--json" the directory.
            value = args[++i];
        }
        // A repeated option keeps its last value.
        parsed.values[name] = value;
    }
    return parsed;
}

std::string tablesDirectory(const ParsedOptions& options) {
    const auto db = options.values.find("db");
    if (db != options.values.end()) {
        return db->second;
    }
    // The desktop program's tables, with the compounds the user added, when there are any.
    const std::string working = app::userWorkingDirectory();
    if (!working.empty()) {
        const std::string users = app::tablesDirectoryOf(working);
        if (app::holdsTables(users)) {
            return users;
        }
    }
    return app::deliveredTablesDirectory();
}

int usageError(std::ostream& err, std::string_view name, std::string_view message) {
    err << "molverix-cli " << name << ": " << message << "\n"
        << "Try 'molverix-cli --help'.\n";
    return kExitUsage;
}

} // namespace molverix::cli
