// UTF-8 <-> UTF-16 conversion, written out so that the runtime layer needs
// no text library.
#include "platform/rt/utf.h"

#include <cstdint>

namespace qm::platform {

namespace {

// Converts text between UTF-8 and UTF-16 one code point at a time: each step reads a code point
// and an Append function writes it in the other form. The plain conversions turn ill-formed input
// into kReplacement, which cannot be undone. The file-name pair builds on them but carries each
// undecodable byte as a lone low surrogate, so both directions depend on the same
// kEscapedByteBase. No state is kept between calls.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // Leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, whose upper part 0x3D makes
    // 0xD83D and lower part 0x200 makes 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one sequence at text[i], advancing i; malformed input (bad lead,
// truncated, overlong, surrogate, beyond U+10FFFF) consumes one byte and
// gives kReplacement.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; minimum = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; minimum = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; minimum = 0x10000; }
  else return kReplacement;
  // i is already past the lead, so a failure from here on leaves the following bytes to be decoded
  // afresh; i moves over them only once the whole sequence has passed.
  if (text.size() - i < static_cast<std::size_t>(extra)) return kReplacement;
  for (int k = 0; k < extra; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that a two-byte
  // sequence must reach.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  i += extra;
  return cp;
}

// The byte a lone surrogate of FileNameToUtf16 stands for; -1 for any
// other unit.
constexpr char16_t kEscapedByteBase = 0xDC00;
int EscapedByte(char16_t unit) {
  return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF ? unit - kEscapedByteBase : -1;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
  return out;
}

std::u16string FileNameToUtf16(std::string_view name) {
  std::u16string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t at = i;
    const char32_t cp = DecodeUtf8(name, i);
    // A real U+FFFD in the name takes three bytes, so only a failed decode gives kReplacement
    // after a single byte. In "caf\xE9.txt" the byte 0xE9 asks for two continuation bytes, meets
    // "." and becomes 0xDCE9.
    if (cp == kReplacement && i == at + 1 && static_cast<uint8_t>(name[at]) >= 0x80)
      out.push_back(static_cast<char16_t>(kEscapedByteBase + static_cast<uint8_t>(name[at])));
    else
      AppendUtf16(out, cp);
  }
  return out;
}

std::string FileNameToUtf8(std::u16string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t plain = 0;
  // Goes one step past the end, so that the text after the last escaped byte is written too. A low
  // surrogate right after a high one stays in the run as half of a pair for Utf16ToUtf8.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const bool low_alone = i < name.size() && EscapedByte(name[i]) >= 0 &&
                           (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF);
    if (i < name.size() && !low_alone) continue;
    out += Utf16ToUtf8(name.substr(plain, i - plain));
    if (i < name.size()) out.push_back(static_cast<char>(EscapedByte(name[i])));
    plain = i + 1;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    const bool low = cp >= 0xDC00 && cp <= 0xDFFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (high || low) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace qm::platform
