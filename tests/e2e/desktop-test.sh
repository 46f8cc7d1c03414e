#!/usr/bin/env bash
# End-to-end checks of what a window manager decides: where windows go, which one has the keyboard,
# minimising, stacking, what reaches the program of a click. Each case starts an X display of its own
# with the window manager named (openbox, or metacity under a session bus of its own), then the whole
# program on the simulated unit, and reads places and states from the window manager's side.
#
#   desktop-test.sh <program> <resource archive> <case> <openbox|metacity>
#   cases: reverb-pair, float-mode, control-click, minimise, open-minimised, about-focus, drag-tooltip,
#          stacking
set -u
PROGRAM=$(realpath "$1")
RESOURCES=$(realpath "$2")
CASE=$3
WM=$4
. "$(dirname "$0")/lib.sh"
# lib.sh gives each case a runtime folder of its own (the one-copy lock and the open-request socket),
# so cases run side by side.
export GSETTINGS_BACKEND=memory

MAIN_W=640 MAIN_H=404
LOST='^FireWire Connection Lost$'
EQ1='^ EQ - Analog Input 1$'
REVERB1='^ Reverb - Analog Input 1$'
REVERB2='^ Reverb - Analog Input 2$'
# Controls of the main page: Reverb Panel, Float Mode, the fader "Input/Playback mix for 1&2" and the
# knob "Input 1 Level" (the first input's gain).
REVERB_AT="602 249" FLOAT_AT="624 369" FADER_Y=289 KNOB_AT="53 204"
# The fader's track on the main page (x y width height).
FADER_AREA="18 282 113 16"

# The program under the window manager, its main window in MAIN.
start_on_desktop() {  # start_on_desktop <run name>
  own_display_with_wm "$WM" || return 1
  start_program "$1"
  wait_until 15 main_window_is "$PID" "$MAIN_W" "$MAIN_H" || { fail "$WM: the main window comes up"; return 1; }
  MAIN=$(main_window "$PID")
  wait_until 5 painted "$MAIN"
  sleep 0.5
}
shown_main() { main_window "$PID"; }
# Float Mode, pressed on the shown main window; FRAME is the frame shown after it.
press_float() {
  local before
  before=$(shown_main)
  # shellcheck disable=SC2086
  click_page "$before" "$MAIN_H" $FLOAT_AT
  other() { FRAME=$(shown_main); [ -n "$FRAME" ] && [ "$FRAME" != "$before" ] && viewable "$FRAME"; }
  wait_until 5 other || { fail "$WM: Float Mode shows the other frame"; return 1; }
  sleep 0.5
}
rect() { outer_rect "$1"; echo "$OX,$OY ${OW}x$OH"; }

case_reverb_pair() {
  start_on_desktop reverb || return
  local round first second
  for round in first moved; do
    if [ "$round" = moved ]; then
      # The first window somewhere else, then the pair closed and opened again.
      xdotool windowmove "$first" 600 300
      sleep 0.5
      # shellcheck disable=SC2086
      click_page "$MAIN" "$MAIN_H" $REVERB_AT
      wait_until 5 no_window "$PID" "$REVERB1"
    fi
    # shellcheck disable=SC2086
    click_page "$MAIN" "$MAIN_H" $REVERB_AT
    both() { has_window "$PID" "$REVERB1" && has_window "$PID" "$REVERB2"; }
    wait_until 5 both || { fail "$WM $round: Reverb Panel opens both reverb windows"; return; }
    first=$(windows "$PID" "$REVERB1" | head -1)
    second=$(windows "$PID" "$REVERB2" | head -1)
    wait_until 5 viewable "$second"
    sleep 0.5
    local x y h
    outer_rect "$first"
    x=$OX y=$OY h=$OH
    echo "$WM $round: first reverb window $(rect "$first"), second $(rect "$second")"
    outer_rect "$second"
    check "$WM $round: the second reverb window is 16 pixels below the first, its frame as wide and high" \
      [ "$OX,$OY ${OW}x$OH" = "$x,$(( y + h + 16 )) ${OW}x$h" ]
  done
  screenshot root "reverb-pair-$WM"
}

