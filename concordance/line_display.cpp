// Building display strings of concordance lines.
#include "concordance/line_display.h"

#include <algorithm>

#include "platform/text/char_kinds.h"

namespace qm::concordance {

namespace {

// Turns a concordance line's text into what is shown, together with a sorted list of runs that say
// where its words, tags and highlights lie. BuildDisplayLine leads: it works on its own copy of
// the line, lays out the hit, collects word and tag runs, sorts them, and only then takes hidden
// tags out of the text, since that shifts runs and midpoint together. Cutting to a sentence and
// blanking outside tags come last. InsertTextMarkers and CentreTextLine work on a finished line
// and move hit_position along with its text.
constexpr uint16_t kUpper = 0x001;
constexpr char16_t kEllipsis = u'\u2026';
constexpr int32_t kLastDisplayedPosition = 100;
// The kind of a kept empty element.
constexpr int16_t kEmptyTagKind = 0x400;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSentenceEnd(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }

// The index of the first letter after a sentence end at i when that end
// starts a new sentence (not followed by a digit, the next letter upper
// case); npos otherwise.
std::size_t NextSentenceStart(const std::u16string& s, std::size_t i) {
  // A stop before a digit, as in "3.5", is no sentence end. Otherwise the first letter after it
  // decides: in "end. The" the stop at 3 gives 5, while the second stop of "e.g. the" gives npos.
  if (!IsSentenceEnd(s[i]) || (i + 1 < s.size() && IsDigit(s[i + 1]))) return std::u16string::npos;
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (!platform::IsAlphaUnit(s[j])) continue;
    return (platform::CharKindsOf(s[j]) & kUpper) != 0 ? j : std::u16string::npos;
  }
  return std::u16string::npos;
}

TSortAndTagMergedRec WordSpan(TExtraFontCategory category, uint8_t position, int32_t start, int32_t length,
                              uint8_t barrier) {
  TSortAndTagMergedRec span;
  span.category = category;
  span.span_lugar = position;
  span.string_position = start;
  span.words_length = length;
  span.barrier = barrier;
  return span;
}

// Where a word starts in the line text (0-based).
int32_t WordStart(const TConcordEntryRec& line, const TSortInfoRec& word) {
  return PositionInLine(line.midpoint, word.start_position) - 1;
}

// Runs of the words of positions 0..100: the highlighted ones, the search
// word (unless a highlight is on and found nowhere in the line) and the
// words of the sort levels. Returns the largest start of any position.
int32_t AddWordRuns(const TConcordEntryRec& line, const TLineEmphasis& emphasis, TSortAndTagMergedList& spans) {
  int32_t largest_start = 0;
  for (int32_t p = 0; p <= kLastDisplayedPosition; ++p) {
    const TSortInfoRec word = SortInfoAtPosition(line, p);
    const int32_t start = WordStart(line, word);
    largest_start = std::max(largest_start, start);
    const auto add = [&](TExtraFontCategory category) {
      spans.Add(WordSpan(category, static_cast<uint8_t>(p), start, word.word_length, word.barrier));
    };
    // Highlights and the hit are added before the length check below, so they get a run even when
    // the word is empty; BuildDisplayLine sets the centre run's place and length later. One
    // position can get several runs.
    if (emphasis.highlight_active && emphasis.highlight_positions.test(static_cast<std::size_t>(p)))
      add(TExtraFontCategory::highlighted);
    if (p == kHitPosition && (!emphasis.highlight_active || emphasis.highlight_positions.any()))
      add(TExtraFontCategory::search_word);
    if (word.word_length <= 0) continue;
    for (int32_t level = 0; level < static_cast<int32_t>(emphasis.sort_positions.size()); ++level)
      if (emphasis.sort_positions[static_cast<std::size_t>(level)] == p)
        add(HighlightCategory(level, TExtraFontCategory::none));
  }
  return largest_start;
}

// The word a tag at tag_at goes with: the first word, from position from
// on, that starts at or after it, or the hit when the tag lies inside the
// hit's first word.
uint8_t WordPositionOfTag(const TConcordEntryRec& line, int32_t tag_at, int32_t from) {
  for (int32_t p = from; p <= kLastDisplayedPosition; ++p) {
    const TSortInfoRec word = SortInfoAtPosition(line, p);
    if (word.word_length <= 0) continue;
    const int32_t start = WordStart(line, word);
    // With the hit at 10 and 5 long, a tag at 12 lies inside it and goes with the hit, while a tag
    // at 15 goes with a later word. With no such word the answer is 101.
    if (start >= tag_at || (p == kHitPosition && tag_at < start + word.word_length)) return static_cast<uint8_t>(p);
  }
  return static_cast<uint8_t>(kLastDisplayedPosition + 1);
}

// Runs of the line's tags that begin before end. True when the last of them
// is shown and is an empty element.
bool AddTagRuns(const TConcordEntryRec& line, int32_t end, uint8_t flags1744, uint8_t flags1766,
                const TLineEmphasis& emphasis, TSortAndTagMergedList& spans) {
  int32_t reached = 0;
  bool last_shown_empty = false;
  for (const TTagPositionRec& tag : line.tag_positions_in_line.Items()) {
    if (tag.tag_position < 0 || tag.tag_position >= end) continue;
    TSortAndTagMergedRec span;
    span.isATag = true;
    span.tag_number = tag.tag_number;
    span.string_position = tag.tag_position;
    span.tag_length = tag.used_length;
    span.tag_to_show = TagKindShown(tag.tag_number, flags1766, flags1744);
    span.Colouring_word_instead_of_tag = !span.tag_to_show && emphasis.colour_words_of_hidden_tags;
    span.span_lugar = WordPositionOfTag(line, tag.tag_position, reached);
    // The next tag's search starts from this word, so the tags have to come in ascending order of
    // position.
    reached = span.span_lugar;
    last_shown_empty = span.tag_to_show && tag.tag_number == kEmptyTagKind;
    spans.Add(span);
  }
  return last_shown_empty;
}

// When the hit shares its position with tags, an empty element there is as
// long as its tag.
void GiveEmptyTagsAtTheHitTheirLength(TSortAndTagMergedList& spans) {
  const auto& items = spans.Items();
  const auto at_hit = std::count_if(items.begin(), items.end(),
                                    [](const TSortAndTagMergedRec& r) { return r.span_lugar == kHitPosition; });
  // The count takes in words and tags alike, so one run or none at the hit means that nothing
  // shares its place.
  if (at_hit <= 1) return;
  for (int32_t i = 0; i < spans.Count(); ++i) {
    const TSortAndTagMergedRec r = MergedRunAt(spans, i);
    if (r.isATag && r.span_lugar == kHitPosition && r.tag_number == kEmptyTagKind)
      spans.SetRunWordsLength(i, r.tag_length);
  }
}

// Takes the characters of hidden tags out of text. Runs after a tag move
// left; a word run holding the tag (a hit that starts with markup) loses
// its characters. Returns the midpoint in the shortened text.
int32_t TakeOutHiddenTags(std::u16string& text, TSortAndTagMergedList& spans, int32_t midpoint) {
  for (int32_t i = 0; i < spans.Count(); ++i) {
    const TSortAndTagMergedRec tag = MergedRunAt(spans, i);
    if (!tag.isATag || tag.tag_to_show || tag.tag_length <= 0) continue;
    const int32_t at = tag.string_position;
    if (at < 0 || at >= static_cast<int32_t>(text.size())) continue;
    const int32_t length = std::min<int32_t>(tag.tag_length, static_cast<int32_t>(text.size()) - at);
    text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    // With a tag of 4 characters at 10, a run at 20 moves to 16, a run at 12 that began inside the
    // tag moves to 10, and a word run at 8 of length 9 shrinks to 5. Tag runs are moved too, so
    // that the tags still to come are erased at their new places.
    for (int32_t j = 0; j < spans.Count(); ++j) {
      TSortAndTagMergedRec run = MergedRunAt(spans, j);
      if (j == i) continue;
      if (run.string_position >= at + length) {
        run.string_position -= length;
      } else if (run.string_position > at) {
        run.string_position = at;
      } else if (!run.isATag && at < run.string_position + run.words_length) {
        run.words_length -= std::min(length, run.string_position + run.words_length - at);
      }
      spans.SetMergedRunAt(j, run);
    }
    // A midpoint inside the tag falls back to the tag's start, and one after it moves by the whole
    // length: for a tag of 4 characters at 10, 12 becomes 10 and 20 becomes 16.
    if (at < midpoint) midpoint -= std::min(length, midpoint - at);
  }
  return midpoint;
}

}  // namespace

