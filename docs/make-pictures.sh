#!/usr/bin/env bash
# Takes the README's pictures from the real program on a screen of its own:
# the getting-started window, the key words, the plot and links pages and
# the word cloud, as a person sees them. It uses what `make demo` leaves in
# .cache/demo/out (the word lists and the saved address-2016.qkw), so run
# that first; the pictures go to docs/pictures/.
#
#   docs/make-pictures.sh [keywords program] [display number]
#
# Defaults: build/release/app/keywords and display :47. Needs Xvfb, openbox,
# xdotool and ImageMagick's import (the test packages of the Makefile).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/release/app/keywords}")"
display=":${2:-47}"
demo="$root/.cache/demo/out"
pictures="$root/docs/pictures"
[ -x "$program" ] || { echo "no program at $program (make demo builds it)" >&2; exit 1; }
[ -s "$demo/address-2016.qkw" ] || { echo "no $demo/address-2016.qkw: run make demo first" >&2; exit 1; }
mkdir -p "$pictures"
work="$(mktemp -d)"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xserver=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > "$work/openbox.log" 2>&1 &
wm=$!

# One run of the program: the script's actions, then a picture of the
# window whose title matches, then the program is closed.
#   picture NAME TITLE-PATTERN SCRIPT [FILE]
picture() {
  local name="$1" title="$2" script="$3" file="${4:-}" window
  printf '%s\n' "$script" > "$work/script.qms"
  rm -rf "$work/home"
  QM_HOME="$work/home" QM_SCRIPT="$work/script.qms" QM_OUT="$work" HOME="$work" \
    "$program" ${file:+"$file"} > "$work/program.log" 2>&1 &
  app=$!
  window="$(xdotool search --sync --onlyvisible --name "$title" | head -1)"
  # The pages draw after they are shown: a moment for the last of it.
  sleep 2
  import -window "$window" "$pictures/$name.png"
  echo "$pictures/$name.png"
  kill "$app"; wait "$app" 2>/dev/null || true
  app=""
}

picture getting-started "^Getting Started" "command 8
set TFormStartWizardK.ElFileNameEditTexts $demo/study.qwl
set TFormStartWizardK.ElFileNameEditRefCorpus $demo/reference.qwl"
picture key-words "address-2016" "page KWs" "$demo/address-2016.qkw"
picture plot "address-2016" "page plot" "$demo/address-2016.qkw"
picture links "address-2016" "page links" "$demo/address-2016.qkw"
picture word-cloud "[Cc]loud" "command 179" "$demo/address-2016.qkw"
