// Text markers and sentence ends ("text segments").
#include <algorithm>
#include <array>

#include "platform/rt/log.h"
#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"
#include "textinput/tag_wildcards.h"
#include "textinput/text_width.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

namespace {

constexpr std::array<char16_t, 10> kFullStops = {u'.', 0x0589, 0x06D4, 0x1362, 0x1803,
                                                 0x1809, 0x3002, 0xFE52, 0xFF0E, 0xFF61};
constexpr std::array<char16_t, 13> kOtherTerminators = {u'!',   u'?',   0x061F, 0x1367, 0x203C, 0x2047, 0x2048,
                                                        0x2049, 0x203D, 0x2E2E, 0xFE56, 0xFE57, 0xFF01};
constexpr char16_t kFullWidthQuestion = 0xFF1F;

bool IsFullStop(char16_t c, bool unicode) {
  if (!unicode) return c == u'.';
  return std::find(kFullStops.begin(), kFullStops.end(), c) != kFullStops.end();
}

bool IsTerminator(char16_t c, bool unicode) {
  if (IsFullStop(c, unicode)) return true;
  if (!unicode) return c == u'!' || c == u'?';
  return c == kFullWidthQuestion || std::find(kOtherTerminators.begin(), kOtherTerminators.end(), c) !=
                                        kOtherTerminators.end();
}

bool IsLetter(uint16_t kinds) { return (kinds & platform::kCharAlpha) != 0; }

// The index after the tag that starts with the "<" at i. A less-than sign
// (a "<" before a space, or with no ">" after it on its line) is no tag and
// hides nothing. *unknown is set when the chunk ends before that shows.
template <typename Ch>
int32_t AfterTag(const std::basic_string<Ch>& text, int32_t i, bool* unknown = nullptr) {
  const int32_t n = static_cast<int32_t>(text.size());
  if (i + 1 < n && CodeOf(text[static_cast<std::size_t>(i + 1)]) <= u' ') return i + 1;
  for (int32_t j = i + 1; j < n; ++j) {
    const char16_t c = CodeOf(text[static_cast<std::size_t>(j)]);
    if (c == u'>') return j + 1;
    if (c == u'<' || c == u'\n' || c == u'\r') return i + 1;
  }
  if (unknown != nullptr) *unknown = true;
  return i + 1;
}

// Index of the next letter from i on, skipping tags; a kinds word of 0 (the
// end of the text, a cut header) counts as a letter.
template <typename Ch>
int32_t NextLetter(const std::basic_string<Ch>& text, const TKinds& kinds, int32_t i) {
  const int32_t n = static_cast<int32_t>(text.size());
  while (i < n) {
    if (CodeOf(text[static_cast<std::size_t>(i)]) == u'<') {
      i = AfterTag(text, i);
      continue;
    }
    const uint16_t k = kinds[static_cast<std::size_t>(i)];
    if (k == 0 || IsLetter(k)) return i;
    ++i;
  }
  return n;  // the zero words after the text
}

template <typename Ch>
int32_t MarkSentenceEndsIn(const std::basic_string<Ch>& text, TKinds& kinds, bool unicode, TUnrestSpans* unrest) {
  const int32_t n = static_cast<int32_t>(text.size());
  // From a place on, the walk depends on what follows the chunk: nothing
  // after it is decided here.
  const int32_t beyond = n + 1;
  const auto not_at_rest = [&](int32_t from, int32_t to) {
    if (unrest != nullptr && to > from + 1) unrest->emplace_back(from, to);
  };
  int32_t ends = 0;
  int32_t i = 0;
  int32_t next_letter = -1;
  while (i < n) {
    const char16_t c = CodeOf(text[static_cast<std::size_t>(i)]);
    if (c == u'<') {
      bool unknown = false;
      const int32_t after = AfterTag(text, i, &unknown);
      if (unknown && unrest != nullptr) {
        not_at_rest(i, beyond);
        break;
      }
      not_at_rest(i, after);
      i = after;
      continue;
    }
    if (!IsTerminator(c, unicode)) {
      ++i;
      continue;
    }
    if (IsFullStop(c, unicode)) {
      // The next character tells a decimal point; the chunk may not hold it.
      if (unrest != nullptr && i + 1 == n) {
        not_at_rest(i, beyond);
        break;
      }
      if (kinds[static_cast<std::size_t>(i + 1)] & platform::kCharDigit) {
        ++i;
        continue;
      }
    }
    // The terminators of a run without a letter share the next letter: it
    // is looked for once (a line of numbers and exclamation marks took a
    // look through the rest of its chunk for each).
    if (i + 1 > next_letter) next_letter = NextLetter(text, kinds, i + 1);
    const int32_t next = next_letter;
    // A terminator whose next letter the chunk does not hold is told by the
    // next chunk; at the text's end it ends a sentence.
    if (unrest != nullptr && next == n) {
      not_at_rest(i, beyond);
      break;
    }
    if (next < n && (kinds[static_cast<std::size_t>(next)] & platform::kCharLower) != 0) {
      ++i;
      continue;
    }
    kinds[static_cast<std::size_t>(i)] = kSentenceEndKind;
    ++ends;
    // The walk passes over what lies up to the next letter. A walk begun in
    // there goes the same way where no terminator lies ahead of it (one
    // would then be an end of its own) and no tag holds it.
    if (unrest != nullptr) {
      int32_t last_terminator = i;
      for (int32_t j = i + 1; j < next;) {
        if (CodeOf(text[static_cast<std::size_t>(j)]) == u'<') {
          const int32_t after = AfterTag(text, j);
          not_at_rest(j, after);
          j = after;
          continue;
        }
        if (IsTerminator(CodeOf(text[static_cast<std::size_t>(j)]), unicode)) last_terminator = j;
        ++j;
      }
      not_at_rest(i, last_terminator + 1);
    }
    i = std::max(next, i + 1);
  }
  return ends;
}

// Whether a marker is looked for by its tag (or, the sentence marker,
// found by the walk for sentence ends); an automatic marker of another
// kind is none.
bool MarkerLookedFor(const TextMarkerTagrec& marker, int number) {
  return marker.auto_process ? number == kSentenceMarker : marker.tag_comparison_length > 0;
}

}  // namespace

