#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" --test
"$here/scripts/build.sh" "$@"
cd "${WEXLI_BUILD_DIR:-$here/build}"
ctest --output-on-failure -j "$(nproc)"
