#!/usr/bin/env bash
# The window, sound and printing libraries are opened when first used, never by the loader when
# the program starts: a batch run or a plain start must not pay for loading them.
set -euo pipefail
program=$1
needed=$(readelf -d "$program" | grep NEEDED || true)
if grep -E 'SDL2|cairo|cups|fontconfig' <<<"$needed"; then
  echo "start_libraries: $program asks the loader for the libraries above at start" >&2
  exit 1
fi
