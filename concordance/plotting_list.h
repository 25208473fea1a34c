// TQMPlottingList: what the two dispersion-plot lists (the concordance plot
// list and the key-word plot list) share. It knows the holder whose plot
// settings it reads and writes, whether an overall row is shown above the
// entry rows, and the hit the user last pointed at; it turns a pixel of a
// drawn plot into a word number, finds the hit nearest a word number and
// steps from hit to hit across rows.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/base_list.h"
#include "datamodel/plot_data.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {
class TQuillmarkholder;
}

namespace qm::concordance {

// A hit of a plot: its context, its grid row, its index in the row's
// points and its word position.
struct TContextHitnumAndWordnum_rec {
  std::u16string ctx;
  int32_t grid_row_number = 0;
  int32_t hitnum = 0;
  int32_t wrdnum = 0;

  bool operator==(const TContextHitnumAndWordnum_rec&) const = default;
};

// A candidate of NearestContextWord: point index and word position.
struct Tbest {
  int32_t n = 0;
  int32_t wdnum = 0;
};

class TQMPlottingList : public datamodel::TQMBaseList {
public:
  // Stepping back from a row's first hit asks for the previous row's last.
  static constexpr int32_t kLastHitOfRow = -99;

  // APatrao owns the plot settings and outlives the list.
  TQMPlottingList(datamodel::TQMBaseListObjectClass TheEntriesClass, datamodel::TQuillmarkholder* APatrao,
                  int32_t ASignature, bool in_unicode, uint16_t codepg, uint32_t anLCID,
                  platform::list_type AlistType, datamodel::grid_alternatives AbaseGridKind);

  // With the overall row shown, grid row i > 0 is entry i - 1.
  int32_t ConvertedForFrequency(int32_t i, datamodel::grid_alternatives window_type) const override;
  // The overall row, when shown, stands above the entries.
  int32_t DataRowOfEntry(int32_t entry) const override;
  // 1 while the overall row is shown.
  int32_t OverallCount() const override;
  // The points of grid row `row`; nullptr in the base and outside the rows.
  virtual datamodel::TGeneralPlotDataList* GeneralPlotListOfRow(int32_t row);

  // The number in data column ACol of entry ARow (0 .. Count - 1), 0
  // outside the entries. A plot's numbers are read by entry alone: the
  // overall row is no entry, so column totals, formulas, categories and
  // clouds never count it; the grid reads it through ShownRowNumber.
  float NumericalData(int32_t ACol, int32_t ARow) final;
  // The number in data column ACol of the row shown at grid data row
  // `row` (from 0, the overall row first while it is shown).
  float ShownRowNumber(int32_t ACol, int32_t row);

  // Makes the cell a plot cell holding a copy of every point's position.
  // The words the positions stand across (plot_hits, plot_span) are the
  // caller's: only the list knows its text's length.
  static void CopyPlotPointsToCell(datamodel::drawgrid_data_rec& data, const datamodel::TGeneralPlotDataList& aList);
  // The hit of aList nearest to wordnum within a hundredth of the text's
  // words (the earlier on a tie); all zeros when none is that near.
  TContextHitnumAndWordnum_rec NearestContextWord(const datamodel::TGeneralPlotDataList& aList,
                                                  int32_t words_in_file, int32_t wordnum, int32_t plot_width,
                                                  int32_t GridRownum);
  // Steps `next` (+1 or -1) hits from the last hit found, across rows;
  // gridrow tells the row of the list returned. nullptr past either end.
  datamodel::TGeneralPlotDataList* NextGeneralPlotList(int32_t next, int32_t& gridrow);
  // The word at pixel_position of a plot rect_width pixels wide; 0 for a
  // plot without width.
  static int32_t WordNumFromPlotPixelPosition(const datamodel::TGeneralPlotDataList& aList, bool IsOverallEntry,
                                              int32_t words_in_file, int32_t pixel_position, int32_t rect_width);

  // The holder's 60 plot-settings bytes, whole.
  bool ReadPlotSettings(platform::TStream& stream);
  bool SavePlotSettings(platform::TStream& stream);

  datamodel::TQuillmarkholder* Patrao() const { return fpatrao; }
  // The characters of text around each hit that the holder's plot
  // settings ask to keep; 0 keeps none.
  int32_t HitContextCharactersWanted() const;

  bool overall_row_wanted = false;
  TContextHitnumAndWordnum_rec LastGoodContextHitnumAndWordNumRec;

protected:
  // The row shown at grid data row `row`: the overall row first while it
  // is shown, then the entries; nullptr outside the rows.
  datamodel::TQMBaseListObject* RowShownAt(int32_t row) const;
  // The list's overall row, kept apart from the entries.
  virtual datamodel::TQMBaseListObject* OverallRow() const = 0;
  // The number in data column ACol of `row`: entry number `entry`, or the
  // overall row (entry -1).
  virtual float RowNumber(const datamodel::TQMBaseListObject& row, int32_t ACol, int32_t entry) = 0;
  // The list stream, the overall row's block and the plot settings; the
  // list is saved as minimum_version at least.
  bool SaveWithOverallRow(platform::TStream& stream, const datamodel::TQMBaseListObject& overall,
                          int32_t minimum_version);

  datamodel::TQuillmarkholder* fpatrao;  // not owned
};

}  // namespace qm::concordance
