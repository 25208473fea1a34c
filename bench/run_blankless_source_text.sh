#!/usr/bin/env bash
# The source-text page on the screen of a text without blanks whose every
# other character is a key word ("漢、" N times, one paragraph), against
# the same characters in lines of 40 (a text of the same size as texts
# with blanks are written) and against one paragraph with a blank after
# each character: the whole program (keywords and its screen module) on a
# virtual screen of its own makes the text's key words against a
# reference corpus, turns to the source-text page and, once the screen has
# settled, ends, by script. Printed: the wall and processor seconds of each
# run less those of the same run that does not turn to the page (the
# page's cost), and how many the page found.
# Each figure is the median of ROUNDS runs (default 3).
#   bench/run_blankless_source_text.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets keywords, keywords-screen and wordlist_job). PAIRS (default
# "25000 50000 100000") sets N. Needs Xvfb.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
pairs="${PAIRS:-25000 50000 100000}"
command -v Xvfb >/dev/null || { echo "no Xvfb: nothing timed"; exit 0; }

# The reference corpus: ordinary words, and the text's two words once each,
# so that the text's words are found in it (no warning to answer) and the
# ideograph is key.
settings_with_reference "漢 、"
printf '_QMDoYouWantToSaveXY no\n' > "$out/answers"
printf 'page "source text"\nwait-idle\nquit\n' > "$out/page.qmscript"
printf 'wait-idle\nquit\n' > "$out/no-page.qmscript"

start_virtual_screen

# The page's cost on the text: "wall W cpu C found F".
page_cost() {
  : >"$out/page"; : >"$out/no-page"
  for _ in $(seq "$rounds"); do
    run_on_screen "$1" "$out/page.qmscript" "$out/page"
    found=$(grep -o 'panel 1: "[0-9,]* found"' "$out/transcript.txt" | tail -1 | grep -o '"[0-9,]*' | tr -d '"')
    run_on_screen "$1" "$out/no-page.qmscript" "$out/no-page"
  done
  awk -v pw="$(field wall-s "$out/page")" -v nw="$(field wall-s "$out/no-page")" \
      -v pc="$(field cpu-s "$out/page")" -v nc="$(field cpu-s "$out/no-page")" -v f="${found:-?}" \
      'BEGIN { printf "page %6.2f s wall, %6.2f s processor, %s found", pw - nw, pc - nc, f }'
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $pairs; do
  python3 -c "import sys; sys.stdout.write('漢、' * $n)" > "$out/blankless-$n.txt"
  python3 -c "import sys; sys.stdout.write(('漢、' * 40 + '\n') * ($n // 40))" > "$out/lines-$n.txt"
  python3 -c "import sys; sys.stdout.write('漢 、 ' * $n)" > "$out/blanks-$n.txt"
  printf '%6d key words, one paragraph without blanks: %s\n' "$n" "$(page_cost "$out/blankless-$n.txt")"
  printf '%6d key words, in lines of 40:              %s\n' "$n" "$(page_cost "$out/lines-$n.txt")"
  printf '%6d key words, one paragraph with blanks:   %s\n' "$n" "$(page_cost "$out/blanks-$n.txt")"
done
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
