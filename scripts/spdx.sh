#!/usr/bin/env bash
# Puts the licence line into the first comment of every source file that
# lacks it: "// SPDX-License-Identifier: GPL-3.0-or-later" in C++, "# …" in
# shell, CMake and Python (after a #! line). --check only lists the files
# without it (and fails).
set -euo pipefail
cd "$(dirname "$0")/.."
id="SPDX-License-Identifier: GPL-3.0-or-later"
check=false
[ "${1:-}" = "--check" ] && check=true
missing=0
while IFS= read -r file; do
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  if $check; then
    echo "$file: no SPDX-License-Identifier line" >&2
    missing=1
    continue
  fi
  case "$file" in
    *.cpp|*.h) line="// $id" ;;
    *) line="# $id" ;;
  esac
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } > "$file.spdx"
  else
    { echo "$line"; cat "$file"; } > "$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run')
exit $missing
