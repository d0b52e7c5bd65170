#!/bin/bash
# with-wine.sh COMMAND [ARGS...]
#
# Runs one test under Wine in a world of its own: a fresh Wine prefix cloned
# from the build tree's template, its own Xvfb display (see display.sh, which
# with-display.sh shares for native programs), its own wineserver.
# Afterwards it stops every process it started, by pid, and removes the
# clone, also when the test fails or the run is interrupted. The exit code is
# the command's (124 when it ran out of time).
#
# COMMAND ending in .exe or .scr runs under wine64; anything else (a shell
# script, say) runs as it is, with WINEPREFIX and DISPLAY set for it.
#
# Environment it reads:
#   GLYPH_SCREEN=1024x768x24  size of the virtual screen
#   GLYPH_MONITORS=1024x768+0+0,800x600+1024+0
#                             several monitors side by side instead, on an
#                             Xorg display (see monitors-display.sh)
#   GLYPH_TIMEOUT=300         seconds before the command is stopped
#   GLYPH_COMPOSITOR=1        run xcompmgr, so layered windows blend on screen
#                             (0 turns it off)
#   GLYPH_USE_DISPLAY=1       use the caller's $DISPLAY instead of an Xvfb
#   GLYPH_LANG=ja_JP.UTF-8    locale of the Wine processes (ANSI code page 932)
#   GLYPH_KEEP_RUN=1          keep the run folder (prefix, logs) for a look
#   GLYPH_BUILD_DIR           build tree; found from COMMAND's path otherwise
#   GLYPH_WINE_TEMPLATE       template prefix; BUILD_DIR/wine-template otherwise
# Environment it gives the program (Windows paths): GLYPH_SCR, GLYPH_RUN_DIR
# (C:\glyph-run, with GLYPH_RUN_DIR_UNIX its Unix path), GLYPH_URL_LOG,
# GLYPH_DATA_DIR, GLYPH_PICTURES_DIR, GLYPH_DUMP_DIR and GLYPH_SCREEN.
set -uo pipefail

