# What the bench scripts share, sourced after `set -euo pipefail` with the
# script's own arguments: root (the source tree), build (BUILD, $1,
# default build/release), rounds (ROUNDS, default 3), out (a scratch
# folder removed on exit); median (of the numbers on standard input) and
# field NAME FILE (the median of the values after NAME on FILE's lines);
# settings_with_reference, start_virtual_screen and run_on_screen for the
# scripts that time the program on a screen.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
rounds="${ROUNDS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i+1) }' "$2" | median; }

# Starts a virtual screen of the script's own, ended on exit; sets display.
start_virtual_screen() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
  screen_pid=$!
  trap 'kill "$screen_pid" 2>/dev/null; rm -rf "$out"' EXIT
  while [ ! -s "$out/display" ]; do sleep 0.1; done
  display=":$(cat "$out/display")"
}

# One run of the program on that screen: run_on_screen TEXT SCRIPT FILE
# appends "wall-s S cpu-s C" to FILE. The settings are $out/home's, the
# answers $out/answers.
run_on_screen() {
  rm -rf "$out/data"/*
  DISPLAY="$display" QM_HOME="$out/home" XDG_DATA_HOME="$out/data" TMPDIR="$out/tmp" \
    QM_SCRIPT="$2" QM_ANSWERS="$out/answers" QM_OUT="$out" \
    /usr/bin/time -f 'wall-s %e cpu-s %U %S' -o "$out/time.txt" "$build/app/keywords" "$1" >"$out/program.txt" 2>&1 ||
    { echo "the program failed on $1:" >&2; cat "$out/program.txt" >&2; exit 1; }
  awk '{ print $1, $2, $3, $4 + $5 }' "$out/time.txt" >>"$3"
}

# The program's settings in $out/home naming a reference corpus of
# ordinary words and the words given, once each.
settings_with_reference() {
  mkdir -p "$out/home" "$out/data" "$out/tmp"
  { for _ in $(seq 2000); do echo "the of river and stone water field low gamma the of"; done; echo "$1"; } \
    > "$out/reference.txt"
  "$build/bench/wordlist_job" "$out/reference" "$out/reference.txt" >/dev/null
  echo "reference_corpus = \"$(ls "$out"/reference.* | grep -v '\.txt$')\"" > "$out/home/keywords_settings.txt"
}
