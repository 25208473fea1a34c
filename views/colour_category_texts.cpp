// Condition names and category descriptions from the resource strings.
#include "views/colour_category_texts.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "views/text_edits.h"

namespace qm::views {

namespace {

using platform::FormatResource;
using platform::ResourceText;

// The resource of each test 0-12; 13-15 are built on the length text.
constexpr std::array<const char*, 13> kTestResources{
    "_QMIgnore",          "_QMFoundIn",     "_QMFoundWithinNWordsOf", "_QMFoundWithinNWordsLeftOf",
    "_QMFoundWithinNWordsRightOf", "_QMEndsWith", "_QMStartsWith", "_QMGreaterThan",
    "_QMLessThan",        "_QMGreaterOrEquals", "_QMLessOrEquals", "_QMEquals",
    "_QMAIsBetweenXandY",
};
// Indexed by the test number less cc_length_equal, so the order must stay that of the length
// tests: equal, greater, less.
constexpr std::array<const char*, 3> kLengthTests{"_QMEquals", "_QMGreaterThan", "_QMLessThan"};
constexpr std::array<const char*, 4> kNumericOrders{"_QMGreaterThan", "_QMLessThan", "_QMGreaterOrEquals",
                                                    "_QMLessOrEquals"};
// Must match kNumericOrders place by place, since ConditionDescription picks one of the two arrays
// and indexes either by the test number less cc_greater.
constexpr std::array<const char*, 4> kTextOrders{"_QMComesAfter", "_QMComesBefore", "_QMComesWithOrAfter",
                                                 "_QMComesWithOrBefore"};

bool IsLengthTest(int32_t k) { return k >= datamodel::cc_length_equal && k <= datamodel::cc_length_less; }

// Only the first match is replaced, and the letter is chosen from the text as it stands before the
// replacement. A text without the placeholder is left alone.
void ReplaceFirstWithLetter(std::u16string& text, std::u16string_view from) {
  const auto at = text.find(from);
  if (at != std::u16string::npos) text.replace(at, from.size(), NextPlaceholderLetter(text));
}

std::u16string TrimmedSpaces(const std::u16string& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// An apostrophe inside the text is doubled so that it can't be taken for the closing quote: it's
// becomes 'it''s'.
std::u16string Quoted(const std::u16string& text) {
  std::u16string quoted = u"'";
  for (char16_t c : text) {
    quoted.push_back(c);
    if (c == u'\'') quoted.push_back(c);
  }
  return quoted + u"'";
}

// The whole trimmed text has to be consumed, so " 3.5 " counts as a number but "12a" does not, and
// neither does an empty text or a value out of range for a double.
bool ReadsAsNumber(const std::u16string& text) {
  const std::string ascii = platform::Utf16ToUtf8(TrimmedSpaces(text));
  if (ascii.empty()) return false;
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return error == std::errc{} && end == ascii.data() + ascii.size();
}

std::u16string LengthText(const std::u16string& heading) { return FormatResource("_QMXLength", {heading}); }

}  // namespace

std::u16string NextPlaceholderLetter(const std::u16string& text) {
  for (const char16_t* letter : {u" X ", u" Y "})
    if (text.find(letter) == std::u16string::npos) return letter;
  return u" Z ";
}

std::u16string ConditionText(int32_t k) {
  if (k >= 0 && k < static_cast<int32_t>(kTestResources.size())) return ResourceText(kTestResources[k]);
  if (!IsLengthTest(k)) return {};
  // The letters are filled in here, so a length test comes back with X and Y already in place and
  // no string placeholders left for ReadableConditionText to replace.
  return FormatResource(kLengthTests[k - datamodel::cc_length_equal], {LengthText(u"X"), std::u16string(u"Y")});
}

std::u16string ReadableConditionText(int32_t k) {
  std::u16string text = ConditionText(k);
  ReplaceAll(text, u" %d ", u" N ");
  ReplaceAll(text, u" %D ", u" N ");
  // Each pattern is replaced once, in this order: a placeholder followed by a space, one between
  // spaces, then one at the end. "%s is between %s and %s" thus becomes "X is between Y and Z"
  // once trimmed.
  for (std::u16string_view placeholder : {u"%s ", u" %s ", u" %s"}) ReplaceFirstWithLetter(text, placeholder);
  return TrimmedSpaces(text);
}

std::vector<std::u16string> ConditionChoices() {
  std::vector<std::u16string> choices;
  // A choice's position in the list equals its test number, so the order must not be changed or
  // sorted.
  for (int32_t k = 0; k < kColourConditionCount; ++k) choices.push_back(ReadableConditionText(k));
  return choices;
}

std::u16string ConditionDescription(const TConditionWords& w) {
  const std::u16string typed = Quoted(w.typed);
  switch (w.how) {
    case datamodel::cc_not_in_use:
      return ResourceText("_QMIgnore");
    case datamodel::cc_contains:
      return FormatResource("_QMFoundIn", {typed, w.heading});
    case datamodel::cc_near_both_sides:
    case datamodel::cc_near_left_side:
    case datamodel::cc_near_right_side:
      return FormatResource(kTestResources[w.how], {typed, w.heading, int64_t{w.span}, Quoted(w.second_word)});
    // These texts take the column heading first and the typed value second, the reverse of the
    // found-in texts above.
    case datamodel::cc_ends_with:
    case datamodel::cc_begins_with:
    case datamodel::cc_equal:
      return FormatResource(kTestResources[w.how], {w.heading, typed});
    case datamodel::cc_greater:
    case datamodel::cc_less:
    case datamodel::cc_greater_or_equal:
    case datamodel::cc_less_or_equal: {
      // The typed value decides the wording: with cc_greater, 10 picks "_QMGreaterThan" while
      // smith picks "_QMComesAfter". The value is shown in quotes either way.
      const auto& names = ReadsAsNumber(w.typed) ? kNumericOrders : kTextOrders;
      return FormatResource(names[w.how - datamodel::cc_greater], {w.heading, typed});
    }
    case datamodel::cc_between:
      return FormatResource("_QMAIsBetweenXandY", {w.heading, typed, Quoted(w.upper)});
    default:
      break;
  }
  if (!IsLengthTest(w.how)) return {};
  const std::u16string length = ReadsAsNumber(w.typed) ? TrimmedSpaces(w.typed) : std::u16string(u"??");
  return FormatResource(kLengthTests[w.how - datamodel::cc_length_equal], {LengthText(w.heading), length});
}

std::u16string CategoryDescription(const std::u16string& first, const std::u16string* second,
                                   datamodel::TColourCatLinkType link) {
  // A null second means a category of one condition, and link is then not looked at.
  if (second == nullptr) return FormatResource("_QMIfX", {first});
  const char* joined = link == datamodel::TColourCatLinkType::ccl_or        ? "_QMIfXOrY"
                       : link == datamodel::TColourCatLinkType::ccl_but_not ? "_QMIfXButNotY"
                                                                            : "_QMIfXAndY";
  return FormatResource(joined, {first, *second});
}

}  // namespace qm::views
