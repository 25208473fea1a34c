// Writing and reading lists of row and column numbers.
#include "views/number_list_text.h"

#include "platform/rt/format.h"

namespace qm::views {

namespace {

// Turns row or column numbers into short text such as "3-7" and reads comma-separated lists of
// such items back. The reader cuts off one item at a time, parses its ends with ReadNumber and
// expands it; one bad item rejects the whole list.
std::u16string_view WithoutOuterSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

// A run of decimal digits, at most nine of them so it cannot overflow.
std::optional<int32_t> ReadNumber(std::u16string_view text) {
  text = WithoutOuterSpaces(text);
  // The largest value let through, 999999999, fits in int32_t. Leading zeros count towards the
  // nine digits.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::u16string NumberRangeText(int32_t first, int32_t last) {
  return first == last ? platform::IntToDecStr(first) : platform::IntToDecStr(first) + u"-" + platform::IntToDecStr(last);
}

std::optional<std::vector<int32_t>> HumanAbbreviatedNumberListStringAsIntegers(std::u16string_view text,
                                                                                int32_t offset, int32_t highest) {
  std::vector<int32_t> numbers;
  while (!text.empty()) {
    const std::size_t comma = text.find(u',');
    const std::u16string_view item = WithoutOuterSpaces(text.substr(0, comma));
    text = comma == std::u16string_view::npos ? std::u16string_view{} : text.substr(comma + 1);
    // Empty items are skipped, so "1,,3" is read as two numbers and empty text gives an empty
    // list, not a failure.
    if (item.empty()) continue;
    const std::size_t dash = item.find(u'-');
    const std::optional<int32_t> first = ReadNumber(item.substr(0, dash));
    const std::optional<int32_t> last =
        dash == std::u16string_view::npos ? first : ReadNumber(item.substr(dash + 1));
    // "-5" fails because nothing stands before its dash, and "1-2-3" because "2-3" is no number.
    // The limits are checked before expanding, so highest also bounds the loop.
    if (!first || !last || *first > *last || *first < offset || *last > highest) return std::nullopt;
    // offset is both the lowest number allowed and the amount subtracted: "2-4,7" with offset 1
    // gives 1, 2, 3, 6. Order and repeats are kept.
    for (int32_t n = *first; n <= *last; ++n) numbers.push_back(n - offset);
  }
  return numbers;
}

}  // namespace qm::views
