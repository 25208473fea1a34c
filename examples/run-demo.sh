#!/usr/bin/env bash
# The demo's run of the key-words program: the program itself, without a
# screen, follows examples/demo.qmscript (the wizard's choices, key words
# made, plots and links, the data file, the text, XML and workbook exports,
# pictures of the main window and of the word cloud), answering its
# dialogs from examples/demo.answers. Then the strongest key words are
# read back from the exported text, and where everything went is said.
#
#   run-demo.sh <keywords program> <demo folder>
#
# The folder holds study.qwl and reference.qwl (prepare_demo_word_lists);
# the program's settings are kept in it too, never the user's own.
set -euo pipefail
program="$1"
out="$(cd "$2" && pwd)"
examples="$(cd "$(dirname "$0")" && pwd)"
name=address-2016

sed "s#@OUT@#$out#g" "$examples/demo.qmscript" > "$out/demo.qmscript"
sed "s#@OUT@#$out#g" "$examples/demo.answers" > "$out/demo.answers"

if ! QM_PLATFORM=headless QM_HOME="$out/settings" QM_SCRIPT="$out/demo.qmscript" QM_ANSWERS="$out/demo.answers" \
     QM_OUT="$out" QM_EXIT_WHEN_IDLE=1 "$program" > "$out/program-output.txt" 2>&1; then
  tail -30 "$out/program-output.txt"
  echo "the program's run failed; its transcript: $out/transcript.txt" >&2
  exit 1
fi

# The export is UTF-16 with tabs between the columns: N, key word, freq.,
# %, texts, reference freq., reference %, keyness, p, ...
text="$out/$name.txt"
[ -s "$text" ] || { echo "no text export was made; the transcript: $out/transcript.txt" >&2; exit 1; }
iconv -f UTF-16 -t UTF-8 "$text" | tr -d '\r' > "$out/$name.utf8.txt"
rows() { awk -F'\t' 'NR > 1 && $2 != "" { k = $8; gsub(",", "", k); print k "\t" $0 }' "$out/$name.utf8.txt"; }
# The export's p column has six decimals, 0.000000 for every strong key
# word: the p value is worked out again from the keyness, as the program
# does, p = erfc(sqrt(|keyness| / 2)), in logarithms so that values far
# below the smallest double (1e-400 and less) still print.
show() {
  awk -F'\t' '
    function log10_erfc(x,   f, n, sum, term) {
      if (x < 2) {  # the series of erf; p above 0.005
        sum = 0; term = x
        for (n = 0; n < 60; n++) { sum += term / (2 * n + 1); term *= -x * x / (n + 1) }
        return log(1 - 2 / sqrt(3.141592653589793) * sum) / log(10)
      }
      f = x  # the continued fraction of erfc, from its far end
      for (n = 60; n >= 1; n--) f = x + (n / 2) / f
      return (-x * x - log(f) - 0.5 * log(3.141592653589793)) / log(10)
    }
    function p_text(keyness,   l, e, m) {
      l = log10_erfc(sqrt((keyness < 0 ? -keyness : keyness) / 2))
      if (l > -4) return sprintf("%.4f", exp(l * log(10)))
      e = int(l); if (e > l) e--
      m = sprintf("%.1f", exp((l - e) * log(10)))
      if (m == "10.0") { m = "1.0"; e++ }
      return m "e" e
    }
    { printf "  %-22s %9s %11s %12s %10s\n", $3, $4, $7, $9, p_text($1) }'
}
echo
echo "$(rows | wc -l) key words of the 2016 address against the reference corpus"
printf '  %-22s %9s %11s %12s %10s\n' "word" "freq" "ref freq" "keyness" "p"
rows | awk -F'\t' '$1 > 0' | sort -t$'\t' -k1,1gr | head -25 | show
echo "  ... the strongest negative key words:"
rows | awk -F'\t' '$1 < 0' | sort -t$'\t' -k1,1g | head -10 | show

echo
echo "what the run made (in $out):"
missing=0
for file in "$name.qkw:data file" "$name.txt:text export" "$name.xml:XML export" "$name.xls:workbook export" \
            "main-window.png:main window" "word-cloud.png:word cloud" "transcript.txt:transcript of the run"; do
  path="$out/${file%%:*}"
  if [ -s "$path" ]; then printf '  %-22s %s\n' "${file#*:}" "$path"
  else printf '  %-22s %s was not made\n' "${file#*:}" "$path"; missing=1; fi
done
exit $missing
