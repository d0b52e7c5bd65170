#!/bin/bash
# The Debian package holds the two programs and their files where Debian's
# XScreenSaver, MATE, man and apt look, each with its standard mode and
# owner; its dependencies cover every library the programs link and every
# one they open with dlopen; its description reads well in apt show; its
# changelog is of its own version; and SHA256SUMS beside it checks it.
#
# usage: deb_contents_test.sh PACKAGE_DIR EXPECTED_NAME CHANGELOG
set -euo pipefail
folder=$1
name=$2
changelog=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/deb_fields.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deb=$folder/$name
[[ -f $deb ]] || { echo "FAIL: no $name in $folder: $(ls "$folder")" >&2; exit 1; }
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check the package"
grep -q "  $name\$" "$folder/SHA256SUMS" || fail "SHA256SUMS does not list $name"

# Each file where it is looked for, its mode, owned by root.
listing=$(dpkg-deb -c "$deb")
while read -r mode path; do
  grep -Eq "^$mode root/root +[0-9]+ [-0-9]+ [:0-9]+ \./${path//./\\.}\$" <<<"$listing" ||
    fail "no $mode root/root ./$path in the package"
done <<'FILES'
-rwxr-xr-x usr/bin/glyphorama-art
-rwxr-xr-x usr/libexec/xscreensaver/glyphorama
-rw-r--r-- usr/share/xscreensaver/config/glyphorama.xml
-rw-r--r-- usr/share/applications/screensavers/glyphorama.desktop
-rw-r--r-- usr/share/man/man1/glyphorama-art.1.gz
-rw-r--r-- usr/share/man/man6/glyphorama.6x.gz
-rw-r--r-- usr/share/doc/glyphorama/copyright
-rw-r--r-- usr/share/doc/glyphorama/changelog.Debian.gz
FILES

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)'"
depends=$(relation_names "$(field Depends)")
relation_names "$(field Recommends)" | grep -qx xscreensaver || fail "xscreensaver not recommended"
grep -qx fonts-dejavu-core <<<"$depends" || fail "no dependency on the stand-in face, fonts-dejavu-core"

# Every library a program links (dpkg-shlibdeps' part) and every library
# name written in it that it does not link, which it opens with dlopen
# (named by hand), comes from a package the package depends on.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for program in usr/bin/glyphorama-art usr/libexec/xscreensaver/glyphorama; do
  linked=$(readelf -d "$unpacked/$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
  named=$(strings -a "$unpacked/$program" | grep -oE 'lib[A-Za-z0-9_+-]+(\.[0-9]+)*\.so\.[0-9]+' | sort -u)
  [[ -n $linked ]] || fail "$program links no library"
  opened=$(comm -13 <(sort -u <<<"$linked") <(sort -u <<<"$named"))
  [[ $program != */glyphorama-art ]] || grep -q '^libwmf' <<<"$opened" ||
    fail "$program names no libwmf it opens (the metafile player)"
  for library in $linked $opened; do
    holders=$(packages_holding "$library")
    [[ -n $holders ]] || { fail "$program: no package on this machine holds $library"; continue; }
    grep -qxFf <(printf '%s\n' $holders) <<<"$depends" ||
      fail "$program: $library (from $(tr '\n' ' ' <<<"$holders")) is in no package of Depends"
  done
done

# apt show: a summary and a long description, no line wider than 80.
description=$(field Description)
[[ $(wc -l <<<"$description") -ge 2 ]] || fail "no long description"
while IFS= read -r line; do
  ((${#line} <= 80)) || fail "description line of ${#line} characters: $line"
done <<<" $description"

# The changelog's newest entry is this version, as is the one shipped.
version=$(field Version)
shipped=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/glyphorama/changelog.Debian.gz | gunzip)
head -1 <<<"$shipped" | grep -q "^glyphorama ($version) " ||
  fail "the shipped changelog's newest entry is not $version: $(head -1 <<<"$shipped")"
[[ $shipped == "$(cat "$changelog")" ]] || fail "the shipped changelog is not $changelog"
[[ $name == glyphorama_${version}_$(dpkg --print-architecture).deb ]] ||
  fail "$name is not named by its version $version"

((failures == 0)) || exit 1
echo "PASS: $name holds its files and names its dependencies"
