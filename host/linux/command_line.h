// SPDX-License-Identifier: GPL-3.0-or-later
// The process's arguments as the application's entry receives them.
#pragma once

#include <string>
#include <vector>

namespace mirlo::host {

// The arguments after the first (the executable's own name), each as UTF-8, in order. An
// argument that is not valid UTF-8 arrives as an empty argument in its place, so the
// application never sees malformed text and the positions still match.
std::vector<std::string> entryArgumentsUtf8(int argc, const char* const* argv);

}  // namespace mirlo::host
