#!/usr/bin/env bash
# A picture of the source-text page (as of the Details viewer, which
# draws the same rich edit) on a text of one long word between short ones,
# "start", N letters q, then "end start end", with END highlighted and the
# first reached: bench/source_text_job reads, highlights and draws the text
# into a rich edit in a window of 640 x 480 pixels and paints the window.
# The paint, which lays the long word out in rows, should grow in step
# with N. Each figure is the median of ROUNDS runs (default 3).
#
# Where Xvfb is installed, the same on the screen: the whole program
# (keywords and its screen module) on a virtual screen of its own opens
# the text, lists END's places in the Details window and shows the first
# in the viewer, by script; the script goes on once the screen has settled
# and closes the program. The processor time of that run less the same
# run on a text whose long word has 10 letters is the viewer's cost of
# the word (its wall time also waits for any scroll bar shown to fade).
#   bench/run_long_word_paint.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets source_text_job, and for the screen keywords, keywords-screen and
# wordlist_job). LETTERS (default "20000 40000 80000 160000 320000") sets
# the word's lengths.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
letters="${LETTERS:-20000 40000 80000 160000 320000}"

long_text() {
  { printf 'start '; head -c "$1" /dev/zero | tr '\0' q; echo " end start end"; } > "$out/long-$1.txt"
  echo "$out/long-$1.txt"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $letters; do
  text=$(long_text "$n")
  : >"$out/job"
  for _ in $(seq "$rounds"); do "$build/bench/source_text_job" "$text" end >>"$out/job"; done
  paint=$(field paint-s "$out/job")
  printf '%7d letters: draw %5.3f s, paint %6.3f s, %6.1f ns a letter (%s found)\n' "$n" \
    "$(field draw-s "$out/job")" "$paint" "$(awk -v s="$paint" -v n="$n" 'BEGIN { print s * 1e9 / n }')" \
    "$(field found "$out/job")"
done

if ! command -v Xvfb >/dev/null; then
  echo "no Xvfb: the screen is not timed"
  echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi
# The reference corpus: ordinary words, START and END once each, so that
# most of the text's words are found in it and both are key.
settings_with_reference "start end"
printf '_QMDoYouWantToSaveXY no\n_QMNoTextsChosenSoUseTheseXY yes\n' > "$out/answers"
printf 'set REzuzOdeZadaz.ElComboBoxTyping end\ncommand 6\nchoose 1\nexpect "2 found"\nwait-idle\nquit\n' \
  > "$out/viewer.qmscript"
start_virtual_screen

: >"$out/short"
short=$(long_text 10)
for _ in $(seq "$rounds"); do run_on_screen "$short" "$out/viewer.qmscript" "$out/short"; done
short_cpu=$(field cpu-s "$out/short")
printf 'on the screen, a 10-letter word: %5.2f s processor, %5.2f s wall\n' "$short_cpu" "$(field wall-s "$out/short")"
for n in $letters; do
  text=$(long_text "$n")
  : >"$out/screen"
  for _ in $(seq "$rounds"); do run_on_screen "$text" "$out/viewer.qmscript" "$out/screen"; done
  cpu=$(field cpu-s "$out/screen")
  word=$(awk -v c="$cpu" -v s="$short_cpu" 'BEGIN { print c - s }')
  printf '%7d letters on the screen: %5.2f s processor (the word %5.2f s, %6.1f ns a letter), %5.2f s wall\n' "$n" \
    "$cpu" "$word" "$(awk -v w="$word" -v n="$n" 'BEGIN { print w * 1e9 / n }')" "$(field wall-s "$out/screen")"
done
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