case_float_mode() {
  start_on_desktop float || return
  local standard=$MAIN frame=$MAIN switch x bottom
  # Switches with the shown frame dragged elsewhere before each; the last two partly off the screen,
  # where a window manager pulls a window it maps back onto the screen (metacity keeps it from going there).
  for switch in "100 150" "500 500" "200 300" "-300 200" "-300 200"; do
    # shellcheck disable=SC2086
    xdotool windowmove "$frame" $switch
    sleep 0.5
    outer_rect "$frame"
    x=$OX bottom=$(( OY + OH ))
    echo "$WM: before the switch $(rect "$frame")"
    press_float || return
    echo "$WM: after it $(rect "$FRAME")"
    outer_rect "$FRAME"
    check "$WM: after a switch from $switch the other frame takes the place (left edge and bottom)" \
      [ "$OX $(( OY + OH ))" = "$x $bottom" ]
    check "$WM: the frame shown has the keyboard focus" wait_until 3 active "$FRAME"
    frame=$FRAME
    [ "$frame" = "$standard" ] && screenshot root "float-mode-two-switches-$WM"
  done
}

case_control_click() {
  start_on_desktop reset || return
  # The fader starts at its default (all playback): the unit's gain of playback 1&2 in mix 1&2 (item
  # 36). Drawn to the left it lowers the gain; a Control-click on it sets it back to its default.
  local before=0 after=0
  has_gain() { control state && before=$(unit_item 36) && [ "$before" -gt 0 ]; }
  check "$WM: the unit has the playback gain" wait_until 10 has_gain
  drag_page "$MAIN" "$MAIN_H" 124 "$FADER_Y" 30 "$FADER_Y"
  lowered() { control state && after=$(unit_item 36) && [ "$after" -lt "$before" ]; }
  check "$WM: the dragged fader lowers the gain" wait_until 5 lowered
  local top
  top=$(menu_height "$MAIN" "$MAIN_H")
  xdotool mousemove --window "$MAIN" 60 $(( FADER_Y + top )) sleep 0.2 keydown ctrl sleep 0.1 click 1 sleep 0.1 keyup ctrl
  reset() { control state && [ "$(unit_item 36)" -eq "$before" ]; }
  check "$WM: a Control-click on the fader sets it back to its default" wait_until 5 reset
  echo "$WM: item 36 at start $before, after the drag $after, after the Control-click $(unit_item 36)"
  screenshot "$MAIN" "control-click-reset-$WM"
}

case_minimise() {
  start_on_desktop minimise || return
  press_float || return
  local floating=$FRAME reverb
  # shellcheck disable=SC2086
  click_page "$floating" "$MAIN_H" $REVERB_AT
  wait_until 5 has_window "$PID" "$REVERB1" || { fail "$WM: the reverb windows open"; return; }
  reverb=$(windows "$PID" "$REVERB1" | head -1)
  wait_until 5 viewable "$reverb"
  local window
  for window in "$floating" "$reverb"; do
    echo "$WM: $(xprop -id "$window" WM_NAME _NET_WM_WINDOW_TYPE _NET_WM_ALLOWED_ACTIONS | tr '\n' ' ')"
  done
  for window in "$reverb" "$floating"; do
    xdotool windowminimize "$window"
    sleep 1
    back() { viewable "$floating" && viewable "$reverb"; }
    check "$WM: minimising $(xprop -id "$window" WM_NAME | sed 's/.*= //') leaves the floating frame and the panel on the screen" \
      wait_until 3 back
  done
  # A second launch without a file brings the running copy's shown frame forward, out of a minimised
  # state (the standard frame, which has a taskbar entry), and says that a copy runs.
  press_float || return
  local standard=$FRAME
  xdotool windowminimize "$standard"
  wait_until 3 eval "! viewable $standard"
  HOME=$RUN/home XDG_CONFIG_HOME=$RUN/config VELBRIN_RESOURCES=$RESOURCES \
    VELBRIN_TEST_DIALOGS=$WORK/second-dialogs.log "$PROGRAM" >"$WORK/second-out.log" 2>&1 &
  local second=$!
  PIDS+=("$second")
  check "$WM: the second launch ends by itself" wait_exit "$second" 15
  check "$WM: it says that a copy runs" grep -qP '^box\tError\tAnother copy of VelbrinControl is already running\.\t' \
    "$WORK/second-dialogs.log"
  check "$WM: the running copy's frame is back on the screen" wait_until 5 viewable "$standard"
  check "$WM: with the keyboard focus" wait_until 3 active "$standard"
}

# The pixels of an area of the main page, as text (one line per pixel).
page_pixels() {  # page_pixels <window> <x> <y> <width> <height>
  local top
  top=$(menu_height "$1" "$MAIN_H")
  import -window "$1" -crop "$4x$5+$2+$(( $3 + top ))" +repage txt:- 2>/dev/null | tail -n +2 | cut -d' ' -f2-
}

