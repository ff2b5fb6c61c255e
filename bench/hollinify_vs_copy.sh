#!/usr/bin/env bash
# The whole adjuster against copying files: `hollinify --yes` on a synthetic database of 65 000
# persons, and on one of 6 500 to show how the cost grows with the size, each against `cp -r` of
# the same database folder. Best of three rounds, each on a fresh copy.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tool"
# The adjuster's own files: the start year, no nations to apply, no renamings.
printf '2010\n' >"$work/tool/hollinify.cfg"
: >"$work/tool/renamings.txt"

now_ns() { date +%s%N; }

make_database() {  # folder persons
  "$build/bin/dbmake" --out "$1" --persons "$2" --random 5 --reference-persons 0 >/dev/null
  : >"$1/euro.cfg"
  printf 'season 2001 2002 2003\n' >"$1/player_setup.cfg"
}

# Best time in nanoseconds over `rounds` runs of "$@" on a fresh copy of $source in $work/copy.
best_on_fresh_copy() {
  local best=
  for _ in $(seq "$rounds"); do
    rm -rf "$work/copy"
    [[ "$1" == copy ]] || cp -r "$source" "$work/copy"
    local start end
    start=$(now_ns)
    if [[ "$1" == copy ]]; then
      cp -r "$source" "$work/copy"
    else
      (cd "$work/tool" && "$build/bin/hollinify" --yes "$work/copy" >/dev/null 2>&1)
    fi
    end=$(now_ns)
    local took=$((end - start))
    if [[ -z "$best" || $took -lt $best ]]; then best=$took; fi
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$1" 'BEGIN { printf "%.1f ms", a / 1e6 }'; }

echo "hollinify --yes against cp -r of the database, best of $rounds rounds:"
declare -A ratios
for persons in 6500 65000; do
  source="$work/db$persons"
  make_database "$source" "$persons"
  copy=$(best_on_fresh_copy copy)
  run=$(best_on_fresh_copy run)
  ratios[$persons]=$(ratio "$run" "$copy")
  printf '  %6i persons: cp -r %10s  hollinify %10s  %sx cp -r\n' "$persons" "$(ms "$copy")" \
    "$(ms "$run")" "${ratios[$persons]}"
done
echo "  growth of the ratio from 6 500 to 65 000 persons: $(ratio "${ratios[65000]}" "${ratios[6500]}")x" \
  "(1.0 when the adjuster grows as the copy does)"
