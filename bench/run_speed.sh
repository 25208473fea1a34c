#!/usr/bin/env bash
# Whole processes timed side by side in one run, with the ratios the speed
# of word-list making is judged by:
#   1. the word-list job on the 473 MB corpus against the plain counter
#      (time and peak memory), on one thread and on all cores;
#   2. the job on the 17 MB reference against python_counter.py, on one
#      thread and on all cores;
#   3. the 500 Brown texts as separate texts, one thread against all cores,
#      and the same ten times over;
#   4. the key words of all 233 addresses (keywords_bench), one thread
#      against all cores;
#   5. the key words of one raw text (the program itself: keywords TEXT,
#      against the Brown word list as reference corpus) against
#      python_g2_keywords.py doing the same work;
#   6. start-up: keywords --help, and a run without a screen with no file,
#      against /bin/true.
# Each pair runs alternately, ROUNDS times, and the medians are compared.
#   bench/run_speed.sh [BUILD] [CORPUS]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets keywords prepare_demo_word_lists wordlist_job plain_word_counter
# time_process keywords_bench);
# CORPUS: where /work/shared/bench/make_corpus.sh put big.txt and ref.txt
# (default .cache/bench-corpus; made there when missing). The demo data
# (the Brown texts and the addresses) is $QM_DEMO_DATA, by default
# .cache/demo, fetched there when missing. The raw text is $KW_TEXT, by
# default the King James Bible of Debian's bible-kjv as one plain text
# (4.3 MB, written to CORPUS/kjv.txt); without either, step 5 is left out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
corpus="${2:-$root/.cache/bench-corpus}"
rounds="${ROUNDS:-3}"
yardsticks="${YARDSTICKS:-/work/shared/bench}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

[ -f "$corpus/big.txt" ] || bash "$yardsticks/make_corpus.sh" "$corpus" >/dev/null
demo="${QM_DEMO_DATA:-$root/.cache/demo}"
[ -n "${QM_DEMO_DATA:-}" ] || "$root/examples/fetch-demo-data.sh"
export QM_DEMO_DATA="$demo"

# Runs [NAME=VALUE...] COMMAND..., prints "seconds peak-KB": the process
# spawned and timed directly, to the microsecond (date(1), time(1) and
# env(1) around it added some 20 ms of processes of their own to each run,
# a fifth of the Brown texts' run).
measure() { "$build/bench/time_process" "$@"; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# compare NAME-A NAME-B -- command A -- command B: medians and A/B ratios.
compare() {
  local a="$1" b="$2"; shift 3
  local cmd_a=() cmd_b=()
  while [ "$1" != "--" ]; do cmd_a+=("$1"); shift; done; shift
  cmd_b=("$@")
  : >"$out/a"; : >"$out/b"
  for _ in $(seq "$rounds"); do measure "${cmd_a[@]}" >>"$out/a"; measure "${cmd_b[@]}" >>"$out/b"; done
  local ta tb ma mb
  ta=$(cut -d' ' -f1 "$out/a" | median); tb=$(cut -d' ' -f1 "$out/b" | median)
  ma=$(cut -d' ' -f2 "$out/a" | median); mb=$(cut -d' ' -f2 "$out/b" | median)
  printf '%-26s %7.3f s %8d KB\n%-26s %7.3f s %8d KB\n' "$a" "$ta" "$ma" "$b" "$tb" "$mb"
  awk -v ta="$ta" -v tb="$tb" -v ma="$ma" -v mb="$mb" -v a="$a" -v b="$b" \
    'BEGIN { printf "  ratio %s / %s: time %.2f, peak memory %.2f; time difference %+.1f ms\n\n",
             a, b, ta / tb, ma / mb, (ta - tb) * 1000 }'
}

# The yardsticks run by the interpreter itself: a version manager's
# launcher on the path (a shell script that finds the interpreter) added
# some 400 ms to every run of a script timed here.
python="$(python3 -c 'import sys; print(sys.executable)')"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "python: $python ($("$python" --version 2>&1))"
job="$build/bench/wordlist_job"
compare "word-list job (1 thread)" "plain counter" -- \
  QM_THREADS=1 "$job" "$out/big" "$corpus/big.txt" -- "$build/bench/plain_word_counter" "$corpus/big.txt"
compare "word-list job ($(nproc) thr)" "plain counter" -- \
  QM_THREADS="$(nproc)" "$job" "$out/bigN" "$corpus/big.txt" -- "$build/bench/plain_word_counter" "$corpus/big.txt"
cmp -s "$out/big.qwl" "$out/bigN.qwl" && echo "  the two word-list files are byte-identical" || echo "  THE WORD-LIST FILES DIFFER"
compare "word-list job 17 MB" "python_counter.py" -- \
  QM_THREADS=1 "$job" "$out/ref" "$corpus/ref.txt" -- "$python" "$yardsticks/python_counter.py" "$corpus/ref.txt"
