// UTF-8 encoding of UTF-16 text, with surrogate pairs joined.
#include "crashreport/capture/utils_utf8.h"

#include "platform/rt/utf.h"

namespace qm::crashreport {
namespace {

// Converts UTF-16 to UTF-8 one code point at a time: NextCodePoint consumes one or two units,
// EncodeCodePoint turns the result into one to four bytes, and WideToUTF8Buffer stores or merely
// counts them. StringToUTF8Ansi runs the same loop over text it has first widened to UTF-16.
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point starting at source[i]; advances i past its units.
char32_t NextCodePoint(const char16_t* source, size_t length, size_t& i) {
  const char16_t unit = source[i++];
  // A high surrogate at the end of the text, or before a unit that is not a low one, is consumed
  // alone, so the unit after it is still decoded in its own right.
  if (IsHighSurrogate(unit) && i < length && IsLowSurrogate(source[i])) {
    const char16_t low = source[i++];
    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
  }
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return kReplacementCharacter;
  return unit;
}

size_t EncodeCodePoint(char32_t cp, unsigned char bytes[4]) {
  if (cp < 0x80) {
    bytes[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    // U+20AC splits into 0x2, 0x02 and 0x2C, giving the bytes E2 82 AC.
    bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
  bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
  bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace

size_t WideToUTF8Buffer(char* destination, size_t destinationSize, const char16_t* source,
                        size_t sourceLength) {
  size_t written = 0;
  for (size_t i = 0; i < sourceLength;) {
    unsigned char bytes[4];
    const size_t n = EncodeCodePoint(NextCodePoint(source, sourceLength, i), bytes);
    if (destination != nullptr) {
      // One byte stays free for the terminator.
      if (destinationSize == 0 || written + n > destinationSize - 1) break;
      for (size_t k = 0; k < n; ++k) destination[written + k] = static_cast<char>(bytes[k]);
    }
    written += n;
  }
  if (destination != nullptr && destinationSize > 0) destination[written] = '\0';
  return written + 1;
}

std::string StringToUTF8Ansi(std::string_view text) {
  if (text.empty()) return {};
  const std::u16string wide = platform::Utf8ToUtf16(text);
  // Three bytes per unit is the worst case, since a surrogate pair needs four for two units; with
  // one more for the terminator the encoding loop cannot run out of room.
  std::string result(wide.size() * 3 + 1, '\0');
  const size_t written = WideToUTF8Buffer(result.data(), result.size(), wide.data(), wide.size());
  // The count includes the terminator, which std::string keeps by itself, so it is dropped with
  // the unused tail.
  result.resize(written - 1);
  return result;
}

}  // namespace qm::crashreport
