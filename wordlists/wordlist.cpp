// The word list: creation, rows, the frequency order, the numbers of its
// columns and the words it gives a word cloud.
#include "wordlists/wordlist.h"

#include <algorithm>
#include <numeric>

#include "datamodel/standard_headings.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

namespace {

// Progress of a frequency order is reported every this many rows.
constexpr int32_t kProgressRows = 4096;

// Frequencies below this are ordered by counting the rows of each: nearly
// every word of a list is rarer than that.
constexpr int64_t kCountedFrequencies = 4096;

// The rows by frequency descending, rows of one frequency in row order (as
// a stable sort gives them). The rows of a frequency below
// kCountedFrequencies are placed by counting; the few others are sorted.
std::vector<int32_t> RowsByFrequency(const std::vector<int64_t>& frequencies) {
  // The range test comes before each cast to an index, so a negative or very high frequency never
  // reaches the counting array.
  const auto counted = [](int64_t f) { return f >= 0 && f < kCountedFrequencies; };
  // This array serves twice: first it holds how many rows have each frequency, then, after the
  // loop that runs from high to low, the place where the next row of that frequency goes.
  std::vector<std::size_t> place_of_frequency(kCountedFrequencies, 0);
  std::vector<int32_t> others;
  for (std::size_t r = 0; r < frequencies.size(); ++r) {
    if (counted(frequencies[r]))
      ++place_of_frequency[static_cast<std::size_t>(frequencies[r])];
    else
      others.push_back(static_cast<int32_t>(r));
  }
  // Rows entered others in ascending order, so a stable sort leaves equal frequencies in row
  // order, as the counting part does.
  std::stable_sort(others.begin(), others.end(),
                   [&](int32_t a, int32_t b) { return frequencies[a] > frequencies[b]; });
  // The frequencies above the counted ones come first, negative ones (which
  // no count gives) last.
  const auto above_end = std::partition_point(others.begin(), others.end(),
                                              [&](int32_t r) { return frequencies[r] >= kCountedFrequencies; });
  std::vector<int32_t> order(frequencies.size());
  // The number of rows above the counted range is also the first place open to a counted one.
  std::size_t at = static_cast<std::size_t>(std::copy(others.begin(), above_end, order.begin()) - order.begin());
  // Each counted frequency's rows begin where the higher ones' end.
  for (std::size_t f = kCountedFrequencies; f-- > 0;) {
    // For frequencies {5, 2, 5, 9000}, row 3 takes place 0 and at is 1. Frequency 5 has two rows
    // and begins at 1, and frequency 2 begins at 3, so the finished order is {3, 0, 2, 1}.
    const std::size_t rows = place_of_frequency[f];
    place_of_frequency[f] = at;
    at += rows;
  }
  // The second pass goes through the rows upwards and moves each place on by one after use, which
  // puts rows of equal frequency in row order.
  for (std::size_t r = 0; r < frequencies.size(); ++r) {
    if (counted(frequencies[r]))
      order[place_of_frequency[static_cast<std::size_t>(frequencies[r])]++] = static_cast<int32_t>(r);
  }
  // By now at has passed the high and the counted rows, so the negative ones exactly fill what is
  // left of order.
  std::copy(above_end, others.end(), order.begin() + static_cast<std::ptrdiff_t>(at));
  return order;
}

platform::textsett_rec32 TextSettingsOf(const T_WholeWordlistHolder* holder) {
  return holder != nullptr ? holder->TextSettings() : platform::SharedTextSettings();
}

}  // namespace

// The names stand in the order of wordlist_sort_system, whose value is the index here. A new sort
// key needs its name at the same position and kWordlistSortKeys raised with it.
std::u16string WordlistSortKeyName(int key) {
  static constexpr const char* kNames[kWordlistSortKeys] = {
      "_QMAlphabetical", "_QMCaseSensitive", "_QMReverseAlphabetical", "_QMWordLength",
      "_QMPrefix",       "_QMSuffix",        "_QMConsistency",         "_QMSet",
      "_QMLemmas",       "_QMComputed",      "_QMCustomSort"};
  if (key < 0 || key >= kWordlistSortKeys) return {};
  return platform::ResourceText(kNames[key]);
}

