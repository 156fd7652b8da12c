#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running the program need;
# --test adds the tools of the tests (a display server, a tray, AT-SPI,
# compilers for the sanitizers and fuzzers, the package and calendar
# checkers), --package those of scripts/package.sh. Safe to run again: it
# only installs what is missing.
set -euo pipefail

# Building, and running on a desktop.
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libgl-dev libxkbcommon-dev libxcb1-dev
  libsqlite3-dev
  mdbtools-dev
  fonts-liberation2
)
tests=false
for option in "$@"; do
  case "$option" in
    --test)
      tests=true
      packages+=(
        sqlite3 xvfb xauth trayer xdotool x11-utils
        desktop-file-utils appstream lintian dpkg-dev man-db
        locales fonts-dejavu-core
        dbus at-spi2-core gir1.2-atspi-2.0 python3-gi python3-icalendar
        clang clang-format libclang-rt-14-dev valgrind
      ) ;;
    --package)
      packages+=(sqlite3 desktop-file-utils appstream lintian dpkg-dev file man-db) ;;
    *) echo "usage: $0 [--test] [--package]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

$tests || exit 0

# The tests run under pl_PL.UTF-8, en_US.UTF-8 and C. Qt takes the locale's
# names and formats from the environment either way; generating the two
# locales lets the C library run in them too, as on a user's machine.
missing_locales=()
for l in pl_PL.UTF-8 en_US.UTF-8; do
  locale -a 2>/dev/null | grep -qix "${l%.UTF-8}.utf8" || missing_locales+=("$l")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  for l in "${missing_locales[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
  done
  $sudo locale-gen
fi
