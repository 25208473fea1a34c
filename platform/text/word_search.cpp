// Searches inside texts, with case ignored through the one-for-one upper
// case so that positions in the upper-cased copy are positions in the text.
#include "platform/text/word_search.h"

#include <unicode/utf16.h>

#include "platform/text/case_mapping.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_point_walk.h"

namespace qm::platform {
namespace {

// Finds one text inside another by ordinal search, on upper-cased copies where case is to be
// ignored. WordSearchPos and WordSearchPositions share FindAnchored, which takes candidates from
// the copy but tests word boundaries on the original, so upper-casing must keep each index in
// place. The FastStr functions search without anchors, and those that ignore case expect the
// sought text in upper case already. Word length relies on the same character kinds as the
// boundary tests.
bool IsSearchWordKinds(uint16_t kinds) {
  return (kinds & (kCharAlpha | kCharDigit)) != 0 || kinds == kCharDefined;
}

bool IsWordCharacter(char32_t c) {
  // An unpaired surrogate is ruled out before its kinds are looked up, so it acts as a word
  // boundary.
  return !U_IS_SURROGATE(c) && IsSearchWordKinds(CharKindsOfCodePoint(c));
}

// Whether the character ending just before index belongs to a word.
bool WordCharacterBefore(std::u16string_view text, std::size_t index) {
  if (index == 0) return false;
  char32_t c = text[index - 1];
  // A trail surrogate is joined to its lead so that a letter outside the BMP is judged whole;
  // index >= 2 keeps the lead's index in range.
  if (U16_IS_TRAIL(c) && index >= 2 && U16_IS_LEAD(text[index - 2]))
    c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(text[index - 2], c));
  return IsWordCharacter(c);
}

// Whether the character starting at index belongs to a word.
bool WordCharacterAt(std::u16string_view text, std::size_t index) {
  if (index >= text.size()) return false;
  char32_t c = text[index];
  if (U16_IS_LEAD(c) && index + 1 < text.size() && U16_IS_TRAIL(text[index + 1]))
    c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, text[index + 1]));
  return IsWordCharacter(c);
}

// Only the characters just outside the match are examined. With both flags (0x30) the match must
// stand free on both sides. A following character of kind 0x200 alone, as a combining mark has,
// also fails the end test.
bool MeetsAnchors(std::u16string_view text, std::size_t at, std::size_t length,
                  uint8_t flags) {
  if ((flags & kSearchAtWordStart) && WordCharacterBefore(text, at))
    return false;
  if ((flags & kSearchAtWordEnd) && WordCharacterAt(text, at + length))
    return false;
  return true;
}

// Searches haystack (already in the case wanted) for needle; anchors are
// tested on the original text, which has the same positions.
std::size_t FindAnchored(std::u16string_view text, std::u16string_view haystack,
                         std::u16string_view needle, uint8_t flags,
                         std::size_t from) {
  // A rejected candidate moves the search on by one unit. For "cat" with kSearchAtWordEnd in
  // "cathode cat", index 0 fails on the h and index 8 passes because the text ends there.
  for (std::size_t at = haystack.find(needle, from); at != npos;
       at = haystack.find(needle, at + 1)) {
    if (MeetsAnchors(text, at, needle.size(), flags)) return at;
  }
  return npos;
}

}  // namespace

std::size_t WordSearchPos(std::u16string_view text, std::u16string_view sought,
                          uint8_t flags, uint32_t lcid, std::size_t from) {
  if (sought.empty() || from >= text.size()) return npos;
  if (flags & kSearchExactCase)
    return FindAnchored(text, text, sought, flags, from);
  // The upper-cased temporaries live until FindAnchored returns, so the views it takes of them
  // stay valid.
  return FindAnchored(text, WinUpperCased(text, lcid),
                      WinUpperCased(sought, lcid), flags, from);
}

std::vector<std::size_t> WordSearchPositions(std::u16string_view text,
                                             std::u16string_view sought,
                                             uint8_t flags, uint32_t lcid) {
  std::vector<std::size_t> positions;
  if (sought.empty()) return positions;
  bool exact = (flags & kSearchExactCase) != 0;
  // Both copies are made once and reused for each match, which calling WordSearchPos in a loop
  // would not do.
  std::u16string haystack = exact ? std::u16string(text)
                                  : WinUpperCased(text, lcid);
  std::u16string needle = exact ? std::u16string(sought)
                                : WinUpperCased(sought, lcid);
  // Going on from at + 1 lets matches overlap: "aa" in "aaa" gives 0 and 1.
  for (std::size_t at = FindAnchored(text, haystack, needle, flags, 0);
       at != npos; at = FindAnchored(text, haystack, needle, flags, at + 1))
    positions.push_back(at);
  return positions;
}

int32_t CaseInsensitiveUpperedPos(std::u16string_view upperedSub,
                                  std::u16string_view s, uint32_t lcid) {
  std::size_t at = FastStrIPosW(s, upperedSub, lcid);
  // Adding 1 leaves 0 free to mean absent: "AT" in "cat" is at index 1 and gives 2.
  return at == npos ? 0 : static_cast<int32_t>(at) + 1;
}

std::size_t FastStrPos(std::string_view text, std::string_view sub) {
  return sub.empty() ? npos : text.find(sub);
}

std::size_t FastStrPosW(std::u16string_view text, std::u16string_view sub) {
  return sub.empty() ? npos : text.find(sub);
}

std::size_t FastStrIPos(std::string_view text, std::string_view upperedSub,
                        uint32_t lcid) {
  if (upperedSub.empty()) return npos;
  return WinUpperCased(text, lcid).find(upperedSub);
}

std::size_t FastStrIPosW(std::u16string_view text,
                         std::u16string_view upperedSub, uint32_t lcid) {
  if (upperedSub.empty()) return npos;
  return WinUpperCased(text, lcid).find(upperedSub);
}

int32_t MyWordLength(std::u16string_view word) {
  int32_t characters = 0;
  ForEachCodePoint(word, [&](std::size_t, std::size_t, char32_t c) {
    // A mark is recognised by having 0x200 and no other bit. An unpaired surrogate is not looked
    // up and counts as one character.
    bool combiningMark =
        !U_IS_SURROGATE(c) && CharKindsOfCodePoint(c) == kCharDefined;
    if (!combiningMark) ++characters;
  });
  return characters;
}

int32_t MyWordLength(std::string_view word) {
  return static_cast<int32_t>(word.size());
}

}  // namespace qm::platform