// A set bit in flags1766 hides its kinds, so 0x02 hides 0x80E and 0x80F together. Kinds not listed
// follow the one flag tested in flags1744.
bool TagKindShown(int32_t kind, uint8_t flags1766, uint8_t flags1744) {
  auto hidden_by = [&](int bit) { return (flags1766 & (1u << bit)) != 0; };
  switch (kind) {
    case 0:
    case 0x400: return !hidden_by(0);
    case 0x80E:
    case 0x80F: return !hidden_by(1);
    case 0x810:
    case 0x811: return !hidden_by(2);
    case 0x812:
    case 0x813: return !hidden_by(3);
    case 0x814:
    case 0x815: return !hidden_by(4);
    default: return (flags1744 & kDisplayHideOtherTags) == 0;
  }
}

// index counts from 1, and lower values are taken as 1. Characters other than letters and digits
// are skipped first, so in "  cat, dog" index 1 gives 3; index 4 starts inside the word and gives
// 2. Past the end the answer is 0.
int32_t WordLengthAt(std::u16string_view s, int32_t index) {
  std::size_t i = static_cast<std::size_t>(std::max(index, 1) - 1);
  while (i < s.size() && !platform::IsAlphaOrDigitUnit(s[i])) ++i;
  std::size_t j = i;
  while (j < s.size() && platform::IsAlphaOrDigitUnit(s[j])) ++j;
  return static_cast<int32_t>(j - i);
}

