#!/bin/bash
# The Debian package installs on this machine with apt-get, together with
# what it depends on; glyphorama-art then runs from PATH and converts a
# metafile; the real XScreenSaver daemon, as an unprivileged user, starts the
# hack by its bare name from its own hack folder; apt-get purge then removes
# every file and folder the package brought. The machine is put back as it
# was: the package and any package installed for it are purged again.
#
# It changes the machine, so scripts/test-all.sh runs it after every other
# test, not CTest. It needs root: without it, it skips (77).
#
# usage: install_test.sh PACKAGE BUILD_DIR DAEMON_PICTURE METAFILE
set -euo pipefail
deb=$(readlink -f "$1")
build=$2
picture=$3
metafile=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

((EUID == 0)) || { echo "SKIP: installing a package needs root"; exit 77; }
[[ -f $deb ]] || fail "no package $1"
package=$(dpkg-deb -f "$deb" Package)
installed() { [[ $(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null) == installed ]]; }
installed "$package" && fail "$package is installed already; this test would remove it"

export DEBIAN_FRONTEND=noninteractive
apt_get() { flock /tmp/apt.lock apt-get -y -q "$@"; }
packages_now() { dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort; }
before=$(packages_now)
work=$(mktemp -d /tmp/glyph-install-XXXXXX)
restore() {
  set +e
  installed "$package" && apt_get purge "$package" >/dev/null
  # What apt installed for the package goes too.
  local added
  added=$(comm -13 <(printf '%s\n' "$before") <(packages_now))
  [[ -n $added ]] && apt_get purge $added >/dev/null
  rm -rf "$work"
}
trap restore EXIT

# The folders of the package that are there before it: they stay after it.
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { sub(/^\./, "", $NF); sub(/\/$/, "", $NF); print $NF }' |
  while read -r folder; do [[ -z $folder || -d $folder ]] || echo "$folder"; done >"$work/new-folders"

apt_get install "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install $deb"; }
installed "$package" || fail "apt-get install left $package not installed"
dpkg -L "$package" >"$work/files"
# What a user reads about it.
apt-cache show "$package" >"$work/shown"
grep -q "^ Glyphorama turns pictures" "$work/shown" || fail "apt-cache show gives no long description"

# From PATH, as a user would type it.
version=$(env -i PATH=/usr/local/bin:/usr/bin:/bin glyphorama-art --version) ||
  fail "glyphorama-art does not run from PATH"
[[ $version == "glyphorama-art $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')"* ]] ||
  fail "glyphorama-art --version says '$version'"
[[ $(man -w glyphorama-art) == /usr/share/man/man1/glyphorama-art.1.gz ]] ||
  fail "man does not find glyphorama-art(1)"
cp "$metafile" "$work/picture.wmf"
chmod -R a+rX "$work"
art=$(runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$work" glyphorama-art --columns 40 \
      "$work/picture.wmf") || fail "the installed glyphorama-art does not convert a metafile"
[[ $(wc -l <<<"$art") -gt 5 ]] || fail "the metafile's art is $(wc -l <<<"$art") lines"

# The daemon finds the hack by its bare name in its hack folder.
bash "$here/../x11/daemon/real-xscreensaver.sh" "$build" "$picture" \
  /usr/libexec/xscreensaver/glyphorama || fail "the daemon did not run the installed hack"

apt_get purge "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
installed "$package" && fail "$package is still installed after apt-get purge"
left=()
while read -r path; do
  [[ -d $path && ! -L $path ]] && continue
  [[ -e $path || -L $path ]] && left+=("$path")
done <"$work/files"
while read -r folder; do
  [[ -e $folder ]] && left+=("$folder/")
done <"$work/new-folders"
((${#left[@]} == 0)) || fail "apt-get purge left ${left[*]}"
echo "PASS: $package installed, ran from PATH and under the daemon, and purged to the last file"
