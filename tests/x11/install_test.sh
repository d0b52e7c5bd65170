#!/bin/bash
# cmake --install --prefix /usr puts the hack, its settings page, its man
# page and MATE's entry where Debian's savers look (here under a staging
# folder, as a package build does), and the installed hack runs.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
fail() { echo "install: $*" >&2; exit 1; }
test -x "$usr/libexec/xscreensaver/glyphorama" || fail "no libexec/xscreensaver/glyphorama"
test -f "$usr/share/xscreensaver/config/glyphorama.xml" || fail "no settings page"
gzip -t "$usr/share/man/man6/glyphorama.6x.gz" || fail "no compressed man page"
desktop=$usr/share/applications/screensavers/glyphorama.desktop
test -f "$desktop" || fail "no screensavers entry"
# The entry starts the hack where it was installed.
grep -qx 'Exec=/usr/libexec/xscreensaver/glyphorama --root' "$desktop" ||
  fail "the entry does not start the installed hack"
grep -q '<screensaver name="glyphorama"' "$usr/share/xscreensaver/config/glyphorama.xml" ||
  fail "the settings page does not name the hack"
if command -v man >/dev/null; then
  man -l "$usr/share/man/man6/glyphorama.6x.gz" 2>/dev/null | grep -q -- "--fade-speed" ||
    fail "man page does not render"
fi
"$usr/libexec/xscreensaver/glyphorama" --help | grep -q -- "--folder" ||
  fail "installed hack does not run"
