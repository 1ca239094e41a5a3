// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs a molverix-cli command inside the test process and keeps its exit code and both streams.

#include "cli/cli_command.h"

#include <sstream>
#include <string>
#include <vector>

namespace molverix::testing {

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

inline CommandRun runCommand(const cli::Command& command, const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = command.run(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace molverix::testing
