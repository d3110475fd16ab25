// SPDX-License-Identifier: GPL-3.0-or-later
// The options the host answers on the terminal by itself, before any engine or window exists.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace mirlo::host {

// When the arguments (after the executable's name) hold --help, -h or --version, writes the
// answer to `out` and returns the exit code; otherwise returns nothing and the application starts.
std::optional<int> answerTerminalOption(const std::vector<std::string>& arguments, std::FILE* out);

}  // namespace mirlo::host
