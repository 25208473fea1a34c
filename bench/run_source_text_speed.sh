#!/usr/bin/env bash
# The source-text page on a text of one huge word and three short words,
# at three sizes, to show that its time and memory grow in step with the
# text's characters:
#   - bench/source_text_job: the page's own work (the text read as its word
#     list counts it, the key word highlighted, the text drawn into the
#     page's rich edit), each part timed;
#   - the whole program (headless, by script) opening the text, finding the
#     key word in its key-word list and showing it on the page, against the
#     same run without the page: wall seconds and peak memory of each, from
#     /usr/bin/time -v.
# Each figure is the median of ROUNDS runs (default 3).
#   bench/run_source_text_speed.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets source_text_job wordlist_job keywords). SIZES (MiB, default
# "6 12 24") sets the lengths of the huge word.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
sizes="${SIZES:-6 12 24}"

# The reference corpus: ordinary words, none of them the key word.
mkdir -p "$out/home" "$out/data" "$out/tmp"
for _ in $(seq 2000); do echo "the of river and stone water field low gamma the of"; done > "$out/reference.txt"
"$build/bench/wordlist_job" "$out/reference" "$out/reference.txt" >/dev/null
reference=$(ls "$out"/reference.* | grep -v '\.txt$')
echo "reference_corpus = \"$reference\"" > "$out/home/keywords_settings.txt"
printf '_QMDoYouWantToSaveXY no\n' > "$out/answers"
printf 'set REzuzOdeZadaz.ElComboBoxTyping zorbl\ncommand 40\nexpect 3 found\nquit\n' > "$out/page.qmscript"
printf 'set REzuzOdeZadaz.ElComboBoxTyping zorbl\nquit\n' > "$out/no-page.qmscript"

# One headless run of the program on the text with the script; appends
# "wall-s S peak-kb K" to the file.
run_program() {
  local text="$1" script="$2" runs="$3"
  rm -rf "$out/data"/*
  (cd "$out" && QM_PLATFORM=headless QM_HOME="$out/home" XDG_DATA_HOME="$out/data" TMPDIR="$out/tmp" \
    QM_SCRIPT="$script" QM_ANSWERS="$out/answers" QM_OUT="$out" QM_EXIT_WHEN_IDLE=1 \
    /usr/bin/time -v -o "$out/time.txt" "$build/app/keywords" "$text" >"$out/program.txt" 2>&1) ||
    { echo "the program failed on $text:" >&2; cat "$out/program.txt" "$out/transcript.txt" >&2; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; w = s }
              /Maximum resident set size/ { k = $2 }
              END { print "wall-s", w, "peak-kb", k }' "$out/time.txt" >>"$runs"
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for mib in $sizes; do
  text="$out/huge-$mib.txt"
  { head -c "$((mib * 1024 * 1024))" /dev/zero | tr '\0' q; echo " zorblax zorblax zorblax"; } > "$text"
  : >"$out/job"; : >"$out/page"; : >"$out/no-page"
  for _ in $(seq "$rounds"); do
    "$build/bench/source_text_job" "$text" zorblax >>"$out/job"
    run_program "$text" "$out/page.qmscript" "$out/page"
    run_program "$text" "$out/no-page.qmscript" "$out/no-page"
  done
  read=$(field read-s "$out/job"); highlight=$(field highlight-s "$out/job"); draw=$(field draw-s "$out/job")
  printf '%2d MiB word: page read %6.2f s, highlight %5.3f s, draw %5.2f s, peak %5d MB (%s found)\n' \
    "$mib" "$read" "$highlight" "$draw" "$(($(field peak-kb "$out/job") / 1024))" "$(field found "$out/job")"
  printf '   program with the page %6.2f s, %5d MB; without it %6.2f s, %5d MB\n' \
    "$(field wall-s "$out/page")" "$(($(field peak-kb "$out/page") / 1024))" \
    "$(field wall-s "$out/no-page")" "$(($(field peak-kb "$out/no-page") / 1024))"
  read_s=$(awk -v r="$read" -v h="$highlight" -v d="$draw" 'BEGIN { print r + h + d }')
  printf '   per character: %.1f ns, %.1f bytes at the peak\n' \
    "$(awk -v s="$read_s" -v n="$mib" 'BEGIN { print s * 1e9 / (n * 1048576) }')" \
    "$(awk -v k="$(field peak-kb "$out/job")" -v n="$mib" 'BEGIN { print k * 1024 / (n * 1048576) }')"
done
echo "machine after: load average $(cut -d' ' -f1-3 /proc/loadavg)"