bool IsSentenceTerminator(char16_t c) { return IsTerminator(c, true); }

int32_t TTextTagHandler::MarkSentenceEnds(TChunkText& chunk, TUnrestSpans* unrest) {
  return VisitText(chunk, [&](auto& text) { return MarkSentenceEndsIn(text, chunk.kinds, chunk.unicode, unrest); });
}

template <typename Ch>
bool FirstLetterIsLowerCase(const std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds) {
  const auto at = static_cast<std::size_t>(NextLetter(text, kinds, 0));
  return at < text.size() && IsLetter(kinds[at]) && (kinds[at] & platform::kCharLower) != 0;
}

template bool FirstLetterIsLowerCase(const std::string&, const std::vector<uint16_t>&);
template bool FirstLetterIsLowerCase(const std::u16string&, const std::vector<uint16_t>&);

template <typename Ch>
void TTextTagHandler::MarkTextMarker(const TextMarkerTagrec& marker, int number, const std::basic_string<Ch>& text,
                                     TKinds& kinds) {
  int32_t& found = (*ArrayOfTextMarkersFoundP)[static_cast<std::size_t>(number - kFirstTextMarker)];
  const auto mark = [&](std::size_t from, std::size_t to) {
    kinds[from] = static_cast<uint16_t>(kTextMarkerKind + number);
    std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(from + 1), kinds.begin() + static_cast<std::ptrdiff_t>(to),
              kTextMarkerKind);
    ++found;
  };
  const auto prefix = InTextWidth<Ch>(
      std::u16string_view(marker.tag).substr(0, static_cast<std::size_t>(marker.tag_comparison_length)), fCodepage);
  const auto ending = InTextWidth<Ch>(marker.tag_end, fCodepage);
  std::size_t at = text.find(prefix);
  while (at != std::basic_string<Ch>::npos) {
    if (marker.tag_wildcard_pos == 0) {
      mark(at, at + prefix.size());
      at = text.find(prefix, at + prefix.size());
      continue;
    }
    // A candidate whose wildcards do not match is passed over; later ones in
    // the chunk may still be markers.
    const int32_t after = MatchTagWildcards(marker.tag_wildcards, text, kinds, static_cast<int32_t>(at + prefix.size()));
    std::size_t end = std::basic_string<Ch>::npos;
    if (after >= 0) {
      if (ending.empty())
        end = static_cast<std::size_t>(after);
      else if (text.compare(static_cast<std::size_t>(after), ending.size(), ending) == 0)
        end = static_cast<std::size_t>(after) + 1;
    }
    if (end != std::basic_string<Ch>::npos) {
      mark(at, end);
      at = text.find(prefix, std::max(end, at + 1));
    } else {
      at = text.find(prefix, at + 1);
    }
  }
}

bool TTextTagHandler::MarksTextMarkers() const {
  for (int number = kFirstTextMarker; number <= kLastTextMarker; ++number)
    if (MarkerLookedFor(ArrayOfTextMarkers[static_cast<std::size_t>(number - kFirstTextMarker)], number)) return true;
  return false;
}

void TTextTagHandler::CheckBufferForTextMarkerTags(TChunkText& chunk, TUnrestSpans* unrest) {
  ArrayOfTextMarkersFoundP->fill(0);
  for (int number = kFirstTextMarker; number <= kLastTextMarker; ++number) {
    const TextMarkerTagrec& marker = ArrayOfTextMarkers[static_cast<std::size_t>(number - kFirstTextMarker)];
    if (!MarkerLookedFor(marker, number)) continue;
    if (marker.auto_process) {
      (*ArrayOfTextMarkersFoundP)[number - kFirstTextMarker] = MarkSentenceEnds(chunk, unrest);
      continue;
    }
    if (platform::keeping_log) platform::AddToLogFile((chunk.unicode ? u"Unicode: " : u"") + marker.tag);
    VisitText(chunk, [&](auto& text) { MarkTextMarker(marker, number, text, chunk.kinds); });
  }
}

}  // namespace qm::textinput
