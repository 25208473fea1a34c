// Case mapping by language through ICU: full string mappings for display,
// one-for-one character mappings for buffers.
#include "platform/text/case_mapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/text/char_kinds.h"
#include "platform/text/code_point_walk.h"
#include "platform/text/code_pages.h"
#include "platform/text/languages.h"

namespace qm::platform {
namespace {

constexpr uint32_t kTurkishPrimary = 0x1F;
constexpr uint32_t kAzerbaijaniPrimary = 0x2C;
constexpr char32_t kCapitalDottedI = 0x130;
constexpr char32_t kSmallDotlessI = 0x131;

bool IsTurkic(uint32_t lcid) {
  return SamePrimaryLanguage(lcid, kTurkishPrimary) ||
         SamePrimaryLanguage(lcid, kAzerbaijaniPrimary);
}

enum class TCase { Upper, Lower, Title };

char32_t SimpleCase(char32_t c, TCase wanted, bool turkic) {
  if (turkic) {
    if (c == U'i' && wanted != TCase::Lower) return kCapitalDottedI;
    if (c == U'I' && wanted == TCase::Lower) return kSmallDotlessI;
    if (c == kCapitalDottedI && wanted == TCase::Lower) return U'i';
  }
  UChar32 point = static_cast<UChar32>(c);
  switch (wanted) {
    case TCase::Upper:
      return static_cast<char32_t>(u_toupper(point));
    case TCase::Lower:
      return static_cast<char32_t>(u_tolower(point));
    case TCase::Title:
      return static_cast<char32_t>(u_totitle(point));
  }
  return c;
}

// Maps each code point of text in place with caseOf; a mapping that would need a different number of units (none
// in current Unicode data) leaves the character as it was.
template <typename TCaseOf>
void MapInPlace(std::span<char16_t> text, TCaseOf caseOf) {
  std::u16string_view units(text.data(), text.size());
  ForEachCodePoint(units, [&](std::size_t start, std::size_t end, char32_t c) {
    if (U_IS_SURROGATE(c)) return;
    char32_t mapped = caseOf(c);
    if (static_cast<std::size_t>(U16_LENGTH(mapped)) != end - start) return;
    if (end - start == 1) {
      text[start] = static_cast<char16_t>(mapped);
    } else {
      text[start] = U16_LEAD(mapped);
      text[start + 1] = U16_TRAIL(mapped);
    }
  });
}

std::u16string MappedOneForOne(std::u16string_view text, TCase wanted,
                               uint32_t lcid) {
  std::u16string result(text);
  bool turkic = IsTurkic(lcid);
  MapInPlace(result, [&](char32_t c) {
    return SimpleCase(c, wanted, turkic);
  });
  return result;
}

// The full ICU mapping of the string functions u_strToUpper and the like.
template <typename TMap>
std::u16string FullMapping(std::u16string_view text, TMap map) {
  if (text.empty()) return {};
  std::u16string result(text.size(), u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = map(result.data(), static_cast<int32_t>(result.size()),
                         text.data(), static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      result.assign(static_cast<std::size_t>(length), u'\0');
      continue;
    }
    if (U_FAILURE(error)) break;
    result.resize(static_cast<std::size_t>(length));
    return result;
  }
  return std::u16string(text);
}

// Upper case of every byte of a single-byte page, built once per page and
// language rule; a byte whose upper case is not in the page stays.
struct TSingleByteUpper {
  std::array<uint8_t, 256> table;
  // The page cases the bytes below 0x80 as ASCII does (the Turkish rule
  // does not: its small i has a dotted capital).
  bool ascii_as_ascii = false;
};

// Entries of a std::map never move, so the reference stays valid after
// the lock.
const TSingleByteUpper& SingleByteUpperTable(uint32_t codePage, bool turkic) {
  static std::mutex lock;
  static std::map<std::pair<uint32_t, bool>, TSingleByteUpper> tables;
  std::lock_guard<std::mutex> guard(lock);
  auto key = std::make_pair(codePage, turkic);
  auto found = tables.find(key);
  if (found != tables.end()) return found->second;
  TSingleByteUpper upper_of;
  std::array<uint8_t, 256>& table = upper_of.table;
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<uint8_t>(b);
    std::u16string decoded;
    std::string byte(1, static_cast<char>(b));
    if (!MultiByteToWideChar(codePage, byte, decoded, false) ||
        decoded.size() != 1 || decoded[0] == 0xFFFD)
      continue;
    char32_t upper = SimpleCase(decoded[0], TCase::Upper, turkic);
    if (upper == decoded[0] || upper > 0xFFFF) continue;
    std::string encoded;
    std::u16string upperText(1, static_cast<char16_t>(upper));
    if (WideCharToMultiByte(codePage, upperText, encoded, false) &&
        encoded.size() == 1 && encoded[0] != '?')
      table[b] = static_cast<uint8_t>(encoded[0]);
  }
  upper_of.ascii_as_ascii = true;
  for (int b = 0; b < 0x80; ++b)
    if (table[b] != (b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b)) upper_of.ascii_as_ascii = false;
  return tables.emplace(key, upper_of).first->second;
}

// Eight bytes below 0x80 in upper case as ASCII: each from 'a' to 'z'
// loses its 0x20 bit. Added to a byte below 0x80, neither constant carries
// into the next byte; each sets the byte's top bit from 'a', or past 'z'.
uint64_t AsciiUpperCased(uint64_t eight) {
  constexpr uint64_t kEachByte = 0x0101010101010101ULL;
  const uint64_t from_a = eight + kEachByte * (0x80 - 'a');
  const uint64_t past_z = eight + kEachByte * (0x80 - 'z' - 1);
  const uint64_t small = from_a & ~past_z & (kEachByte * 0x80);
  return eight ^ (small >> 2);
}

// Multi-byte pages: decode once, and re-encode only the characters whose
// upper case differs, keeping those that would change their byte count.
void CapitaliseMultiByte(std::span<char> text, uint32_t codePage, bool turkic) {
  std::string_view bytes(text.data(), text.size());
  std::u16string decoded;
  std::vector<int32_t> offsets;
  if (!MultiByteToWideCharWithOffsets(codePage, bytes, decoded, offsets)) return;
  ForEachByteCharacter(
      bytes, decoded, offsets,
      [&](std::size_t firstByte, std::size_t endByte, char32_t c) {
        char32_t upper = SimpleCase(c, TCase::Upper, turkic);
        if (upper == c) return;
        // ASCII stands for itself in every page here.
        if (endByte - firstByte == 1 && c < 0x80 && upper < 0x80) {
          text[firstByte] = static_cast<char>(upper);
          return;
        }
        std::u16string upperText;
        if (upper > 0xFFFF) {
          upperText = {U16_LEAD(upper), U16_TRAIL(upper)};
        } else {
          upperText = std::u16string(1, static_cast<char16_t>(upper));
        }
        std::string encoded;
        if (WideCharToMultiByte(codePage, upperText, encoded, false) &&
            encoded.size() == endByte - firstByte && encoded != "?")
          std::copy(encoded.begin(), encoded.end(), text.begin() + firstByte);
      });
}

}  // namespace