// The base class is built before fpatrao is set, so its arguments read the settings through the
// parameter patrao and not through the field.
TQMWordList::TQMWordList(datamodel::TQMBaseListObjectClass TheEntriesClass, T_WholeWordlistHolder* patrao,
                         int32_t signature, platform::list_type ListType)
    : TQMBaseList(std::move(TheEntriesClass), signature, false,
                  static_cast<uint16_t>(TextSettingsOf(patrao).CodePage()),
                  static_cast<uint32_t>(TextSettingsOf(patrao).LCID()), ListType, kAlphabeticalGridKind),
      fpatrao(patrao) {
  // This callback and the two comparison functions below capture this, so they are good only for
  // the object at this address.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  subtract_stoplist_wordlengths = platform::GetStopListSubtractWordLengths();
  SetCodepageAndUnicode(false, static_cast<uint16_t>(TextSettingsOf(patrao).CodePage()));
  CompareWordsFunct = [this](datamodel::TQMBaseListObject* Item) { return AlphabeticalComparison(Item); };
  FindWordPosFunct = [this](datamodel::TQMBaseListObject* Item, bool at_start, bool at_end, bool is_number) {
    return PosWordComparison(static_cast<TWordlistEntry*>(Item)->data.w, at_start, at_end, is_number);
  };
  // A new list sorts alphabetically until told otherwise.
  EnsureAlphabeticalAscendingSort();
}

// ---- Rows ---------------------------------------------------------------------------

TWordlistEntry* TQMWordList::Entry(int32_t index) const { return static_cast<TWordlistEntry*>(GetItem(index)); }

int32_t TQMWordList::CorrectFreq(int32_t ARow, bool Afull_lemma_processing) const {
  // The sum is held in 64 bits and then clamped, so a very large total stops at the int32 limit
  // and does not wrap round to a negative number.
  const int64_t f = Entry(ARow)->data.f + (Afull_lemma_processing ? JoinedFrequency(ARow) : 0);
  return static_cast<int32_t>(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX));
}

TWordlist_entry_rec TQMWordList::WordlistData(bool ByFrequency, int32_t& ARow) const {
  // ARow is both input and output. With the order {3, 0, 2, 1}, asking for row 0 by frequency sets
  // ARow to 3; passing that variable in again by frequency would map it a second time. A row
  // outside the order is used as it is.
  if (ByFrequency && ARow >= 0 && ARow < static_cast<int32_t>(fFreqNums.size())) ARow = fFreqNums[ARow];
  return Entry(ARow)->data;
}

