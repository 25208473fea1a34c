// The dispersion plots of a key-words run: one TKWPlotEntry row per key
// word, with where the word occurs in its source text, the dispersion of
// those hits, its keyness, hits and links; and an overall row, kept apart
// from the rows, that gathers the hits of every key word. A UTF-16 list of
// list type 11 in grid kind 16:
//
//   column 0 row number   3 keyness   6 the plot
//          1 key word     4 links     7 and above: sets and computed columns
//          2 dispersion   5 hits
//
// Row block in list streams (lists of version 15 on):
//   60 bytes: float32 keyness, float32 dispersion, int32 divisions, links,
//             words in file, hits, the overall flag, three spare flags and
//             32 spare bytes
//   the key word (a counted word), then the point list
// Older lists hold 20 bytes (keyness, dispersion, links, words, hits) and
// 8 divisions. The list stream: the base list stream, the overall row
// (version 16 on) and the holder's 60 plot-settings bytes (version 17 on).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "concordance/plotting_list.h"
#include "datamodel/plot_data.h"
#include "datamodel/stored_word.h"

namespace qm::keywords {

enum keyword_plot_sort_system : uint8_t {
  by_KW = 0,
  by_KWdispersion = 1,
  by_KWKeyness = 2,
  by_links = 3,
  by_hits = 4,
  by_firstplotposition = 5,
  by_category = 6,
};

struct TKWPlot_entry_rec {
  float keyness = 0;                 // 0
  float dispersion = 0;              // 4
  int32_t divisions = 0;             // 8
  int32_t links = 0;                 // 12
  int32_t words_in_file = 0;         // 16
  int32_t hits = 0;                  // 20
  bool IsOverallEntry = false;       // 24
  bool spareB2 = false;              // 25
  bool spareB3 = false;              // 26
  bool spareB4 = false;              // 27
  std::array<uint8_t, 32> spare{};   // 28
  datamodel::TStoredWord w;          // the key word
};

class TKWPlotEntry final : public datamodel::TQMBaseListObject {
public:
  // An empty row, as list streams make them before reading.
  TKWPlotEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TKWPlotEntry(datamodel::TQMBaseDataClass* AParent, TKWPlot_entry_rec d,
               std::unique_ptr<datamodel::TGeneralPlotDataList> positions, bool using_Unicode, bool IsOverall);

  void ClearData() override;
  // The word freed and the positions emptied; the record kept.
  void ClearWordAndPositions();
  void ConvertToUnicode(uint32_t cp) override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // Only a whole row is kept: a short read gives false.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.w; }
  int32_t WordLength(bool) const override { return data.w.Length(); }

  std::u16string ThisListsMainWordAsString() const;

  TKWPlot_entry_rec data;
  std::unique_ptr<datamodel::TGeneralPlotDataList> plot_positions;
  // The number link rows give this row as a partner: the row it stood at
  // when the list was filled or read or the links were found; -1 before.
  // Not stored: in a file a partner is the row its plot row was saved at.
  int32_t partner_number = -1;

private:
  // The list's highest frequency is its key words' most hits.
  void NoteHitsInParent() const;
};

class TKWPlotList final : public concordance::TQMPlottingList {
public:
  static constexpr datamodel::grid_alternatives kPlotGridKind = 16;
  // Lists are saved as this version at least.
  static constexpr int32_t kMinimumVersion = 17;
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kDispersionColumn = 2,
    kKeynessColumn = 3,
    kLinksColumn = 4,
    kHitsColumn = 5,
    kPlotColumn = 6,
    kFirstExtraColumn = 7,
  };

  // patrao owns the plot settings and outlives the list.
  TKWPlotList(datamodel::TQuillmarkholder* patrao, int32_t signature, uint16_t codepage, uint32_t lcid);
  ~TKWPlotList() override;

  TKWPlotEntry* Entry(int32_t index) const;
  // The row shown at grid data row `row`: the overall row first when it is
  // shown. nullptr outside the rows.
  TKWPlotEntry* PlotEntryOfRow(int32_t row) const;
  // A copy of that row's record; an empty record outside the rows.
  TKWPlot_entry_rec PlotData(int32_t row) const;
  // The key word of list entry row; empty outside the list.
  std::u16string WordOfRow(int32_t row) const;
  datamodel::TGeneralPlotDataList* GeneralPlotListOfRow(int32_t row) override;

  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;

  // The row of key word w (its affixes are not part of a plot row), found by
  // the words whatever the sort: a search through the sort's own key would
  // compare keyness or hits with the word. An 8-bit w is widened first.
  using TQMPlottingList::Find_Word;
  int32_t Find_Word(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                    const datamodel::TStoredWord& prefix, int32_t upto) override;

  void SetSort(keyword_plot_sort_system key);
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void EnsureAlphabeticalAscendingSort() override;

  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // Every row, and the overall row's points, gone.
  void ClearRows();
  // Each row's partner number becomes the row it stands at, so that
  // sorting the rows later changes no link row's partners.
  void NumberRowsAsPartners();
  // The row that now holds partner number `partner`; -1 when none does.
  int32_t RowOfPartner(int32_t partner) const;

  std::unique_ptr<TKWPlotEntry> OverallPlotEntry;
  std::array<keyword_plot_sort_system, datamodel::kSortLevels> fcurrentsort{by_KWKeyness, by_KW, by_KW};
  bool sw_limit_reached = false;
  // Running words of the source text the plots were made over.
  int32_t words_in_file = 0;

protected:
  datamodel::TQMBaseListObject* OverallRow() const override { return OverallPlotEntry.get(); }
  float RowNumber(const datamodel::TQMBaseListObject& row, int32_t ACol, int32_t entry) override;

private:
  int32_t CompareWords(datamodel::TQMBaseListObject* item) const;
  datamodel::TQMBaseListSortCompare RoutineFor(keyword_plot_sort_system key);
};

// The plot divisions of the shared ruler-and-plot settings.
int32_t SharedPlotDivisions();

}  // namespace qm::keywords
