#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every benchmark. Each prints the
# program's figure, the floor measured in the same run, and their ratio.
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

status=0
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || { echo "$(basename "$program") failed" >&2; status=1; }
done
exit $status
