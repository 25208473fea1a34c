// The character-scanning routines of pre-processing.
#include "textinput/buffer_filters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/rt/unit_scan.h"
#include "platform/text/char_kinds.h"
#include "textinput/chunk_text.h"
#include "textinput/kinds_marks.h"

namespace qm::textinput {

namespace {

// What the look for the end of an ignore-tag that starts at place `at`
// found: the tag's length, or 0 when there is none; and the place the look
// stopped at, before which no other tag starts.
struct TTagLook {
  int32_t length = 0;
  std::size_t stop = 0;
};

// The tag is the start character, then characters up to the end one within
// span, none of them a start or of a kind stops_at_mark tells ends the look.
template <typename Ch, typename StopsAtMark>
TTagLook IgnoreTagAt(const std::basic_string<Ch>& text, const TKinds& kinds, std::size_t at, char16_t start,
                     char16_t end, int32_t span, StopsAtMark stops_at_mark) {
  const std::size_t to = std::min(text.size(), at + 1 + static_cast<std::size_t>(std::max(span, 0)));
  for (std::size_t j = at + 1; j < to; ++j) {
    if (stops_at_mark(kinds[j])) return {0, j};
    const char16_t c = CodeOf(text[j]);
    if (c == end) return {static_cast<int32_t>(j - at + 1), j};
    if (c == start) return {0, j};
  }
  return {0, to};
}

// The bytes allowed in the middle of words, looked for in 8-bit text.
// Nearly no byte of a text is one, and there are few of them (an
// apostrophe and a quote by default): while they are at most kFewBytes,
// eight bytes of text are tested at a time for each.
class TAllowedBytes {
public:
  explicit TAllowedBytes(const std::array<bool, 256>& allowed) : fAllowed(allowed) {
    for (std::size_t b = 0; b < allowed.size(); ++b)
      if (allowed[b] && fFew++ < kFewBytes) fRepeated[fFew - 1] = kOnes * b;
  }

  // The first place in [i, end) where text holds an allowed byte, or end.
  std::size_t Next(const std::string& text, std::size_t i, std::size_t end) const {
    if (fFew <= kFewBytes) {
      for (; i + 8 <= end; i += 8) {
        uint64_t v = 0;
        std::memcpy(&v, text.data() + i, 8);
        uint64_t found = 0;
        // A byte of v equal to the repeated one is a zero byte of x.
        for (std::size_t k = 0; k < fFew; ++k) {
          const uint64_t x = v ^ fRepeated[k];
          found |= (x - kOnes) & ~x & kHighs;
        }
        if (found != 0) break;
      }
    }
    while (i < end && !fAllowed[static_cast<uint8_t>(text[i])]) ++i;
    return i;
  }

private:
  static constexpr std::size_t kFewBytes = 4;
  static constexpr uint64_t kOnes = 0x0101010101010101ULL;
  static constexpr uint64_t kHighs = 0x8080808080808080ULL;
  const std::array<bool, 256>& fAllowed;
  std::array<uint64_t, kFewBytes> fRepeated{};
  std::size_t fFew = 0;
};

// The first place in [from, to) that holds the character code, or to. Most
// characters of most texts are no tag's start.
template <typename Ch>
std::size_t FindCode(const std::basic_string<Ch>& text, char16_t code, std::size_t from, std::size_t to) {
  if constexpr (std::is_same_v<Ch, char>) {
    if (code > 0xFF || from >= to) return to;
    const void* found = std::memchr(text.data() + from, static_cast<unsigned char>(code), to - from);
    return found == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  } else {
    return platform::FirstPassing(text.data(), from, to, [code](Ch c) { return c == code; });
  }
}

template <typename Ch>
void SetKinds(TKinds& kinds, int32_t from, int32_t to, uint16_t kind) {
  std::fill(kinds.begin() + from, kinds.begin() + to, kind);
}

}  // namespace

template <typename Ch>
void BlankUnwantedTags(char16_t start, char16_t end, std::basic_string<Ch>& text, TKinds& kinds, int32_t span,
                       std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  const std::size_t first = FindCode(text, start, from, to);
  if (first == to) return;
  const auto blank_tags = [&](auto stops_at_mark) {
    for (std::size_t at = first; at < to;) {
      const TTagLook look = IgnoreTagAt(text, kinds, at, start, end, span, stops_at_mark);
      const auto i = static_cast<int32_t>(at);
      if (look.length > 0) BlankOutSomeBytes(text, kinds, i, i + look.length, kMarkupKind);
      // No start stands in a tag blanked but its last character, made a
      // blank, when a blank is one.
      at = FindCode(text, start, look.length > 0 && start != u' ' ? look.stop + 1 : look.stop, to);
    }
  };
  // The look goes on from each tag's start, never back over a tag blanked
  // here, nor past the part: in a part without markup after its first
  // start, none stops it.
  const auto is_markup = [](uint16_t k) { return (k & kMarkupKind) != 0; };
  if (platform::FirstPassing(kinds.data(), first, to, is_markup) < to)
    blank_tags(is_markup);
  else
    blank_tags([](uint16_t) { return false; });
}

template <typename Ch>
void MarkUnwantedTags(char16_t start, char16_t end, std::basic_string<Ch>& text, TKinds& kinds, int32_t span) {
  const auto stops_at_mark = [](uint16_t k) { return (k & kMarkupKind) != 0 && k != kSentenceEndKind; };
  for (std::size_t at = FindCode(text, start, 0, text.size()); at < text.size();) {
    const TTagLook look = IgnoreTagAt(text, kinds, at, start, end, span, stops_at_mark);
    if (look.length > 0) {
      const auto i = static_cast<int32_t>(at);
      text[at] = static_cast<Ch>(kMarkedTagStart);
      text[look.stop] = static_cast<Ch>(kMarkedTagEnd);
      SetKinds<Ch>(kinds, i, i + look.length, kMarkupKind);
    }
    // A marked tag's end may be a start.
    at = FindCode(text, start, look.stop, text.size());
  }
}

template <typename Ch>
std::vector<int32_t> TagPartPlaces(const std::basic_string<Ch>& text, char16_t start, char16_t end, int32_t parts) {
  constexpr std::size_t kLookFor = 4096;
  const std::size_t n = text.size();
  std::vector<int32_t> places;
  if (start == end) return places;
  for (int32_t k = 1; k < parts; ++k) {
    const std::size_t from = std::max(n * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts),
                                      places.empty() ? std::size_t{1} : static_cast<std::size_t>(places.back()) + 1);
    // The place after the first end character from the place before from.
    const std::size_t p = FindCode(text, end, from - 1, std::min(n, from - 1 + kLookFor)) + 1;
    if (p < n && p < from + kLookFor) places.push_back(static_cast<int32_t>(p));
  }
  return places;
}

