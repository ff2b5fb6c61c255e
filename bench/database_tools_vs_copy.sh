#!/usr/bin/env bash
# The database tools against copying files, at three sizes of synthetic database (6 500, 65 000
# and 200 000 persons; the other tables at their usual sizes): `hollinify --yes`, a plain open and
# save (`dbresave`), an open and save that changes every table (`dbresave --change-every-table`)
# and `leaguediff` over two databases, each against `cp -r` of the database folder in the same
# run. Times are the best of five runs, each on a fresh copy; peak memory is the largest resident
# size of the runs against the database's size on disk, whole and above what the program takes
# before it reads a database (its code and libraries, which weigh most at the smallest size).
#
#   bench/database_tools_vs_copy.sh [BUILD] [PERSONS...]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(6500 65000 200000)
rounds=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tool" "$work/out"
# The adjuster's own files: the start year, no nations to apply, no renamings.
printf '2010\n' >"$work/tool/hollinify.cfg"
: >"$work/tool/renamings.txt"

now_ns() { date +%s%N; }

make_database() {  # folder persons [dbmake options...]
  local folder=$1 persons=$2
  shift 2
  "$build/bin/dbmake" --out "$folder" --persons "$persons" --random 5 --reference-persons 0 "$@" \
    >/dev/null
  : >"$folder/euro.cfg"
  printf 'season 2001 2002 2003\n' >"$folder/player_setup.cfg"
}

# Best time in ns of `rounds` runs of "$@", with `prepare` run untimed before each.
best_of() {
  local prepare=$1
  shift
  local best= start took
  for _ in $(seq "$rounds"); do
    $prepare
    start=$(now_ns)
    "$@" >/dev/null 2>&1
    took=$(($(now_ns) - start))
    if [[ -z "$best" || $took -lt $best ]]; then best=$took; fi
  done
  echo "$best"
}

peak_kb=0
# Runs "$@" once more, untimed, after `prepare`, and keeps its peak resident size in peak_kb
# when it is the largest so far.
measure_memory() {
  local prepare=$1
  shift
  [[ -x /usr/bin/time ]] || return 0
  $prepare
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
  local kb
  kb=$(tail -n 1 "$work/rss")
  if ((kb > peak_kb)); then peak_kb=$kb; fi
}

run_in_subshell() { ("$@"); }
run_hollinify() { cd "$work/tool" && exec "$build/bin/hollinify" --yes "$work/copy"; }
run_leaguediff() { cd "$work/out" && exec "$build/bin/leaguediff" "$work/moved$persons" "$source"; }

fresh_copy() { rm -rf "$work/copy" && cp -r "$source" "$work/copy"; }
no_copy() { rm -rf "$work/copy"; }
no_league_files() { rm -f "$work"/out/*.league; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1e6 }'; }

# What the largest of the programs takes before it reads a database: its code and libraries.
peak_kb=0
measure_memory true "$build/bin/leaguediff" --help
alone_kb=$peak_kb

declare -A took
echo "The database tools against cp -r of the database folder, best of $rounds runs:"
printf '  %8s %8s %10s | %-21s | %-21s | %-21s | %-21s | %s\n' persons size "cp -r ms" \
  "hollinify --yes" "open + save" "open, change, save" "leaguediff" "peak memory"
for persons in "${sizes[@]}"; do
  source="$work/db$persons"
  make_database "$source" "$persons"
  make_database "$work/moved$persons" "$persons" --move-clubs 200
  bytes=$(du -sb "$source" | cut -f1)
  took[copy]=$(best_of no_copy cp -r "$source" "$work/copy")
  took[hollinify]=$(best_of fresh_copy run_in_subshell run_hollinify)
  took[resave]=$(best_of fresh_copy "$build/bin/dbresave" "$work/copy")
  took[change]=$(best_of fresh_copy "$build/bin/dbresave" --change-every-table "$work/copy")
  took[leaguediff]=$(best_of no_league_files run_in_subshell run_leaguediff)
  peak_kb=0
  measure_memory fresh_copy /usr/bin/env -C "$work/tool" "$build/bin/hollinify" --yes "$work/copy"
  measure_memory fresh_copy "$build/bin/dbresave" --change-every-table "$work/copy"
  measure_memory no_league_files /usr/bin/env -C "$work/out" "$build/bin/leaguediff" \
    "$work/moved$persons" "$source"
  row=""
  for work_name in hollinify resave change leaguediff; do
    row+=$(printf '| %7s ms %6sx ' "$(ms "${took[$work_name]}")" \
      "$(ratio "${took[$work_name]}" "${took[copy]}")")
  done
  printf '  %8s %7sM %10s %s | %5s MB %sx size, %sx above the program alone\n' "$persons" \
    "$((bytes / 1048576))" "$(ms "${took[copy]}")" "$row" "$((peak_kb / 1024))" \
    "$(ratio $((peak_kb * 1024)) "$bytes")" "$(ratio $(((peak_kb - alone_kb) * 1024)) "$bytes")"
  for work_name in copy hollinify resave change leaguediff; do
    eval "time_${work_name}_$persons=${took[$work_name]}"
  done
done

first=${sizes[0]}
last=${sizes[${#sizes[@]} - 1]}
if [[ "$first" != "$last" ]]; then
  echo "Growth from $first to $last persons ($(ratio "$last" "$first")x the persons):"
  for work_name in copy hollinify resave change leaguediff; do
    a="time_${work_name}_$first"
    b="time_${work_name}_$last"
    printf '  %-12s %sx the time\n' "$work_name" "$(ratio "${!b}" "${!a}")"
  done
fi
