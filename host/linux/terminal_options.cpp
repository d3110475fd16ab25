// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_options.h"

#include <algorithm>

namespace mirlo::host {
namespace {

// Looks for known options anywhere among the arguments and prints a fixed text for the first kind
// found. The comparison takes the whole argument, so "--help=x" does not count.
bool has(const std::vector<std::string>& arguments, const char* option) {
  return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

}  // namespace

std::optional<int> answerTerminalOption(const std::vector<std::string>& arguments, std::FILE* out) {
  // Help is tested first: "--version -h" prints the usage and no version.
  if (has(arguments, "--help") || has(arguments, "-h")) {
    std::fputs(
        "Usage: mirlo [--help | --version]\n"
        "MIRLO keeps a log of your swims: sign in, see your swims and their points, add new ones.\n"
        "\n"
        "  -h, --help  show this help and exit\n"
        "  --version   show the version and exit\n"
        "\n"
        "Without an option, mirlo opens its window.\n",
        out);
    return 0;
  }
  if (has(arguments, "--version")) {
    std::fputs("mirlo " MIRLO_VERSION " (" MIRLO_CONFIGURATION " configuration)\n"
               "Licence: GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n",
               out);
    return 0;
  }
  // Empty rather than 0, since main exits on any value it gets.
  return std::nullopt;
}

}  // namespace mirlo::host
