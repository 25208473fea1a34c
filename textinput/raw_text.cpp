// Raw-byte facts of texts.
#include "textinput/raw_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qm::textinput {

namespace {

// Examines a text's bytes before decoding, and turns UTF-8 or UTF-16 bytes into units.
// IsValidUTF8, DecodeUTF8 and UTF8UnitOffsets all step through the bytes by the answers of
// WellFormedUTF8At, and the last two must step alike, since the offsets describe the units that
// the decoding makes. No state is kept between calls. Single bytes are read through At, which
// makes them unsigned, so that tests such as < 0x80 hold where char is signed.
uint8_t At(std::string_view bytes, std::size_t i) { return static_cast<uint8_t>(bytes[i]); }

// code_at(i) gives character i as a UTF-16 unit, so one body serves both wide text and bytes.
// "<HTML>" passes; "<html lang" does not, since place 5 must hold ">".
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

}  // namespace

// Eight bytes are looked at at once: a text's bytes are looked through
// before its first word is read, and most of a text in a Latin script is
// ASCII.
std::size_t FirstNonAsciiFrom(std::string_view bytes, std::size_t i) {
  // The top bit of each of the eight bytes. A hit tells only that one of them is beyond ASCII, in
  // either byte order; the byte loop below then finds which, and also covers a tail shorter than
  // eight.
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, bytes.data() + i, 8);
    if (v & kHighBits) break;
  }
  while (i < bytes.size() && At(bytes, i) < 0x80) ++i;
  return i;
}

std::size_t UTF8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could start only overlong forms, and 0xF5 upwards only values past U+10FFFF.
  // They get 0, as continuation bytes do.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

TByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  if (bytes.size() < 2) return TByteOrderMark::None;
  if (At(bytes, 0) == 0xFF && At(bytes, 1) == 0xFE) return TByteOrderMark::LittleEndian;
  if (At(bytes, 0) == 0xFE && At(bytes, 1) == 0xFF) return TByteOrderMark::BigEndian;
  // The UTF-8 signature also ends here as None.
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