template <typename Ch>
void BlankOutMidWordPunctuation(std::basic_string<Ch>& text, const TKinds& kinds, uint16_t cls, uint16_t neighbours,
                                std::size_t from, std::size_t to) {
  // Every character of every chunk passes here: written without branches
  // and through pointers that cannot alias, the loop runs in vector steps.
  Ch* __restrict out = text.data();
  const uint16_t* __restrict k = kinds.data();
  // The first and the last character have no two neighbours.
  const std::size_t end = std::min(to, text.size() == 0 ? 0 : text.size() - 1);
  for (std::size_t i = std::max<std::size_t>(from, 1); i < end; ++i) {
    const uint16_t here = k[i];
    const bool blank = ((here & cls) != 0) & ((here & kMarkupKind) == 0) & ((k[i - 1] & neighbours) != 0) &
                       ((k[i + 1] & neighbours) != 0);
    out[i] = blank ? static_cast<Ch>(' ') : out[i];
  }
}

template <typename Ch>
void BlankOutUnwantedsTest(std::basic_string<Ch>& text, const TKinds& kinds, uint16_t cls) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((kinds[i] & cls) != 0 && (kinds[i] & kMarkupKind) == 0) text[i] = static_cast<Ch>(' ');
}

template <typename Ch>
int32_t ShrinkOutUnwanteds(std::basic_string<Ch>& text, TKinds& kinds, uint16_t value) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kinds[i] == value) continue;
    text[kept] = text[i];
    kinds[kept] = kinds[i];
    ++kept;
  }
  const std::size_t removed = text.size() - kept;
  text.resize(kept);
  kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(kept),
              kinds.begin() + static_cast<std::ptrdiff_t>(kept + removed));
  return static_cast<int32_t>(kept);
}

template <typename Ch>
void BlankOutUnwanteds(int32_t hit_place, std::basic_string<Ch>& text, const TKinds& kinds, uint16_t unwanted,
                       Ch replacement, int32_t hit_characters) {
  const int32_t n = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < n; ++i) {
    if (i >= hit_place && i < hit_place + hit_characters) continue;
    if (kinds[static_cast<std::size_t>(i)] == unwanted) text[static_cast<std::size_t>(i)] = replacement;
  }
}

int32_t RemoveNumbers(TKinds& kinds, int32_t count) {
  constexpr uint16_t kTokenBoundary =
      platform::kCharSpace | platform::kCharControl | platform::kCharBlank | kMarkupKind | kTextMarkerBit;
  const auto is_boundary = [&](int32_t i) { return (kinds[static_cast<std::size_t>(i)] & kTokenBoundary) != 0; };
  int32_t tokens = 0;
  int32_t i = 0;
  while (i < count) {
    if (is_boundary(i)) {
      ++i;
      continue;
    }
    int32_t end = i;
    bool has_digit = false;
    while (end < count && !is_boundary(end)) {
      if (kinds[static_cast<std::size_t>(end)] & platform::kCharDigit) has_digit = true;
      ++end;
    }
    if (has_digit) {
      std::fill(kinds.begin() + i, kinds.begin() + end, 0);
      ++tokens;
    }
    i = end;
  }
  return tokens;
}

