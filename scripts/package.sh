#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the dev configuration and its Debian package, build/dev/package/mirlo_<version>_amd64.deb
# (cmake/Package.cmake says what it holds). Extra arguments go to cpack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh dev
cpack --config build/dev/CPackConfig.cmake -B build/dev/package "$@"
