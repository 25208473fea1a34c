// Detailed consistency: several word lists compared row by row. Each row is
// a word with its frequency in every list, its total, its number of texts
// and the list where it is most frequent; a companion relations list gives,
// for every pair of lists, the word types they share and their Dice
// coefficient.
//
// Stream of the consistency list: int32 n (the number of word lists), the
// base list stream whose entries are 16 bytes (most frequent column, lemma
// count, texts, total), n int32 frequencies and the word; the 56-byte
// settings (list version above 10); the relations list stream (version 10
// and above), whose entries are 16 bytes (relation, shared types, the two
// totals) and the two list names as counted strings.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/base_list.h"
#include "datamodel/list_object.h"
#include "datamodel/stored_word.h"
#include "platform/toolhub/records.h"

namespace qm::wordlists {

struct TDetailedConsistency_rec {
  int32_t most_frequent_column = -1;
  int32_t lemma_count = 0;
  int32_t n_files = 0;
  int32_t total = 0;
  std::vector<int32_t> freqs;  // one per word list
  datamodel::TStoredWord w;
};

class TDetailedConsistencyEntry : public datamodel::TQMBaseListObject {
public:
  TDetailedConsistencyEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TDetailedConsistencyEntry(datamodel::TQMBaseDataClass* AParent, TDetailedConsistency_rec d, bool using_Unicode);

  void ClearData() override { data = {}; }
  void ConvertToUnicode(uint32_t cp) override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  // Column 1 the word, column 5 the category text.
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // The number of frequencies is the owning list's number of word lists.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.w; }
  // The word's total, which a stop list takes out of the counts.
  uint32_t WordFrequency() const override { return static_cast<uint32_t>(std::max(data.total, 0)); }

  TDetailedConsistency_rec data;
};

struct TInterFileRelation {
  float relation = 0;
  int32_t word_type_matches = 0;
  int32_t file1_Total = 0;
  int32_t file2_total = 0;
  std::u16string file1_name;
  std::u16string file2_name;
};

class TDetailedConsistencyRelationsEntry : public datamodel::TQMBaseListObject {
public:
  TDetailedConsistencyRelationsEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
      : TQMBaseListObject(AParent, using_Unicode) {}

  void ClearData() override { dcr_data = {}; }
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  // Column 1 the first list's name, column 3 the second's.
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;

  TInterFileRelation dcr_data;
};

// The keys the relations list sorts on, one per sort level.
enum detailed_consistency_relations_sort_system : uint8_t {
  dcrss_relation = 0,
  dcrss_word_matches = 1,
  dcrss_file1_Total = 2,
  dcrss_file2_total = 3,
  dcrss_file1_name = 4,
  dcrss_file2_name = 5,
  dcrss_category = 6,
};

class TDetailedConsistencyRelationsList : public datamodel::TQMBaseList {
public:
  static constexpr datamodel::grid_alternatives kGridKind = 22;

  TDetailedConsistencyRelationsList(int32_t signature, uint16_t codepg, uint32_t anLCID, int32_t Asquare_n);

  // nullptr outside the list.
  TDetailedConsistencyRelationsEntry* Entry(int32_t index) const;
  // 0 row, 2 and 4 the totals, 5 shared types, 6 the relation; others 1.
  float NumericalData(int32_t ACol, int32_t ARow) override;

  // Binds Value's comparison to level index; level 0 first clears every
  // level.
  void Set1Sort(datamodel::TSortLevel index, detailed_consistency_relations_sort_system Value);
  void SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) override;

  int32_t square_n;
  std::array<detailed_consistency_relations_sort_system, datamodel::kSortLevels> fcurrentsort{};

private:
  int32_t CompareAt(datamodel::TSortLevel level, const TInterFileRelation& item) const;

  std::array<TInterFileRelation, datamodel::kSortLevels> fBase;
};

// The keys the consistency list sorts on, one per sort level.
enum detailed_consistency_sort_system : uint8_t {
  dc_alphabetical = 0,
  dc_case_sensitive = 1,
  dc_reverse_alphabetical = 2,
  dc_word_length = 3,
  dc_n_files = 4,
  dc_total = 5,
  dc_freq = 6,
  dc_category = 7,
  dc_lemmas = 8,
  dc_customsort = 9,
};

// The kind of alphabetical order key 0 of SetThreeSorts gives.
enum Talphabetical_sort : uint8_t {
  alph_words = 0,
  alph_reversed_words = 1,
  alph_word_length = 2,
  alph_upper_case_first = 3,
};

