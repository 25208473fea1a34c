// Where a chunk without blanks may end between two words.
#include "textinput/chunk_word_breaks.h"

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "textinput/raw_text.h"
#include "textinput/text_tag_handler.h"

namespace qm::textinput {

namespace {

// Format characters, punctuation to the classes, which some scripts need
// inside words (the reading may make them word characters).
constexpr char32_t kJoinerOfWords = 0x200D;
constexpr char32_t kNonJoinerOfWords = 0x200C;
constexpr char32_t kUndecoded = 0xFFFD;
// Of a page of several bytes a character, the bytes below this are
// characters of their own, never a character's second byte.
constexpr uint8_t kFirstSecondByte = 0x40;

bool IsSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsLeadSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A run of letters as long as a chunk is looked at character by
// character: those of the basic plane from the table.
uint16_t KindsOf(char32_t c) {
  return c < 0x10000 ? platform::CharKindsOf(static_cast<char16_t>(c)) : platform::CharKindsOfCodePoint(c);
}

}  // namespace

TChunkWordBreaks::TChunkWordBreaks(std::string_view text, TChunkCoding coding, uint32_t code_page,
                                   std::u16string joining)
    : fText(text),
      fCoding(coding),
      fCodePage(code_page),
      fSingleBytes(coding == TChunkCoding::CodePage ? platform::SingleByteCharacters(code_page) : nullptr),
      fJoining(std::move(joining)) {}

std::size_t TChunkWordBreaks::Units() const {
  const bool utf16 = fCoding == TChunkCoding::UTF16LittleEndian || fCoding == TChunkCoding::UTF16BigEndian;
  return utf16 ? fText.size() / 2 : fText.size();
}

uint32_t TChunkWordBreaks::UTF16Unit(std::size_t k) const {
  const auto first = static_cast<uint8_t>(fText[2 * k]);
  const auto second = static_cast<uint8_t>(fText[2 * k + 1]);
  return fCoding == TChunkCoding::UTF16BigEndian ? (first << 8 | second) : (second << 8 | first);
}

bool TChunkWordBreaks::PartsWordsBefore(std::size_t k) const {
  if (k == 0 || k >= Units()) return false;
  const std::optional<char32_t> before = CharacterBefore(k);
  if (!before || !PartsWords(*before)) return false;
  const std::optional<char32_t> after = CharacterAt(k);
  if (!after) return false;
  // A tag that begins there is read whole by the next chunk.
  if (*after == U'<') return true;
  const uint16_t kinds = KindsOf(*after);
  if ((kinds & (platform::kCharAlpha | platform::kCharDigit)) == 0) return false;
  const bool may_join_a_digit = *before == U'.' || *before == U',' ||
                                (*before <= 0xFFFF && IsSentenceTerminator(static_cast<char16_t>(*before)));
  return (kinds & platform::kCharDigit) == 0 || !may_join_a_digit;
}

bool TChunkWordBreaks::PartsWords(char32_t c) const {
  if (c == kUndecoded || c == kJoinerOfWords || c == kNonJoinerOfWords) return false;
  const uint16_t kinds = KindsOf(c);
  if ((kinds & platform::kCharPunct) == 0 || (kinds & (platform::kCharAlpha | platform::kCharDigit)) != 0) return false;
  return c > 0xFFFF || fJoining.find(static_cast<char16_t>(c)) == std::u16string::npos;
}

std::optional<char32_t> TChunkWordBreaks::CharacterBefore(std::size_t k) const {
  switch (fCoding) {
    case TChunkCoding::UTF16LittleEndian:
    case TChunkCoding::UTF16BigEndian: {
      const uint32_t unit = UTF16Unit(k - 1);
      if (IsSurrogate(unit)) return std::nullopt;
      return unit;
    }
    case TChunkCoding::UTF8:
      // Back over the continuation bytes to the lead of the character
      // that ends there.
      for (std::size_t back = 1; back <= 4 && back <= k; ++back) {
        const auto b = static_cast<uint8_t>(fText[k - back]);
        if ((b & 0xC0) == 0x80) continue;
        if (UTF8SequenceLength(b) != back) return std::nullopt;
        return UTF8CharacterAt(k - back);
      }
      return std::nullopt;
    case TChunkCoding::CodePage:
      break;
  }
  const auto b = static_cast<uint8_t>(fText[k - 1]);
  if (fSingleBytes == nullptr && b >= kFirstSecondByte) return std::nullopt;
  return CodePageCharacterAt(k - 1);
}

std::optional<char32_t> TChunkWordBreaks::CharacterAt(std::size_t k) const {
  switch (fCoding) {
    case TChunkCoding::UTF16LittleEndian:
    case TChunkCoding::UTF16BigEndian: {
      const uint32_t unit = UTF16Unit(k);
      if (IsTrailSurrogate(unit)) return std::nullopt;
      if (!IsLeadSurrogate(unit)) return unit;
      if (k + 1 >= Units() || !IsTrailSurrogate(UTF16Unit(k + 1))) return std::nullopt;
      return 0x10000 + ((unit - 0xD800) << 10) + (UTF16Unit(k + 1) - 0xDC00);
    }
    case TChunkCoding::UTF8:
      return UTF8CharacterAt(k);
    case TChunkCoding::CodePage:
      break;
  }
  return CodePageCharacterAt(k);
}

std::optional<char32_t> TChunkWordBreaks::UTF8CharacterAt(std::size_t k) const {
  const auto lead = static_cast<uint8_t>(fText[k]);
  const std::size_t length = UTF8SequenceLength(lead);
  if (length == 0 || k + length > fText.size()) return std::nullopt;
  if (length == 1) return lead;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<uint8_t>(fText[k + i]) & 0x3F);
  return c;
}

std::optional<char32_t> TChunkWordBreaks::CodePageCharacterAt(std::size_t k) const {
  const auto b = static_cast<uint8_t>(fText[k]);
  if (fSingleBytes != nullptr) return (*fSingleBytes)[b];
  if (b < 0x80) return b;
  // A character of two bytes, both in the chunk.
  if (k + 2 > fText.size()) return std::nullopt;
  const std::u16string decoded = platform::ConvertedToWideString(fCodePage, fText.substr(k, 2));
  if (decoded.size() != 1 || decoded[0] == kUndecoded) return std::nullopt;
  return decoded[0];
}

}  // namespace qm::textinput
