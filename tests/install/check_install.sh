#!/usr/bin/env bash
# Installs the build tree BUILD into a fresh temporary prefix with cmake --install and checks
# that every file a desktop installation needs is there and works: both programs (answering
# --help and --version without a display, sonvel-cli opening and rendering a song from the
# installed places), the help document, the desktop entry (desktop-file-validate), the icon and
# the manual page.
# Usage: check_install.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2
for tool in desktop-file-validate man cmake; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in bin/sonvel bin/sonvel-cli lib/sonvel/libsonvel-render.so share/sonvel/zududuvedi.dev \
  share/applications/sonvel.desktop share/icons/hicolor/scalable/apps/sonvel.svg \
  share/man/man1/sonvel-cli.1; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/sonvel" ] && [ -x "$prefix/bin/sonvel-cli" ] || fail "programs not executable"

desktop=$prefix/share/applications/sonvel.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused sonvel.desktop"
grep -qx 'MimeType=audio/midi;audio/x-midi;' "$desktop" || fail "MimeType line"
grep -qx 'Icon=sonvel' "$desktop" || fail "Icon line"
grep -q '^Exec=sonvel ' "$desktop" || fail "Exec line"

# Both programs answer without a display.
version=$(grep -m1 -o 'project(Sonvel VERSION [0-9.]*' "$source/CMakeLists.txt" | awk '{print $3}')
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/sonvel" --version)" = \
  "sonvel $version" ] || fail "sonvel --version"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/sonvel" --help | grep -q 'usage: sonvel' ||
  fail "sonvel --help"
[ "$("$prefix/bin/sonvel-cli" --version)" = "sonvel-cli $version" ] || fail "sonvel-cli --version"
"$prefix/bin/sonvel-cli" --help | grep -q 'sonvel-cli dump FILE' || fail "sonvel-cli --help"

# The installed sonvel-cli works, the renderer found in its installed place.
"$prefix/bin/sonvel-cli" dump "$source/tests/data/sample.mid" | grep -q '"ok":true' ||
  fail "installed sonvel-cli cannot open a song"
"$prefix/bin/sonvel-cli" render "$source/tests/data/sample.mid" "$prefix/song.wav" ||
  fail "installed sonvel-cli cannot render"
[ -s "$prefix/song.wav" ] || fail "render wrote nothing"

# The manual page renders.
MANWIDTH=80 man -l "$prefix/share/man/man1/sonvel-cli.1" 2>/dev/null | grep -q 'sonvel-cli dump' ||
  fail "manual page does not render"
echo "install ok"