if (($# < 1)); then
  echo "usage: with-wine.sh COMMAND [ARGS...]" >&2
  exit 2
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$here/display.sh"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[[ -x $wineserver ]] || wineserver=/usr/lib/wine/wineserver

# The nearest folder at or above $1 that holds a CMake cache.
find_build_dir() {
  local dir=$1
  while [[ $dir != / && -n $dir ]]; do
    [[ -f $dir/CMakeCache.txt ]] && { printf '%s\n' "$dir"; return 0; }
    dir=$(dirname "$dir")
  done
  return 1
}

windows_path() {  # /a/b -> Z:\a\b
  local unix
  unix=$(realpath -m "$1")
  printf 'Z:%s' "${unix//\//\\}"
}

command_path=$1
if [[ $command_path == */* ]]; then
  command_path=$(realpath -m "$command_path")
fi
build_dir=${GLYPH_BUILD_DIR:-}
if [[ -z $build_dir ]]; then
  build_dir=$(find_build_dir "$(dirname "$command_path")") ||
    build_dir=$(find_build_dir "$PWD") ||
    { echo "with-wine: no build tree above $command_path or $PWD; set GLYPH_BUILD_DIR" >&2; exit 2; }
fi

# A Japanese locale where there is one; always a UTF-8 one, so that file
# names reach Wine intact.
if [[ -n ${GLYPH_LANG:-} ]]; then
  lang=$GLYPH_LANG
elif locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  lang=ja_JP.UTF-8
else
  lang=C.UTF-8
fi
export LANG=$lang LC_ALL=$lang
# One template per locale: Wine names some of the prefix's folders in it.
if [[ $lang == ja_JP.UTF-8 ]]; then
  template=${GLYPH_WINE_TEMPLATE:-$build_dir/wine-template}
else
  template=${GLYPH_WINE_TEMPLATE:-$build_dir/wine-template-$lang}
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
unset WINELOADER WINESERVER

"$here/wine/make-template.sh" "$template" || { echo "with-wine: no Wine template" >&2; exit 2; }

# --- the run's own world; everything below is undone by cleanup ---------
# Marks every process of this run, see run_processes.
make_run_dir "$build_dir/wine-runs" || { echo "with-wine: cannot make a run folder" >&2; exit 2; }
prefix=$run_dir/prefix
server_pid= server_dir= command_pid=

cleanup() {
  local status=$? i
  trap - EXIT INT TERM HUP
  if [[ -n $command_pid ]] && kill -0 "$command_pid" 2>/dev/null; then
    kill -TERM "$command_pid" 2>/dev/null
  fi
  # Every process of this run carries its mark: end them all by pid, the
  # server last but for the display. (wineserver -k would do the Wine part
  # but polls for the end in growing steps of a tenth of a second.)
  kill_run_processes "$run_dir" "$server_pid" "$xvfb_pid" "$compositor_pid"
  if [[ -n $server_pid ]]; then
    kill -TERM "$server_pid" 2>/dev/null
    wait_for_end "$server_pid" 500 || kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  # Once more, for a process that was being started meanwhile.
  for ((i = 0; i < 10; i++)); do
    [[ -z $(run_processes "$run_dir" | grep -vxF -e "$xvfb_pid" -e "$compositor_pid") ]] && break
    kill_run_processes "$run_dir" "$xvfb_pid" "$compositor_pid"
    sleep 0.02
  done
  # The server's socket folder outlives the server; it is ours alone.
  [[ $server_dir == */server-* ]] && rm -rf "$server_dir"
  end_run with-wine "$status"
}
trap_run_end cleanup

# Clone the template: hard links for the bulk, real copies of the files Wine
# rewrites in place (the registry hives and the system .ini files).
cp -al "$template" "$prefix" || exit 2
rm -f "$prefix"/*.reg
cp -p "$template"/*.reg "$prefix"/
for ini in "$prefix"/drive_c/windows/*.ini; do
  [[ -f $ini ]] && cp -p --remove-destination "$template/drive_c/windows/${ini##*/}" "$ini"
done

start_display with-wine || exit 2

export WINEPREFIX=$prefix

# A wineserver that stays up for the whole run, so that each program the test
# starts starts warm.
"$wineserver" -f -p >"$run_dir/wineserver.log" 2>&1 &
server_pid=$!
# Wait for its socket (in the folder it works in), so that the first program
# does not start a server of its own.
server_dir=
for ((i = 0; i < 1000; i++)); do
  kill -0 "$server_pid" 2>/dev/null || { echo "with-wine: wineserver did not start" >&2; exit 2; }
  if [[ -S /proc/$server_pid/cwd/socket ]]; then
    server_dir=$(readlink "/proc/$server_pid/cwd")
    break
  fi
  sleep 0.01
done

# The scratch folder lies on drive C: of the prefix: Wine's folder browser
# cannot open folders of drive Z: (it finds no volume behind the Unix root).
scratch=$prefix/drive_c/glyph-run
mkdir -p "$scratch"
: > "$run_dir/urls.txt"
scr=$build_dir/bin/Glyphorama.scr
export GLYPH_SCR=$(windows_path "$scr")
export GLYPH_RUN_DIR='C:\glyph-run'
export GLYPH_RUN_DIR_UNIX=$scratch
export GLYPH_URL_LOG=$(windows_path "$run_dir/urls.txt")
export GLYPH_URL_LOG_UNIX=$run_dir/urls.txt
export GLYPH_DATA_DIR=$(windows_path "$source_dir/tests/data")
export GLYPH_PICTURES_DIR=$(windows_path "$build_dir/e2e-pictures")
export GLYPH_DUMP_DIR=$(windows_path "$build_dir/e2e-dumps")

case $command_path in
  *.exe | *.EXE | *.scr | *.SCR) runner=("$wine" "$command_path") ;;
  *) runner=("$command_path") ;;
esac
shift

timeout --kill-after=10 "${GLYPH_TIMEOUT:-300}" "${runner[@]}" "$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit "$status"