std::u16string UpperCased(std::u16string_view text, uint32_t lcid) {
  std::string locale = LCIDToLocaleName(lcid);
  return FullMapping(text, [&](UChar* dest, int32_t capacity, const UChar* src,
                               int32_t length, UErrorCode* error) {
    return u_strToUpper(dest, capacity, src, length, locale.c_str(), error);
  });
}

std::u16string LowerCased(std::u16string_view text, uint32_t lcid) {
  std::string locale = LCIDToLocaleName(lcid);
  return FullMapping(text, [&](UChar* dest, int32_t capacity, const UChar* src,
                               int32_t length, UErrorCode* error) {
    return u_strToLower(dest, capacity, src, length, locale.c_str(), error);
  });
}

std::u16string TitleCasedString(std::u16string_view text, uint32_t lcid) {
  std::string locale = LCIDToLocaleName(lcid);
  return FullMapping(text, [&](UChar* dest, int32_t capacity, const UChar* src,
                               int32_t length, UErrorCode* error) {
    return u_strToTitle(dest, capacity, src, length, nullptr, locale.c_str(),
                        error);
  });
}

std::u16string WinUpperCased(std::u16string_view text, uint32_t lcid) {
  return MappedOneForOne(text, TCase::Upper, lcid);
}

std::u16string WinLowerCased(std::u16string_view text, uint32_t lcid) {
  return MappedOneForOne(text, TCase::Lower, lcid);
}

