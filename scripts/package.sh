#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-package/ (or $WEXLI_PACKAGE_DIR) and
# checks it: the install tree staged, its menu entry and metadata validated,
# the staged program run without a display (--version, and --export of a
# small fixture), the package's files listed, lintian run over it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEXLI_PACKAGE_DIR:-$here/build-package}"
"$here/scripts/setup.sh" --package
# Debian's hardening flags, as a Debian build of the package would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DWEXLI_TESTS=OFF -DWEXLI_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null
id=io.github.wexli.Wexli
desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$stage/usr/share/metainfo/$id.metainfo.xml"
man --warnings -l "$stage/usr/share/man/man1/wexli.1.gz" >/dev/null

# The staged program with no display at all, on a fixture data folder.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/data"
sqlite3 "$scratch/data/wexli.db" <<'SQL'
create table lista1 (identyfikator integer primary key autoincrement, nazwa1 text not null default '');
create table lista2 (identyfikator integer primary key autoincrement, identyfikatorlisty1 integer not null default 0,
  nazwa2 text not null default '');
create table lista3 (identyfikator integer primary key autoincrement, identyfikatorlisty2 integer not null default 0,
  nazwa3 text not null default '', tekst longtext not null default '');
insert into lista1 values (1, 'Dom');
insert into lista2 values (1, 1, 'Kuchnia');
insert into lista3 values (1, 1, 'Przepisy', 'Zupa' || char(13, 10) || 'barszcz');
SQL
cp "$here/tests/data/kal-polish.dat" "$scratch/data/kal.dat"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$stage/usr/bin/wexli" "$@"; }
run --version
run --data-dir "$scratch/data" --export "$scratch/out"
test "$(cat "$scratch/out/Dom/Kuchnia/Przepisy.md")" = "$(printf 'Zupa\nbarszcz')"
grep -q '^BEGIN:VEVENT' "$scratch/out/reminders.ics"
grep -q 'Dom/Kuchnia/Przepisy.md' "$scratch/out/index.md"

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/wexli_*.deb)"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
# Errors fail the build; the warnings left are listed in the README.
lintian --fail-on error --no-tag-display-limit "$deb"
echo "$deb"