# On all cores the text is read ahead, as the program does by default: a
# thread of its own decodes it, helpers find each chunk's words in parts,
# the main thread counts them, and helpers make the sort's collation keys.
compare "word-list job 17 MB, $(nproc) thr" "python_counter.py" -- \
  QM_THREADS="$(nproc)" "$job" "$out/refN" "$corpus/ref.txt" -- "$python" "$yardsticks/python_counter.py" "$corpus/ref.txt"
mapfile -t brown < <(ls -d "$demo"/reference/* | sort)
compare "500 Brown texts, 1 thread" "500 Brown texts, $(nproc) thr" -- \
  QM_THREADS=1 "$job" "$out/brown1" "${brown[@]}" -- QM_THREADS="$(nproc)" "$job" "$out/brownN" "${brown[@]}"
cmp -s "$out/brown1.qwl" "$out/brownN.qwl" && echo "  the two word-list files are byte-identical" || echo "  THE WORD-LIST FILES DIFFER"
# The same texts ten times over (5,000 texts, 69 MB): how the reading of
# many texts scales once the start and the end of the run weigh less.
mkdir "$out/brown10"
for k in 0 1 2 3 4 5 6 7 8 9; do for f in "${brown[@]}"; do cp "$f" "$out/brown10/$k-${f##*/}"; done; done
mapfile -t brown10 < <(ls -d "$out"/brown10/* | sort)
compare "5,000 texts, 1 thread" "5,000 texts, $(nproc) thr" -- \
  QM_THREADS=1 "$job" "$out/brown10-1" "${brown10[@]}" -- QM_THREADS="$(nproc)" "$job" "$out/brown10-N" "${brown10[@]}"
cmp -s "$out/brown10-1.qwl" "$out/brown10-N.qwl" && echo "  the two word-list files are byte-identical" || echo "  THE WORD-LIST FILES DIFFER"
# Key words: the benchmark's own median of ROUNDS runs in one process, per
# thread count; the word lists it compares are made once, before timing.
keywords_ms() {
  env QM_THREADS="$1" "$build/bench/keywords_bench" --benchmark_filter=EachAddress \
    --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ { for (i = 1; i <= NF; ++i) if ($(i+1) == "ms") { print $i; exit } }'
}
if [ -x "$build/bench/keywords_bench" ]; then
  k1=$(keywords_ms 1); kn=$(keywords_ms "$(nproc)")
  printf '%-26s %7.3f s\n%-26s %7.3f s\n' "key words of 233, 1 thread" "$(awk -v t="$k1" 'BEGIN{print t/1000}')" \
    "key words of 233, $(nproc) thr" "$(awk -v t="$kn" 'BEGIN{print t/1000}')"
  awk -v a="$k1" -v b="$kn" 'BEGIN { printf "  ratio 1 thread / all cores: time %.2f\n\n", a / b }'
fi
# Key words of one raw text by the program, from its command line and
# without a screen, its settings naming the demo's Brown word list as the
# reference corpus; the script counts the same Brown texts once, untimed.
# The program saves the text's word list in the word-list tool's default
# folder, the home folder unless set: HOME is the run's own, or every round
# would leave a file in the user's.
kw_text="${KW_TEXT:-$corpus/kjv.txt}"
if [ ! -f "$kw_text" ] && command -v bible >/dev/null; then bible 'Gen1:1-Rev22:21' > "$kw_text" 2>/dev/null; fi
if [ -s "$kw_text" ]; then
  kw="$out/kw"
  mkdir -p "$kw/home"
  "$build/examples/prepare_demo_word_lists" "$demo/texts" "$demo/reference" "$kw" 2016 >/dev/null
  printf 'reference_corpus = "%s"\n' "$kw/reference.qwl" > "$kw/home/keywords_settings.txt"
  "$python" "$root/bench/python_g2_keywords.py" --count-reference "$kw/reference.tsv" "$demo"/reference/*
  echo "$(basename "$kw_text"), $(wc -c < "$kw_text") bytes: the program finds" \
    "$(HOME="$kw/home" QM_PLATFORM=headless QM_HOME="$kw/home" "$build/app/keywords" "$kw_text" | grep -o '[0-9]* key words')," \
    "the script $("$python" "$root/bench/python_g2_keywords.py" "$kw_text" "$kw/reference.tsv" | tail -1)"
  compare "keywords TEXT" "python_g2_keywords.py" -- \
    HOME="$kw/home" QM_PLATFORM=headless QM_HOME="$kw/home" "$build/app/keywords" "$kw_text" -- \
    "$python" "$root/bench/python_g2_keywords.py" "$kw_text" "$kw/reference.tsv"
else
  echo "no raw text for the key words (install bible-kjv or set KW_TEXT)"
fi
# Start-up: the program's usage, and a run without a screen that has no
# file to open (it ends at its first idle moment).
compare "keywords --help" "/bin/true" -- "$build/app/keywords" --help -- /bin/true
mkdir -p "$out/start-home"
compare "keywords, no file" "/bin/true" -- \
  QM_PLATFORM=headless QM_HOME="$out/start-home" "$build/app/keywords" -- /bin/true
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
