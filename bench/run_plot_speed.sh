#!/usr/bin/env bash
# The key-word plot of one long text, and the links and clusters after it,
# timed in one run with the ratios that show how the work grows:
#   - the plot of all key words of the whole text (the aim: under 2 s and
#     under 200 MB at the peak);
#   - the same of the text's first half: the time should halve (linear in
#     the text's length);
#   - the whole text with its first 250 and 1,000 key words only: the time
#     should hardly move (not linear in the number of key words);
#   - many texts, a batch of one key-word file per text with its plot: the
#     text cut into its books (lines of the King James Bible start with
#     the book's name; another text is one book) and the demo's Brown
#     texts, one thread (QM_THREADS=1) against all cores, run alternately:
#     wall time, processor time and peak memory as ratios, the saved files
#     the same on both (their digests compared).
# Each line gives the medians of ROUNDS runs (default 3) of bench/plot_job,
# one process a run: wall and processor seconds, peak memory.
#   bench/run_plot_speed.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets plot_job prepare_demo_word_lists). The text is $KW_TEXT, by
# default the King James Bible of Debian's bible-kjv as one plain text
# (4.3 MB, written to .cache/bench-corpus/kjv.txt); the reference corpus is
# the demo's Brown texts ($QM_DEMO_DATA, by default .cache/demo, fetched
# there when missing), made into a word list once, untimed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
rounds="${ROUNDS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

demo="${QM_DEMO_DATA:-$root/.cache/demo}"
[ -n "${QM_DEMO_DATA:-}" ] || "$root/examples/fetch-demo-data.sh"
text="${KW_TEXT:-$root/.cache/bench-corpus/kjv.txt}"
if [ ! -s "$text" ]; then
  command -v bible >/dev/null || { echo "install bible-kjv or set KW_TEXT" >&2; exit 1; }
  mkdir -p "$(dirname "$text")"
  bible -f -l0 'Gen1:1-Rev22:21' > "$text"
fi
"$build/examples/prepare_demo_word_lists" "$demo/texts" "$demo/reference" "$out/kw" 2016 >/dev/null
reference="$out/kw/reference.qwl"
lines=$(wc -l < "$text")
head -n "$((lines / 2))" "$text" > "$out/half.txt"

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The median of a field of plot_job's lines ("plot-s", "peak-kb"...).
field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i+1) }' "$out/runs" | median; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$(basename "$text"): $(wc -c < "$text") bytes, $lines lines"
for variant in full half k250 k1000; do
  case "$variant" in
    full) name="whole text, all key words"; args=("$text" "$reference") ;;
    half) name="first half, all key words"; args=("$out/half.txt" "$reference") ;;
    k250) name="whole text, 250 key words"; args=("$text" "$reference" 250) ;;
    k1000) name="whole text, 1,000 key words"; args=("$text" "$reference" 1000) ;;
  esac
  : >"$out/runs"
  for _ in $(seq "$rounds"); do "$build/bench/plot_job" "${args[@]}" >>"$out/runs"; done
  plot=$(field plot-s); links=$(field links-s); peak=$(field peak-kb); before=$(field rss-before-kb)
  plot_cpu=$(field plot-cpu-s); links_cpu=$(field links-cpu-s)
  printf '%-30s plot %6.3f s (processor %6.3f s)  links %6.3f s (%6.3f s)  peak %4d MB (%d MB before the plot)\n' \
    "$name" "$plot" "$plot_cpu" "$links" "$links_cpu" "$((peak / 1024))" "$((before / 1024))"
  printf '  %s\n' "$(tail -1 "$out/runs" | awk '{print $1, $2, $3, $4, $9, $10, $11, $12}')"
  echo "$plot $links $plot_cpu $links_cpu" > "$out/$variant.fig"
done
ratio() { awk -v a="$(cut -d' ' -f"$3" "$out/$1.fig")" -v b="$(cut -d' ' -f"$3" "$out/$2.fig")" 'BEGIN { printf "%.2f", a / b }'; }
# Ratios of wall time, and of processor time in brackets (steadier on a
# busy machine).
echo "ratios: half / whole text: plot $(ratio half full 1) ($(ratio half full 3)), links $(ratio half full 2) ($(ratio half full 4));" \
  "250 / all key words: plot $(ratio k250 full 1) ($(ratio k250 full 3)), links $(ratio k250 full 2) ($(ratio k250 full 4));" \
  "1,000 / all: plot $(ratio k1000 full 1) ($(ratio k1000 full 3)), links $(ratio k1000 full 2) ($(ratio k1000 full 4))"

mkdir -p "$out/books"
awk -v dir="$out/books" '{ book = "text"; if ($1 ~ /^[0-9]?[A-Za-z]+[0-9]+:[0-9]+$/) { book = $1; sub(/[0-9]+:[0-9]+$/, "", book) }
  if (!(book in number)) number[book] = sprintf("%02d", ++books); print > (dir "/" number[book] "-" book ".txt") }' "$text"
batch_line() {
  local name="$1"; shift
  : >"$out/one"; : >"$out/all"
  for _ in $(seq "$rounds"); do
    QM_THREADS=1 "$build/bench/plot_job" --batch "$reference" "$@" >>"$out/one"
    "$build/bench/plot_job" --batch "$reference" "$@" >>"$out/all"
  done
  # The median of a field of the batch lines of one side.
  bfield() { awk -v f="$2" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i+1) }' "$out/$1" | median; }
  local digests
  digests=$(cat "$out/one" "$out/all" | awk '{print $NF}' | sort -u | wc -l)
  printf '%-30s one thread %6.3f s (processor %6.3f s) peak %4d MB; all cores %6.3f s (%6.3f s) peak %4d MB\n' \
    "$name" "$(bfield one batch-s)" "$(bfield one batch-cpu-s)" "$(( $(bfield one peak-kb) / 1024 ))" \
    "$(bfield all batch-s)" "$(bfield all batch-cpu-s)" "$(( $(bfield all peak-kb) / 1024 ))"
  printf '  %s\n' "$(tail -1 "$out/all" | awk '{print $1, $2, $3, $4, $5, $6}')"
  echo "  ratios all cores / one thread: wall $(awk -v a="$(bfield all batch-s)" -v b="$(bfield one batch-s)" 'BEGIN { printf "%.2f", a / b }')," \
    "peak memory $(awk -v a="$(bfield all peak-kb)" -v b="$(bfield one peak-kb)" 'BEGIN { printf "%.2f", a / b }');" \
    "saved files $( [ "$digests" = 1 ] && echo "the same" || echo "DIFFER")"
}
batch_line "batch: $(ls "$out/books" | wc -l) books of the text" "$out/books"/*.txt
batch_line "batch: the demo's texts" "$demo/texts"/*
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