int32_t TQMWordList::ComputedCurrentTokens() const {
  // Only each row's own frequency is summed, without what JoinedFrequency would add.
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += Entry(i)->data.f;
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

int32_t TQMWordList::AddEntry(TWordlist_entry_rec d) { return AddMadeEntry(MadeEntry(std::move(d))); }

std::unique_ptr<TWordlistEntry> TQMWordList::MadeEntry(TWordlist_entry_rec&& d) {
  // A word of the other width would compare as empty in this list's sorts.
  const bool unicode = OperatingInUnicode();
  // A null word stays null. The others go through wide text, with the list's code page used to
  // read or write the 8-bit side.
  for (datamodel::TStoredWord* w : {&d.w, &d.prefix, &d.suffix})
    if (!w->IsNull() && w->IsUnicode() != unicode) *w = datamodel::MakeStoredWord(w->ToWide(Codepage), unicode, Codepage);
  return std::make_unique<TWordlistEntry>(this, std::move(d), unicode);
}

int32_t TQMWordList::AddMadeEntry(std::unique_ptr<TWordlistEntry> entry) {
  // The frequency is read before the entry is moved into the list, since afterwards the pointer is
  // empty.
  highest_frequency = std::max(highest_frequency, entry->data.f);
  return Add(std::move(entry));
}

void TQMWordList::SetCharacterMode(bool unicode) {
  // Asking a filled UTF-16 list for 8-bit characters passes this test but matches neither branch
  // below, so the rows and the mode stay as they were.
  if (unicode == OperatingInUnicode()) return;
  if (unicode && Count() > 0)
    ConvertToUnicode();
  else if (Count() == 0)
    SetUnicode(unicode);
}

void TQMWordList::IncLemmaEntriesAdded() {
  TQMBaseList::IncLemmaEntriesAdded();
  // When one row has been added to a list with a complete order, the order grows by one place and
  // the new row takes it: with five rows, place 4 holds 4. The row stays last, whatever its
  // frequency, until ComputeFrequencyOrder runs.
  fFreqNums.resize(Count());
  if (Count() > 0) fFreqNums.back() = Count() - 1;
}

void TQMWordList::AdjustStopListWordLengths(datamodel::TQMBaseListObject* AObject) {
  if (!subtract_stoplist_wordlengths || AObject == nullptr) return;
  const int32_t length = AObject->WordLength(OperatingInUnicode());
  // The length is the index into the array, so lengths outside it are not counted. The word's
  // frequency is added, not 1, because running words are being tallied.
  if (length >= 0 && length < kStopListWordLengths)
    stoplist_wordlengths[length] += static_cast<int32_t>(AObject->WordFrequency());
}

// ---- The frequency order ------------------------------------------------------------

void TQMWordList::ComputeFrequencyOrder() {
  const int32_t n = Count();
  if (n == 0) {
    fFreqNums.clear();
    return;
  }
  const bool report = n > kProgressThreshold;
  if (report) {
    ProgressPercent(0);
    ProgressMessage(platform::ResourceText("_QMFrequencyInput"));
  }
  // Each row's frequency is worked out once here, so that the check of the old order and the
  // making of a new one need not ask for joined forms again at every comparison.
  std::vector<int64_t> frequencies;
  frequencies.reserve(n);
  for (int32_t r = 0; r < n; ++r) {
    platform::MyYieldProcess();
    frequencies.push_back(FrequencyWithJoined(r));
    // The product is made in 64 bits because row number times 100 passes the int32 limit at about
    // 21 million rows.
    if (report && r % kProgressRows == 0) ProgressPercent(static_cast<int32_t>(int64_t{r} * 100 / n));
  }
  // An alphabetical sort asks for the order a second time, with nothing
  // changed in between: an order that is right already is kept.
  if (FrequencyOrderIsCurrent(frequencies)) return;
  if (report) ProgressMessage(platform::ResourceText("_QMFrequencySort"));
  fFreqNums = RowsByFrequency(frequencies);
  if (report) ProgressMessage(platform::ResourceText("_QMFrequencyOutput"));
}

// Unlike CorrectFreq this does not clamp, so the order is not decided by values cut to the same
// limit.
int64_t TQMWordList::FrequencyWithJoined(int32_t row) const { return Entry(row)->data.f + JoinedFrequency(row); }

bool TQMWordList::FrequencyOrderIsCurrent(const std::vector<int64_t>& frequencies) const {
  // This check must come first: the loop below uses the elements of fFreqNums as indexes into
  // frequencies.
  if (!FrequencyOrderIsPermutation()) return false;
  // Frequency descending, ties by row ascending: the one order the stable
  // sort of ComputeFrequencyOrder can give.
  for (std::size_t k = 1; k < fFreqNums.size(); ++k) {
    const int32_t before = fFreqNums[k - 1];
    const int32_t row = fFreqNums[k];
    // Comparing neighbours is enough to prove the whole order. With frequencies {5, 2, 5, 9000},
    // {3, 0, 2, 1} passes, while {3, 2, 0, 1} fails because rows 2 and 0 tie and the higher row
    // comes first.
    if (frequencies[row] > frequencies[before] || (frequencies[row] == frequencies[before] && row < before))
      return false;
  }
  return true;
}

bool TQMWordList::FrequencyOrderIsPermutation() const {
  // With as many elements as rows, all in range and none repeated, no row can be absent. An empty
  // order passes for an empty list.
  if (static_cast<int32_t>(fFreqNums.size()) != Count()) return false;
  std::vector<bool> seen(fFreqNums.size(), false);
  for (int32_t row : fFreqNums) {
    if (row < 0 || row >= Count() || seen[row]) return false;
    seen[row] = true;
  }
  return true;
}

int32_t TQMWordList::ConvertedForFrequency(int32_t i, datamodel::grid_alternatives window_type) const {
  // The caller's window_type decides, not fGridKind, so one list can answer for both windows. An
  // index outside the order comes back unchanged.
  if (window_type == kFrequencyGridKind && i >= 0 && i < static_cast<int32_t>(fFreqNums.size()))
    return fFreqNums[i];
  return i;
}

// ---- Numbers of the columns -----------------------------------------------------------

int32_t TQMWordList::HolderRunningWords() const {
  return fpatrao != nullptr ? fpatrao->Stats().Overall_stats.tokens : 0;
}

int32_t TQMWordList::HolderTexts() const { return fpatrao != nullptr ? fpatrao->Stats().Count() : 0; }

float TQMWordList::NumericalData(int32_t ACol, int32_t ARow) {
  // From here on ARow is a list row, and the cases below must not map it again.
  if (fGridKind == kFrequencyGridKind) ARow = ConvertedForFrequency(ARow, kFrequencyGridKind);
  if (ARow < 0 || ARow >= Count()) return 0;
  const TWordlist_entry_rec& d = Entry(ARow)->data;
  switch (ACol) {
    case kRowColumn:
      return static_cast<float>(ARow + 1);
    case kWordColumn:
    case kSetColumn:
      return 1;
    case kFrequencyColumn:
      return static_cast<float>(d.f);
    case kFrequencyPercentColumn: {
      const int32_t total = HolderRunningWords();
      // With 50 occurrences in 20,000 running words this gives 0.25. Without a total there is
      // nothing to divide by, and the plain frequency is returned.
      return total != 0 ? static_cast<float>(d.f * 100.0 / total) : static_cast<float>(d.f);
    }
    case kTextsColumn:
      return static_cast<float>(d.n_files);
    case kTextsPercentColumn: {
      const int32_t texts = HolderTexts();
      return texts != 0 ? static_cast<float>(d.n_files * 100.0 / texts) : static_cast<float>(d.n_files);
    }
    case kLemmasColumn:
      // A head with 10 of its own and 4 joined gives 14, or 4 when the setting leaves the head's
      // own frequency out.
      return static_cast<float>(JoinedFrequency(ARow) + (platform::GetLemmaHeadWordFreqOnly() ? 0 : d.f));
    default: {
      // Columns past the standard ones hold parsed values numbered from 0: if there were 8
      // standard columns, column 10 would ask for value 2.
      const int32_t standard = datamodel::OfficialStandardNOfHeaders(ListType());
      return static_cast<float>(GetParsedValue(ACol - standard, ARow, ACol));
    }
  }
}

void TQMWordList::RecomputeTokens() {
  if (fpatrao != nullptr) fpatrao->Stats().Overall_stats.sum_of_running_words_used = ComputedCurrentTokens();
}

// ---- Word clouds ------------------------------------------------------------------------

datamodel::TWordFreqAndSourceNum TQMWordList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  if (nextWordCloudNum >= 0 && nextWordCloudNum < Count()) {
    const int32_t row =
        fGridKind == kFrequencyGridKind ? ConvertedForFrequency(nextWordCloudNum, kFrequencyGridKind) : nextWordCloudNum;
    const TWordlistEntry* e = Entry(row);
    datum.word = e->ThisListsMainWordAsWideString(OperatingInUnicode());
    // The weight is the row's own frequency, while the frequency order also counts joined forms,
    // so weights need not fall steadily from one datum to the next.
    datum.weight = e->data.f;
    // This is the position in the order shown, counted from 1, and not the list row.
    datum.source_num = nextWordCloudNum + 1;
  }
  // The position moves on even when no row was found, so calls past the end keep giving a default
  // datum until nextWordCloudNum is set back.
  ++nextWordCloudNum;
  return datum;
}

int32_t RunningWordsCounted(const TQMWordList& words, datamodel::TQMStatsList& stats) {
  platform::TWordlistIndexSettingsRec index_settings;
  platform::GetWordlistIndexSettings(index_settings);
  // Without a recount stats is left untouched, including any sum an earlier recount stored in it.
  if (!index_settings.RecomputeTokens()) return stats.Overall_stats.tokens;
  // The sum goes into the stats the caller passed, which this function does not require to be
  // those of the list's own holder.
  stats.Overall_stats.sum_of_running_words_used = words.ComputedCurrentTokens();
  return stats.Overall_stats.sum_of_running_words_used;
}

}  // namespace qm::wordlists