case_open_minimised() {
  start_on_desktop open || return
  kill -TERM "$PID"
  wait_exit "$PID" 15
  # The mix to open: the one written at exit with "Input/Playback mix for 1&2" (main parameter 9,
  # word 8 + 9) at 0.0, all input, so the unit's gain of playback 1&2 in mix 1&2 (item 36) goes to 0.
  local mix=$RUN/Live.vlbx
  cp "$(default_mix)" "$mix"
  set_mix_word "$mix" 17 0
  start_program open
  wait_until 15 main_window_is "$PID" "$MAIN_W" "$MAIN_H" || { fail "$WM: the main window comes up again"; return; }
  MAIN=$(main_window "$PID")
  wait_until 5 painted "$MAIN"
  has_gain() { control state && [ "$(unit_item 36)" -gt 0 ]; }
  wait_until 10 has_gain
  sleep 0.5
  local place fader
  place=$(rect "$MAIN")
  # shellcheck disable=SC2086
  fader=$(page_pixels "$MAIN" $FADER_AREA)
  xdotool windowminimize "$MAIN"
  wait_until 3 eval "! viewable $MAIN" || { fail "$WM: the main window minimises"; return; }
  sleep 0.5
  # What a file manager's "Open with" does while the window is minimised. What the window shows of the
  # fader is sampled for 1.5 s; a sample counts once the window shows the page with the mix it had or
  # with the one loaded (not an empty or a narrow window).
  local start times=() samples=()
  start=$(now_ms)
  HOME=$RUN/home XDG_CONFIG_HOME=$RUN/config VELBRIN_RESOURCES=$RESOURCES \
    VELBRIN_TEST_DIALOGS=$WORK/second-dialogs.log "$PROGRAM" "$mix" >"$WORK/second-out.log" 2>&1 &
  local second=$!
  PIDS+=("$second")
  while [ $(( $(now_ms) - start )) -lt 1500 ]; do
    if viewable "$MAIN"; then
      # shellcheck disable=SC2086
      samples+=("$(page_pixels "$MAIN" $FADER_AREA | md5sum)")
      times+=("$(( $(now_ms) - start ))")
    fi
    sleep 0.01
  done
  check "$WM: the second launch hands the file over and ends" wait_exit "$second" 15
  gain_gone() { control state && [ "$(unit_item 36)" -eq 0 ]; }
  check "$WM: the running copy loads the file and sends its mix to the unit" wait_until 10 gain_gone
  moved() {
    local now
    # shellcheck disable=SC2086
    now=$(page_pixels "$MAIN" $FADER_AREA)
    [ "$(grep -c . <<<"$now")" -eq "$(grep -c . <<<"$fader")" ] && [ "$now" != "$fader" ]
  }
  # The page is shown again once the load has ended.
  check "$WM: it shows the loaded mix (the fader moved)" wait_until 5 moved
  local before after i back=-1
  before=$(md5sum <<<"$fader")
  # shellcheck disable=SC2086
  after=$(page_pixels "$MAIN" $FADER_AREA | md5sum)
  for i in "${!samples[@]}"; do
    if [ "${samples[i]}" = "$before" ] || [ "${samples[i]}" = "$after" ]; then
      back=${times[i]}
      break
    fi
  done
  echo "$WM: the minimised window shows its page again $back ms after the launch with a file"
  check "$WM: within 0.6 s" [ "$back" -ge 0 -a "$back" -le 600 ]
  echo "$WM: before $place, after $(rect "$MAIN")"
  whole() { [ "$(rect "$MAIN")" = "$place" ] && main_window_is "$PID" "$MAIN_W" "$MAIN_H"; }
  check "$WM: the window comes back whole, at its size and place" whole
  check "$WM: without a box" [ ! -s "$RUN/dialogs.log" ]
  screenshot root "open-minimised-$WM"
}

case_about_focus() {
  REAL_DIALOGS=1 start_on_desktop focus || return
  local frame pass
  about_box() { [ -n "$(for id in $(windows "$PID" '^VelbrinControl$'); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "$id"; done)" ]; }
  for pass in floating standard; do
    press_float || return
    frame=$FRAME
    check "$WM $pass: the frame shown after Float Mode has the keyboard focus" wait_until 3 active "$frame"
    xdotool key F1
    check "$WM $pass: F1 opens the About box" wait_until 5 about_box
    xdotool key Return
    wait_until 5 eval "! about_box"
    check "$WM $pass: the frame has the keyboard focus again when the box goes" wait_until 3 active "$frame"
    xdotool key F1
    check "$WM $pass: F1 opens it again" wait_until 5 about_box
    xdotool key Return
    wait_until 5 eval "! about_box"
  done
}

