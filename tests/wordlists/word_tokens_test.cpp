// A chunk read in parts, parted where PlacesToPart says, gives part by
// part the tokens the whole chunk gives.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/text/char_kinds.h"
#include "textinput/kinds_marks.h"
#include "wordlists/word_tokens.h"

namespace qm::wordlists {
namespace {

using platform::kCharAlpha;
using platform::kCharDefined;
using platform::kCharDigit;
using platform::kCharPunct;
using platform::kCharSpace;

// Kinds written a character a letter: 'a' a letter, '1' a digit, ' ' a
// space, '.' punctuation, '=' a character of no class (a word runs on
// through it), '~' an unknown character, '<' a character of markup, '_' a
// space inside markup, 'S' the first character of a sentence's end marker
// and 's' one of its others.
std::vector<uint16_t> KindsOf(const std::string& pattern) {
  std::vector<uint16_t> kinds;
  for (const char c : pattern) {
    switch (c) {
      case 'a': kinds.push_back(kCharDefined | kCharAlpha); break;
      case '1': kinds.push_back(kCharDefined | kCharDigit); break;
      case ' ': kinds.push_back(kCharDefined | kCharSpace); break;
      case '.': kinds.push_back(kCharDefined | kCharPunct); break;
      case '=': kinds.push_back(kCharDefined); break;
      case '~': kinds.push_back(0); break;
      case '<': kinds.push_back(textinput::kMarkupKind | kCharDefined | kCharPunct); break;
      case '_': kinds.push_back(textinput::kMarkupKind); break;
      case 'S': kinds.push_back(textinput::kSentenceEndKind); break;
      case 's': kinds.push_back(textinput::kTextMarkerKind); break;
      default: ADD_FAILURE() << "no kind for '" << c << "'";
    }
  }
  kinds.resize(kinds.size() + 2, 0);  // as a chunk's kinds end
  return kinds;
}

using TFields = std::tuple<int32_t, int32_t, int32_t, int32_t, bool, int32_t, uint16_t>;

std::vector<TFields> Tokens(const std::vector<uint16_t>& kinds, int32_t from, int32_t to) {
  std::vector<TFields> tokens;
  ForEachWordToken(kinds, from, to, [&](const TWordToken& t) {
    tokens.emplace_back(t.start, t.end, t.tag_chars, t.spaces_in_tag, t.is_number, t.marker, t.ending_kind);
    return true;
  });
  return tokens;
}

// The place that parts characters [0, n) of kinds in two, or 0.
int32_t PlaceToPart(const std::vector<uint16_t>& kinds, int32_t n) {
  const std::vector<int32_t> places = PlacesToPart(kinds, n, 2);
  return places.empty() ? 0 : places.front();
}

TEST(WordTokensTest, AChunkPartedGivesTheTokensOfTheWhole) {
  // Each text is tried behind paddings of every length, so that its middle,
  // where the place is looked for, falls on each of its characters.
  const std::string texts[] = {
      "aaaa aaa. aa aaaa aaaaa aa aaa",
      "aa=aa=a aaa==aa aa~aa a=.a",
      "aaaa<<<aa aaaa<a_a<aa aaa <<_<< aa",
      "aaa Ssss aaaaSss aaa.S aaa",
      "111 aa1a 1.1 aaaa 1=1 a1",
  };
  for (const std::string& text : texts) {
    for (std::size_t padding = 0; padding <= text.size(); ++padding) {
      const std::string whole = std::string(padding, 'a') + text;
      const std::vector<uint16_t> kinds = KindsOf(whole);
      const auto n = static_cast<int32_t>(whole.size());
      const int32_t place = PlaceToPart(kinds, n);
      if (place == 0) continue;
      EXPECT_GE(place, n / 2) << whole;
      std::vector<TFields> parted = Tokens(kinds, 0, place);
      const std::vector<TFields> second = Tokens(kinds, place, n);
      parted.insert(parted.end(), second.begin(), second.end());
      EXPECT_EQ(parted, Tokens(kinds, 0, n)) << whole << " parted at " << place;
    }
  }
}

TEST(WordTokensTest, AChunkReadInSeveralPartsGivesTheTokensOfTheWhole) {
  std::string text;
  for (int k = 0; k < 40; ++k)
    text += "aa=aa=a aaa==aa aa~aa a=.a aaaa<<<aa aaaa<a_a<aa 111 aa1a 1.1 aaa Ssss aaaaSss ";
  const std::vector<uint16_t> kinds = KindsOf(text);
  const auto n = static_cast<int32_t>(text.size());
  for (const int32_t parts : {2, 3, 6, 17}) {
    const std::vector<int32_t> places = PlacesToPart(kinds, n, parts);
    ASSERT_EQ(places.size(), static_cast<std::size_t>(parts - 1)) << parts << " parts";
    std::vector<TFields> parted;
    int32_t from = 0;
    for (std::size_t k = 0; k <= places.size(); ++k) {
      const int32_t to = k < places.size() ? places[k] : n;
      ASSERT_LT(from, to) << parts << " parts";
      const std::vector<TFields> tokens = Tokens(kinds, from, to);
      parted.insert(parted.end(), tokens.begin(), tokens.end());
      from = to;
    }
    EXPECT_EQ(parted, Tokens(kinds, 0, n)) << parts << " parts";
  }
}

TEST(WordTokensTest, AChunkWithoutABreakAfterItsMiddleIsNotParted) {
  for (const std::string& text : {std::string("aaaa aaaaaaaaaaaa"), std::string("aa aaaa==a=aaaa<<aa"),
                                  std::string("a aaaaaSssssaaaa")})
    EXPECT_EQ(PlaceToPart(KindsOf(text), static_cast<int32_t>(text.size())), 0) << text;
}

}  // namespace
}  // namespace qm::wordlists
