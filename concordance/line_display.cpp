// Building display strings of concordance lines.
#include "concordance/line_display.h"

#include <algorithm>

#include "platform/text/char_kinds.h"

namespace qm::concordance {

namespace {

constexpr uint16_t kLetterOrDigit = 0x104;
constexpr uint16_t kUpper = 0x001;
constexpr uint16_t kLetter = 0x100;
constexpr char16_t kEllipsis = u'\u2026';

bool IsLetterOrDigit(char16_t c) { return (platform::CharKindsOf(c) & kLetterOrDigit) != 0; }
bool IsLetter(char16_t c) { return (platform::CharKindsOf(c) & kLetter) != 0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSentenceEnd(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }

// The index of the first letter after a sentence end at i when that end
// starts a new sentence (not followed by a digit, the next letter upper
// case); npos otherwise.
std::size_t NextSentenceStart(const std::u16string& s, std::size_t i) {
  if (!IsSentenceEnd(s[i]) || (i + 1 < s.size() && IsDigit(s[i + 1]))) return std::u16string::npos;
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (!IsLetter(s[j])) continue;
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

}  // namespace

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

int32_t WordLengthAt(std::u16string_view s, int32_t index) {
  std::size_t i = static_cast<std::size_t>(std::max(index, 1) - 1);
  while (i < s.size() && !IsLetterOrDigit(s[i])) ++i;
  std::size_t j = i;
  while (j < s.size() && IsLetterOrDigit(s[j])) ++j;
  return static_cast<int32_t>(j - i);
}

void AlignLineOnHit(std::u16string& s, TConcordEntryRec& line, int32_t fattest) {
  const TSortInfoRec hit = SortInfoAtPosition(line, kHitPosition);
  const auto e = static_cast<std::size_t>(
      std::clamp<int64_t>(int64_t{line.midpoint} + hit.start_position, 0, static_cast<int64_t>(s.size())));
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<int16_t>(hit.word_length, 0)), s.size() - e);
  std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(e), n, u' ');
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
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((i < start || i >= end + tags.end.size()) && s[i] > u' ') s[i] = kEllipsis;
}

TDisplayLine BuildDisplayLine(std::u16string text, const TConcordEntryRec& line_in, uint8_t flags1744,
                              uint8_t flags1766, bool align, int32_t fattest, const TOnlyWithinTags& only_within) {
  TDisplayLine d;
  if (text.empty()) return d;
  TConcordEntryRec line = line_in;
  std::replace_if(text.begin(), text.end(), [](char16_t c) { return c == 0 || c == 1; }, u' ');
  if (align) AlignLineOnHit(text, line, fattest);

  const TSortInfoRec hit = SortInfoAtPosition(line, kHitPosition);
  d.spans.Add(WordSpan(TExtraFontCategory::search_word, kHitPosition, PositionInLine(line.midpoint, hit.start_position) - 1,
                       hit.word_length, hit.barrier));
  for (const TSortInfoRec& context : line.other_context_words.Items())
    d.spans.Add(WordSpan(TExtraFontCategory::context_word, 0, PositionInLine(line.midpoint, context.start_position) - 1,
                         context.word_length, context.barrier));
  for (const TTagPositionRec& tag : line.tag_positions_in_line.Items()) {
    if (tag.tag_position < 0 || tag.tag_position >= static_cast<int32_t>(text.size())) continue;
    TSortAndTagMergedRec span;
    span.isATag = true;
    span.tag_number = tag.tag_number;
    span.string_position = tag.tag_position;
    span.tag_length = tag.used_length;
    span.tag_to_show = TagKindShown(tag.tag_number, flags1766, flags1744);
    d.spans.Add(span);
  }
  d.spans.SortEm();

  // Hidden tags leave the string; what follows them moves left.
  int32_t midpoint = line.midpoint;
  int32_t removed = 0;
  for (int32_t i = 0; i < d.spans.Count(); ++i) {
    TSortAndTagMergedRec span = d.spans.Items()[static_cast<std::size_t>(i)];
    span.string_position -= removed;
    d.spans.SetMergedRunAt(i, span);
    if (!span.isATag || span.tag_to_show || span.tag_length <= 0) continue;
    const auto at = static_cast<std::size_t>(span.string_position);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(span.tag_length), text.size() - at);
    text.erase(at, length);
    if (span.string_position < midpoint) midpoint -= static_cast<int32_t>(std::min<int64_t>(length, midpoint - span.string_position));
    removed += static_cast<int32_t>(length);
  }
  while (!text.empty() && text.back() <= u' ') text.pop_back();
  text += u' ';

  d.hit_position = std::clamp<int32_t>(midpoint, 0, static_cast<int32_t>(text.size()));
  d.hit_length = std::max<int32_t>(align ? std::max(fattest, int32_t{hit.word_length}) : hit.word_length, 0);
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
