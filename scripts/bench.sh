#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs the benchmarks: all of them, or
# those named (scripts/bench.sh startup search). Each line gives what was
# measured, the program's figure, the floor measured in the same run (the
# same work a user sees, done with the least code) and their ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" -DWEXLI_BENCH=ON
build="${WEXLI_BUILD_DIR:-$here/build}"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

programs=()
if [ $# -eq 0 ]; then
  for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
  done
else
  for name in "$@"; do
    programs+=("$build/bench/bench_${name#bench_}")
  done
fi

status=0
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program" || { echo "$(basename "$program") failed" >&2; status=1; }
done
exit $status
