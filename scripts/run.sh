#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and starts the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
WEXLI_TARGET=wexli "$here/scripts/build.sh"
exec "${WEXLI_BUILD_DIR:-$here/build}/wexli"
