#!/usr/bin/env bash
# A text of a gigabyte read from inside a zip against the same text read
# as a plain file. The word-list job (bench/wordlist_job) is given a
# folder holding big.txt ("aaaa " over and over) and small.txt, then a
# folder holding one zip of the two (big.txt some 1.5 MB packed), each run
# timed as a whole process (bench/time_process), alternately, ROUNDS times
# (default 3); the script prints the medians and their ratio, then runs
# each once more for its running and distinct words, which must be the
# same.
#   bench/run_zip_member_speed.sh [BUILD]
# BUILD: a Release build with -DQM_BUILD_BENCH=ON (default build/release;
# targets wordlist_job time_process), or a checking build (QM_SANITIZE).
# BYTES (default 1074790400, a multiple of 5) sets the size of big.txt;
# the texts need twice that room in TMPDIR. QM_THREADS bounds the threads.
set -euo pipefail
. "$(dirname "$0")/bench_common.sh"
bytes="${BYTES:-1074790400}"
job="$build/bench/wordlist_job"

mkdir -p "$out/plain" "$out/zipped"
python3 - "$out" "$bytes" <<'EOF'
import sys, zipfile
out, size = sys.argv[1], int(sys.argv[2])
piece = b"aaaa " * (1 << 20)
with open(f"{out}/plain/big.txt", "wb") as f:
    for _ in range(size // len(piece)):
        f.write(piece)
    f.write(piece[: size % len(piece)])
with open(f"{out}/plain/small.txt", "wb") as f:
    f.write(b"a small text of a few words\n")
with zipfile.ZipFile(f"{out}/zipped/texts.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.write(f"{out}/plain/big.txt", "big.txt")
    z.write(f"{out}/plain/small.txt", "small.txt")
EOF

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "big.txt: $bytes bytes, $(stat -c %s "$out/zipped/texts.zip") bytes zipped with small.txt"
: >"$out/zipped.times"; : >"$out/plain.times"
for _ in $(seq "$rounds"); do
  "$build/bench/time_process" "$job" "$out/zipped-list" "$out/zipped" >>"$out/zipped.times"
  "$build/bench/time_process" "$job" "$out/plain-list" "$out/plain" >>"$out/plain.times"
done
zipped=$(cut -d' ' -f1 "$out/zipped.times" | median)
plain=$(cut -d' ' -f1 "$out/plain.times" | median)
printf 'texts in the zip %9.2f s %8d KB\n' "$zipped" "$(cut -d' ' -f2 "$out/zipped.times" | median)"
printf 'plain texts      %9.2f s %8d KB\n' "$plain" "$(cut -d' ' -f2 "$out/plain.times" | median)"
awk -v z="$zipped" -v p="$plain" 'BEGIN { printf "  ratio zipped / plain: %.2f\n", z / p }'
counts_zipped=$("$job" "$out/zipped-list" "$out/zipped")
counts_plain=$("$job" "$out/plain-list" "$out/plain")
echo "  zipped: $counts_zipped; plain: $counts_plain"
[ "$counts_zipped" = "$counts_plain" ] || { echo "  THE COUNTS DIFFER"; exit 1; }