void AlignLineOnHit(std::u16string& s, TConcordEntryRec& line, int32_t fattest) {
  const TSortInfoRec hit = SortInfoAtPosition(line, kHitPosition);
  const auto e = static_cast<std::size_t>(
      std::clamp<int64_t>(int64_t{line.midpoint} + hit.start_position, 0, static_cast<int64_t>(s.size())));
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<int16_t>(hit.word_length, 0)), s.size() - e);
  std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(e), n, u' ');
  // With a hit of 5 and fattest 9, the 5 characters are already blank and 4 more spaces go in
  // before them, so the fixed positions after the hit start 4 later. A hit as wide as fattest or
  // wider needs no shift.
  const int32_t d = fattest - hit.word_length;
  if (d <= 0) return;
  for (int p = kHitPosition + 1; p <= kLastFixedPosition; ++p)
    line.fixed_sort_positions[static_cast<std::size_t>(p - kFirstFixedPosition)].start_position += static_cast<int16_t>(d);
  s.insert(e, static_cast<std::size_t>(d), u' ');
}

bool CutToSentence(std::u16string& s, int32_t midpoint) {
  const auto mid = static_cast<std::size_t>(std::clamp<int32_t>(midpoint, 0, static_cast<int32_t>(s.size())));
  bool left = false;
  for (std::size_t i = mid; i-- > 0;) {
    const std::size_t next = NextSentenceStart(s, i);
    if (next == std::u16string::npos || next > mid) continue;
    // Blanked, not erased, so that the hit keeps its place. In "One. Two hit. Six" with the
    // midpoint at 9, the stop at 3 leads to a start at 5 and characters 0 to 3 become spaces; the
    // loop below cuts at 14, before "Six".
    std::fill_n(s.begin(), static_cast<std::ptrdiff_t>(i + 1), u' ');
    left = true;
    break;
  }
  bool right = false;
  for (std::size_t i = mid; i < s.size(); ++i) {
    const std::size_t next = NextSentenceStart(s, i);
    if (next == std::u16string::npos) continue;
    s.resize(next);
    right = true;
    break;
  }
  return left && right;
}

void BlankOutsideOnlyTags(std::u16string& s, int32_t midpoint, const TOnlyWithinTags& tags) {
  if (tags.start.empty() || tags.end.empty() || midpoint <= 0) return;
  const std::size_t start = s.rfind(tags.start, static_cast<std::size_t>(midpoint - 1));
  if (start == std::u16string::npos || start == 0) return;
  const std::size_t end = s.find(tags.end, start + tags.start.size());
  if (end == std::u16string::npos) return;
  // One character replaces one, and spaces stay, so positions in the text still hold. The two tags
  // themselves are kept.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((i < start || i >= end + tags.end.size()) && s[i] > u' ') s[i] = kEllipsis;
}

