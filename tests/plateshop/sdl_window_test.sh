#!/usr/bin/env bash
# The editor in a real window on a virtual X display: the window is titled "Picture Editor",
# its client area is 1280 x 802 and shows the background picture, and a real Escape key press
# ends the editor with exit code 0 and a note in the log. Run once for each pixel layout.
set -euo pipefail
plateshop=$1
export BF_DATA=$2 MG3_DATA=$2 MG3_HISTORY=$2/../history MG3_HELP=$2/../help LC_ALL=C
# Under the sanitizers: the window system's libraries, which SDL loads and unloads, keep some
# memory to the end; their leaks cannot even be named once they are unloaded, and are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -wr" "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export XDG_RUNTIME_DIR=$scratch PLATESHOP_VIDEO=sdl

fail() { echo "FAIL: $*" >&2; exit 1; }

for layout in 565 555; do
  rm -f msg.out
  PLATESHOP_PIXEL_FORMAT=$layout "$plateshop" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Picture Editor$' | head -n 1)
  [[ -n "$window" ]] || fail "no window titled Picture Editor ($layout)"

  size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [[ "$size" == "1280x802" ]] || fail "client area is $size, not 1280x802 ($layout)"

  # The picture may take a moment to reach the screen: until then the window shows the white
  # root. The background picture is darker than that and not one plain colour.
  # A loaded machine (a build beside the tests) can take seconds: wait by the clock.
  deadline=$((SECONDS + 30))
  while (( SECONDS < deadline )); do
    shown=$(import -window "$window" -format '%[fx:mean<0.8 && standard_deviation>0.02]' info: \
            2>/dev/null || echo 0)
    [[ "$shown" == "1" ]] && break
    sleep 0.1
  done
  [[ "$shown" == "1" ]] || fail "the window does not show the background picture ($layout)"

  # A key press that arrives before the window has the focus is lost: press until it ends.
  deadline=$((SECONDS + 30))
  while kill -0 "$pid" 2>/dev/null && (( SECONDS < deadline )); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers Escape 2>/dev/null || true
    sleep 0.5
  done
  status=0
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit code $status after Escape ($layout)"
  grep -q "^'main'([0-9]*): main_window_proc() : user pressed Escape key $" msg.out ||
    fail "no Escape note in msg.out ($layout)"
done
echo "PASS"
