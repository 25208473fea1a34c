// Allowed characters inside words and numbers: which kinds change, for
// UTF-16 and 8-bit buffers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/text/char_kinds.h"
#include "platform/text/middle_characters.h"
#include "tests/platform/text/test_languages.h"

namespace qm::platform {
namespace {

using testing::kEnglish;


// The expected kinds as a pattern over the text: '.' unchanged, 'c' made to
// continue a word (0x200), 's' made to start one (0x300), 'd' made a digit.
std::vector<uint16_t> Expected(std::u16string_view text, std::string_view pattern) {
  // The unchanged kinds come from the same GetStringTypeKinds call that the tests make, so a
  // pattern states only the differences.
  std::vector<uint16_t> kinds(text.size());
  GetStringTypeKinds(text, kinds);
  // A pattern must not be longer than its text, since the index goes straight into kinds.
  // Positions past a shorter pattern stay unchanged.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The kind is replaced, not added to, so the punctuation bit must be gone from a character
    // that now belongs to a word.
    if (pattern[i] == 'c') kinds[i] = kCharDefined;
    if (pattern[i] == 's') kinds[i] = kCharAlpha | kCharDefined;
    if (pattern[i] == 'd') kinds[i] = kCharDigit | kCharDefined;
  }
  return kinds;
}

// atRight allows a listed character at the end of a word and atLeft at its start; between two
// letters neither is needed.
struct MiddleCase {
  const char* what;
  std::u16string text;
  bool atRight;
  bool atLeft;
  std::string pattern;
};

void PrintTo(const MiddleCase& c, std::ostream* os) { *os << c.what; }

class MiddleCharacters : public ::testing::TestWithParam<MiddleCase> {};

// Kinds are worked out first and then changed in place by HandleMiddleChars, which reads the
// neighbours' kinds from the same buffer. ASSERT ends the test if the call refuses, as the
// comparison would then mean nothing.
TEST_P(MiddleCharacters, ContinueOrStartWords) {
  const MiddleCase& c = GetParam();
  std::vector<uint16_t> kinds(c.text.size());
  GetStringTypeKinds(c.text, kinds);
  ASSERT_TRUE(HandleMiddleChars(c.text.data(), kinds, u"'’-",
                                static_cast<int32_t>(c.text.size()), true,
                                c.atRight, c.atLeft));
  EXPECT_EQ(kinds, Expected(c.text, c.pattern));
}

// In "students' x" the apostrophe is at index 8, with a letter before it and a blank after it, so
// it changes only when atRight is set. At index 0 of "'tis" there is no word to continue, so the
// kind becomes that of a starting letter. The accent case has a combining mark, not a letter, to
// the left of the hyphen, and the mark must count as part of the word.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiddleCharacters,
    ::testing::Values(
        MiddleCase{"apostrophe inside", u"don't", false, false, "...c."},
        MiddleCase{"typographic apostrophe inside", u"don’t", false, false,
                   "...c."},
        MiddleCase{"hyphen inside", u"well-known", false, false, "....c....."},
        MiddleCase{"inside a word with an accent mark", u"e\u0301-e", false,
                   false, "..c."},
        MiddleCase{"end of word not allowed", u"students' x", false, false,
                   "..........."},
        MiddleCase{"end of word allowed", u"students' x", true, false,
                   "........c.."},
        MiddleCase{"start of word not allowed", u"'tis", false, false, "...."},
        MiddleCase{"start of word allowed", u"'tis", false, true, "s..."},
        MiddleCase{"alone between spaces", u"a - b", true, true, "....."},
        MiddleCase{"other punctuation untouched", u"a.b", true, true, "..."}));

TEST(MiddleCharacters, MarkupIsNeitherChangedNorAWordNeighbour) {
  const std::u16string text = u"a'b'c";
  std::vector<uint16_t> kinds(text.size());
  GetStringTypeKinds(text, kinds);
  // The first apostrophe stands between letters but is itself markup, so it must keep its kind.
  // The second, at index 3, has b on its left and markup on its right, so it is not inside a word
  // and stays punctuation.
  kinds[1] = 0x0800;
  kinds[4] = 0x0800;
  ASSERT_TRUE(HandleMiddleChars(text.data(), kinds, u"'", 5, true, false,
                                false));
  EXPECT_EQ(kinds[1], 0x0800);
  EXPECT_EQ(kinds[3], kCharPunct | kCharDefined);
}

// The allowed characters are given in UTF-16 but the text is bytes, so byte 0x92 matches ’ only
// through the code page of the language passed last.
TEST(MiddleCharacters, EightBitTextIsMatchedInTheLanguagesPage) {
  const std::string text = "don\x92t";  // ’ in the Western page
  std::vector<uint16_t> kinds(text.size());
  GetStringTypeKinds(std::string_view(text), kEnglish, kinds);
  ASSERT_TRUE(HandleMiddleChars(text.data(), kinds, u"’", 5, false, false,
                                false, kEnglish));
  EXPECT_EQ(kinds[3], kCharDefined);
}

// Refused are a null text, a length of 3 with room for only 2 kinds, which would write past the
// buffer, and a negative length.
TEST(MiddleCharacters, RefuseBadArguments) {
  std::vector<uint16_t> kinds(2);
  EXPECT_FALSE(HandleMiddleChars(nullptr, kinds, u"'", 2, true, true, true));
  EXPECT_FALSE(HandleMiddleChars(u"abc", kinds, u"'", 3, true, true, true));
  EXPECT_FALSE(HandleMiddleCharsInNumbers(u"a", kinds, -1, true, true));
}

struct NumberCase {
  const char* what;
  std::u16string text;
  bool allowed;
  std::string pattern;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.what; }

class MiddleCharactersInNumbers : public ::testing::TestWithParam<NumberCase> {};

// The separator takes the full digit kind, so that a number such as 3.14 becomes one unbroken run
// of digits.
TEST_P(MiddleCharactersInNumbers, JoinDigits) {
  const NumberCase& c = GetParam();
  std::vector<uint16_t> kinds(c.text.size());
  GetStringTypeKinds(c.text, kinds);
  ASSERT_TRUE(HandleMiddleCharsInNumbers(c.text.data(), kinds,
                                         static_cast<int32_t>(c.text.size()),
                                         true, c.allowed));
  EXPECT_EQ(kinds, Expected(c.text, c.pattern));
}

// Both neighbours must be digits. The full stop after 1999 has a digit before it and a blank after
// it, so it still ends the sentence.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiddleCharactersInNumbers,
    ::testing::Values(NumberCase{"decimal point", u"3.14", true, ".d.."},
                    NumberCase{"thousands", u"1,000,000", true, ".d...d..."},
                    NumberCase{"not allowed", u"3.14", false, "...."},
                    NumberCase{"end of sentence", u"in 1999. Then", true,
                               "............."},
                    NumberCase{"between letters", u"a.b", true, "..."}));

}  // namespace
}  // namespace qm::platform