case_drag_tooltip() {
  start_on_desktop tooltip || return
  tooltip() { [ -n "$(for id in $(xdotool search --onlyvisible --pid "$PID" '' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$id"; done)" ]; }
  local top x y
  top=$(menu_height "$MAIN" "$MAIN_H")
  read -r x y <<<"$KNOB_AT"
  local i
  for (( i = 4; i >= 0; i-- )); do
    xdotool mousemove --window "$MAIN" $(( x + 3 * i )) $(( y + top )) sleep 0.05
  done
  check "$WM: resting on a knob shows its name" wait_until 3 tooltip
  xdotool mousemove --window "$MAIN" 300 20 sleep 0.8
  xdotool mousemove --window "$MAIN" "$x" $(( y + top )) sleep 0.2 mousedown 1 sleep 0.1
  for (( i = 1; i <= 4; i++ )); do
    xdotool mousemove --window "$MAIN" "$x" $(( y + top - 3 * i )) sleep 0.05
  done
  sleep 1.5
  check "$WM: no tooltip while the knob is held and the pointer rests" eval "! tooltip"
  screenshot root "drag-pause-$WM"
  xdotool mouseup 1
}

case_stacking() {
  start_on_desktop stacking || return
  local main=$MAIN
  # Input 1's lower effect button (42..56, 124..138 on the main page) opens its EQ.
  click_page "$main" "$MAIN_H" 49 131
  check "$WM: the EQ button opens the EQ" wait_until 5 has_window "$PID" "$EQ1"
  local eq
  eq=$(windows "$PID" "$EQ1" | head -1)
  [ -n "$eq" ] || return
  # Over the mixer's upper half, so that the screenshots show which one is on top.
  outer_rect "$main"
  xdotool windowmove "$eq" $(( OX + 60 )) $(( OY + 40 ))
  sleep 0.5
  # An inert spot of the main page: the heading of the input meters.
  click_page "$main" "$MAIN_H" 300 20
  sleep 0.5
  check "$WM: a click on the mixer leaves the EQ above it" above "$eq" "$main"
  screenshot root "eq-over-mixer-$WM"

  press_float || return
  local floating=$FRAME
  check "$WM: Float Mode: the open EQ is above the floating window" above "$eq" "$floating"
  click_page "$floating" "$MAIN_H" 300 20
  sleep 0.5
  check "$WM: a click on the floating window leaves the EQ above it" above "$eq" "$floating"

  control unplug
  check "$WM: unplugging the unit shows the connection-lost window" wait_until 10 has_window "$PID" "$LOST"
  local lost
  lost=$(windows "$PID" "$LOST" | head -1)
  click_page "$floating" "$MAIN_H" 300 20
  sleep 0.5
  [ -n "$lost" ] && check "$WM: the connection-lost window stays above the floating window" above "$lost" "$floating"
  control plug
  check "$WM: replugging hides it" wait_until 15 no_window "$PID" "$LOST"

  press_float || return
  check "$WM: Float Mode again: the standard window is back" [ "$FRAME" = "$main" ]
  check "$WM: the open EQ is above the standard window again" above "$eq" "$main"
  click_page "$main" "$MAIN_H" 300 20
  sleep 0.5
  check "$WM: a click on the mixer still leaves the EQ above it" above "$eq" "$main"

  click_page "$main" "$MAIN_H" 49 131
  check "$WM: one press of the EQ button closes the open EQ" wait_until 5 no_window "$PID" "$EQ1"
}

case "$CASE" in
  reverb-pair) case_reverb_pair ;;
  float-mode) case_float_mode ;;
  control-click) case_control_click ;;
  minimise) case_minimise ;;
  open-minimised) case_open_minimised ;;
  about-focus) case_about_focus ;;
  drag-tooltip) case_drag_tooltip ;;
  stacking) case_stacking ;;
  *) echo "unknown case $CASE"; exit 2 ;;
esac

if [ -n "${PID:-}" ] && alive "$PID"; then
  kill -TERM "$PID"
  check "$WM: the program ends on SIGTERM" wait_exit "$PID" 15
fi
if [ "$FAILED" -ne 0 ]; then
  for f in "$WORK"/*/err.log "$WORK"/*/dialogs.log "$WORK/wm.log"; do
    [ -s "$f" ] && { echo "--- $f"; grep -v '^[<>]\|^avcThread' "$f" | tail -n 20; }
  done
  exit 1
fi
