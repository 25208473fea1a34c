#!/usr/bin/env bash
# Texts of the same words in three shapes, each read into a word list by
# the word-list job (bench/wordlist_job) as a whole process timed by
# bench/time_process, alternately, ROUNDS times (default 3):
#   blanks  "start " + "ab " x N + " end start end": a text with blanks,
#           the yardstick (1 GB);
#   line    "start " + "ab," x N + " end start end": the same words parted
#           by commas alone, one line without a blank (700 MB);
#   html    "<html><body>" + '<a href="#">ab</a>,' x N + "</body></html>":
#           HTML whose only blanks are inside its tags (315 MB);
#   htmlb   the same HTML with a blank after each comma (315 MB): what
#           reading HTML costs a byte, whatever its blanks.
# Printed for each: the median wall seconds, the peak memory, the time per
# byte and, against the yardstick, the ratios of peak memory and of time
# per byte, and for the HTML against the HTML with blanks; then the
# running and distinct words of each, which must be N + 4 and 3 ("start",
# "ab", "end"), and N and 1 for the HTML.
#   bench/run_text_shapes.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets wordlist_job time_process). BLANKS_BYTES, LINE_BYTES and
# HTML_BYTES (defaults 1073741824, 734003200, 330301440) set the sizes; the
# texts need that room in TMPDIR. QM_THREADS bounds the threads.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
job="$build/bench/wordlist_job"
blanks_bytes="${BLANKS_BYTES:-1073741824}"
line_bytes="${LINE_BYTES:-734003200}"
html_bytes="${HTML_BYTES:-330301440}"

# shape NAME HEAD PIECE TAIL BYTES: writes $out/NAME.txt, HEAD + PIECE as
# often as BYTES allows + TAIL, and prints how often PIECE stands in it.
shape() {
  python3 - "$out/$1.txt" "$2" "$3" "$4" "$5" <<'EOF'
import sys
path, head, piece, tail, size = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode(), sys.argv[4].encode(), int(sys.argv[5])
n = (size - len(head) - len(tail)) // len(piece)
block = piece * (1 << 16)
with open(path, "wb") as f:
    f.write(head)
    for _ in range(n // (1 << 16)):
        f.write(block)
    f.write(piece * (n % (1 << 16)))
    f.write(tail)
print(n)
EOF
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
n_blanks=$(shape blanks "start " "ab " " end start end" "$blanks_bytes")
n_line=$(shape line "start " "ab," " end start end" "$line_bytes")
n_html=$(shape html "<html><body>" '<a href="#">ab</a>,' "</body></html>" "$html_bytes")
n_htmlb=$(shape htmlb "<html><body>" '<a href="#">ab</a>, ' "</body></html>" "$html_bytes")

for _ in $(seq "$rounds"); do
  for s in blanks line html htmlb; do
    "$build/bench/time_process" "$job" "$out/$s-list" "$out/$s.txt" >>"$out/$s.times"
  done
done

base_s=$(cut -d' ' -f1 "$out/blanks.times" | median)
base_kb=$(cut -d' ' -f2 "$out/blanks.times" | median)
base_bytes=$(stat -c %s "$out/blanks.txt")
for s in blanks line html htmlb; do
  secs=$(cut -d' ' -f1 "$out/$s.times" | median)
  kb=$(cut -d' ' -f2 "$out/$s.times" | median)
  bytes=$(stat -c %s "$out/$s.txt")
  awk -v s="$s" -v t="$secs" -v k="$kb" -v b="$bytes" -v bt="$base_s" -v bk="$base_kb" -v bb="$base_bytes" \
    'BEGIN { printf "%-6s %5d MB %8.2f s %8d KB peak %6.2f ns/byte   memory %4.2fx, time per byte %4.2fx\n",
             s, b / 1048576, t, k, t / b * 1e9, k / bk, (t / b) / (bt / bb) }'
done
echo "  blanks: $("$job" "$out/blanks-list" "$out/blanks.txt") (expected $((n_blanks + 4)) tokens 3 types)"
echo "  line:   $("$job" "$out/line-list" "$out/line.txt") (expected $((n_line + 4)) tokens 3 types)"
echo "  html:   $("$job" "$out/html-list" "$out/html.txt") (expected $n_html tokens 1 types)"
echo "  htmlb:  $("$job" "$out/htmlb-list" "$out/htmlb.txt") (expected $n_htmlb tokens 1 types)"
html_s=$(cut -d' ' -f1 "$out/html.times" | median)
htmlb_s=$(cut -d' ' -f1 "$out/htmlb.times" | median)
awk -v a="$html_s" -v ab="$(stat -c %s "$out/html.txt")" -v b="$htmlb_s" -v bb="$(stat -c %s "$out/htmlb.txt")" \
  'BEGIN { printf "  html against htmlb: time per byte %4.2fx\n", (a / ab) / (b / bb) }'
