// A chunk cut where CharacterPartPlaces says and classified, its middle
// characters and punctuation handled part by part, in any order of the
// parts, is what handling it whole makes: no part reads a kind another
// part writes, and no surrogate pair is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "textinput/buffer_filters.h"
#include "textinput/character_parts.h"

namespace qm::textinput {
namespace {

constexpr uint32_t kEnglish = 1033;
constexpr uint16_t kMidWordNeighbours = platform::kCharAlpha | platform::kCharDigit;

template <class Ch>
struct THandled {
  std::basic_string<Ch> text;
  TKinds kinds;
  bool operator==(const THandled&) const = default;
};

template <class Ch>
void Classify(const std::basic_string<Ch>& text, TKinds& kinds, std::size_t from, std::size_t to) {
  const std::span<uint16_t> part(kinds.data() + from, to - from);
  if constexpr (sizeof(Ch) == 1)
    ASSERT_TRUE(platform::GetStringTypeKinds(std::string_view(text).substr(from, to - from), kEnglish, part));
  else
    ASSERT_TRUE(platform::GetStringTypeKinds(std::u16string_view(text).substr(from, to - from), part));
}

// The stages over the parts the places make, the last part first when
// backwards.
template <class Ch>
THandled<Ch> HandledInParts(const std::basic_string<Ch>& text, const std::basic_string<Ch>& allowables,
                            std::vector<int32_t> places, bool backwards) {
  THandled<Ch> h{text, TKinds(text.size() + 2, 0)};
  places.insert(places.begin(), 0);
  places.push_back(static_cast<int32_t>(text.size()));
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  for (std::size_t p = 0; p + 1 < places.size(); ++p)
    parts.emplace_back(static_cast<std::size_t>(places[p]), static_cast<std::size_t>(places[p + 1]));
  if (backwards) std::reverse(parts.begin(), parts.end());
  for (const auto& [from, to] : parts) Classify(h.text, h.kinds, from, to);
  for (const auto& [from, to] : parts) {
    HandleMiddleCharsInNumbers(h.text, h.kinds, true, from, to);
    HandleMiddleChars(h.text, h.kinds, allowables, true, false, from, to);
    BlankOutMidWordPunctuation(h.text, h.kinds, platform::kCharPunct, kMidWordNeighbours, from, to);
  }
  return h;
}

template <class Ch>
void ExpectPartsHandleAsTheWhole(const std::basic_string<Ch>& text, const std::basic_string<Ch>& allowables,
                                 int32_t parts, std::size_t fewest_places) {
  const std::vector<int32_t> places = CharacterPartPlaces<Ch>(text, allowables, parts);
  EXPECT_GE(places.size(), fewest_places);
  EXPECT_LT(places.size(), static_cast<std::size_t>(std::max(parts, 1)));
  for (std::size_t p = 0; p < places.size(); ++p) {
    EXPECT_GT(places[p], p == 0 ? 0 : places[p - 1]);
    EXPECT_LT(places[p], static_cast<int32_t>(text.size()));
    if constexpr (sizeof(Ch) == 2) {
      EXPECT_FALSE(text[places[p]] >= 0xDC00 && text[places[p]] <= 0xDFFF);
    }
  }
  const THandled<Ch> whole = HandledInParts(text, allowables, {}, false);
  EXPECT_EQ(HandledInParts(text, allowables, places, false), whole);
  EXPECT_EQ(HandledInParts(text, allowables, places, true), whole);
}

std::string Repeated(const std::string& s, int times) {
  std::string r;
  for (int i = 0; i < times; ++i) r += s;
  return r;
}

TEST(CharacterPartsTest, PartsHandleEightBitTextAsTheWholeDoes) {
  struct TCase {
    const char* name;
    std::string text;
    std::string allowables;
    std::size_t fewest_places;
  };
  const std::string words = "don't ''rock'n'roll'' 1.5,2 3,,4 x.y a-b-c '-' 7.a ";
  const TCase cases[] = {
      {"words, numbers, allowables", Repeated(words, 400), "'-", 5},
      {"allowables all through", Repeated("a'b'c'd-e-f", 2000), "'-", 5},
      {"a space allowed", Repeated(words, 400), " '", 0},
      {"nowhere to cut", std::string(20000, '\''), "'", 0},
      {"one character", "a", "'", 0},
      {"empty", "", "'", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPartsHandleAsTheWhole(c.text, c.allowables, 6, c.fewest_places);
  }
}

TEST(CharacterPartsTest, PartsHandleUtf16TextAsTheWholeDoesAndKeepPairsWhole) {
  // Letters and symbols outside the basic plane, without a space between
  // them, so that places fall among surrogate pairs.
  const std::u16string pairs = u"\U00010400\U00010428\U0001F600'\U0001D400.\U00010401";
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? u"caf\u00E9 1.5 don't " : pairs;
  ExpectPartsHandleAsTheWhole(text, std::u16string(u"'\u2019"), 7, 6);
}

// Once a chunk is classified, its late stages taken apart at every place
// LateStagesMayPartBefore allows, in either order, make what the whole
// makes: a "." or "," before such a place keeps its kind.
template <class Ch>
void ExpectLatePartsHandleAsTheWhole(const std::basic_string<Ch>& text, const std::basic_string<Ch>& allowables,
                                     std::size_t fewest_places) {
  const THandled<Ch> whole = HandledInParts(text, allowables, {}, false);
  THandled<Ch> classified{text, TKinds(text.size() + 2, 0)};
  Classify(classified.text, classified.kinds, 0, text.size());
  std::vector<int32_t> places;
  for (int32_t p = 1; p < static_cast<int32_t>(text.size()); ++p)
    if (LateStagesMayPartBefore<Ch>(text, classified.kinds, allowables, p)) places.push_back(p);
  EXPECT_GE(places.size(), fewest_places);
  EXPECT_EQ(HandledInParts(text, allowables, places, false), whole);
  EXPECT_EQ(HandledInParts(text, allowables, places, true), whole);
}

TEST(CharacterPartsTest, LatePartsCutAfterAStayingCommaHandleAsTheWholeDoes) {
  struct TCase {
    const char* name;
    std::string text;
    std::string allowables;
    std::size_t fewest_places;
  };
  // After "4,", "ab,", "c." and "5," (each before a letter) but never
  // inside "1,2,3.4" or "d,5", where the commas join digits.
  const std::string commas = Repeated("1,2,3.4,ab,c.d,5,x,", 50);
  const TCase cases[] = {
      {"words and numbers parted by commas alone", commas, "'", 50 * 4},
      {"a comma allowed in words", commas, ",'", 0},
      {"a point allowed in words", commas, ".", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectLatePartsHandleAsTheWhole(c.text, c.allowables, c.fewest_places);
    ExpectLatePartsHandleAsTheWhole(platform::ConvertedToWideString(1252, c.text),
                                    platform::ConvertedToWideString(1252, c.allowables), c.fewest_places);
  }
}

}  // namespace
}  // namespace qm::textinput
