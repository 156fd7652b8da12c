#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $WEXLI_BUILD_DIR). Extra arguments go
# to cmake; $WEXLI_TARGET limits the build to one target.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEXLI_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" ${WEXLI_TARGET:+--target "$WEXLI_TARGET"}
