// The dispersion plot of a concordance: one TConcordancePlotEntry row per
// (text, search word) pair, or per chosen pair of a set of texts and a set
// of search words, each holding the word numbers of its hits as plot points
// with their dispersion; and an overall row, kept apart from the rows, that
// puts every hit on the scale of the largest text.
//
// Row block in list streams (lists of version 21 on):
//   52 bytes: float32 dispersion, int32 divisions, hits, words in file,
//             text number, search-word number, 24 spare bytes, the overall
//             flag and three spare flags
//   the text label and the search-word label (counted UTF-16 strings)
//   the point list
// Versions 15 to 20 have no search-word label; versions below 15 hold a
// 12-byte record (dispersion, hits, words; a negative word count means the
// text and search-word numbers follow) and a short-string label below 12.
//
// List stream: the base list stream, the overall row's block, then the
// holder's 60 plot-settings bytes (lists of version 22 on).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "concordance/plotting_list.h"
#include "datamodel/plot_data.h"

namespace qm::concordance {

class T_WholeConcordHolder;

enum TDispersionSort : uint8_t {
  disp_by_filename = 0,
  disp_by_words_in_file = 1,
  disp_by_hits = 2,
  disp_by_dispersion = 3,
  disp_by_per_1000 = 4,
  disp_by_first_plot_entry = 5,
  disp_by_last_plot_entry = 6,
  disp_by_set = 7,
};

struct TVersion21PlotEntryRec {
  static constexpr std::size_t kFixedBytes = 52;

  float dispersion_value = 0;           // 0
  int32_t divisions = 0;                // 4
  int32_t hits = 0;                     // 8
  int32_t words_in_file = 0;            // 12
  int32_t plot_file_number = 0;         // 16: 1-based; -2 a set of texts, -1 overall
  int32_t plot_search_word_number = 0;  // 20: 0-based; -2 a set, -1 overall
  std::array<uint8_t, 24> spare{};      // 24
  bool IsOverallEntry = false;          // 48
  bool spareB2 = false;
  bool spareB3 = false;
  bool spareB4 = false;
  std::u16string plot_filename;
  std::u16string plot_sw_string;
};

// The user's choice of plot sets: sets of texts and of search words, each a
// list of 0-based numbers, and whether rows (and labels) go text first.
struct TConcplotChoices {
  std::vector<std::vector<int32_t>> text_sets;
  std::vector<std::vector<int32_t>> search_word_sets;
  bool text_major = true;
};

class TConcordancePlotEntry final : public datamodel::TQMBaseListObject {
public:
  // An empty row, as list streams make them before reading.
  TConcordancePlotEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TConcordancePlotEntry(datamodel::TQMBaseDataClass* AParent, TVersion21PlotEntryRec d,
                        std::unique_ptr<datamodel::TGeneralPlotDataList> points, bool using_Unicode,
                        bool IsOverall);

  // Points emptied (the list kept), fixed part zeroed, labels cleared.
  void Clear();
  void ClearData() override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;

  TVersion21PlotEntryRec data;
  std::unique_ptr<datamodel::TGeneralPlotDataList> general_PlotEntryList;
};

class TConcPlotList final : public TQMPlottingList {
public:
  // Lists are saved as this version at least.
  static constexpr int32_t kMinimumVersion = 22;
  static constexpr datamodel::grid_alternatives kPlotGridKind = 2;
  // The data columns with a meaning of their own.
  enum TColumn : int32_t {
    kRowColumn = 0,
    kNameColumn = 1,
    kWordsColumn = 2,
    kHitsColumn = 3,
    kPer1000Column = 4,
    kDispersionColumn = 5,
    kPlotColumn = 6,
    kFirstExtraColumn = 7,
  };

  // patrao outlives the list.
  TConcPlotList(T_WholeConcordHolder* patrao, int32_t ASignature, uint16_t codepg, uint32_t anLCID);
  ~TConcPlotList() override;

  TConcordancePlotEntry* Entry(int32_t index) const;
  // The row of grid row ARow: with the overall row shown, row 0 is the
  // overall row and row r entry r - 1. nullptr outside the rows.
  TConcordancePlotEntry* CPlotDatum(int32_t ARow) const;
  datamodel::TGeneralPlotDataList* GeneralPlotListOfRow(int32_t row) override;

  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;

  void SetSort(TDispersionSort to_);
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void EnsureAlphabeticalAscendingSort() override;

  // The row's label: text and search word, in the order of the text-major
  // choice.
  std::u16string FilenameWithSW(const TVersion21PlotEntryRec& d) const;
  std::u16string FullFilenameFromPlot(const TVersion21PlotEntryRec& d) const;
  // Rebuilds the overall row from the rows (after a list is read).
  void RecomputeOverallEntry();

  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  T_WholeConcordHolder* ConcHolder() const { return fConcHolder; }

  std::unique_ptr<TConcordancePlotEntry> OverallPlotEntry;
  TDispersionSort fcurrentsort = disp_by_filename;
  int32_t words_in_all_relevant_files = 0;
  int32_t words_in_largest_file = 0;
  TConcplotChoices plot_options;

protected:
  datamodel::TQMBaseListObject* OverallRow() const override { return OverallPlotEntry.get(); }
  float RowNumber(const datamodel::TQMBaseListObject& row, int32_t ACol, int32_t entry) override;

private:
  datamodel::TQMBaseListSortCompare RoutineFor(TDispersionSort key);
  // The value a sort by key compares, of one row.
  float SortValueOf(TDispersionSort key, const TConcordancePlotEntry& row) const;

  T_WholeConcordHolder* fConcHolder;  // not owned
};

// hits per 1,000 words; -1 for a row without words.
float HitsPer1000(int32_t hits, int32_t words);

}  // namespace qm::concordance
