#!/usr/bin/env bash
# The kit installed into a prefix of its own and run as a player runs it: from a folder that has
# nothing to do with the build or the installation, without a display and without any folder
# setting. Everything the programs write lands in that folder, nothing in the installation.
set -euo pipefail
build=$1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/kit prefix"  # a blank in the path, as players' folders have
cmake --install "$build" --prefix "$prefix" >/dev/null

unset DISPLAY WAYLAND_DISPLAY PLATESHOP_VIDEO PLATESHOP_INPUT PLATESHOP_PIXEL_FORMAT \
      BF_DATA MG3_DATA MG3_TEMP MG3_DEBUG MG3_PREFS MG3_TACTICS MG3_TRAINING MG3_HISTORY \
      MG3_PICTURES MG3_SOUNDS MG3_HELP MG3_QSTART SDL_VIDEODRIVER
export LC_ALL=C XDG_RUNTIME_DIR=$scratch
mkdir "$scratch/player"
cd "$scratch/player"

fail() { echo "FAIL: $*" >&2; exit 1; }
installed_files() { (cd "$prefix" && find . | sort); }
before=$(installed_files)

# Every program says what it takes, without data or a display.
for program in plateshop hollinify leaguediff exepatcher fntmake ldbmake; do
  [[ -x "$prefix/bin/$program" ]] || fail "$program was not installed"
  status=0
  output=$(timeout 60 "$prefix/bin/$program" --help </dev/null 2>"$scratch/errors") || status=$?
  [[ $status -eq 0 ]] || fail "$program --help ends with $status: $(cat "$scratch/errors")"
  [[ -n "$output" ]] || fail "$program --help prints nothing"
done
# Read whole first: grep -q stops reading at its match, and a program still writing would die of
# the closed pipe.
help_text=$("$prefix/bin/plateshop" --help)
grep -q "^Exit codes:" <<<"$help_text" || fail "plateshop --help lists no exit codes"
[[ -z "$(ls -A)" ]] || fail "--help wrote into the current folder: $(ls -A)"

# A batch run over a folder with a blank in its name, with a sample bitmap of the kit.
mkdir "My Pictures"
cp "$prefix/share/matchgrid-kit/pictures/crest_800x600.bmp" "My Pictures/Crest.bmp"
status=0
timeout 60 "$prefix/bin/plateshop" -hy "My Pictures" 2>"$scratch/errors" || status=$?
[[ $status -eq 0 ]] || fail "the batch run ends with $status: $(cat "$scratch/errors")"
grep -q "^Plateshop: 1 files have been converted$" "$scratch/errors" ||
  fail "no count of converted files: $(cat "$scratch/errors")"
[[ $(stat -c %s "My Pictures/Crest.HSR") -eq $((48 + 258 * 336 * 2)) ]] ||
  fail "no history picture beside the bitmap"

# The editor itself, with no window and no input: it starts its buffers from the installed
# default pictures and ends.
rm -f ./~*
status=0
timeout 60 "$prefix/bin/plateshop" 2>"$scratch/errors" || status=$?
[[ $status -eq 0 ]] || fail "the editor ends with $status: $(cat "$scratch/errors")"
cmp -s "~BG.RGN" "$prefix/share/matchgrid-kit/data/default_pic.rgn" ||
  fail "the background buffer is not the installed default picture"
cmp -s "~HELP.RGN" "$prefix/share/matchgrid-kit/help/help.rgn" ||
  fail "the help buffer is not the installed default picture"
[[ -f msg.out ]] || fail "no message log in the current folder"

[[ "$(installed_files)" == "$before" ]] || fail "a program wrote into the installation"
echo "PASS"
