#!/bin/bash
# A metafile converts on a system that holds only what the package depends
# on: a root made of this machine's copies of the Essential packages and the
# package's dependency closure (dependency_closure.py), with the package
# unpacked into it, where glyphorama-art prints the same saver's art as the
# build's own program (the default look follows the system's own monospace
# face, which the root and this machine need not share). libwmf is opened with dlopen, which dpkg-shlibdeps cannot
# see: without its package named in Depends the root has no libwmf, and
# without the faces libwmf plays metafiles with (which it only recommends)
# libwmf plays none; either way the metafile fails. The hack starts there
# too (every library it links is there).
#
# usage: dependency_root_test.sh PACKAGE BUILD_DIR METAFILE
# Needs root or user namespaces (for chroot); skips (77) with neither.
set -euo pipefail
package=$1
build=$2
metafile=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

if ((EUID == 0)); then
  enter=(chroot)
elif unshare -r true 2>/dev/null; then
  enter=(unshare -r chroot)
else
  echo "SKIP: chroot needs root or user namespaces"
  exit 77
fi

work=$(mktemp -d /tmp/glyph-deproot-XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root

# Debian 12's merged layout, as a fresh install has it.
mkdir -p "$root"/usr/{bin,sbin,lib,lib64} "$root/tmp"
for folder in bin sbin lib lib64; do ln -s "usr/$folder" "$root/$folder"; done
chmod 1777 "$root/tmp"

packages=$("$here/dependency_closure.py" "$(dpkg-deb -f "$package" Depends)")
# Every file and link of those packages that is on this machine (an image
# may leave out documentation: the programs do not need it).
while read -r name; do
  dpkg-query -L "$name"
done <<<"$packages" | while read -r path; do
  [[ -L $path || (-e $path && ! -d $path) ]] && printf '%s\n' "${path#/}"
done | sort -u >"$work/files"
tar -C / -cf - --no-recursion --verbatim-files-from -T "$work/files" |
  tar -C "$root" -xf - --keep-directory-symlink
dpkg-deb -x "$package" "$root"
# What libc-bin's trigger does after an install.
"${enter[@]}" "$root" /sbin/ldconfig

cp "$metafile" "$root/tmp/picture.wmf"
run_in_root() { "${enter[@]}" "$root" /usr/bin/env -i PATH=/usr/bin HOME=/tmp "$@"; }
run_in_root glyphorama-art --saver --columns 60 /tmp/picture.wmf >"$work/root-art.txt" 2>"$work/root-errors" ||
  fail "glyphorama-art could not convert a metafile in the root: $(cat "$work/root-errors")"
env -i PATH=/usr/bin HOME="$work" "$build/bin/glyphorama-art" --saver --columns 60 "$metafile" \
  >"$work/build-art.txt"
[[ -s $work/build-art.txt ]] || fail "the build's glyphorama-art printed no art"
cmp -s "$work/root-art.txt" "$work/build-art.txt" ||
  fail "the art in the root differs from the build's: $(diff "$work/build-art.txt" "$work/root-art.txt" | head -5)"
run_in_root /usr/libexec/xscreensaver/glyphorama --help >/dev/null 2>"$work/root-errors" ||
  fail "the hack does not start in the root: $(cat "$work/root-errors")"
echo "PASS: in a root of $(wc -l <<<"$packages") packages, the metafile converts as in the build"
