// A text's encoding as its bytes tell it, whatever the pieces the bytes
// are asked for in: marks and signatures, UTF-16 without a mark, HTML,
// and UTF-8 told by its first characters beyond ASCII however far into
// the text they lie, a stray byte not holding it against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "textinput/text_encoding.h"

namespace qm::textinput {
namespace {

TTextBeginning Told(const std::string& bytes) {
  return TellTextEncoding(
      [&](int64_t from, std::size_t n) {
        const auto at = static_cast<std::size_t>(std::min<int64_t>(from, static_cast<int64_t>(bytes.size())));
        return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + n)));
      },
      static_cast<int64_t>(bytes.size()));
}

std::string Ascii(std::size_t n) {
  std::string text;
  while (text.size() < n) text += "plain words\n";
  text.resize(n);
  return text;
}

TEST(TextEncoding, IsToldByTheTextItself) {
  struct TCase {
    const char* what;
    std::string bytes;
    TTextEncoding encoding;
    std::size_t text_start;
    bool html;
  };
  const TCase cases[] = {
      {"UTF-16 with its mark", std::string("\xFF\xFE" "a\0b\0", 6), TTextEncoding::UTF16LittleEndian, 2, false},
      {"UTF-16 big-endian with its mark", std::string("\xFE\xFF\0a\0b", 6), TTextEncoding::UTF16BigEndian, 2, false},
      {"UTF-16 without a mark", std::string("a\0b\0\r\0\n\0c\0", 10), TTextEncoding::UTF16LittleEndian, 0, false},
      {"UTF-8 with its signature", "\xEF\xBB\xBF<HtMl>x", TTextEncoding::UTF8, 3, true},
      {"ASCII", Ascii(100), TTextEncoding::CodePage, 0, false},
      {"8-bit", "caf\xE9 na\xEFve", TTextEncoding::CodePage, 0, false},
      {"UTF-8 without a signature", "<html>caf\xC3\xA9", TTextEncoding::UTF8, 0, true},
      {"UTF-8 after three megabytes of ASCII", Ascii(3 << 20) + "caf\xC3\xA9", TTextEncoding::UTF8, 0, false},
      {"8-bit after three megabytes of ASCII", Ascii(3 << 20) + "caf\xE9", TTextEncoding::CodePage, 0, false},
      {"UTF-8 with a stray byte far on", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC " + Ascii(3 << 20) + "\xFF",
       TTextEncoding::UTF8, 0, false},
      {"a stray byte among fewer than eight letters", "f\xC3\xBCr " + Ascii(3 << 20) + "\xFF", TTextEncoding::CodePage, 0,
       false},
  };
  for (const TCase& c : cases) {
    const TTextBeginning b = Told(c.bytes);
    EXPECT_EQ(b.encoding, c.encoding) << c.what;
    EXPECT_EQ(b.text_start, c.text_start) << c.what;
    EXPECT_EQ(b.html, c.html) << c.what;
  }
}

}  // namespace
}  // namespace qm::textinput
