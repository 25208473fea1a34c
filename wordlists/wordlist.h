// TQMWordList: the distinct words of one or more texts with their
// frequencies, shown at once in two grids: the alphabetical window (grid
// kind 6) shows the rows in the list's sort order, the frequency window
// (grid kind 7) shows the same rows through the frequency order, a
// permutation rebuilt after every sort, so no second list is needed.
//
// The list stream: one byte (the level-0 sort key), int32 n, n int32 of the
// frequency order, then the base list stream with TWordlistEntry rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/base_list.h"
#include "datamodel/stats_list.h"
#include "platform/rt/types.h"
#include "wordlists/index_type_stream.h"
#include "wordlists/row_collation_keys.h"
#include "wordlists/wordlist_entry.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;
class TIndexHandler;

// The keys a word list sorts on, one per sort level.
enum wordlist_sort_system : uint8_t {
  wordlist_alphabetical = 0,
  wordlist_case_sensitive = 1,
  wordlist_reverse_alphabetical = 2,
  wordlist_word_length = 3,
  wordlist_prefix = 4,
  wordlist_suffix = 5,
  wordlist_consistency = 6,
  wordlist_category = 7,
  wordlist_lemmas = 8,
  wordlist_computed_value = 9,
  wordlist_customstringsort = 10,
};
inline constexpr int kWordlistSortKeys = 11;
using TWordlistSortArray = std::array<wordlist_sort_system, datamodel::kSortLevels>;

// The display name of a sort key (progress messages); empty outside 0..10.
std::u16string WordlistSortKeyName(int key);

// One line of a list of words to import.
struct TWordAndFrequency {
  std::u16string word;
  int32_t frequency = 0;
};

// The cluster settings a list made from an index was built with; kept, not
// interpreted here.
using TWordClusterSettingsRec = std::array<uint8_t, 40>;

class TQMWordList : public datamodel::TQMBaseList {
public:
  static constexpr datamodel::grid_alternatives kAlphabeticalGridKind = 6;
  static constexpr datamodel::grid_alternatives kFrequencyGridKind = 7;
  // Sorts and frequency orders of longer lists report their progress.
  static constexpr int32_t kProgressThreshold = 2048;
  // The data columns of a word list.
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kFrequencyColumn = 2,
    kFrequencyPercentColumn = 3,
    kTextsColumn = 4,
    kTextsPercentColumn = 5,
    kLemmasColumn = 6,
    kSetColumn = 7,
  };

  // patrao is the owning holder (not owned) whose text settings give the
  // language and code page; without one the shared text settings do.
  TQMWordList(datamodel::TQMBaseListObjectClass TheEntriesClass, T_WholeWordlistHolder* patrao,
              int32_t signature, platform::list_type ListType);

  // ---- Rows ---------------------------------------------------------------------
  TWordlistEntry* Entry(int32_t index) const;
  // f of the row, plus the frequency joined under it when
  // Afull_lemma_processing.
  int32_t CorrectFreq(int32_t ARow, bool Afull_lemma_processing) const;
  // The row Find_Word(w, suffix, prefix) finds, found without moving the
  // list's search state: several threads may look words up in one list at
  // once, as long as nothing changes it meanwhile.
  int32_t FindWordShared(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                         const datamodel::TStoredWord& prefix) const;
  // How the row compares with the words in that search: below 0 when the
  // row comes before them.
  int32_t CompareRowShared(int32_t row, const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                           const datamodel::TStoredWord& prefix) const;
  // A copy of the row's record (the words copied too). With ByFrequency
  // the row is first mapped through the frequency order and ARow comes
  // back as the list row.
  TWordlist_entry_rec WordlistData(bool ByFrequency, int32_t& ARow) const;
  // Sum of f over all rows.
  int32_t ComputedCurrentTokens() const;
  // Appends a row for d, its words converted to the list's character mode;
  // its index.
  int32_t AddEntry(TWordlist_entry_rec d);
  // AddEntry in two steps: the row made, which changes nothing of the list
  // (so any thread may make rows at once, while the list's character mode
  // stays as it is), then appended. The record's words are moved into the
  // row once: passed by value, every row of a long list made from a text
  // moved its three words twice more on the way.
  std::unique_ptr<TWordlistEntry> MadeEntry(TWordlist_entry_rec&& d);
  int32_t AddMadeEntry(std::unique_ptr<TWordlistEntry> entry);
  // Switches the list's character mode. Rows already held become UTF-16;
  // a list that holds rows stays UTF-16 once it is.
  void SetCharacterMode(bool unicode);

  // ---- Sorting and the frequency order ------------------------------------------
  wordlist_sort_system CurrentSortAt(datamodel::TSortLevel level) const;
  // Installs key's comparison as the main sort of level; level 0 first
  // clears every level.
  void SetSortLevel(datamodel::TSortLevel level, wordlist_sort_system key);
  // Element k is the row shown at row k of the frequency window.
  const std::vector<int32_t>& FrequencyNums() const { return fFreqNums; }
  std::vector<int32_t>& RankOrders() { return fRankOrders; }
  // Frequency (with joined forms) descending, ties by row ascending.
  void ComputeFrequencyOrder();
  datamodel::grid_alternatives CurrentGridKind() const { return fGridKind; }
  void SetCurrentGridKind(datamodel::grid_alternatives kind) { fGridKind = kind; }

  void IncLemmaEntriesAdded() override;
  void AdjustStopListWordLengths(datamodel::TQMBaseListObject* AObject) override;
  void BeforeSort() override;
  void AfterSort() override;
  bool SortedByKnownOrder(int32_t a, int32_t b, datamodel::TSortLevel level) override;
  int32_t Cumulative_distinguisher() const override { return fGridKind == kFrequencyGridKind ? 2 : 1; }
  void DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) override;
  void EnsureAlphabeticalAscendingSort() override;
  void SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) override;
  // The threads an alphabetical sort of `rows` rows makes their collation
  // keys on, the calling one with helpers: one below some thousands.
  static int32_t ThreadsToCollate(std::size_t rows);
  using datamodel::TQMBaseList::Find_Word;
  int32_t Find_Word(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                    const datamodel::TStoredWord& prefix, int32_t upto) override;
  int32_t Find_PosWord(const datamodel::TStoredWord& w, bool case_sensitive, bool at_start, bool at_end,
                       bool is_number, int32_t from_row) override;

  // ---- Display -------------------------------------------------------------------
  int32_t ConvertedForFrequency(int32_t i, datamodel::grid_alternatives window_type) const override;
  float NumericalData(int32_t ACol, int32_t ARow) override;
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;
  void RecomputeTokens() override;
  int32_t LemmaWordColumn() const override { return kLemmasColumn; }

  // ---- Importing (wordlist_import.cpp) ------------------------------------------------
  // Replaces the rows with the words of lines (empty words skipped) and
  // fills the holder's overall statistics and notes; the total of running
  // words: aTotal, or the sum of the frequencies when aTotal is 0.
  using datamodel::TQMBaseList::ImportDataFromStringList;
  int32_t ImportDataFromStringList(const std::vector<TWordAndFrequency>& lines, int32_t aTotal);

  // ---- Merging and lemmas (wordlist_merge.cpp) ---------------------------------------
  // Adds the counts of Another's rows that are rows here and moves the
  // others over (they leave Another); this list ends sorted alphabetically.
  bool MergeWith(datamodel::TQMBaseList& Another) override;
  // With adjusting_frequencies_and_zapping every head also counts the forms
  // joined under it, and the forms go.
  void CheckLemmas(bool adjusting_frequencies_and_zapping) override;
  // One line per head: the head, " -> ", its forms separated by ",".
  std::vector<std::u16string> LemmaListFromThisList() override;

  // ---- Index (wordlist_index_data.cpp) -----------------------------------------------
  // Replaces the rows with one per type of DataSource, in type order (a
  // stop-listed word is left out when the holder uses a stop list), in the
  // given character mode and code page; the cluster settings are kept.
  bool LoadedIndexData(const TTypesByNumber& DataSource, bool use_unicode,
                       const TWordClusterSettingsRec& AClusterSettings, uint16_t aCodepage);
  // Hands anIndex the head of every row with forms joined under it, and
  // those forms.
  void CopyLemmasToIndex(TIndexHandler& anIndex);

  // ---- Stream ----------------------------------------------------------------------
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  T_WholeWordlistHolder* Patrao() const { return fpatrao; }

  TWordClusterSettingsRec fClusterSettings{};
  bool subtract_stoplist_wordlengths = false;

