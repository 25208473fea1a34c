# A user's throw-away key-word script, the yardstick for key words of a raw
# text (whole process, same text, same reference corpus):
#   python3 python_g2_keywords.py TEXT REFERENCE_COUNTS
# counts the text's words with collections.Counter, reads the reference
# corpus's counts (lines "word<TAB>frequency"), computes the four-term
# log-likelihood and its p for every word of the text, and prints the key
# words (p at most 0.000001, frequency at least 3), strongest first.
#   python3 python_g2_keywords.py --count-reference REFERENCE_COUNTS TEXT...
# writes the counts of the reference texts, once, before the timing.
import collections, math, re, sys

WORD = re.compile(r"[a-z]+(?:'[a-z]+)*")


def count(paths):
    c = collections.Counter()
    for path in paths:
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                c.update(WORD.findall(line.lower()))
    return c


def g2(a, b, c, d):
    n = c + d
    total = 0.0
    for o, row, col in ((a, c, a + b), (b, d, a + b), (c - a, c, n - a - b), (d - b, d, n - a - b)):
        if o > 0:
            total += o * math.log(o / (row * col / n))
    keyness = 2 * total
    return -keyness if a / c < b / d else keyness


if sys.argv[1] == '--count-reference':
    with open(sys.argv[2], 'w', encoding='utf-8') as out:
        for word, freq in count(sys.argv[3:]).items():
            out.write(f'{word}\t{freq}\n')
    sys.exit(0)

text = count([sys.argv[1]])
reference = {}
with open(sys.argv[2], encoding='utf-8') as f:
    for line in f:
        word, freq = line.rstrip('\n').split('\t')
        reference[word] = int(freq)
c = sum(text.values())
d = sum(reference.values())
rows = []
for word, a in text.items():
    k = g2(a, reference.get(word, 0), c, d)
    rows.append((k, math.erfc(math.sqrt(abs(k) / 2)), word, a))
key = sorted((r for r in rows if r[1] <= 0.000001 and r[3] >= 3), reverse=True)
for k, p, word, a in key[:25]:
    print(f'{word}\t{a}\t{k:.2f}\t{p:.3g}')
print(len(key), 'key words')
