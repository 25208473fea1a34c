// The stock compare routines that tool lists install per sort level. Each
// compares one value of the entry being sorted with the base value the list
// stored for the level, and answers -1, 0 or 1.
#include <algorithm>

#include "datamodel/base_data_class.h"
#include "platform/rt/format.h"
#include "platform/text/collation.h"

namespace qm::datamodel {

namespace {

template <class T>
int32_t Sign(const T& x, const T& base) {
  if (x < base) return -1;
  return base < x ? 1 : 0;
}

}  // namespace

int32_t TQMBaseDataClass::IntegerComparison(int32_t x) const { return Sign(x, base_compare_int); }

// NaN is neither less nor greater than anything, so it compares as equal.
int32_t TQMBaseDataClass::FloatComparison(float x) const { return Sign(x, base_compare_float); }

int32_t TQMBaseDataClass::WideStringComparison(const std::u16string& text) const {
  return platform::ComparePWidechar(text, base_compare_widestring, LCID());
}

int32_t TQMBaseDataClass::AnsiStringComparison(const std::string& x) const {
  return platform::StrComp(x, base_compare_ansistring);
}

void TQMBaseDataClass::ReverseWordInPlace(TStoredWord& w) {
  if (w.IsUnicode()) {
    std::u16string units = w.Wide();
    std::reverse(units.begin(), units.end());
    w = TStoredWord(std::move(units));
  } else if (!w.IsNull()) {
    std::string bytes = w.Ansi();
    std::reverse(bytes.begin(), bytes.end());
    w = TStoredWord(std::move(bytes));
  }
}

int32_t TQMBaseDataClass::ReverseWordComparison(const TStoredWord& w) const {
  TStoredWord reversed = w;
  ReverseWordInPlace(reversed);
  return comparefunct(LCID(), reversed, freverse_word);
}

void TQMBaseDataClass::SetReverseWordBase(const TStoredWord& w) {
  freverse_word = w;
  ReverseWordInPlace(freverse_word);
}

int32_t TQMBaseDataClass::WordLengthComparison(TQMBaseListObject* item) const {
  return IntegerComparison(item->MyWordLength(OperatingInUnicode()));
}

int32_t TQMBaseDataClass::JoinedCountComparison(TQMBaseListObject* /*item*/) const {
  return IntegerComparison(JoinedCount(compare_ID_with));
}

std::u16string TQMBaseDataClass::CategoryKeyOf(int32_t index) const {
  const TStringColumnAndColourRec category = GetItem(index)->GetCategory(current_sort_column);
  if (category.text.empty() && category.background_colour == 0) return {};
  return category.text + platform::Format(u"%d", {int64_t{category.background_colour}});
}

int32_t TQMBaseDataClass::CategoryComparison(TQMBaseListObject* /*item*/) const {
  return CategoryStringComparison(CategoryKeyOf(compare_ID_with));
}

// In ascending order entries without a category come after all others, as
// if their key were the highest character.
int32_t TQMBaseDataClass::CategoryStringComparison(const std::u16string& key) const {
  if (SortSettings.ascending_orders[FSortStage] && (key.empty() || base_compare_widestring.empty())) {
    if (key.empty() && base_compare_widestring.empty()) return 0;
    return key.empty() ? 1 : -1;
  }
  return platform::ComparePWidechar(key, base_compare_widestring, LCID());
}

}  // namespace qm::datamodel
