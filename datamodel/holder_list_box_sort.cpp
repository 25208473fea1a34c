// The sort of the tab-separated lines of a holder's small list boxes: by
// the file name before the tab or by the number after it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/quillmark_holder.h"
#include "platform/text/collation.h"

namespace qm::datamodel {

namespace {

std::u16string_view BeforeTab(std::u16string_view line) { return line.substr(0, line.find(u'\t')); }

// The whole number that starts the text after the first tab; 0 when there is
// none. Thousands separators between digits are passed over.
int64_t IntegerAfterTab(std::u16string_view line) {
  const std::size_t tab = line.find(u'\t');
  if (tab == std::u16string_view::npos) return 0;
  std::u16string_view rest = line.substr(tab + 1);
  while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
  const bool negative = !rest.empty() && rest.front() == u'-';
  if (negative) rest.remove_prefix(1);
  int64_t value = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char16_t c = rest[i];
    if (c >= u'0' && c <= u'9') {
      if (value < INT64_MAX / 10) value = value * 10 + (c - u'0');
    } else if (c != u',' || i + 1 >= rest.size() || rest[i + 1] < u'0' || rest[i + 1] > u'9') {
      break;
    }
  }
  return negative ? -value : value;
}

}  // namespace

void TQuillmarkholder::SortLemmaListShowing(std::vector<std::u16string>& lines, int32_t column, bool ascending) {
  auto compare = [column](const std::u16string& a, const std::u16string& b) {
    if (column == 0) return platform::CompareStringW(0, platform::kCompareIgnoreCase, BeforeTab(a), BeforeTab(b));
    const int64_t x = IntegerAfterTab(a), y = IntegerAfterTab(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  };
  std::vector<std::u16string> sorted = lines;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const std::u16string& a, const std::u16string& b) {
    const int r = compare(a, b);
    return ascending ? r < 0 : r > 0;
  });
  lines = std::move(sorted);
}

}  // namespace qm::datamodel