class TDetailedConsistencyList : public datamodel::TQMBaseList {
public:
  static constexpr datamodel::grid_alternatives kGridKind = 5;
  static constexpr int32_t kMinimumListVersion = 11;

  TDetailedConsistencyList(int32_t signature, uint16_t codepg, uint32_t anLCID,
                           platform::list_type ListType = platform::list_type::DetailedConsistency);

  // nullptr outside the list.
  TDetailedConsistencyEntry* Entry(int32_t index) const;
  int32_t NumberOfLists() const { return DetConsistSettings.NumberOfLists(); }
  TDetailedConsistencyRelationsList& Relations() { return fDetailedConsistencyRelationsList; }
  const TDetailedConsistencyRelationsList& Relations() const { return fDetailedConsistencyRelationsList; }

  // 0 row, 2 total, 3 texts, 4 joined count + lemma count, then one column
  // per word list (a percentage of the word's total when asked, and of the
  // column's total when column totals are known).
  float NumericalData(int32_t ACol, int32_t ARow) override;
  // The word and total of the next row for a word cloud; an empty word
  // past the end. The cursor always moves on.
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;
  // Each row's most frequent list (by share of its column when column
  // totals are known) and its total.
  void FinalUpdate();
  // The base column totals; then each per-list column's rounded sum becomes
  // its list's total, by which its cells are then shown as shares. The
  // sums are of the raw frequencies, whatever totals were known before.
  void ComputeColumnTotals(int32_t divisions) override;
  // Per-list columns show 2 decimals with percentages, else none.
  void SetDecimalPlacesForRawOrPercent();
  // Numbers from NumericalData (coloured as percentages where the heading
  // and the suite ask), the word in column 1 and the category text in
  // column 5 and every text column after it.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  void EnsureAlphabeticalAscendingSort() override;
  // Sorts in the language newLCID, saying so on a long list.
  void CompleteResort(uint32_t newLCID, int32_t ACol, int32_t start, int32_t finish, bool with_undo);
  // Installs the three keys at levels 0, 1 and 2; for key 0 alph_type
  // picks the kind of alphabetical order.
  void SetThreeSorts(Talphabetical_sort alph_type, detailed_consistency_sort_system main,
                     detailed_consistency_sort_system second, detailed_consistency_sort_system third);
  // A copy of the row's record; an empty one outside the list.
  TDetailedConsistency_rec DetailedConsistencyData(int32_t ARow) const;
  // With custom sort strings, the alphabetical levels sort in their order.
  void BeforeSort() override;

  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // The key of sorting by column b at level l; a per-list column also
  // makes that list the one level l sorts by.
  detailed_consistency_sort_system IntegerToDCSort(int32_t b, datamodel::TSortLevel l);
  // Binds key's comparison to level; level 0 first clears every level.
  void SetSortLevel(datamodel::TSortLevel level, detailed_consistency_sort_system key);
  void SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) override;

  platform::DetConsistSettings DetConsistSettings;
  std::array<int32_t, datamodel::kSortLevels> current_dc_freqnum{};
  std::array<detailed_consistency_sort_system, datamodel::kSortLevels> fcurrentsort{};
  std::vector<int32_t> Column_totals;
  std::vector<std::u16string> dudfiles;  // word lists left out
  bool has_col_totals = false;
  bool most_frequent = false;

private:
  // Records key at level and compares by the key compared_as.
  void InstallSort(datamodel::TSortLevel level, detailed_consistency_sort_system key,
                   detailed_consistency_sort_system compared_as);
  int32_t CompareAt(detailed_consistency_sort_system key, datamodel::TSortLevel level,
                    const TDetailedConsistency_rec& item, const TDetailedConsistency_rec& base) const;
  std::u16string CustomSortKey(const datamodel::TStoredWord& w) const;
  // The list's word order, reversed for a typed search in a descending list.
  int32_t WordComparison(const datamodel::TStoredWord& w, const datamodel::TStoredWord& base) const;
  // The value a per-list sort compares: the frequency, or its share of the
  // word's total when percentages are shown.
  double FreqSortValue(const TDetailedConsistency_rec& d, datamodel::TSortLevel level) const;

  TDetailedConsistencyRelationsList fDetailedConsistencyRelationsList;
  std::array<TDetailedConsistency_rec, datamodel::kSortLevels> fBase;
};

}  // namespace qm::wordlists
