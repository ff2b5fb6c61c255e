#!/usr/bin/env bash
# The patcher against copying the file: `exepatcher apply` with every option on (1280 x 800,
# harder AI, the editor year, ...) on a synthetic 7 MB game executable, against `cp` of that
# executable. Best of five rounds, each on a fresh copy of the unpatched file. The patch sets
# are made from the synthetic release with `exepatcher make-set`.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=5
patcher="$build/bin/exepatcher"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sets" "$work/variants"

# A synthetic release: 7 MB of pseudo-random bytes with year constants (high byte 7) for the
# start-year set, and one changed copy per patch set from which make-set takes the rows.
python3 - "$work" <<'EOF'
import os, random, sys
work = sys.argv[1]
size = 0x6E0000
rng = random.Random(7)
release = bytearray(rng.getrandbits(8) for _ in range(size))
years = [0x41B93D] + [0x6C0000 + 16 * i for i in range(1, 129)]
for at in years:
    release[at:at + 2] = (2001).to_bytes(2, "little")
free = [at for at in range(0x660000, 0x6D5700) if at % 16 > 3]
rng.shuffle(free)
def variant(name, offsets):
    changed = bytearray(release)
    for at in offsets:
        changed[at] ^= 0x5A
    with open(os.path.join(work, "variants", name + ".exe"), "wb") as f:
        f.write(changed)
counts = [("main", 14742), ("harder_ai", 254), ("resolution", 706), ("wide_screen", 5),
          ("editor_probe", 4)]
for name, count in counts:
    variant(name, [free.pop() for _ in range(count)])
changed = bytearray(release)
for at in years:
    changed[at] = (changed[at] + 5) & 0xFF
with open(os.path.join(work, "variants", "start_year.exe"), "wb") as f:
    f.write(changed)
with open(os.path.join(work, "release.exe"), "wb") as f:
    f.write(release)
with open(os.path.join(work, "editor.exe"), "wb") as f:
    f.write(bytes(0xA0000))
EOF
for set in main harder_ai start_year resolution wide_screen editor_probe; do
  "$patcher" make-set "$work/release.exe" "$work/variants/$set.exe" "$work/sets/$set.set" >/dev/null
done

now_ns() { date +%s%N; }

# Best time in nanoseconds over `rounds` runs of copying or patching a fresh copy.
best_of() {
  local best=
  for _ in $(seq "$rounds"); do
    rm -f "$work/copy.exe"
    [[ "$1" == copy ]] || cp "$work/release.exe" "$work/copy.exe"
    local start end
    start=$(now_ns)
    if [[ "$1" == copy ]]; then
      cp "$work/release.exe" "$work/copy.exe"
    else
      "$patcher" --exe "$work/copy.exe" --editor "$work/editor.exe" --patch-dir "$work/sets" \
        --window 1280x800 --start-year 2010 --speed x8 --idle laptop \
        --disable-unprotected-contracts --harder-ai --coloured-attributes \
        --hide-non-public-bids --patch-editor-year apply >/dev/null
    fi
    end=$(now_ns)
    local took=$((end - start))
    if [[ -z "$best" || $took -lt $best ]]; then best=$took; fi
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v a="$1" 'BEGIN { printf "%.1f ms", a / 1e6 }'; }

copy=$(best_of copy)
run=$(best_of run)
echo "exepatcher apply (every option) against cp of a $(($(stat -c %s "$work/release.exe") / 1024)) KiB" \
  "executable, best of $rounds rounds:"
printf '  cp %10s  exepatcher apply %10s  %sx cp (aim: within 3x)\n' "$(ms "$copy")" "$(ms "$run")" \
  "$(ratio "$run" "$copy")"
