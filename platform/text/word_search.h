// Finding words and parts of words inside a text, and measuring words.
//
// Positions are 0-based indexes into the text (npos when absent), except
// CaseInsensitiveUpperedPos, which keeps the 1-based form its callers expect
// (0 when absent). A word, for the anchors below, is a run of letters and
// digits; combining marks belong to the word they follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// Search flags (a byte in stored condition records).
inline constexpr uint8_t kSearchExactCase = 0x04;
inline constexpr uint8_t kSearchAtWordStart = 0x10;  // match begins a word
inline constexpr uint8_t kSearchAtWordEnd = 0x20;    // match ends a word

inline constexpr std::size_t npos = std::u16string_view::npos;

// The first occurrence of sought in text at or after from that meets the
// anchors of flags; case is ignored (by the rules of lcid) unless
// kSearchExactCase is set. An empty sought is never found.
std::size_t WordSearchPos(std::u16string_view text, std::u16string_view sought,
                          uint8_t flags, uint32_t lcid, std::size_t from = 0);
// Every such occurrence, in order; occurrences may overlap.
std::vector<std::size_t> WordSearchPositions(std::u16string_view text,
                                             std::u16string_view sought,
                                             uint8_t flags, uint32_t lcid);

// 1-based position of upperedSub (already upper case) in s, ignoring the case
// of s; 0 when absent or when upperedSub is empty.
int32_t CaseInsensitiveUpperedPos(std::u16string_view upperedSub,
                                  std::u16string_view s,
                                  uint32_t lcid);

// Plain (ordinal) search, and search ignoring case given the sought text in
// upper case (the text is upper-cased by the rules of lcid as it is read).
std::size_t FastStrPos(std::string_view text, std::string_view sub);
std::size_t FastStrPosW(std::u16string_view text, std::u16string_view sub);
std::size_t FastStrIPos(std::string_view text, std::string_view upperedSub,
                        uint32_t lcid);
std::size_t FastStrIPosW(std::u16string_view text,
                         std::u16string_view upperedSub, uint32_t lcid);

// Length of a word as a reader counts it: characters, with a surrogate pair
// counted once and combining marks not counted. 8-bit words count bytes.
int32_t MyWordLength(std::u16string_view word);
int32_t MyWordLength(std::string_view word);

}  // namespace qm::platform