std::size_t WellFormedUTF8At(std::string_view bytes, std::size_t i) {
  // Read unchecked: i must be below bytes.size().
  const uint8_t lead = At(bytes, i);
  const std::size_t length = UTF8SequenceLength(lead);
  if (length <= 1) return length;
  // The second byte's range shuts out overlong forms, surrogates and values
  // past U+10FFFF; the others are plain continuation bytes.
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  // E0 9F BF would be U+07FF spelled in three bytes; 9F is below A0, so the answer is 0.
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (std::size_t k = 1; k < length; ++k) {
    // Reached only while the bytes so far fit: E2 82 at the end is unfinished, but E2 41 gives 0
    // even if the text ends there.
    if (i + k >= bytes.size()) return kUnfinishedUTF8;
    const uint8_t b = At(bytes, i + k);
    if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsValidUTF8(std::string_view bytes) {
  std::size_t i = 0;
  while ((i = FirstNonAsciiFrom(bytes, i)) < bytes.size()) {
    const std::size_t length = WellFormedUTF8At(bytes, i);
    // A character cut off at the end counts as invalid here.
    if (length == 0 || length == kUnfinishedUTF8) return false;
    i += length;
  }
  return true;
}

void DecodeUTF8(std::string_view bytes, std::u16string& text) {
  constexpr char16_t kReplacement = 0xFFFD;
  const std::size_t first = text.size();
  text.resize(first + bytes.size());  // never more units than bytes
  char16_t* out = text.data() + first;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii_end = FirstNonAsciiFrom(bytes, i);
    for (; i < ascii_end; ++i) *out++ = static_cast<char16_t>(At(bytes, i));
    if (i == bytes.size()) break;
    const std::size_t length = WellFormedUTF8At(bytes, i);
    if (length == 0 || length == kUnfinishedUTF8) {
      *out++ = kReplacement;
      // Moves on by one byte, not by the length the lead promised: E2 82 41 becomes U+FFFD,
      // U+FFFD, "A". UTF8UnitOffsets takes the same step.
      ++i;
      continue;
    }
    // Keeps the lead's value bits: mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC gives
    // 0x2, then 0x82, then 0x20AC.
    uint32_t value = At(bytes, i) & (0xFFU >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) value = value << 6 | (At(bytes, i + k) & 0x3FU);
    if (value < 0x10000) {
      *out++ = static_cast<char16_t>(value);
    } else {
      // U+1F600 leaves 0xF600, whose upper and lower ten bits make the pair D83D DE00.
      value -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (value >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    }
    i += length;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
}

std::vector<uint32_t> UTF8UnitOffsets(std::string_view bytes) {
  std::vector<uint32_t> offsets;
  offsets.reserve(bytes.size() + 1);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = WellFormedUTF8At(bytes, i);
    // "A" followed by a four-byte character gives the offsets 0, 1, 1 and the end, 5.
    const std::size_t step = (length == 0 || length == kUnfinishedUTF8) ? 1 : length;
    offsets.push_back(static_cast<uint32_t>(i));
    if (step == 4) offsets.push_back(static_cast<uint32_t>(i));  // the pair's second unit
    i += step;
  }
  offsets.push_back(static_cast<uint32_t>(bytes.size()));
  return offsets;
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

std::size_t AfterAnchorFromEnd(std::string_view bytes, std::size_t text_start, TRawForm form, char16_t anchor,
                               std::size_t n) {
  // Without this limit, a text_start past the end would make the subtraction below wrap around.
  const std::size_t start = std::min(text_start, bytes.size());
  if (form == TRawForm::UTF16LittleEndian || form == TRawForm::UTF16BigEndian) {
    const bool big_endian = form == TRawForm::UTF16BigEndian;
    // Counts whole units from start, so an odd last byte is passed over: 7 bytes with start 2 hold
    // two units, looked at in the order 4, 2.
    for (std::size_t k = (bytes.size() - start) / 2; k > 0; --k) {
      const std::size_t at = start + 2 * (k - 1);
      const auto unit = static_cast<char16_t>(big_endian ? (At(bytes, at) << 8 | At(bytes, at + 1))
                                                         : (At(bytes, at + 1) << 8 | At(bytes, at)));
      // n drops only on a match, so the nth one returns the place just after it.
      if (IsAnchorLike(unit, anchor) && --n == 0) return at + 2;
    }
    return 0;
  }
  // One byte, or the anchor's UTF-8 bytes: no well-formed character holds
  // another's bytes, and a byte beyond ASCII is never an anchor of a code
  // page.
  char encoded[3] = {static_cast<char>(anchor), 0, 0};
  std::size_t length = 1;
  if (form == TRawForm::UTF8 && anchor >= 0x800) {
    // U+2029 becomes E2 80 A9.
    encoded[0] = static_cast<char>(0xE0 | anchor >> 12);
    encoded[1] = static_cast<char>(0x80 | (anchor >> 6 & 0x3F));
    encoded[2] = static_cast<char>(0x80 | (anchor & 0x3F));
    length = 3;
  } else if (form == TRawForm::UTF8 && anchor >= 0x80) {
    encoded[0] = static_cast<char>(0xC0 | anchor >> 6);
    encoded[1] = static_cast<char>(0x80 | (anchor & 0x3F));
    length = 2;
  }
  const std::string_view wanted(encoded, length);
  // end is one past the candidate, and the limit keeps the candidate's first byte from lying
  // before start.
  for (std::size_t end = bytes.size(); end >= start + length; --end) {
    // The unsigned value matters: as a signed char, a byte of 0x80 or more would be negative and
    // pass for a blank.
    const bool found = anchor <= u' ' ? At(bytes, end - 1) <= ' ' : bytes.substr(end - length, length) == wanted;
    if (found && --n == 0) return end;
  }
  return 0;
}

std::size_t WholeUTF8Bytes(std::string_view bytes) {
  // Steps back over an unfinished sequence at the end.
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const uint8_t b = At(bytes, bytes.size() - back);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t length = UTF8SequenceLength(b);
    // E2 82 at the end: the lead is 2 back but needs 3 bytes, so both are left out. With E2 82 AC
    // it is 3 back and all stay. A byte that cannot be a lead has length 0 and cuts nothing.
    return (length > back) ? bytes.size() - back : bytes.size();
  }
  // No lead among the last three bytes: an unfinished sequence has at most three, so there is none
  // to leave out.
  return bytes.size();
}

}  // namespace qm::textinput
