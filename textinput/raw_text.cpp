// Raw-byte facts of texts.
#include "textinput/raw_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qm::textinput {

namespace {

uint8_t At(std::string_view bytes, std::size_t i) { return static_cast<uint8_t>(bytes[i]); }

template <typename Text, typename CodeAt>
bool HtmlStartOf(const Text& text, CodeAt code_at) {
  if (text.size() < 6 || code_at(0) != u'<' || code_at(5) != u'>') return false;
  constexpr std::u16string_view kHtml = u"html";
  for (std::size_t i = 0; i < kHtml.size(); ++i) {
    char16_t c = code_at(i + 1);
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != kHtml[i]) return false;
  }
  return true;
}

// Where the first byte of 0x80 or more stands from byte i on (the size
// when none does). Eight bytes are looked at at once: the first chunk of
// every text is looked at whole before its first word is read, and most
// of a text in a Latin script is ASCII.
std::size_t FirstNonAscii(std::string_view bytes, std::size_t i) {
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, bytes.data() + i, 8);
    if (v & kHighBits) break;
  }
  while (i < bytes.size() && At(bytes, i) < 0x80) ++i;
  return i;
}

}  // namespace

std::size_t UTF8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

TByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.size() < 2) return TByteOrderMark::None;
  if (At(bytes, 0) == 0xFF && At(bytes, 1) == 0xFE) return TByteOrderMark::LittleEndian;
  if (At(bytes, 0) == 0xFE && At(bytes, 1) == 0xFF) return TByteOrderMark::BigEndian;
  return TByteOrderMark::None;
}

bool IsOnlyAByteOrderMark(std::string_view bytes) {
  return bytes == "\xFF\xFE" || bytes == "\xFE\xFF" || bytes == "\xEF\xBB\xBF";
}

bool IsHtmlStart(std::u16string_view text) {
  return HtmlStartOf(text, [&](std::size_t i) { return text[i]; });
}

bool IsHtmlStart(std::string_view bytes) {
  return HtmlStartOf(bytes, [&](std::size_t i) { return static_cast<char16_t>(At(bytes, i)); });
}

bool IsValidUTF8(std::string_view bytes) {
  std::size_t i = 0;
  while ((i = FirstNonAscii(bytes, i)) < bytes.size()) {
    const uint8_t lead = At(bytes, i);
    const std::size_t length = UTF8SequenceLength(lead);
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((At(bytes, i + k) & 0xC0) != 0x80) return false;
    if (length >= 3) {
      const uint8_t second = At(bytes, i + 1);
      if (lead == 0xE0 && second < 0xA0) return false;  // overlong
      if (lead == 0xED && second >= 0xA0) return false;  // surrogate
      if (lead == 0xF0 && second < 0x90) return false;  // overlong
      if (lead == 0xF4 && second >= 0x90) return false;  // past U+10FFFF
    }
    i += length;
  }
  return true;
}

namespace {

// bytes less an unfinished UTF-8 sequence at the end (at most 3 bytes).
std::string_view WithoutUnfinishedSequence(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<uint8_t>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return needed > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

bool HasNonAscii(std::string_view bytes) {
  return FirstNonAscii(bytes, 0) < bytes.size();
}

}  // namespace

bool LooksLikeUnsignedUTF8(std::string_view bytes, bool may_be_cut) {
  const std::string_view whole = may_be_cut ? WithoutUnfinishedSequence(bytes) : bytes;
  return HasNonAscii(whole) && IsValidUTF8(whole);
}

std::u16string UnitsOf(std::string_view bytes, bool big_endian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < units.size(); ++k) {
    const uint16_t first = At(bytes, 2 * k);
    const uint16_t second = At(bytes, 2 * k + 1);
    units[k] = static_cast<char16_t>(big_endian ? (first << 8 | second) : (second << 8 | first));
  }
  return units;
}

std::size_t AfterBlankFromEnd(std::string_view bytes, std::size_t text_start, bool utf16, bool big_endian,
                              std::size_t n) {
  const std::size_t unit_bytes = utf16 ? 2 : 1;
  const std::size_t units = (bytes.size() - std::min(text_start, bytes.size())) / unit_bytes;
  const auto unit = [&](std::size_t k) -> uint32_t {
    const std::size_t at = text_start + unit_bytes * k;
    if (!utf16) return At(bytes, at);
    return big_endian ? (At(bytes, at) << 8 | At(bytes, at + 1)) : (At(bytes, at + 1) << 8 | At(bytes, at));
  };
  for (std::size_t k = units; k > 0; --k)
    if (unit(k - 1) <= ' ' && --n == 0) return text_start + unit_bytes * k;
  return 0;
}

std::size_t WholeUTF8Bytes(std::string_view bytes) {
  // Steps back over an unfinished sequence at the end.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const uint8_t b = At(bytes, bytes.size() - back);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t length = UTF8SequenceLength(b);
    return (length > back) ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

}  // namespace qm::textinput