TDisplayLine BuildDisplayLine(std::u16string text, const TConcordEntryRec& line_in, uint8_t flags1744,
                              uint8_t flags1766, bool align, int32_t fattest, const TOnlyWithinTags& only_within,
                              const TLineEmphasis& emphasis) {
  TDisplayLine d;
  if (text.empty()) return d;
  TConcordEntryRec line = line_in;
  std::replace_if(text.begin(), text.end(), [](char16_t c) { return c == 0 || c == 1; }, u' ');
  // Alignment comes before the runs are built, because it shifts the words after the hit and the
  // runs take their starts from line.
  if (align) AlignLineOnHit(text, line, fattest);

  const int32_t largest_start = AddWordRuns(line, emphasis, d.spans);
  for (const TSortInfoRec& context : line.other_context_words.Items())
    d.spans.Add(WordSpan(TExtraFontCategory::context_word, 0, WordStart(line, context), context.word_length,
                         context.barrier));
  const int32_t tags_end = std::min(largest_start, static_cast<int32_t>(text.size()));
  d.showing_empty_tag_by_SW = AddTagRuns(line, tags_end, flags1744, flags1766, emphasis, d.spans);
  d.spans.SortEm();
  GiveEmptyTagsAtTheHitTheirLength(d.spans);

  const TSortInfoRec hit = SortInfoAtPosition(line, kHitPosition);
  // The index is taken after sorting and used again once the hidden tags are out, so nothing in
  // between may reorder the runs.
  const int32_t centre = d.spans.IndexOfNonTagCentreSpan();
  d.hit_length = std::max<int32_t>(align ? std::max(fattest, int32_t{hit.word_length}) : hit.word_length, 0);
  d.spans.SetRunStringPosition(centre, WordStart(line, hit));
  d.spans.SetRunWordsLength(centre, d.hit_length);

  const int32_t midpoint = TakeOutHiddenTags(text, d.spans, line.midpoint);
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  text += u' ';

  d.hit_position = std::clamp<int32_t>(midpoint, 0, static_cast<int32_t>(text.size()));
  // A hit that held hidden markup is shorter now than the length set above.
  if (centre >= 0) d.hit_length = MergedRunAt(d.spans, centre).words_length;
  if ((flags1744 & kDisplaySentenceOnly) != 0) d.found_both_ends_of_sentence = CutToSentence(text, d.hit_position);
  if ((flags1744 & kDisplayOnlyWithinTags) != 0) BlankOutsideOnlyTags(text, d.hit_position, only_within);
  d.text = std::move(text);
  return d;
}

void InsertTextMarkers(TDisplayLine& d, const TConcordEntryRec& line, std::u16string_view context_marker,
                       std::u16string_view sw_marker) {
  int32_t context_at = -1;
  for (const TSortInfoRec& context : line.other_context_words.Items()) {
    const int32_t at = line.midpoint + context.start_position;
    if (at == line.midpoint || at < 0 || at > static_cast<int32_t>(d.text.size())) continue;
    context_at = at;
    break;
  }
  // The later insertion first, so that the earlier index still holds.
  auto insert = [&](int32_t at, std::u16string_view marker) {
    d.text.insert(static_cast<std::size_t>(at), marker);
    if (at <= d.hit_position) d.hit_position += static_cast<int32_t>(marker.size());
  };
  // Kept from before the insertions. With the hit at 20, a context word at 10 and markers of 2
  // characters each, the search-word marker goes in at 20 and the other at 10, leaving
  // hit_position at 24, on the same character as before.
  const int32_t hit_at = d.hit_position;
  if (context_at > hit_at && !context_marker.empty()) insert(context_at, context_marker);
  if (!sw_marker.empty()) insert(hit_at, sw_marker);
  if (context_at >= 0 && context_at < hit_at && !context_marker.empty()) insert(context_at, context_marker);
}

void CentreTextLine(TDisplayLine& d, int32_t characters_to_copy) {
  if (characters_to_copy <= 0) return;
  const int32_t centre = d.hit_position + d.hit_length / 2;
  const int32_t half = characters_to_copy / 2;
  const auto count = static_cast<std::size_t>(characters_to_copy);
  // For 80 characters and a hit of 4 at 50, the centre is 52 and the text is taken from 12, which
  // puts the hit at 38. A hit at 10 has its centre at 12, so 28 spaces go in front and it lands at
  // 38 too.
  if (half - centre <= 0) {
    const auto from = static_cast<std::size_t>(std::min<int32_t>(centre - half, static_cast<int32_t>(d.text.size())));
    d.text = d.text.substr(from, count);
    d.hit_position -= static_cast<int32_t>(from);
  } else {
    const int32_t pad = half - centre;
    d.text = std::u16string(static_cast<std::size_t>(pad), u' ') + d.text.substr(0, count - static_cast<std::size_t>(pad));
    d.hit_position += pad;
  }
}

}  // namespace qm::concordance
