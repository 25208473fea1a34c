# What the bench scripts share, sourced after `set -euo pipefail` with the
# script's own arguments: root (the source tree), build (BUILD, $1,
# default build/release), rounds (ROUNDS, default 3), out (a scratch
# folder removed on exit); median (of the numbers on standard input) and
# field NAME FILE (the median of the values after NAME on FILE's lines).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
rounds="${ROUNDS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i+1) }' "$2" | median; }
