#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each on its seed corpus for
# a while: $WEXLI_FUZZ_SECONDS each (default 30). New inputs go to a scratch
# corpus, never into tests/data.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEXLI_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${WEXLI_FUZZ_SECONDS:-30}"
"$here/scripts/setup.sh" --test
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DWEXLI_FUZZ=ON -DWEXLI_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
targets=()
for source in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for name in "${targets[@]}"; do
  program="$build/fuzz/$name"
  scratch="$(mktemp -d)"
  echo "== $name (${seconds} s)"
  (cd "$scratch" && "$program" -max_total_time="$seconds" -print_final_stats=1 \
      "$scratch" "$here/tests/data/fuzz-${name#fuzz_}" 2>&1 | tail -n 3)
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  [ "$status" -eq 0 ] || { echo "$name found a fault" >&2; exit 1; }
done
