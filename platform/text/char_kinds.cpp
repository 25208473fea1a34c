// Character kinds from ICU's character properties.
#include "platform/text/char_kinds.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/code_point_walk.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"

namespace qm::platform {
namespace {

constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr char16_t kZeroWidthJoiner = 0x200D;

bool IsAsciiOrFullwidthHexDigit(char32_t c) {
  auto inRange = [c](char32_t low, char32_t high) {
    return c >= low && c <= high;
  };
  return inRange(u'0', u'9') || inRange(u'A', u'F') || inRange(u'a', u'f') ||
         inRange(0xFF10, 0xFF19) || inRange(0xFF21, 0xFF26) ||
         inRange(0xFF41, 0xFF46);
}

uint16_t KindsOfAssigned(char32_t c) {
  int8_t category = u_charType(static_cast<UChar32>(c));
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
      category == U_COMBINING_SPACING_MARK)
    return kCharDefined;
  UChar32 point = static_cast<UChar32>(c);
  uint16_t kinds = kCharDefined;
  if (u_isUUppercase(point)) kinds |= kCharUpper;
  if (u_isULowercase(point)) kinds |= kCharLower;
  if (category == U_DECIMAL_DIGIT_NUMBER) kinds |= kCharDigit;
  if (u_isUWhiteSpace(point)) kinds |= kCharSpace;
  if (u_isblank(point)) kinds |= kCharBlank;
  if (category == U_CONTROL_CHAR) kinds |= kCharControl;
  if (IsAsciiOrFullwidthHexDigit(c)) kinds |= kCharHexDigit;
  if (u_isUAlphabetic(point)) kinds |= kCharAlpha;
  // Everything else that is visible and not a letter or digit is
  // punctuation to the word scanners: symbols, fractions, format and private
  // use characters.
  bool wordOrSpacing =
      (kinds & (kCharAlpha | kCharDigit | kCharSpace | kCharControl)) != 0;
  if (!wordOrSpacing) kinds |= kCharPunct;
  return kinds;
}

// The kinds of the basic plane come in blocks of units, each made when a
// text first needs it: a text touches a few blocks, and making all 65536
// kinds at once cost every run of the program milliseconds at start.
constexpr std::size_t kBlockUnits = 256;
using TKindsBlock = std::array<uint16_t, kBlockUnits>;

const TKindsBlock& KindsBlock(std::size_t block) {
  // Made blocks are kept for the life of the program; threads that make
  // one at once keep whichever came first.
  static std::array<std::atomic<const TKindsBlock*>, 65536 / kBlockUnits> blocks{};
  if (const TKindsBlock* made = blocks[block].load(std::memory_order_acquire)) return *made;
  auto fresh = std::make_unique<TKindsBlock>();
  for (std::size_t i = 0; i < kBlockUnits; ++i)
    (*fresh)[i] = CharKindsOfCodePoint(static_cast<char32_t>(block * kBlockUnits + i));
  const TKindsBlock* first = nullptr;
  if (blocks[block].compare_exchange_strong(first, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
  return *first;
}

// The kinds of a code point, from the table for the basic plane.
uint16_t TabledCharKinds(char32_t c) {
  return c < 0x10000 ? CharKindsOf(static_cast<char16_t>(c))
                     : CharKindsOfCodePoint(c);
}

// Fills kinds for text (already known to fit) by code point, giving both
// units of a pair the pair's kinds and an unpaired surrogate 0.
template <typename TKindsOf>
void FillByCodePoint(std::u16string_view text, std::span<uint16_t> kinds,
                     TKindsOf kindsOf) {
  ForEachCodePoint(text, [&](std::size_t start, std::size_t end, char32_t c) {
    uint16_t value = U_IS_SURROGATE(c) ? 0 : kindsOf(c);
    std::fill(kinds.begin() + start, kinds.begin() + end, value);
  });
}

uint16_t BidiClass(char32_t c) {
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT:
      return kBidiLeftToRight;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
      return kBidiRightToLeft;
    case U_EUROPEAN_NUMBER:
      return kBidiEuropeanNumber;
    case U_EUROPEAN_NUMBER_SEPARATOR:
      return kBidiEuropeanSeparator;
    case U_EUROPEAN_NUMBER_TERMINATOR:
      return kBidiEuropeanTerminator;
    case U_ARABIC_NUMBER:
      return kBidiArabicNumber;
    case U_COMMON_NUMBER_SEPARATOR:
      return kBidiCommonSeparator;
    case U_BLOCK_SEPARATOR:
      return kBidiBlockSeparator;
    case U_SEGMENT_SEPARATOR:
      return kBidiSegmentSeparator;
    case U_WHITE_SPACE_NEUTRAL:
      return kBidiWhiteSpace;
    case U_OTHER_NEUTRAL:
      return kBidiOtherNeutral;
    default:
      return kBidiNotApplicable;
  }
}

// 8-bit text: decoded once, each byte gets the kinds of the character whose
// bytes it belongs to; bytes that did not decode get 0. A single-byte page
// needs no decoding: each byte's kinds come from a table of the page's 256.
bool FillBytes(std::string_view text, uint32_t lcid, std::span<uint16_t> kinds,
               uint16_t (*kindsOf)(char32_t)) {
  if (kinds.size() < text.size()) return false;
  const uint32_t codePage = LCIDToCodePage(lcid);
  if (const std::array<char16_t, 256>* characters =
          SingleByteCharacters(codePage)) {
    std::array<uint16_t, 256> byteKinds;
    for (std::size_t b = 0; b < byteKinds.size(); ++b) {
      const char16_t c = (*characters)[b];
      byteKinds[b] = (c == 0xFFFD || U_IS_SURROGATE(c)) ? 0 : kindsOf(c);
    }
    // Four bytes taken by one load, their kinds looked up one by one: the
    // plain loop, which the compiler vectorizes through the stack, took
    // half as long again on a megabyte, and this runs on every byte read.
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
      uint32_t four = 0;
      std::memcpy(&four, text.data() + i, sizeof four);
      for (std::size_t b = 0; b < 4; ++b) kinds[i + b] = byteKinds[(four >> (8 * b)) & 0xFF];
    }
    for (; i < text.size(); ++i) kinds[i] = byteKinds[static_cast<uint8_t>(text[i])];
    return true;
  }
  std::u16string decoded;
  std::vector<int32_t> offsets;
  if (!MultiByteToWideCharWithOffsets(codePage, text, decoded, offsets))
    return false;
  std::fill(kinds.begin(), kinds.begin() + text.size(), uint16_t{0});
  ForEachByteCharacter(text, decoded, offsets,
                       [&](std::size_t firstByte, std::size_t endByte,
                           char32_t c) {
                         std::fill(kinds.begin() + firstByte,
                                   kinds.begin() + endByte, kindsOf(c));
                       });
  return true;
}

}  // namespace