std::string WinUpperCased(std::string_view text, uint32_t lcid) {
  std::string result(text);
  Capitalise(std::span<char>(result), lcid);
  return result;
}

std::u16string TitleCase(std::u16string_view word, uint32_t lcid) {
  std::u16string result(word);
  bool turkic = IsTurkic(lcid);
  bool titled = false;
  MapInPlace(result, [&](char32_t c) {
    if (!titled && (CharKindsOfCodePoint(c) & kCharAlpha) != 0) {
      titled = true;
      return SimpleCase(c, TCase::Title, turkic);
    }
    return SimpleCase(c, TCase::Lower, turkic);
  });
  return result;
}

char16_t UpperCaseOf(char16_t c, uint32_t lcid) {
  if (U_IS_SURROGATE(c)) return c;
  const char32_t upper = SimpleCase(c, TCase::Upper, IsTurkic(lcid));
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

void Capitalise(std::span<char16_t> text, uint32_t lcid) {
  bool turkic = IsTurkic(lcid);
  // ASCII letters have the same upper case in every language but for the
  // Turkic i, so they need no lookup; each run of other characters (a
  // surrogate pair never split) goes through the full mapping.
  const auto needs_lookup = [turkic](char16_t c) { return (c >= 0x80) | (turkic & (c == u'i')); };
  const auto ascii_upper = [](char16_t c) {
    return static_cast<char16_t>(c - (static_cast<char16_t>(c - u'a') < 26 ? u'a' - u'A' : 0));
  };
  // A block that needs no lookup is cased a vector at a time, without a
  // branch: a chunk of an HTML text is upper-cased whole, each unit of it
  // tested one by one before.
  constexpr std::size_t kBlock = 32;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.size(), i + kBlock);
    char16_t any = 0;
    for (std::size_t k = i; k < end; ++k) any |= static_cast<char16_t>(needs_lookup(text[k]));
    if (any == 0) {
      for (; i < end; ++i) text[i] = ascii_upper(text[i]);
      continue;
    }
    while (i < end) {
      if (!needs_lookup(text[i])) {
        text[i] = ascii_upper(text[i]);
        ++i;
        continue;
      }
      const std::size_t start = i;
      while (i < text.size() && needs_lookup(text[i])) ++i;
      MapInPlace(text.subspan(start, i - start), [&](char32_t c) { return SimpleCase(c, TCase::Upper, turkic); });
    }
  }
}

void Capitalise(std::span<char> text, uint32_t lcid) {
  uint32_t codePage = LCIDToCodePage(lcid);
  bool turkic = IsTurkic(lcid);
  if (!IsSingleByteCodePage(codePage)) {
    CapitaliseMultiByte(text, codePage, turkic);
    return;
  }
  const TSingleByteUpper& upper = SingleByteUpperTable(codePage, turkic);
  const auto upper_case = [&](std::size_t k) {
    text[k] = static_cast<char>(upper.table[static_cast<unsigned char>(text[k])]);
  };
  std::size_t i = 0;
  // A chunk of text is cased as a whole: most of it is ASCII, taken eight
  // bytes at a time where the page allows.
  constexpr uint64_t kTopBits = 0x8080808080808080ULL;
  if (upper.ascii_as_ascii)
    for (; i + 8 <= text.size(); i += 8) {
      uint64_t eight = 0;
      std::memcpy(&eight, text.data() + i, 8);
      if (eight & kTopBits) {
        for (std::size_t k = i; k < i + 8; ++k) upper_case(k);
        continue;
      }
      eight = AsciiUpperCased(eight);
      std::memcpy(text.data() + i, &eight, 8);
    }
  for (; i < text.size(); ++i) upper_case(i);
}

std::string Uppercase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::u16string WideUpperCase(std::u16string_view text) {
  return MappedOneForOne(text, TCase::Upper, kDefaultLCID);
}

}  // namespace qm::platform
