// Well-formed UTF-8 and unsigned UTF-8 told from ASCII and 8-bit text,
// wherever in a long run of ASCII the first byte above 127 stands; where a
// chunk of 8-bit text may end, wherever its last control character, space
// or tag mark stands.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "textinput/raw_text.h"

namespace qm::textinput {
namespace {

// Plain ASCII words, n bytes of them.
std::string Ascii(std::size_t n) {
  std::string text;
  while (text.size() < n) text += "the quick fox ";
  text.resize(n);
  return text;
}

// ASCII of `before` bytes, then `middle`, then ASCII of `after` bytes.
std::string Around(std::size_t before, const std::string& middle, std::size_t after) {
  return Ascii(before) + middle + Ascii(after);
}

struct TUtf8Case {
  const char* what;
  std::string bytes;
  bool valid;
  bool looks_like_utf8;  // may_be_cut
};

void PrintTo(const TUtf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8Test : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Test, IsFoundWhereverItStands) {
  EXPECT_EQ(IsValidUTF8(GetParam().bytes), GetParam().valid);
  EXPECT_EQ(LooksLikeUnsignedUTF8(GetParam().bytes, true), GetParam().looks_like_utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(TUtf8Case{"empty", "", true, false}, TUtf8Case{"ascii, short", Ascii(5), true, false},
                      TUtf8Case{"ascii, long", Ascii(1001), true, false},
                      TUtf8Case{"e acute first", Around(0, "\xC3\xA9", 100), true, true},
                      TUtf8Case{"e acute across eight bytes", Around(7, "\xC3\xA9", 100), true, true},
                      TUtf8Case{"e acute after eight bytes", Around(8, "\xC3\xA9", 7), true, true},
                      TUtf8Case{"e acute last", Around(1000, "\xC3\xA9", 0), true, true},
                      TUtf8Case{"euro sign far in", Around(4099, "\xE2\x82\xAC", 13), true, true},
                      TUtf8Case{"western 8-bit far in", Around(4096, "caf\xE9", 64), false, false},
                      TUtf8Case{"western 8-bit last", Around(63, "\xE9", 0), false, false},
                      TUtf8Case{"continuation byte alone", Around(16, "\x80", 16), false, false},
                      TUtf8Case{"surrogate", Around(9, "\xED\xA0\x80", 9), false, false},
                      TUtf8Case{"cut at the end", Around(3, "\xC3\xA9", 40) + "\xE2\x82", false, true},
                      TUtf8Case{"valid, then 8-bit far on", Around(3, "\xC3\xA9", 500) + "\xE9" + Ascii(20),
                                false, false}));

}  // namespace
}  // namespace qm::textinput
