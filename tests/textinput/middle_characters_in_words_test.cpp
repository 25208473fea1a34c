// The characters allowed in the middle of words, found in 8-bit text eight
// bytes at a time: wherever one stands among the eight, however many are
// allowed, the same characters become word characters as a plain search
// makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/char_kinds.h"
#include "textinput/buffer_filters.h"

namespace qm::textinput {
namespace {

constexpr uint16_t kLetter = platform::kCharAlpha | platform::kCharDefined;
constexpr uint16_t kPunctuation = platform::kCharPunct | platform::kCharDefined;

// Letters are lower-case ASCII letters; everything else is punctuation.
TKinds KindsOf(const std::string& text) {
  TKinds kinds;
  for (const char c : text) kinds.push_back(c >= 'a' && c <= 'z' ? kLetter : kPunctuation);
  return kinds;
}

// The places of text whose kinds become a word character's: an allowed
// character between two letters.
std::vector<std::size_t> Expected(const std::string& text, const std::string& allowables) {
  std::vector<std::size_t> places;
  const auto letter = [&](std::size_t i) { return i < text.size() && text[i] >= 'a' && text[i] <= 'z'; };
  for (std::size_t i = 1; i < text.size(); ++i)
    if (allowables.find(text[i]) != std::string::npos && letter(i - 1) && letter(i + 1)) places.push_back(i);
  return places;
}

TEST(MiddleCharactersInWordsTest, AllowedBytesAnywhereAmongEightAreFound) {
  const std::string allowable_sets[] = {"'", std::string("'\x92"), std::string("'\x92\xFF-"),
                                        std::string("'\x92\xFF-."), std::string("\x80", 1)};
  for (const std::string& allowables : allowable_sets) {
    for (std::size_t padding = 0; padding < 16; ++padding) {
      // Each allowed byte in a word, at the text's end, after a letter
      // only, and two in a row; the padding moves them over every place
      // among eight bytes.
      std::string text(padding, 'a');
      for (const char c : allowables) text += std::string(" don") + c + "t x" + c + " ab" + c + c + "cd";
      text += std::string(" end") + allowables.back();
      TKinds kinds = KindsOf(text);
      HandleMiddleChars(text, kinds, allowables, false, false);
      std::vector<std::size_t> made;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (kinds[i] == kLetter && !(text[i] >= 'a' && text[i] <= 'z')) made.push_back(i);
      EXPECT_EQ(made, Expected(text, allowables)) << "allowables of " << allowables.size() << ", padding " << padding;
    }
  }
}

}  // namespace
}  // namespace qm::textinput