private:
  // Comparisons of an entry with the base values of the level being sorted.
  int32_t AlphabeticalComparison(datamodel::TQMBaseListObject* Item) const;
  int32_t CustomStringComparison(datamodel::TQMBaseListObject* Item) const;
  datamodel::TQMBaseListSortCompare ComparisonFor(wordlist_sort_system key);
  int32_t CompareStored(const datamodel::TStoredWord& a, const datamodel::TStoredWord& b) const;
  std::u16string CustomSortKeyOf(const TWordlistEntry& e) const;
  // An alphabetical sort of many rows collates each row once: the rows'
  // collation keys (word, prefix and suffix joined by zero bytes) are made
  // before the sort and compared as bytes, which orders exactly as the
  // comparison routine does. Made only when the list's comparison is one
  // of the collating ones and every row has its three words.
  // Each row finds its key by the place the row holds (a lookup per
  // comparison cost more than the comparison); a key of another
  // generation is no longer there.
  void MakeCollationKeys();
  void ForgetCollationKeys();
  std::optional<std::string_view> CollationKeyOf(datamodel::TQMBaseListObject* Item) const;
  TRowCollationKeys fCollationKeys;
  uint32_t fCollationKeyGeneration = 0;
  std::optional<std::string_view> fBaseCollationKey;
  // Keeps the frequency order a permutation of the rows before it is used.
  bool FrequencyOrderIsPermutation() const;
  // Whether the frequency order is the one ComputeFrequencyOrder would make
  // of the rows' frequencies (with their joined forms', row by row).
  bool FrequencyOrderIsCurrent(const std::vector<int64_t>& frequencies) const;
  // The row's frequency with its joined forms', which the order goes by.
  int64_t FrequencyWithJoined(int32_t row) const;
  // Running words and texts of the holder's statistics (0 without them).
  int32_t HolderRunningWords() const;
  int32_t HolderTexts() const;
  void FillWordCell(datamodel::drawgrid_data_rec& rec, int32_t ACol, int32_t row);
  void FillNumberCell(datamodel::drawgrid_data_rec& rec, int32_t ACol, int32_t row);
  std::u16string LemmaCellText(int32_t row);

  T_WholeWordlistHolder* fpatrao;
  TWordlistSortArray fcurrentsort{};
  std::vector<int32_t> fRankOrders;
  std::vector<int32_t> fFreqNums;
  datamodel::grid_alternatives fGridKind = kAlphabeticalGridKind;
};

// The running words of a word list that comparisons count: those counted
// when it was made (the overall record of stats), or, when the word-list
// index settings ask for a recount, the sum of its current frequencies,
// which stats then keeps as the running words used.
int32_t RunningWordsCounted(const TQMWordList& words, datamodel::TQMStatsList& stats);

}  // namespace qm::wordlists
