#!/bin/bash
# The Windows release file holds, in one folder, Glyphorama.scr (still one
# self-contained GUI program, as scripts/check-program.sh checks), README.txt
# saying how to install it and where its settings file lives, and the
# licence, both texts with Windows line ends; SHA256SUMS beside it checks it.
#
# usage: zip_contents_test.sh PACKAGE_DIR EXPECTED_NAME SOURCE_DIR
set -euo pipefail
folder=$1
name=$2
source=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

zip=$folder/$name
[[ -f $zip ]] || { echo "FAIL: no $name in $folder: $(ls "$folder")" >&2; exit 1; }
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check the release file"
grep -q "  $name\$" "$folder/SHA256SUMS" || fail "SHA256SUMS does not list $name"

top=${name%.zip}
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/Glyphorama.scr" "$top/LICENSE.txt" "$top/README.txt" | sort)
[[ $listing == "$expected" ]] || fail "the release file holds $(tr '\n' ' ' <<<"$listing")"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
"$source/scripts/check-program.sh" "$unpacked/$top/Glyphorama.scr" >/dev/null ||
  fail "Glyphorama.scr in the release file is not one self-contained program"

for text in README.txt LICENSE.txt; do
  file=$unpacked/$top/$text
  [[ -f $file ]] || continue
  # Every line ends in CR LF.
  if grep -qv $'\r$' "$file"; then
    fail "$text has lines without Windows line ends"
  fi
done
[[ -f $unpacked/$top/LICENSE.txt ]] &&
  { tr -d '\r' <"$unpacked/$top/LICENSE.txt" | cmp -s - "$source/LICENSE" ||
    fail "LICENSE.txt is not the licence"; }
readme=$(tr -d '\r' <"$unpacked/$top/README.txt" 2>/dev/null || true)
for needed in 'Glyphorama\.ini' 'same folder as\s+Glyphorama\.scr' 'right-click Glyphorama\.scr and choose Install' \
              'Windows folder'; do
  grep -Pzq "$needed" <<<"$readme" || fail "README.txt does not say: $needed"
done

((failures == 0)) || exit 1
echo "PASS: $name holds the program, its README.txt and the licence"
