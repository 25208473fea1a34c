// The fixed records of a word-list index: one 16-byte record per running
// word in .tokens, one type record per distinct word in .types, and the
// text-feature flags carried in the top four bits of a token's type number.
//
// Limits that follow from the layout: a type number has 28 bits (at most
// 268,435,454 distinct words; 0x0FFFFFFF is the gap of a word sequence) and
// a byte position 31 bits (texts up to 2 GB).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/rt/stream.h"

namespace qm::wordlists {

// Text-feature flags of a token (bits 28-31 of its type number).
inline constexpr uint8_t kFollowedByPunctuation = 1;
inline constexpr uint8_t kEndsSentence = 2;
inline constexpr uint8_t kEndsParagraphHeadingOrSection = 4;
inline constexpr uint8_t kEndsText = 8;

inline constexpr uint32_t kTypeNumberMask = 0x0FFFFFFF;
// Stands for a gap inside a word sequence (phrase frames).
inline constexpr uint32_t kGapTypeNumber = 0x0FFFFFFF;
// WordNumberFromWord's answer for a word not in the index.
inline constexpr uint32_t kNoSuchWord = 0xFFFFFFFF;

// The most token records read at once (phrases, spans, cluster windows).
inline constexpr int32_t kMaxTokensReadAtOnce = 102;

inline uint32_t TypeRecWithoutTextMarker(uint32_t v) { return v & kTypeNumberMask; }
inline uint8_t TextFeatureOf(uint32_t v) { return static_cast<uint8_t>(v >> 28); }
inline uint32_t WithTextFeature(uint32_t type_number, uint8_t flags) {
  return (static_cast<uint32_t>(flags & 0x0F) << 28) | (type_number & kTypeNumberMask);
}
inline bool TypeRecIsPunctEnd(uint32_t v) { return (TextFeatureOf(v) & kFollowedByPunctuation) != 0; }
inline bool TypeRecIsSentEnd(uint32_t v) { return (TextFeatureOf(v) & kEndsSentence) != 0; }
inline bool TypeRecIsParaHeadEnd(uint32_t v) { return (TextFeatureOf(v) & kEndsParagraphHeadingOrSection) != 0; }
inline bool TypeRecIsTextEnd(uint32_t v) { return (TextFeatureOf(v) & kEndsText) != 0; }
inline bool TypeRecIsUnmarked(uint32_t v) { return TextFeatureOf(v) == 0; }

// One running word of .tokens.
struct TTokensFileRec {
  static constexpr int32_t kSize = 16;

  uint32_t word_type_number = 0;   // type number and text-feature flags
  int32_t next_known_token = -1;   // next token of the same type, -1 for none
  int32_t file_number = 0;         // 1-based text number
  int32_t file_byte_position = 0;  // byte position in the text

  bool operator==(const TTokensFileRec&) const = default;
};

// A record with every byte 0xFF: what an unread slot of a batch read holds.
TTokensFileRec UnreadTokensFileRec();

bool ReadTokensFileRec(platform::TStream& s, TTokensFileRec& rec);
bool WriteTokensFileRec(platform::TStream& s, const TTokensFileRec& rec);

using TTokensFileRecArray = std::array<TTokensFileRec, kMaxTokensReadAtOnce>;

// A token with its place in the index.
struct TTokenAndPlaceRec {
  int32_t index_place = 0;
  TTokensFileRec token;
};

// One distinct word. On disk 24 bytes and then the word; the type list's
// stream holds 28 bytes per record, the word's slot written as zeros.
struct TIndexTypeRec {
  static constexpr int32_t kDiskSize = 24;
  static constexpr int32_t kListSize = 28;

  int32_t first_token_place = -1;
  int32_t last_token_place = -1;
  uint32_t word_type_num = 0xFFFFFFFF;
  int32_t last_running_word_count = -1;
  int32_t n_texts = -1;
  int32_t freq = -1;
  std::u16string w;
};

// Whether a type record read from .types fits an index of token_entries
// tokens: its frequency counts tokens of the index, and its chain starts and
// ends at tokens of the index.
bool TypeRecFitsIndex(const TIndexTypeRec& rec, int32_t token_entries);

// The token after place in its type's chain, or -1 at the chain's end. A
// chain is built in text order, so a link that does not lead forward is
// damage, and ends the walk: a chain that loops on itself cannot hold it.
inline int32_t NextInChain(int32_t place, int32_t next_known_token) {
  return next_known_token > place ? next_known_token : -1;
}

// The 24 fixed bytes, without the word.
bool ReadIndexTypeRecFixed(platform::TStream& s, TIndexTypeRec& rec);
bool WriteIndexTypeRecFixed(platform::TStream& s, const TIndexTypeRec& rec);

}  // namespace qm::wordlists
