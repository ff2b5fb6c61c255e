#!/usr/bin/env bash
# The Windows build of the patcher under Wine, against the Linux build on the same synthetic
# release: the command line writes the same bytes and detects the same options; the dialog, used
# with the mouse on a virtual X display, applies the patch (with a box ticked by a click and the
# confirmation answered), shows it again with Detect and removes it with Uninstall.
# Arguments: exepatcher.exe, dialog_probe.exe, the Linux exepatcher and exepatcher_fixture, and
# optionally a folder for pictures of the dialog. Skipped (exit code 77) without Wine or X tools.
set -euo pipefail
windows_patcher=$(realpath "$1")
probe=$(realpath "$2")
linux_patcher=$(realpath "$3")
fixture=$(realpath "$4")
shots=${5:+$(realpath "$5")}
command -v wine >/dev/null || { echo "SKIP: wine is not installed"; exit 77; }
[[ -x "$linux_patcher" && -x "$fixture" ]] || { echo "SKIP: the host build has no patcher"; exit 77; }

source "$(dirname "$0")/../common/x_session.sh" "$@"
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all LC_ALL=C
wineboot -i >/dev/null 2>&1 || true

fail() {
  echo "FAIL: $*" >&2
  [[ -s errors.txt ]] && { echo "--- standard error:" >&2; cat errors.txt >&2; }
  exit 1
}
windows_path() { winepath -w "$1" 2>/dev/null; }
# Runs the Windows patcher on the install in folder $1 with the remaining arguments.
run_windows() {
  local folder=$1
  shift
  wine "$windows_patcher" --exe "$(windows_path "$folder/Mg0102.exe")" \
    --editor "$(windows_path "$folder/Editor/Mg0102ed.exe")" \
    --patch-dir "$(windows_path "$folder/patch-data")" "$@" 2>>errors.txt | tr -d '\r'
}
run_linux() {
  local folder=$1
  shift
  "$linux_patcher" --exe "$folder/Mg0102.exe" --editor "$folder/Editor/Mg0102ed.exe" \
    --patch-dir "$folder/patch-data" "$@"
}
for folder in release linux windows dialog; do "$fixture" "$folder"; done
options=(--start-year 2003 --speed x8 --idle laptop --window 1280x800 --patch-editor-year)

# The command line: the same bytes, the same options read back.
run_linux linux "${options[@]}" --harder-ai apply >/dev/null || fail "the Linux patcher failed"
run_windows windows "${options[@]}" --harder-ai apply >/dev/null || fail "the Windows patcher failed"
cmp -s linux/Mg0102.exe windows/Mg0102.exe || fail "the two builds patched differently"
cmp -s linux/Editor/Mg0102ed.exe windows/Editor/Mg0102ed.exe || fail "the editors differ"
cmp -s release/Mg0102.exe windows/Mg0102.exe && fail "the Windows patcher changed nothing"
diff <(run_linux linux detect | grep -v '^Executable') \
  <(run_windows windows detect | grep -v '^Executable') || fail "the builds detect differently"

# The dialog. Waits for the window titled $1; its id is the answer.
dialog_title="Hollin's MG0102 patcher v3.12"
window_of() { timeout 30 xdotool search --sync --name "^$1\$" | head -n 1; }
probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
# Clicks control $2 of the window titled $1 where it is on the screen.
click() {
  local where
  where=$(eventually_where "$1" "$2") || fail "no control $2 in the window '$1'"
  xdotool mousemove $where click 1
}
eventually_where() {
  local deadline=$((SECONDS + 30)) where
  until where=$(probe "$1" "$2" where) && [[ -n "$where" ]]; do
    (( SECONDS < deadline )) || return 1
    sleep 0.3
  done
  echo "$where"
}
keep() { [[ -n "$shots" ]] && import -window root "$shots/$1.png"; return 0; }
# Starts the dialog on the install in folder $1 with the remaining arguments.
start_dialog() {
  local folder=$1
  shift
  run_windows "$folder" "$@" &
  pid=$!
  [[ -n "$(window_of "$dialog_title")" ]] || fail "no dialog window"
}
# Waits for the dialog's program to end; its exit code must be 0.
dialog_ended() {
  local code=0
  wait "$pid" || code=$?
  pid=
  (( code == 0 )) || fail "the dialog's program ended with $code"
}

start_dialog dialog "${options[@]}"
keep dialog
[[ $(probe "$dialog_title" 111 checked) == 0 ]] || fail "harder AI ticked before the click"
click "$dialog_title" 111
[[ $(probe "$dialog_title" 111 checked) == 1 ]] || fail "the click did not tick harder AI"
click "$dialog_title" 100
window_of Note >/dev/null || fail "no confirmation"
keep confirmation
click Note 1
window_of 'OK!' >/dev/null || fail "no report after OK"
click 'OK!' 1
dialog_ended
cmp -s linux/Mg0102.exe dialog/Mg0102.exe || fail "the dialog patched otherwise than the command line"
cmp -s linux/Editor/Mg0102ed.exe dialog/Editor/Mg0102ed.exe || fail "the dialog left the editor"

start_dialog dialog
click "$dialog_title" 103
deadline=$((SECONDS + 30))
until [[ $(probe "$dialog_title" 105 text) == 2003 ]]; do
  (( SECONDS < deadline )) || fail "Detect did not show the start year"
  sleep 0.3
done
keep detected
[[ $(probe "$dialog_title" 108 selection) == 5 ]] || fail "Detect did not show the speed x8"
[[ $(probe "$dialog_title" 109 selection) == 2 ]] || fail "Detect did not show idle laptop"
[[ $(probe "$dialog_title" 111 checked) == 1 ]] || fail "Detect did not show harder AI"
click "$dialog_title" 101
window_of 'OK!' >/dev/null || fail "no report after Uninstall"
click 'OK!' 1
dialog_ended
cmp -s release/Mg0102.exe dialog/Mg0102.exe || fail "Uninstall did not restore the release"
run_linux linux uninstall >/dev/null || fail "the Linux patcher did not uninstall"
cmp -s linux/Editor/Mg0102ed.exe dialog/Editor/Mg0102ed.exe || fail "Uninstall left the editor"
echo "PASS"
