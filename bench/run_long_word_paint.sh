#!/usr/bin/env bash
# A picture of the source-text page (as of the Details viewer, which
# draws the same rich edit) on a text of one long word between short ones,
# "start", N letters q, then "end start end", with END highlighted and the
# first reached: bench/source_text_job reads, highlights and draws the text
# into a rich edit in a window of 640 x 480 pixels and paints the window.
# The paint, which lays the long word out in rows, should grow in step
# with N. Each figure is the median of ROUNDS runs (default 3).
#   bench/run_long_word_paint.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# target source_text_job). LETTERS (default "20000 40000 80000 160000
# 320000") sets the word's lengths.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
letters="${LETTERS:-20000 40000 80000 160000 320000}"

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $letters; do
  text="$out/long-$n.txt"
  { printf 'start '; head -c "$n" /dev/zero | tr '\0' q; echo " end start end"; } > "$text"
  : >"$out/job"
  for _ in $(seq "$rounds"); do "$build/bench/source_text_job" "$text" end >>"$out/job"; done
  paint=$(field paint-s "$out/job")
  printf '%7d letters: draw %5.3f s, paint %6.3f s, %6.1f ns a letter (%s found)\n' "$n" \
    "$(field draw-s "$out/job")" "$paint" "$(awk -v s="$paint" -v n="$n" 'BEGIN { print s * 1e9 / n }')" \
    "$(field found "$out/job")"
done
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
