// Sorting a word list: the eleven keys a level can sort on, the base value
// each key compares against, and the finds that use the alphabetical key.
#include "wordlists/wordlist.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/halving_search.h"
#include "datamodel/word_routines.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/text/collation.h"
#include "platform/text/custom_sort.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/text_reading_pool.h"

namespace qm::wordlists {

using datamodel::TQMBaseListObject;
using datamodel::TSortLevel;
using datamodel::TStoredWord;

namespace {

// Orders the rows of a word list by up to several levels of keys and finds words by the
// alphabetical one. SetSortLevel stores a level's key and its routine from ComparisonFor; SetBase
// then puts one row's value into the base fields, and the routine compares other rows with it. For
// alphabetical levels BeforeSort makes collation keys, which SortedByKnownOrder and
// AlphabeticalComparison use in place of word comparisons, and AfterSort drops them. Find_Word
// goes through the same base fields, while FindWordShared passes its values along and leaves the
// list unchanged.
const TWordlist_entry_rec& DataOf(TQMBaseListObject* item) { return static_cast<TWordlistEntry*>(item)->data; }

// Below this many rows, making the collation keys costs more than it saves.
constexpr int32_t kCollationKeysFrom = 64;
// Rows of collation keys that pay for a thread of their own.
constexpr std::size_t kCollationKeysPerThread = 4096;

}  // namespace

wordlist_sort_system TQMWordList::CurrentSortAt(TSortLevel level) const {
  // The top bit of the level's low byte is no part of its number and is masked off: 0x81 reads
  // level 1.
  return fcurrentsort.at(level & 0x7F);
}

void TQMWordList::SetSortLevel(TSortLevel level, wordlist_sort_system key) {
  fcurrentsort.at(level) = key;
  datamodel::TSortSettings settings = SortSettings;
  // Levels are to be set from 0 upwards, because setting level 0 empties the routines of the
  // others and their count. After levels 0, 1 and 2, SortLevelsAvailable is 2; setting level 0
  // again brings it back to 0. The old keys stay in fcurrentsort, so a level counts as in use when
  // its routine is set.
  if (level == 0) {
    for (auto& routine : settings.mainsorts) routine = nullptr;
    settings.main_sort_is_alphabetical = key == wordlist_alphabetical || key == wordlist_customstringsort;
    settings.knows_whether_alph_ascending = true;
    settings.SortLevelsAvailable = 0;
  } else {
    settings.SortLevelsAvailable = std::max(settings.SortLevelsAvailable, level);
  }
  settings.SortIsPrivate[level] = false;
  settings.mainsorts[level] = ComparisonFor(key);
  SortSettings = settings;
}

datamodel::TQMBaseListSortCompare TQMWordList::ComparisonFor(wordlist_sort_system key) {
  // Each routine holds one side of the comparison; the other is the base that SetBase stored for
  // the same key. A key outside the list gets no routine.
  switch (key) {
    case wordlist_alphabetical:
      return [this](TQMBaseListObject* item) { return AlphabeticalComparison(item); };
    case wordlist_case_sensitive:
      return [this](TQMBaseListObject* item) { return IntegerComparison(FirstCharIsUpper(DataOf(item).w) ? 1 : 0); };
    case wordlist_reverse_alphabetical:
      return [this](TQMBaseListObject* item) { return ReverseWordComparison(DataOf(item).w); };
    case wordlist_word_length:
      return [this](TQMBaseListObject* item) { return WordLengthComparison(item); };
    case wordlist_prefix:
      return [this](TQMBaseListObject* item) { return CompareStored(DataOf(item).prefix, base_compare_prefix_Pointer); };
    case wordlist_suffix:
      return [this](TQMBaseListObject* item) { return CompareStored(DataOf(item).suffix, base_compare_suffix_Pointer); };
    case wordlist_consistency:
      return [this](TQMBaseListObject* item) { return IntegerComparison(DataOf(item).n_files); };
    case wordlist_category:
      return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
    case wordlist_lemmas:
      return [this](TQMBaseListObject* item) { return JoinedCountComparison(item); };
    case wordlist_computed_value:
      // The value is looked up by row number, so compare_ID_with must name the row being compared;
      // the item passed in is not used.
      return [this](TQMBaseListObject* /*item*/) {
        return FloatComparison(NumericalData(current_sort_column, compare_ID_with));
      };
    case wordlist_customstringsort:
      return [this](TQMBaseListObject* item) { return CustomStringComparison(item); };
  }
  return nullptr;
}

void TQMWordList::SetBase(TQMBaseListObject* P, TSortLevel SortStage) {
  const TWordlistEntry& base = *static_cast<TWordlistEntry*>(P);
  switch (fcurrentsort.at(SortStage)) {
    case wordlist_alphabetical:
      // The words are stored as well as the key, since AlphabeticalComparison goes back to them
      // when a row has no key.
      fBaseCollationKey = CollationKeyOf(P);
      [[fallthrough]];
    case wordlist_prefix:
    case wordlist_suffix:
      base_compare_pointer = base.data.w;
      base_compare_prefix_Pointer = base.data.prefix;
      base_compare_suffix_Pointer = base.data.suffix;
      break;
    case wordlist_case_sensitive:
      base_compare_int = FirstCharIsUpper(base.data.w) ? 1 : 0;
      break;
    case wordlist_reverse_alphabetical:
      SetReverseWordBase(base.data.w);
      break;
    case wordlist_word_length:
      base_compare_int = base.MyWordLength(OperatingInUnicode());
      break;
    case wordlist_consistency:
      base_compare_int = base.data.n_files;
      break;
    case wordlist_category:
      // This key, the joined count and the computed value are read by row number and not from P,
      // so compare_ID_base must already name P's row.
      base_compare_widestring = CategoryKeyOf(compare_ID_base);
      break;
    case wordlist_lemmas:
      base_compare_int = JoinedCount(compare_ID_base);
      break;
    case wordlist_computed_value:
      base_compare_float = NumericalData(current_sort_column, compare_ID_base);
      break;
    case wordlist_customstringsort:
      base_compare_widestring = CustomSortKeyOf(base);
      break;
  }
}

int32_t TQMWordList::CompareStored(const TStoredWord& a, const TStoredWord& b) const {
  return comparefunct(LCID(), a, b);
}

// Word, then prefix, then suffix; a find without affixes compares the word
// alone.
int32_t TQMWordList::AlphabeticalComparison(TQMBaseListObject* Item) const {
  // A key covers word, prefix and suffix together, so one byte comparison settles the order. A
  // typed search stays with the words, whose result it may have to turn round.
  if (fBaseCollationKey && ListBusy() && !typed_search) {
    if (const std::optional<std::string_view> key = CollationKeyOf(Item)) {
      const int r = key->compare(*fBaseCollationKey);
      // Brings the result down to -1, 0 or 1, as compare may return any size of number.
      return (r > 0) - (r < 0);
    }
  }
  const TWordlist_entry_rec& d = DataOf(Item);
  int32_t r = CompareStored(d.w, base_compare_pointer);
  // In a descending list the rows run the other way, so the sign is turned for a search to move
  // towards the word: "apple" against "pear" gives a positive result there.
  if (typed_search && !SortSettings.ascending_orders[0]) r = -r;
  if (r != 0) return r;
  // A null base prefix means that none was asked for. An empty one that is not null is still
  // compared, and so tells rows with a prefix from rows without.
  if (!base_compare_prefix_Pointer.IsNull()) r = CompareStored(d.prefix, base_compare_prefix_Pointer);
  if (r != 0) return r;
  if (!base_compare_suffix_Pointer.IsNull()) r = CompareStored(d.suffix, base_compare_suffix_Pointer);
  return r;
}

std::u16string TQMWordList::CustomSortKeyOf(const TWordlistEntry& e) const {
  return platform::NormalisedLineForCustomSort(e.ThisListsMainWordAsWideString(OperatingInUnicode()),
                                               CustomSortStringList, LCID());
}

int32_t TQMWordList::CustomStringComparison(TQMBaseListObject* Item) const {
  // Made anew for each comparison, while the base's key was made once in SetBase.
  const std::u16string key = CustomSortKeyOf(*static_cast<TWordlistEntry*>(Item));
  return CustomCompareFunct ? CustomCompareFunct(key, base_compare_widestring)
                            : platform::StrComp(key, base_compare_widestring);
}

void TQMWordList::BeforeSort() {
  TQMBaseList::BeforeSort();
  if (CustomSortStringList.empty()) {
    // A level may still hold the alphabetical key from an earlier sort with its routine emptied;
    // such a level is passed over. One set of keys serves whichever levels are alphabetical, so
    // the first one found is enough.
    for (TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
      if (fcurrentsort[level] == wordlist_alphabetical && SortSettings.mainsorts[level]) {
        MakeCollationKeys();
        break;
      }
    return;
  }
  // A custom alphabet replaces the ordinary one at every level, keeping
  // the other levels as they are.
  for (TSortLevel level = 0; level < datamodel::kSortLevels; ++level) {
    if (fcurrentsort[level] != wordlist_alphabetical || !SortSettings.mainsorts[level]) continue;
    fcurrentsort[level] = wordlist_customstringsort;
    // Key and routine change together, because SetBase chooses the base field by the key: the old
    // routine would compare with words that were not stored.
    SortSettings.mainsorts[level] = ComparisonFor(wordlist_customstringsort);
  }
}

void TQMWordList::ForgetCollationKeys() {
  // Raising the generation makes the marks on the rows out of date without visiting them: a row
  // marked 5 finds no key once the generation is 6. The base key came from the same store and has
  // to go with it.
  fCollationKeys.Clear();
  ++fCollationKeyGeneration;
  fBaseCollationKey.reset();
}

int32_t TQMWordList::ThreadsToCollate(std::size_t rows) {
  // Whole shares only: 20,000 rows give 4 as the most threads to ask for, and fewer than 4,096
  // give 0.
  const std::size_t threads = rows / kCollationKeysPerThread;
  return TTextReadingPool::ThreadsFor(0, static_cast<int32_t>(std::min<std::size_t>(threads, INT32_MAX)));
}

void TQMWordList::MakeCollationKeys() {
  ForgetCollationKeys();
  const bool wide = comparefunct == datamodel::CompareWideWords;
  // The keys stand for these two comparisons alone; with another one they could give a different
  // order. Returning here leaves the store empty, and the sort compares word by word.
  if (Count() < kCollationKeysFrom || (!wide && comparefunct != datamodel::CompareAnsiWords)) return;
  const uint32_t lcid = LCID();
  const uint32_t flags = platform::my_default_sort;
  const auto append_key = [&](const TStoredWord& w, std::string& bytes) {
    return wide ? platform::AppendCollationKeyW(lcid, flags, w.Wide(), bytes)
                : platform::AppendCollationKeyA(lcid, flags, w.Ansi(), bytes);
  };
  // Nearly every row has an empty prefix and suffix: their key is made once.
  std::string empty_key;
  if (!platform::AppendCollationKeyW(lcid, flags, u"", empty_key)) return;
  const auto append_part = [&](const TStoredWord& w, std::string& bytes) {
    if (!w.IsEmpty()) return append_key(w, bytes);
    bytes += empty_key;
    return true;
  };
  // Collating is nearly all of a sort's cost and each row's key is its
  // own: the rows are shared out among threads. A list sorted on a worker
  // thread keeps to it: its neighbours are busy.
  const auto rows = static_cast<std::size_t>(Count());
  const std::size_t threads = platform::OnWorkerThread() ? 1 : static_cast<std::size_t>(ThreadsToCollate(rows));
  const uint32_t generation = fCollationKeyGeneration;
  fCollationKeys.Make(rows, threads, [&](std::size_t i, std::string& bytes) {
    auto& row = *static_cast<TWordlistEntry*>(GetItem(static_cast<int32_t>(i)));
    const TWordlist_entry_rec& d = row.data;
    // A key has no way to say that a part is null, which the comparison treats differently from an
    // empty part.
    if (d.w.IsNull() || d.prefix.IsNull() || d.suffix.IsNull()) return false;
    // A row marked with a generation whose keys were not kept finds none.
    row.collation_key_generation = generation;
    row.collation_key_at = static_cast<uint32_t>(i);
    // The zero byte closes a part and ranks below any other byte, so where one word's key begins
    // another's, the shorter comes first whatever its prefix is. The parts follow the order of
    // AlphabeticalComparison, and the chain ends at the first part that fails.
    return append_key(d.w, bytes) && (bytes += '\0', append_part(d.prefix, bytes)) &&
           (bytes += '\0', append_part(d.suffix, bytes));
  });
}

std::optional<std::string_view> TQMWordList::CollationKeyOf(TQMBaseListObject* Item) const {
  const auto& row = *static_cast<const TWordlistEntry*>(Item);
  // The second test matters when the generation is right but no keys were kept: the count is then
  // 0 and no place is below it. The view returned lasts no longer than the store's contents.
  if (row.collation_key_generation != fCollationKeyGeneration || row.collation_key_at >= fCollationKeys.Count())
    return std::nullopt;
  return fCollationKeys.Key(row.collation_key_at);
}

// Puts the whole list in order at once from the keys, or returns false with the rows untouched so
// that they are sorted by comparison. A part of the list cannot be done this way, as the order
// covers each row from the first to the last.
bool TQMWordList::SortedByKnownOrder(int32_t a, int32_t b, TSortLevel level) {
  // The keys order the rows as the alphabetical comparison does; where
  // every key differs, that order is the one the comparisons would reach.
  if (fcurrentsort.at(level) != wordlist_alphabetical || typed_search || a != 0 || b != Count() - 1 ||
      fCollationKeys.Count() != static_cast<std::size_t>(Count()))
    return false;
  const std::vector<uint32_t> order = fCollationKeys.OrderIfAllDiffer(SortSettings.ascending_orders[level]);
  if (order.empty()) return false;
  // Rows are where their keys were made: a key's place is its row's.
  std::vector<std::unique_ptr<TQMBaseListObject>> sorted(order.size());
  // order[i] is the old place of the row that goes to place i: {2, 0, 1} brings row 2 to the top.
  // Rows are moved, not copied, so a place named twice would leave an empty row.
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = std::move(CurrentList[order[i]]);
  CurrentList = std::move(sorted);
  return true;
}

void TQMWordList::AfterSort() {
  // Keys were stored by the places the rows had before the sort, so they cannot serve
  // SortedByKnownOrder a second time.
  ForgetCollationKeys();
  TQMBaseList::AfterSort();
  ComputeFrequencyOrder();
}

void TQMWordList::DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) {
  SetLCID(LCID());
  if (Count() > kProgressThreshold) {
    platform::textsett_rec32 shared;
    platform::GetTextSettings(shared);
    ProgressLongMessage(platform::ResourceText("_QMSort") + u": " + WordlistSortKeyName(fcurrentsort[0]) + u" (" +
                        shared.LanguageName() + u")");
  }
  TQMBaseList::DoASort(ACol, start, finish, with_undo);
}

void TQMWordList::EnsureAlphabeticalAscendingSort() {
  SetMainSortAlphabetical(true);
  // Level 0 being set, the routines of the deeper levels are dropped; a caller that wants them has
  // to set them again after this.
  SetSortLevel(0, wordlist_alphabetical);
  SetASortAscends(0, true);
}

int32_t TQMWordList::Find_Word(const TStoredWord& w, const TStoredWord& suffix, const TStoredWord& prefix,
                               int32_t upto) {
  // A key left from a sort would stand for some row and not for the word sought. This line and the
  // next change the list, so threads that share one list use FindWordShared instead.
  fBaseCollationKey.reset();
  CompareWordsFunct = [this](TQMBaseListObject* Item) { return AlphabeticalComparison(Item); };
  return TQMBaseList::Find_Word(w, suffix, prefix, upto);
}

int32_t TQMWordList::CompareRowShared(int32_t row, const TStoredWord& w, const TStoredWord& suffix,
                                      const TStoredWord& prefix) const {
  const TWordlist_entry_rec& d = DataOf(GetItem(row));
  int32_t r = CompareStored(d.w, w);
  if (typed_search && !SortSettings.ascending_orders[0]) r = -r;
  // Prefix comes before suffix, as in the sort, although the parameters are passed the other way
  // round.
  if (r == 0 && !prefix.IsNull()) r = CompareStored(d.prefix, prefix);
  if (r == 0 && !suffix.IsNull()) r = CompareStored(d.suffix, suffix);
  return r;
}

int32_t TQMWordList::FindWordShared(const TStoredWord& w, const TStoredWord& suffix,
                                    const TStoredWord& prefix) const {
  // The comparison and the halving steps of Find_Word with this list's
  // alphabetical comparison, its base values passed instead of stored.
  const auto compare = [&](int32_t row) { return CompareRowShared(row, w, suffix, prefix); };
  const int32_t upto = Count();
  if (upto <= 0) return -1;
  // Halving needs ascending alphabetical order. In any other order the rows are tried from the
  // top, which gives the first match or -1.
  if (!SortSettings.sort_is_alph_ascending) {
    for (int32_t i = 0; i < upto; ++i)
      if (compare(i) == 0) return i;
    return -1;
  }
  int32_t nearest = 0;
  return datamodel::HalvingSearch(upto, compare, nearest);
}

int32_t TQMWordList::Find_PosWord(const TStoredWord& w, bool case_sensitive, bool at_start, bool at_end,
                                  bool is_number, int32_t from_row) {
  // Set before the base's search, which is left to do the walking; the routine looks at the word
  // and leaves prefix and suffix out.
  FindWordPosFunct = [this](TQMBaseListObject* Item, bool start, bool end, bool number) {
    return PosWordComparison(DataOf(Item).w, start, end, number);
  };
  return TQMBaseList::Find_PosWord(w, case_sensitive, at_start, at_end, is_number, from_row);
}

}  // namespace qm::wordlists
