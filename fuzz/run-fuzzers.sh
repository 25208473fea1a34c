#!/bin/bash
# Runs every fuzz target of a fuzz build for a set time, a few at once.
#   fuzz/run-fuzzers.sh <fuzz build folder> <seconds per target> <targets at once> [target...]
# Each target starts from the seeds its writer made and the kept corpus in
# tests/fuzz-corpus/<target>; inputs that reach new code are merged into the
# kept corpus afterwards, so that `make test` replays them. Inputs that made
# a target fail are left in <build>/crashes/; the script then fails.
set -u
build=$1
seconds=$2
jobs=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/crashes" "$build/logs" "$build/work"
# The font libraries keep their caches for the life of the process, as in
# the test runs: those are no leaks of the program's.
export LSAN_OPTIONS="suppressions=$root/tests/lsan-system-libraries.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

run_one() {
  name=$1
  target="$build/fuzz/fuzz_$name"
  kept="$root/tests/fuzz-corpus/$name"
  work="$build/work/$name"
  mkdir -p "$kept" "$work" "$build/seeds/$name"
  "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" \
    "$work" "$build/seeds/$name" "$kept" > "$build/logs/$name.log" 2>&1
  status=$?
  "$target" -merge=1 "$kept" "$work" >> "$build/logs/$name.log" 2>&1
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | tail -1 | grep -o '[0-9]*$')
  echo "$name: ran ${seconds}s, ${runs:-?} inputs, exit $status"
  return $status
}

failed=0
running=0
if [ "$#" -eq 0 ]; then
  set -- $(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')
fi
for name in "$@"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n 2>/dev/null || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n 2>/dev/null || failed=1
  running=$((running - 1))
done
if ls "$build"/crashes/* > /dev/null 2>&1; then
  echo "inputs that made a target fail are in $build/crashes/"
  failed=1
fi
exit $failed
