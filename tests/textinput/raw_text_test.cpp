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

// An 8-bit chunk is searched for its end a machine word at a time, a
// UTF-16 one a unit at a time: the same characters end in the same place,
// whichever byte of a word of eight the last control character, space or
// tag mark takes, beside bytes above 127 and the bytes next to 0x20 (a
// byte's code the same as its character's in UTF-16).
TEST(ChunkEndTest, An8BitChunkEndsWhereTheSameCharactersInUtf16End) {
  const std::string kMarks[] = {"\n", "\x1F", "\t", " ", "<", ">", "<b", "b>", "< ", " >", "\n<b", "> x <",
                                "\x7F", "\x20\x21", "\x9F\xA0", "\xFF\x80", "\x1F\xE0"};
  const std::string kFills[] = {std::string(40, 'a'), "aaa aaa aaa aaa aaa aaa aaa aaa aaa aaa\x01",
                                std::string(40, '\xE9'), "<p>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
  for (const std::string& fill : kFills) {
    for (const std::string& mark : kMarks) {
      for (std::size_t at = 0; at + mark.size() <= fill.size(); ++at) {
        const std::string text = fill.substr(0, at) + mark + fill.substr(at + mark.size());
        std::string utf16;
        for (const char c : text) utf16 += {c, '\0'};
        const TChunkCut bytes = BytesToKeep(text, 0, false, false);
        const TChunkCut units = BytesToKeep(utf16, 0, true, false);
        EXPECT_EQ(bytes.cuts_word, units.cuts_word) << "\"" << text << "\"";
        // Where there is no such place, each keeps its whole characters.
        if (!units.cuts_word) EXPECT_EQ(bytes.keep * 2, units.keep) << "\"" << text << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace qm::textinput
