#!/usr/bin/env bash
# Batch conversion against the I/O floor and a reference decoder: twenty 800 x 600 bitmaps
# converted by one `plateshop -b` run on the null back end (start-up included), against
#  - the I/O floor: bench/io_floor, one process that reads each bitmap once and writes a file of
#    the converted picture's size for it (plain writes, no sync, no rename). A converter cannot
#    do less I/O than that; the start of one process is in it too, as it is in plateshop's time.
#    plateshop pushes what it writes to the disk before it reports success, so that share of
#    its time is one the floor does not pay;
#  - the durable I/O floor: the same, with each written file pushed to the disk (fsync), as
#    plateshop's are: what the disk itself takes for the outputs, for reading the first ratio;
#  - ImageMagick decoding the same bitmaps and writing them as raw pixels, one call per bitmap
#    as a script would.
# Prints the time per picture of each, best of five rounds, and the ratios.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=20
rounds=5
# What -b writes for each bitmap: the region header and 1280 x 800 pixels of 16 bits.
region_bytes=$((48 + 1280 * 800 * 2))

# The convert that the project's install script brings; another may be asked for by name.
convert_program=${IMAGEMAGICK_CONVERT:-}
if [[ -z "$convert_program" ]]; then
  if [[ -x /usr/bin/convert ]]; then
    convert_program=/usr/bin/convert
  else
    convert_program=$(command -v convert || true)
  fi
fi
if [[ -z "$convert_program" ]]; then
  echo "batch_vs_convert: ImageMagick's convert is missing; scripts/install-deps installs it" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pictures" "$work/raw" "$work/editor" "$work/floor"
for i in $(seq 1 "$count"); do
  "$build/bin/picmake" --scene pitch --size 800x600 --variant "$i" \
    --out "$work/pictures/pitch_$(printf %02d "$i").bmp"
done

now_ns() { date +%s%N; }

convert_with_plateshop() {
  (cd "$work/editor" &&
    env -u MG3_DEBUG PLATESHOP_VIDEO=null BF_DATA="$build/data" MG3_DATA="$build/data" \
      XDG_RUNTIME_DIR="$work" "$build/bin/plateshop" -b "$work/pictures" 2>"$work/boxes.txt")
  if ! grep -qx "Plateshop: $count files have been converted" "$work/boxes.txt"; then
    echo "batch_vs_convert: plateshop did not convert every bitmap:" >&2
    cat "$work/boxes.txt" >&2
    exit 1
  fi
}

read_and_write_only() {
  if ! "$build/bin/io_floor" "$@" "$region_bytes" "$work/floor" "$work"/pictures/*.bmp; then
    echo "batch_vs_convert: the I/O floor could not be measured" >&2
    exit 1
  fi
}

convert_with_imagemagick() {
  for bitmap in "$work"/pictures/*.bmp; do
    "$convert_program" "$bitmap" "rgb:$work/raw/$(basename "$bitmap" .bmp).raw"
  done
}

# The shortest of the rounds of `$@`, in nanoseconds.
# Each round starts with nothing waiting to be written to the disk (an untimed sync), so that
# no run pays for what an earlier one left in the cache.
best_time() {
  local best=0 start elapsed
  for _ in $(seq 1 "$rounds"); do
    sync
    start=$(now_ns)
    "$@"
    elapsed=$(($(now_ns) - start))
    if ((best == 0 || elapsed < best)); then best=$elapsed; fi
  done
  echo "$best"
}

plateshop_ns=$(best_time convert_with_plateshop)
floor_ns=$(best_time read_and_write_only)
durable_floor_ns=$(best_time read_and_write_only --sync)
imagemagick_ns=$(best_time convert_with_imagemagick)

awk -v p="$plateshop_ns" -v f="$floor_ns" -v d="$durable_floor_ns" -v m="$imagemagick_ns" -v n="$count" -v r="$rounds" 'BEGIN {
  printf "%d bitmaps of 800 x 600, best of %d rounds, time per picture:\n", n, r
  printf "  %-52s %8.2f ms\n", "plateshop -b (one run, start-up included)", p / n / 1e6
  printf "  %-52s %8.2f ms\n", "I/O floor (io_floor: read each, write its size)", f / n / 1e6
  printf "  %-52s %8.2f ms\n", "durable I/O floor (io_floor --sync: each file synced)", d / n / 1e6
  printf "  %-52s %8.2f ms\n", "ImageMagick convert x.bmp rgb:x.raw (one call each)", m / n / 1e6
  printf "\nRatios against the references of the same run:\n"
  printf "  %-52s %6.2fx  the I/O floor\n", "plateshop -b", p / f
  printf "  %-52s %6.2fx  the durable I/O floor\n", "plateshop -b", p / d
  printf "  %-52s %6.2fx  ImageMagick (%.1f times as fast)\n", "plateshop -b", p / m, m / p
}'
