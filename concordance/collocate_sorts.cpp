// Sort keys of the collocate list, the custom alphabet that replaces the
// ordinary one before a sort, the alphabetical reset, the word-cloud feed and
// the Set-column flag.
#include <algorithm>
#include <cmath>

#include "concordance/collocate_compute.h"
#include "concordance/derived_lists.h"
#include "concordance/derived_row_of.h"
#include "platform/text/collation.h"
#include "platform/text/custom_sort.h"

namespace qm::concordance {

namespace {

// The help topic a Set column's heading carries.
constexpr int32_t kSetColumnHelp = 1950;
// The association scores are small; a cloud weighs them by this.
constexpr double kAssociationCloudWeight = 40;
// The cloud counter after the last row; the step after a read takes it to -98.
constexpr int32_t kCloudFinished = -99;

// Needs nothing but the less-than operator, so integers, scores and strings can all use it: 3
// against 5 gives -1, 5 against 3 gives 1, and equal values give 0.
template <typename T>
int32_t Sign(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Takes its argument by value and turns round the copy, so the caller's collocate is untouched.
// "cat" becomes "tac", which brings words with the same ending together in a sort.
std::u16string Reversed(std::u16string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

}  // namespace

// Both the custom alphabet and the locale go into the key, so two keys can be compared only if
// both were the same when each was made.
std::u16string TCollocateList::CustomSortKey(const std::u16string& collocate) const {
  return platform::NormalisedLineForCustomSort(collocate, CustomSortStringList, LCID());
}

// Levels must be set from 0 upwards: setting level 0 clears the comparers of all levels, so a
// further key chosen before it would be lost. A level at or beyond kSortLevels changes nothing and
// gives false.
bool TCollocateList::SetSortKey(datamodel::TSortLevel level, TCollocateSort key) {
  if (level >= datamodel::kSortLevels) return false;
  if (level == 0) {
    SortSettings.mainsorts = {};
    SortSettings.SortLevelsAvailable = 0;
    SortSettings.main_sort_is_alphabetical = key == TCollocateSort::col_word || key == TCollocateSort::col_customsort;
  }
  InstallSortKey(level, key);
  return true;
}

TCollocateSort TCollocateList::GetSortKey(datamodel::TSortLevel level) const {
  return level < datamodel::kSortLevels ? fcurrentsort[level] : TCollocateSort::col_word;
}

// Builds the comparer of one level and leaves the others as they are, which lets BeforeSort
// exchange a key in place. The comparer reads the base row and text that SetBase last stored for
// the level, so SetBase must have run with the same key before a comparison.
void TCollocateList::InstallSortKey(datamodel::TSortLevel level, TCollocateSort key) {
  using K = TCollocateSort;
  fcurrentsort[level] = key;
  const uint32_t lcid = LCID();
  // The choice between lemma and plain figures is made for each row by itself, so one comparison
  // can set a lemma total against a plain one.
  const auto lemma = [this](const TCollocateEntryRec32& d, int32_t own, int32_t lemma_value) {
    return ShowsLemmaValues(d) ? lemma_value : own;
  };
  // CurrentCollocFreqnum is read when rows are compared, not when the key is installed, so a
  // change of it needs no new comparer. An index outside the vector counts as 0: with 10 entries,
  // both -1 and 10 give 0.
  const auto freq_at = [this](const TCollocateEntryRec32& d) {
    const std::vector<int32_t>& freqs = ShowsLemmaValues(d) ? d.lemma_freqs : d.freqs;
    const int32_t at = CurrentCollocFreqnum;
    return at >= 0 && at < static_cast<int32_t>(freqs.size()) ? freqs[static_cast<std::size_t>(at)] : 0;
  };
  const auto words = [lcid](const std::u16string& a, const std::u16string& b) {
    return static_cast<int32_t>(platform::CompareStringW(lcid, platform::my_default_sort, a, b));
  };
  // Compares the row's data with the level's base row; `text` is the level's
  // base text (category key, custom-sort key or reversed collocate).
  std::function<int32_t(const TCollocateEntryRec32& a, const TCollocateEntryRec32& b, const std::u16string& text)>
      compare;
  switch (key) {
    case K::col_word:
      // Only a typed search on a descending list gets the result turned round; an ordinary sort
      // gets the plain order whatever the direction.
      compare = [this, words](const auto& a, const auto& b, const auto&) {
        const int32_t r = words(a.collocate, b.collocate);
        return typed_search && !GetASortAscends(0) ? -r : r;
      };
      break;
    case K::col_word_sensitive:
      compare = [this](const auto& a, const auto& b, const auto&) {
        return Sign(static_cast<int32_t>(FirstCharIsUpper(datamodel::TStoredWord(a.collocate))),
                    static_cast<int32_t>(FirstCharIsUpper(datamodel::TStoredWord(b.collocate))));
      };
      break;
    case K::col_search_word: compare = [](const auto& a, const auto& b, const auto&) { return Sign(a.search_word, b.search_word); }; break;
    case K::col_association: compare = [](const auto& a, const auto& b, const auto&) { return Sign(a.score, b.score); }; break;
    case K::col_category:
      // SetBase leaves the level's category key as the base string.
      compare = [this](const auto&, const auto&, const auto&) { return CategoryComparison(nullptr); };
      break;
    case K::col_texts:
      compare = [lemma](const auto& a, const auto& b, const auto&) {
        return Sign(lemma(a, a.texts, a.lemma_texts), lemma(b, b.texts, b.lemma_texts));
      };
      break;
    case K::col_total:
      compare = [lemma](const auto& a, const auto& b, const auto&) {
        return Sign(lemma(a, a.total, a.lemma_total), lemma(b, b.total, b.lemma_total));
      };
      break;
    case K::col_total_left:
      compare = [lemma](const auto& a, const auto& b, const auto&) {
        return Sign(lemma(a, a.left_total, a.lemma_left), lemma(b, b.left_total, b.lemma_left));
      };
      break;
    case K::col_total_right:
      compare = [lemma](const auto& a, const auto& b, const auto&) {
        return Sign(lemma(a, a.right_total, a.lemma_right), lemma(b, b.right_total, b.lemma_right));
      };
      break;
    case K::col_freq: compare = [freq_at](const auto& a, const auto& b, const auto&) { return Sign(freq_at(a), freq_at(b)); }; break;
    case K::col_customsort:
      // Only the row's own key is made here, while the base key comes ready in text. Without a
      // custom comparing function the two keys are compared unit by unit.
      compare = [this](const auto& a, const auto&, const auto& text) {
        const std::u16string own = CustomSortKey(a.collocate);
        return CustomCompareFunct ? CustomCompareFunct(own, text) : Sign(own, text);
      };
      break;
    case K::col_reverse_alphabetical:
      compare = [words](const auto& a, const auto&, const auto& text) { return words(Reversed(a.collocate), text); };
      break;
    case K::col_word_length:
      compare = [](const auto& a, const auto& b, const auto&) { return Sign(a.collocate.size(), b.collocate.size()); };
      break;
  }
  // An item that is not a collocate entry counts as equal. The closure keeps its own copy of
  // compare, since the local one ends with this call, but looks the bases up at each comparison
  // and so sees a later SetBase.
  SortSettings.mainsorts[level] = [this, level, compare](datamodel::TQMBaseListObject* item) -> int32_t {
    const auto* row = dynamic_cast<const TCollocateEntry*>(item);
    return row == nullptr ? 0 : compare(row->data, fSortBases[level], fSortBaseTexts[level]);
  };
  // The maximum keeps a higher level counted when a lower one is installed again, as when
  // BeforeSort exchanges level 0 while level 2 is in use.
  SortSettings.SortLevelsAvailable = std::max(SortSettings.SortLevelsAvailable, level);
}

// The row's data are copied, so the base does not depend on where the row stands during the sort.
// The text is worked out once here instead of at each comparison, and other keys clear it so that
// nothing of an earlier key remains.
void TCollocateList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TCollocateEntry*>(p);
  if (row == nullptr || SortStage >= datamodel::kSortLevels) return;
  fSortBases[SortStage] = row->data;
  std::u16string& text = fSortBaseTexts[SortStage];
  switch (fcurrentsort[SortStage]) {
    case TCollocateSort::col_category: base_compare_widestring = text = CategoryKeyOf(compare_ID_base); break;
    case TCollocateSort::col_customsort: text = CustomSortKey(row->data.collocate); break;
    case TCollocateSort::col_reverse_alphabetical: text = Reversed(row->data.collocate); break;
    default: text.clear(); break;
  }
}

// Uses InstallSortKey because SetSortKey would clear the further levels when level 0 is exchanged.
// The exchange lasts: GetSortKey answers col_customsort afterwards.
void TCollocateList::BeforeSort() {
  TQMBaseList::BeforeSort();
  if (CustomSortStringList.empty()) return;
  // The key alone is not enough to go by: SetSortKey empties the comparers but not fcurrentsort,
  // so a cleared level may still hold an old col_word and must not be brought back.
  for (datamodel::TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
    if (fcurrentsort[level] == TCollocateSort::col_word && SortSettings.mainsorts[level])
      InstallSortKey(level, TCollocateSort::col_customsort);
}

void TCollocateList::EnsureAlphabeticalAscendingSort() {
  SetSortKey(0, TCollocateSort::col_word);
  SortSettings.main_sort_is_alphabetical = true;
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

// Gives one row a call and moves nextWordCloudNum on, so that counter must be set before the first
// read. A row out of range, as in an empty list, gives a default datum and sets the counter to
// -98; that is still negative, so further calls give the same.
datamodel::TWordFreqAndSourceNum TCollocateList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = nextWordCloudNum;
  if (row < 0 || row >= Count()) {
    nextWordCloudNum = kCloudFinished + 1;
    return datum;
  }
  const TCollocateEntry* entry = DerivedRowOf<TCollocateEntry>(*this, row);
  datum.word = entry->data.collocate;
  // An association score of 2.5 weighs 2.5 * 40 = 100; the value of another column is used as it
  // stands.
  const double weight = cloudDataCol == kCollocateAssociationColumn
                            ? double{entry->data.score} * kAssociationCloudWeight
                            : double{CollocateValue(*this, cloudDataCol, row, true)};
  // A row without a score weighs nothing rather than an overflowing number.
  datum.weight = entry->data.score == TCollocateEntryRec32::kNoScore && cloudDataCol == kCollocateAssociationColumn
                     ? 0
                     : static_cast<int32_t>(std::clamp(std::nearbyint(weight), -2147483647.0, 2147483647.0));
  // Rows count from 0 and source numbers from 1, so row 0 is source 1.
  datum.source_num = row + 1;
  ++nextWordCloudNum;
  return datum;
}

// Starts from false, so that a Set column which has gone is noticed too. The flag holds only until
// the headings change, and then this must run again.
void TCollocateList::RefreshSetColumnFlag() {
  has_set_column = false;
  for (int32_t i = 0; i < GridHeadings().Count(); ++i)
    if (GridHeadings().GetHeading(i).help_context == kSetColumnHelp) has_set_column = true;
}

}  // namespace qm::concordance
