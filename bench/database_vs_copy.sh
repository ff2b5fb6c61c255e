#!/usr/bin/env bash
# The database layer against copying files: a synthetic database of 65 000 persons (the other
# tables at their usual sizes) opened and saved again, and the league extractor run over two
# such databases, each against `cp -r` of the database folder. Best of three rounds each.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
persons=65000
rounds=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/dbmake" --out "$work/plain" --persons "$persons" --random 11 >/dev/null
"$build/bin/dbmake" --out "$work/moved" --persons "$persons" --random 11 --move-clubs 200 \
  >/dev/null

now_ns() { date +%s%N; }

# Best time in nanoseconds of running "$@" `rounds` times, with `prepare` run untimed before each.
best_of() {
  local prepare=$1
  shift
  local best=
  for _ in $(seq "$rounds"); do
    $prepare
    local start end
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    end=$(now_ns)
    local took=$((end - start))
    if [[ -z "$best" || $took -lt $best ]]; then best=$took; fi
  done
  echo "$best"
}

fresh_copy() { rm -rf "$work/copy"; cp -r "$work/plain" "$work/copy"; }
no_copy() { rm -rf "$work/copy"; }
no_league_files() { rm -f "$work"/out/*.league; mkdir -p "$work/out"; }

copy=$(best_of no_copy cp -r "$work/plain" "$work/copy")
resave=$(best_of fresh_copy "$build/bin/dbresave" "$work/copy")
extract=$(best_of no_league_files bash -c "cd '$work/out' && '$build/bin/leaguediff' ../moved ../plain")

size=$(du -sh "$work/plain" | cut -f1)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
ms() { awk -v a="$1" 'BEGIN { printf "%.1f ms", a / 1e6 }'; }
echo "A database of $persons persons ($size), best of $rounds rounds:"
printf '  %-32s %10s\n' "cp -r of the folder" "$(ms "$copy")"
printf '  %-32s %10s  %s  cp -r\n' "open and save" "$(ms "$resave")" "$(ratio "$resave" "$copy")"
printf '  %-32s %10s  %s  cp -r\n' "leaguediff over two databases" "$(ms "$extract")" \
  "$(ratio "$extract" "$copy")"