template <typename Ch>
void BlankOutSomeBytes(std::basic_string<Ch>& text, TKinds& kinds, int32_t from, int32_t to, uint16_t kind) {
  from = std::max(from, 0);
  to = std::min(to, static_cast<int32_t>(text.size()));
  for (int32_t i = from; i < to; ++i) text[static_cast<std::size_t>(i)] = static_cast<Ch>(' ');
  if (from < to) SetKinds<Ch>(kinds, from, to, kind);
}

template <typename Ch>
void HandleMiddleCharsInNumbers(const std::basic_string<Ch>& text, TKinds& kinds, bool allowed, std::size_t from,
                                std::size_t to) {
  if (!allowed) return;
  const std::size_t end = std::min(to, text.size() == 0 ? 0 : text.size() - 1);
  for (std::size_t i = std::max<std::size_t>(from, 1); i < end; ++i) {
    const char16_t c = CodeOf(text[i]);
    if ((c == u'.' || c == u',') && (kinds[i - 1] & platform::kCharDigit) && (kinds[i + 1] & platform::kCharDigit) &&
        (kinds[i] & kMarkupKind) == 0)
      kinds[i] = kinds[i - 1];
  }
}

template <typename Ch>
void HandleMiddleChars(const std::basic_string<Ch>& text, TKinds& kinds, const std::basic_string<Ch>& allowables,
                       bool at_right, bool at_left, std::size_t from, std::size_t to) {
  constexpr uint16_t kWordCharacter = platform::kCharAlpha | platform::kCharDefined;
  if (allowables.empty()) return;
  const auto is_letter = [&](std::size_t i) {
    return i < text.size() && (kinds[i] & platform::kCharAlpha) != 0 && (kinds[i] & kMarkupKind) == 0;
  };
  // Nearly every character is tested and nearly none is allowed: a table
  // answers for the first 256 codes without a search of allowables.
  std::array<bool, 256> allowed_low{};
  for (const Ch c : allowables)
    if (CodeOf(c) < allowed_low.size()) allowed_low[CodeOf(c)] = true;
  const auto is_allowable = [&](Ch c) {
    const char16_t code = CodeOf(c);
    return code < allowed_low.size() ? allowed_low[code] : allowables.find(c) != std::basic_string<Ch>::npos;
  };
  const TAllowedBytes allowed_bytes(allowed_low);
  const std::size_t end = std::min(to, text.size());
  for (std::size_t i = from; i < end; ++i) {
    if constexpr (std::is_same_v<Ch, char>) {
      i = allowed_bytes.Next(text, i, end);
    } else {
      i = platform::FirstPassing(text.data(), i, end, is_allowable);
    }
    if (i == end) break;
    if ((kinds[i] & kMarkupKind) != 0) continue;
    const bool after_letter = i > 0 && is_letter(i - 1);
    const bool before_letter = is_letter(i + 1);
    if ((after_letter && before_letter) || (at_right && after_letter) || (at_left && before_letter))
      kinds[i] = kWordCharacter;
  }
}

#define QM_INSTANTIATE_FILTERS(Ch)                                                                              \
  template void BlankUnwantedTags<Ch>(char16_t, char16_t, std::basic_string<Ch>&, TKinds&, int32_t, std::size_t, \
                                      std::size_t);                                                             \
  template std::vector<int32_t> TagPartPlaces<Ch>(const std::basic_string<Ch>&, char16_t, char16_t, int32_t);  \
  template void MarkUnwantedTags<Ch>(char16_t, char16_t, std::basic_string<Ch>&, TKinds&, int32_t);            \
  template void BlankOutMidWordPunctuation<Ch>(std::basic_string<Ch>&, const TKinds&, uint16_t, uint16_t,      \
                                               std::size_t, std::size_t);                                       \
  template void BlankOutUnwantedsTest<Ch>(std::basic_string<Ch>&, const TKinds&, uint16_t);                    \
  template int32_t ShrinkOutUnwanteds<Ch>(std::basic_string<Ch>&, TKinds&, uint16_t);                          \
  template void BlankOutUnwanteds<Ch>(int32_t, std::basic_string<Ch>&, const TKinds&, uint16_t, Ch, int32_t);  \
  template void BlankOutSomeBytes<Ch>(std::basic_string<Ch>&, TKinds&, int32_t, int32_t, uint16_t);            \
  template void HandleMiddleCharsInNumbers<Ch>(const std::basic_string<Ch>&, TKinds&, bool, std::size_t,        \
                                               std::size_t);                                                    \
  template void HandleMiddleChars<Ch>(const std::basic_string<Ch>&, TKinds&, const std::basic_string<Ch>&, bool, \
                                      bool, std::size_t, std::size_t);

QM_INSTANTIATE_FILTERS(char)
QM_INSTANTIATE_FILTERS(char16_t)

}  // namespace qm::textinput
