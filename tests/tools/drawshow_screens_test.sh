#!/usr/bin/env bash
# `drawshow screens` in a real window on a virtual X display, driven as a player drives it: a
# menu title pressed opens its menu and a press on an item chooses it; a press in an edit box
# starts editing, typed text and Tab end it and pass the focus to the next box; the player card
# dragged onto a target is dropped there. The demo writes one line per event to standard output.
# Skipped (exit code 77) without the X tools.
set -euo pipefail
drawshow=$1
export BF_DATA=$2 LC_ALL=C
# Under the sanitizers: the window system's libraries, which SDL loads and unloads, keep some
# memory to the end; their leaks cannot even be named once they are unloaded, and are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

source "$(dirname "$0")/../common/x_session.sh" "$@"
events=$scratch/events.txt

fail() {
  echo "FAIL: $*" >&2
  echo "--- what drawshow wrote:" >&2
  cat "$events" "$scratch/errors.txt" >&2 || true
  exit 1
}

# Waits until the events hold a line that is exactly $1; false after $2 seconds.
# A loaded machine (a build beside the tests) can take seconds: wait by the clock.
saw() {
  local deadline=$((SECONDS + ${2:-20}))
  while (( SECONDS < deadline )); do
    grep -qxF -- "$1" "$events" && return 0
    sleep 0.05
  done
  return 1
}

# Waits until the events hold the line $1 at least $2 times.
saw_times() {
  local deadline=$((SECONDS + 20))
  while (( SECONDS < deadline )); do
    (( $(grep -cxF -- "$1" "$events") >= $2 )) && return 0
    sleep 0.05
  done
  return 1
}

# Presses the left button at ($1, $2) in the window and holds it until the line $3 appears: the
# display sees a press only in a step of its loop while the button is down. The button stays
# down.
hold_until() {
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    saw "$3" 10 && return 0
    xdotool mouseup 1
  done
  fail "no '$3' after pressing at $1,$2"
}

press_until() {
  hold_until "$@"
  xdotool mouseup 1
}

"$drawshow" screens >"$events" 2>"$scratch/errors.txt" &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^Screens demo$' | head -n 1)
[[ -n "$window" ]] || fail "no window titled Screens demo"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The File title of the menu bar drops its menu; Open is its first item.
press_until 80 76 "opened: File"
press_until 80 104 "chosen: Open"

# A quick click, released before the demo's next step, still opens the View menu; a click
# beside it closes it again.
xdotool mousemove --window "$window" 213 76 click 1
saw "opened: View" || fail "a quick click on View did not reach the screen"
xdotool mousemove --window "$window" 1000 700 click 1
sleep 0.2

# The Name box starts with "Matchgrid"; Tab passes the focus on to the Club box.
press_until 700 146 "editing: Name"
xdotool type --delay 30 " FC"
xdotool key Tab
saw "edited: Name = Matchgrid FC" || fail "the typed text did not reach the Name box"
saw "editing: Club" || fail "Tab did not pass the focus to the Club box"

# The card follows the pointer as an outline and lands on the target under it.
hold_until 118 504 "dragging: Player card"
xdotool mousemove --window "$window" 300 520
xdotool mousemove --window "$window" 490 504
sleep 0.2
xdotool mouseup 1
saw "dropped: Player card on Pitch" || fail "the card was not dropped on the Pitch"

# The screens: on to the text screen, a phrase of its composite text, the modal screen with its
# progress bar, Back refused there, Close back to the text screen, Back to the first screen.
press_until 1180 76 "screen: Text"
press_until 420 144 "phrase: squad list"
press_until 1180 76 "screen: Progress"
press_until 893 76 "chosen: Back"
press_until 212 158 "chosen: Start work"
saw "progress: done" || fail "the modal screen's work did not finish"
[[ $(grep -c '^screen: ' "$events") -eq 3 ]] || fail "Back left the modal screen"
press_until 212 224 "chosen: Close"
saw_times "screen: Text" 2 || fail "Close did not bring the text screen back"
press_until 893 76 "chosen: Back"
saw_times "screen: Objects" 2 || fail "Back did not lead to the first screen"

# Escape ends the demo.
xdotool key Escape
deadline=$((SECONDS + 20))
while kill -0 "$pid" 2>/dev/null && (( SECONDS < deadline )); do sleep 0.1; done
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
echo "PASS"
