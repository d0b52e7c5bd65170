# monitors-display.sh: sourced by the rig. A display of several monitors
# side by side, for the tests that need them. Xvfb cannot give Wine more
# than one monitor at distinct places (it puts every head at 0,0, and with
# RandR it has one output), so this display is an Xorg server with the dummy
# video driver: one X screen whose RandR outputs DUMMY0..DUMMY15 Wine counts
# as monitors, each turned on with its own mode and place.
#
# Environment it reads:
#   GLYPH_MONITORS=1024x768+0+0,800x600+1024+0
#       the monitors, the first one the primary: WxH then its place, in the
#       coordinates the program sees (the primary's corner is 0,0 there, so
#       a monitor left of it has a negative x: 800x600-800+0). The depth is
#       24 bits.
#
# Needs xserver-xorg-core, xserver-xorg-video-dummy and x11-xserver-utils;
# Xorg must be allowed to run for the user (root is).

# monitor_field WxH+X+Y: "W H X Y" of one monitor, or nothing when the text is no
# monitor.
monitor_field() {
  [[ $1 =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} $((BASH_REMATCH[3])) $((BASH_REMATCH[4]))"
}

# monitors_config FILE WIDTH HEIGHT: the server's configuration, its screen
# as large as all monitors together.
monitors_config() {
  cat > "$1" <<EOF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
  Option "AllowEmptyInput" "true"
  Option "BlankTime" "0"
  Option "StandbyTime" "0"
  Option "SuspendTime" "0"
  Option "OffTime" "0"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $2 $3
    Modes "1024x768" "800x600"
  EndSubSection
EndSection
EOF
}

# add_monitor_mode OUTPUT W H: makes the mode "WxH" known to the output,
# with a 60 Hz modeline when the server has no mode of that size yet.
add_monitor_mode() {
  local name="$2x$3" line
  if ! xrandr -q | grep -qE "^ +$name "; then
    line=$(cvt "$2" "$3" 60 | sed -n 's/^Modeline "[^"]*" *//p')
    [[ -n $line ]] || return 1
    # shellcheck disable=SC2086  # the modeline's fields are separate words
    xrandr --newmode "$name" $line 2>/dev/null || true
  fi
  xrandr --addmode "$1" "$name" 2>/dev/null || true
}

# start_monitors_display NAME: the Xorg server with the monitors of
# GLYPH_MONITORS turned on and placed; sets xvfb_pid (the display server,
# stopped by the rig like its Xvfb), exports DISPLAY and GLYPH_SCREEN (the
# primary monitor's size). Logs go to run_dir. NAME prefixes the errors.
start_monitors_display() {
  local layouts layout fields i count=0 min_x=0 min_y=0 max_x=0 max_y=0
  local -a widths heights xs ys
  IFS=, read -ra layouts <<<"$GLYPH_MONITORS"
  for layout in "${layouts[@]}"; do
    fields=$(monitor_field "$layout") || { echo "$1: no monitor: $layout" >&2; return 1; }
    read -r "widths[count]" "heights[count]" "xs[count]" "ys[count]" <<<"$fields"
    ((xs[count] < min_x)) && min_x=${xs[count]}
    ((ys[count] < min_y)) && min_y=${ys[count]}
    count=$((count + 1))
  done
  if ((count == 0 || count > 16)); then
    echo "$1: GLYPH_MONITORS needs 1 to 16 monitors" >&2
    return 1
  fi
  # X places outputs at non-negative coordinates: the whole layout moves.
  for ((i = 0; i < count; i++)); do
    xs[i]=$((xs[i] - min_x))
    ys[i]=$((ys[i] - min_y))
    ((xs[i] + widths[i] > max_x)) && max_x=$((xs[i] + widths[i]))
    ((ys[i] + heights[i] > max_y)) && max_y=$((ys[i] + heights[i]))
  done

  local config=$run_dir/xorg.conf display_file=$run_dir/display number
  monitors_config "$config" "$max_x" "$max_y"
  : > "$display_file"
  Xorg -displayfd 3 -config "$config" -logfile "$run_dir/xorg.log" -noreset -nolisten tcp \
       -novtswitch -sharevts 3>"$display_file" >"$run_dir/xorg.out" 2>&1 &
  xvfb_pid=$!
  echo "$xvfb_pid" > "$run_dir/xorg.pid"
  number=$(display_number_from "$display_file" "$xvfb_pid")
  if [[ -z $number ]]; then
    echo "$1: Xorg did not start:" >&2
    cat "$run_dir/xorg.out" "$run_dir/xorg.log" >&2 2>/dev/null
    return 1
  fi
  export DISPLAY=:$number
  export GLYPH_DISPLAY_PID=$xvfb_pid

  local -a layout=()
  for ((i = 0; i < count; i++)); do
    add_monitor_mode "DUMMY$i" "${widths[i]}" "${heights[i]}" ||
      { echo "$1: no mode ${widths[i]}x${heights[i]}" >&2; return 1; }
    layout+=(--output "DUMMY$i" --mode "${widths[i]}x${heights[i]}" --pos "${xs[i]}x${ys[i]}")
    ((i == 0)) && layout+=(--primary)
  done
  if ! xrandr --fb "${max_x}x${max_y}" "${layout[@]}" >>"$run_dir/xorg.out" 2>&1; then
    echo "$1: the monitors could not be placed:" >&2
    cat "$run_dir/xorg.out" >&2
    return 1
  fi
  # Without a fresh probe the outputs turned on last do not read as
  # connected, and Wine sees fewer monitors.
  local connected
  for ((i = 0; i < 100; i++)); do
    connected=$(xrandr -q | grep -cE '^DUMMY[0-9]+ connected [^(]*[0-9]+x[0-9]+\+')
    ((connected == count)) && break
    sleep 0.02
  done
  if ((connected != count)); then
    echo "$1: $connected of $count monitors are on:" >&2
    xrandr -q >&2
    return 1
  fi
  export GLYPH_SCREEN="${widths[0]}x${heights[0]}x24"
}
