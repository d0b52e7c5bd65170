#!/bin/bash
# make-template.sh TEMPLATE_DIR
# Creates the Wine prefix that every test run clones, once per build tree.
# Parallel first runs wait on a lock; the finished prefix appears under its
# final name in one rename, with a stamp naming what it was made from, so a
# changed set-up makes a fresh template.
set -euo pipefail

template=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[[ -x $wineserver ]] || wineserver=/usr/lib/wine/wineserver

stamp_text() {
  "$wine" --version
  printf 'lang=%s\n' "${LANG:-}"
  # The browser script is named by its path: a moved rig needs a new template.
  printf 'rig=%s\n' "$here"
  cat "$here/make-template.sh" "$here/tweaks.reg.in"
}
stamp=$(stamp_text | sha1sum | cut -d' ' -f1)

is_current() { [[ -f $template/.glyph-template && $(<"$template/.glyph-template") == "$stamp" ]]; }
is_current && exit 0

mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9
is_current && exit 0

started=$(date +%s%N)
work=$template.new
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX=$work WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display is needed to make a prefix; keep it off any display.
unset DISPLAY
# Our own server, so that its socket folder can be removed afterwards.
"$wineserver" -f >/dev/null 2>&1 &
server_pid=$!
for ((i = 0; i < 1000; i++)); do
  [[ -S /proc/$server_pid/cwd/socket ]] && break
  sleep 0.01
done
server_dir=$(readlink "/proc/$server_pid/cwd" || true)
timeout 300 "$wine" wineboot -i >/dev/null 2>&1

# Debian's Wine does not look in /usr/share/wine/fonts by itself.
cp /usr/share/wine/fonts/* "$work/drive_c/windows/Fonts/"

# REG_MULTI_SZ "ipagp.ttf,IPAPGothic" as regedit's hex(7) bytes.
fontlink=$(printf 'ipagp.ttf,IPAPGothic\0\0' | iconv -f UTF-8 -t UTF-16LE |
           od -An -v -tx1 | tr -s ' \n' ',,' | sed 's/^,//; s/,$//')
sed -e "s|@FONTLINK@|hex(7):$fontlink|" -e "s|@BROWSER@|$here/record-url.sh|" \
    "$here/tweaks.reg.in" | sed 's/$/\r/' |
  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } > "$work/glyph-tweaks.reg"
reg_windows_path="Z:${work//\//\\}\\glyph-tweaks.reg"
timeout 120 "$wine" regedit /S "$reg_windows_path" >/dev/null 2>&1
timeout 120 "$wineserver" -w
wait "$server_pid" 2>/dev/null || true
[[ $server_dir == */server-* ]] && rm -rf "$server_dir"

printf '%s\n' "$stamp" > "$work/.glyph-template"
# An outdated template is replaced only now, so it is missing for a moment.
if [[ -d $template ]]; then
  mv "$template" "$template.old.$$"
  mv "$work" "$template"
  rm -rf "$template.old.$$"
else
  mv "$work" "$template"
fi
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
printf 'with-wine: made the Wine template %s in %d ms\n' "$template" "$elapsed_ms" >&2
