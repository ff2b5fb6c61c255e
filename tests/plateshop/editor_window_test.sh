#!/usr/bin/env bash
# The editor used by mouse and keyboard in a real window on a virtual X display, as a player uses
# it: a bitmap loaded through the Load menu and the file screen becomes the background; saved
# under a new name, it is there as a picture file; another bitmap converted over it, the saved
# picture loaded back gives the same buffer; both viewers and the picture test screen open and
# close; the exit dialog's No stays and its Yes ends the editor with exit code 0.
# Skipped (exit code 77) without the X tools. With a folder as third argument, a picture of each
# screen is left there as it is reached (the README's pictures).
set -euo pipefail
plateshop=$(realpath "$1")
data=$(realpath "$2")
shots=${3:+$(realpath "$3")}
export BF_DATA=$data MG3_DATA=$data MG3_HISTORY=$data/../history MG3_HELP=$data/../help LC_ALL=C
# Under the sanitizers: the window system's libraries, which SDL loads and unloads, keep some
# memory to the end; their leaks cannot even be named once they are unloaded, and are not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

source "$(dirname "$0")/../common/x_session.sh" "$@"
export MG3_PICTURES=$scratch/pictures
mkdir -p pictures bitmaps
cp "$data/../pictures/crest_800x600.bmp" bitmaps/crest.bmp
cp "$data/../pictures/pitch_1280x800.bmp" bitmaps/pitch.bmp

fail() {
  echo "FAIL: $*" >&2
  [[ -f msg.out ]] && { echo "--- msg.out:" >&2; cat msg.out >&2; }
  [[ -s errors.txt ]] && { echo "--- the editor's standard error:" >&2; cat errors.txt >&2; }
  exit 1
}

"$plateshop" 2>errors.txt &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^Picture Editor$' | head -n 1)
[[ -n "$window" ]] || fail "no window titled Picture Editor"

picture() { import -window "$window" -depth 8 rgb:- 2>/dev/null | md5sum; }

# Waits until what the window shows differs from $1 and stays still; false after 30 seconds
# (a loaded machine, a build beside the tests, can take seconds).
changed_from() {
  local before=$1 now previous= deadline=$((SECONDS + 30))
  while (( SECONDS < deadline )); do
    now=$(picture)
    if [[ "$now" != "$before" && "$now" == "$previous" ]]; then return 0; fi
    previous=$now
    sleep 0.2
  done
  return 1
}

# Keeps a picture of the window as $1.png when pictures are wanted.
keep() {
  [[ -n "$shots" ]] && import -window "$window" "$shots/$1.png"
  return 0
}

# Clicks at ($1, $2) and waits until the window shows something else; $3 says what was expected.
click() {
  local before
  before=$(picture)
  xdotool mousemove --window "$window" "$1" "$2" click 1
  changed_from "$before" || fail "nothing changed after clicking at $1,$2: $3"
}

# Types $1 into the edit box at ($2, $3) and presses Return.
type_into() {
  local before
  before=$(picture)
  xdotool mousemove --window "$window" "$2" "$3" click 1
  sleep 0.3
  xdotool type --window "$window" --delay 40 "$1"
  xdotool key --window "$window" Return
  changed_from "$before" || fail "nothing changed after typing $1"
}

# Whether file $1 exists with $2 bytes.
has_size() { [[ -f "$1" && $(stat -c %s "$1") -eq $2 ]]; }
differs() { ! cmp -s "$1" "$2"; }

# The first picture: the editor over the background buffer.
deadline=$((SECONDS + 30))
until [[ -f "~BG.RGN" ]] && changed_from "" ; do
  (( SECONDS < deadline )) || fail "the editor never showed its screen"
done
sleep 1
keep editor
background_size=$((48 + 2 * 1280 * 800))

# Where things are on the screens: the menubar entries, the file screen's boxes and buttons;
# a question's No and the file screen's Cancel share the left half of the button row.
load=(45 123) save=(45 164)
load_background_bitmap=(130 133) load_background_image=(130 208) save_background=(130 174)
directory_box=(500 155) first_entry=(445 256) second_entry=(445 302) ok=(617 572)
test_history=(45 204) test_help=(45 245) test_pictures=(45 285) exit_entry=(45 326)

# Load / Background Bitmap: the file screen, its folder typed, the crest chosen.
click "${load[@]}" "the Load menu"
keep load_menu
click "${load_background_bitmap[@]}" "the file screen for a background bitmap"
type_into bitmaps "${directory_box[@]}"
keep file_screen
before_conversion=$(md5sum "~BG.RGN")
click "${first_entry[@]}" "choosing crest"
click "${ok[@]}" "back to the editor"
eventually has_size "~BG.RGN" "$background_size" || fail "~BG.RGN was not written"
[[ "$(md5sum "~BG.RGN")" != "$before_conversion" ]] || fail "the crest did not reach ~BG.RGN"
keep converted

# Save / Background under a new name, into the pictures folder.
click "${save[@]}" "the Save menu"
click "${save_background[@]}" "the file screen for saving"
type_into crest 500 213
eventually has_size pictures/crest.RGN "$background_size" || fail "pictures/crest.RGN was not saved"
cmp -s "~BG.RGN" pictures/crest.RGN || fail "the saved picture differs from the buffer"

# Saving under that name again asks first; No keeps the file screen, Escape cancels it (and only
# it: the editor stays).
click "${save[@]}" "the Save menu"
click "${save_background[@]}" "the file screen for saving"
type_into crest 500 213
keep question
click 358 572 "No to replacing"
before=$(picture)
xdotool key --window "$window" Escape
changed_from "$before" || fail "Escape did not leave the file screen"
kill -0 "$pid" 2>/dev/null || fail "Escape on the file screen ended the editor"

# Another bitmap over it, then the saved picture loaded back.
click "${load[@]}" "the Load menu"
click "${load_background_bitmap[@]}" "the file screen for a background bitmap"
click "${second_entry[@]}" "choosing pitch"
click "${ok[@]}" "back to the editor"
eventually differs "~BG.RGN" pictures/crest.RGN ||
  fail "the pitch did not replace the crest in ~BG.RGN"
click "${load[@]}" "the Load menu"
click "${load_background_image[@]}" "the file screen for a background picture"
click "${first_entry[@]}" "choosing the saved crest"
click "${ok[@]}" "back to the editor"
eventually cmp -s "~BG.RGN" pictures/crest.RGN ||
  fail "loading the saved picture did not bring the crest back"

# The two viewers and the picture test screen, each closed again.
click "${test_history[@]}" "the history viewer"
keep history_viewer
click 445 502 "closing the history viewer"
click "${test_help[@]}" "the help viewer"
keep help_viewer
click 445 467 "closing the help viewer"
click "${test_pictures[@]}" "the picture test screen"
keep picture_test
click 445 572 "closing the picture test screen (its Ok is in the middle)"

# Exit: No stays, Yes ends the run.
click "${exit_entry[@]}" "the exit dialog"
keep exit_dialog
click 358 572 "No"
kill -0 "$pid" 2>/dev/null || fail "No ended the editor"
click "${exit_entry[@]}" "the exit dialog again"
xdotool mousemove --window "$window" 705 572 click 1
ended() { ! kill -0 "$pid" 2>/dev/null; }
eventually ended || fail "Yes did not end the editor"
status=0
wait "$pid" || status=$?
pid=
[[ $status -eq 0 ]] || fail "exit code $status after Yes"
echo "PASS"