uint16_t CharKindsOfCodePoint(char32_t c) {
  if (c > 0x10FFFF || U_IS_SURROGATE(c)) return 0;
  if (!u_isdefined(static_cast<UChar32>(c))) return 0;
  return KindsOfAssigned(c);
}

uint16_t CharKindsOf(char16_t unit) {
  return KindsBlock(unit / kBlockUnits)[unit % kBlockUnits];
}

uint16_t BidiClassOfCodePoint(char32_t c) {
  if (c > 0x10FFFF || U_IS_SURROGATE(c)) return kBidiNotApplicable;
  return BidiClass(c);
}

bool GetStringTypeKinds(std::u16string_view text, std::span<uint16_t> kinds) {
  if (kinds.size() < text.size()) return false;
  // Most units of most texts are of the first block (ASCII and Latin-1):
  // looked up there directly, they cost a third of a look by code point.
  // Between two of them the others are whole characters, a surrogate pair
  // being two units of no first block.
  const TKindsBlock& first = KindsBlock(0);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    for (; i < n && text[i] < kBlockUnits; ++i) kinds[i] = first[text[i]];
    const std::size_t others = i;
    while (i < n && text[i] >= kBlockUnits) ++i;
    if (i > others)
      FillByCodePoint(text.substr(others, i - others), kinds.subspan(others, i - others), TabledCharKinds);
  }
  return true;
}

bool GetStringTypeKinds(std::string_view text, uint32_t lcid,
                        std::span<uint16_t> kinds) {
  return FillBytes(text, lcid, kinds, TabledCharKinds);
}

bool GetStringTypeExNT2000(bool unicode, uint32_t lcid, TStringTypeInfo info,
                           std::span<uint16_t> kinds, int32_t count,
                           const void* text) {
  if (text == nullptr || count < 0 ||
      kinds.size() < static_cast<std::size_t>(count))
    return false;
  const std::size_t length = static_cast<std::size_t>(count);
  if (unicode) {
    std::u16string_view units(static_cast<const char16_t*>(text), length);
    if (info == TStringTypeInfo::CType1) return GetStringTypeKinds(units, kinds);
    FillByCodePoint(units, kinds, BidiClassOfCodePoint);
    return true;
  }
  std::string_view bytes(static_cast<const char*>(text), length);
  return FillBytes(bytes, lcid, kinds,
                   info == TStringTypeInfo::CType1 ? TabledCharKinds
                                                   : BidiClassOfCodePoint);
}

void SetZeroWidthJoinersToDefined(std::u16string_view text,
                                  std::span<uint16_t> kinds) {
  std::size_t count = std::min(text.size(), kinds.size());
  for (std::size_t i = 0; i < count; ++i)
    if (text[i] == kZeroWidthJoiner || text[i] == kZeroWidthNonJoiner)
      kinds[i] = kCharDefined;
}

}  // namespace qm::platform
