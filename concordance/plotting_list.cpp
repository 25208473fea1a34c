// The shared part of the dispersion-plot lists; see plotting_list.h.
#include "concordance/plotting_list.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "concordance/line_text.h"
#include "datamodel/quillmark_holder.h"

namespace qm::concordance {

// Keeps the row arithmetic, hit navigation and settings storage that both plot lists need, leaving
// the overall row and the row numbers to virtual methods. With overall_row_wanted set, grid row 0
// is the overall row and every entry moves down one, and the row methods must agree on that shift.
// NearestContextWord turns a word number into a hit and remembers it in
// LastGoodContextHitnumAndWordNumRec; NextGeneralPlotList steps on from that record and changes
// it. The plot settings belong to fpatrao, which may be null.
TQMPlottingList::TQMPlottingList(datamodel::TQMBaseListObjectClass TheEntriesClass,
                                 datamodel::TQuillmarkholder* APatrao, int32_t ASignature, bool in_unicode,
                                 uint16_t codepg, uint32_t anLCID, platform::list_type AlistType,
                                 datamodel::grid_alternatives AbaseGridKind)
    : TQMBaseList(std::move(TheEntriesClass), ASignature, in_unicode, codepg, anLCID, AlistType, AbaseGridKind),
      fpatrao(APatrao) {}

// Row 0 stays 0 with or without the overall row, so the result alone does not tell the overall row
// from entry 0; with it shown, row 3 gives entry 2.
int32_t TQMPlottingList::ConvertedForFrequency(int32_t i, datamodel::grid_alternatives) const {
  return overall_row_wanted && i > 0 ? i - 1 : i;
}

int32_t TQMPlottingList::DataRowOfEntry(int32_t entry) const {
  return TQMBaseList::DataRowOfEntry(entry) + (overall_row_wanted ? 1 : 0);
}

int32_t TQMPlottingList::OverallCount() const {
  return overall_row_wanted ? 1 : TQMBaseList::OverallCount();
}

datamodel::TGeneralPlotDataList* TQMPlottingList::GeneralPlotListOfRow(int32_t) { return nullptr; }

// With the overall row shown, valid rows run from 0 to Count(), one more than the entries: row 1
// becomes entry 0 after the decrement.
datamodel::TQMBaseListObject* TQMPlottingList::RowShownAt(int32_t row) const {
  if (overall_row_wanted) {
    if (row == 0) return OverallRow();
    --row;
  }
  if (row < 0 || row >= Count()) return nullptr;
  return GetItem(row);
}

float TQMPlottingList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 0;
  return RowNumber(*GetItem(ARow), ACol, ARow);
}

float TQMPlottingList::ShownRowNumber(int32_t ACol, int32_t row) {
  const datamodel::TQMBaseListObject* shown = RowShownAt(row);
  if (shown == nullptr) return 0;
  // The overall row stands above entry 0: its entry number is -1.
  return RowNumber(*shown, ACol, overall_row_wanted ? row - 1 : row);
}

bool TQMPlottingList::SaveWithOverallRow(platform::TStream& stream, const datamodel::TQMBaseListObject& overall,
                                         int32_t minimum_version) {
  // The version is raised before anything is written, and a list that already has a higher one
  // keeps it.
  SetVersionNumber(std::max(minimum_version, VersionNumber()));
  return TQMBaseList::SaveToStream(stream) && overall.SaveToStream(stream, OperatingInUnicode()) &&
         SavePlotSettings(stream);
}

void TQMPlottingList::CopyPlotPointsToCell(datamodel::drawgrid_data_rec& data,
                                           const datamodel::TGeneralPlotDataList& aList) {
  data.data_kind = datamodel::TDataKind::PlotData;
  data.plot_data.resize(static_cast<std::size_t>(aList.Count()));
  for (int32_t i = 0; i < aList.Count(); ++i)
    data.plot_data[static_cast<std::size_t>(i)] = aList.GetPlotData(i).position;
}

TContextHitnumAndWordnum_rec TQMPlottingList::NearestContextWord(const datamodel::TGeneralPlotDataList& aList,
                                                                 int32_t words_in_file, int32_t wordnum,
                                                                 int32_t /*plot_width*/, int32_t GridRownum) {
  // Whole-number division: 5,000 words give a window of 50 either side, while a text under 100
  // words gives 0, so that only an exact position matches.
  const int64_t window = words_in_file / 100;
  std::vector<Tbest> candidates;
  for (int32_t i = 0; i < aList.Count(); ++i) {
    const int32_t position = aList.GetPlotData(i).position;
    // Stopping here relies on the points standing in ascending position order. The difference is
    // taken in 64 bits so that it cannot overflow.
    if (int64_t{position} - wordnum > window) break;
    if (std::llabs(int64_t{wordnum} - position) <= window) candidates.push_back({i, position});
  }
  // Returns before the remembered hit is touched, so a miss leaves stepping where it was.
  if (candidates.empty()) return {};
  const Tbest* winner = &candidates.front();
  // The strict comparison keeps the earlier hit on a tie: for word 100, hits at 90 and 110 are
  // both 10 away and 90 stays the winner.
  for (const Tbest& candidate : candidates)
    if (std::llabs(int64_t{candidate.wdnum} - wordnum) < std::llabs(int64_t{winner->wdnum} - wordnum))
      winner = &candidate;
  TContextHitnumAndWordnum_rec result;
  result.grid_row_number = GridRownum;
  result.hitnum = winner->n;
  result.wrdnum = winner->wdnum;
  result.ctx = aList.GetPlotData(winner->n).context;
  LastGoodContextHitnumAndWordNumRec = result;
  return result;
}

datamodel::TGeneralPlotDataList* TQMPlottingList::NextGeneralPlotList(int32_t next, int32_t& gridrow) {
  TContextHitnumAndWordnum_rec& last = LastGoodContextHitnumAndWordNumRec;
  // Remembered rows count from 1, so 0 means that no row has been set yet and stepping starts in
  // the first one.
  if (last.grid_row_number == 0) last.grid_row_number = 1;
  gridrow = last.grid_row_number - 1;
  last.hitnum += next;
  datamodel::TGeneralPlotDataList* list = nullptr;
  do {
    list = GeneralPlotListOfRow(gridrow);
    if (list == nullptr) return nullptr;
    // The marker can be resolved only now that the row's count is known. An empty row gives -1,
    // which the branch below turns into another step back.
    if (last.hitnum == kLastHitOfRow) last.hitnum = list->Count() - 1;
    // Past the last point the search goes on at hit 0 of the next row: index 2 of 3 plus 1 is 3,
    // so the row changes. Empty rows are passed over the same way, as 0 >= 0.
    if (last.hitnum >= list->Count()) {
      last.hitnum = 0;
      ++gridrow;
      list = nullptr;
    } else if (last.hitnum < 0) {
      last.hitnum = kLastHitOfRow;
      --gridrow;
      list = nullptr;
    }
  } while (list == nullptr && gridrow >= 0 && gridrow <= Count());
  if (list != nullptr) last.grid_row_number = gridrow + 1;
  return list;
}

int32_t TQMPlottingList::WordNumFromPlotPixelPosition(const datamodel::TGeneralPlotDataList& aList,
                                                      bool IsOverallEntry, int32_t words_in_file,
                                                      int32_t pixel_position, int32_t rect_width) {
  if (rect_width == 0) return 0;
  const int32_t range = IsOverallEntry ? aList.range_of_words : words_in_file;
  // Words per pixel: 50,000 words on 500 pixels give 100, so pixel 12 is word 1,200. The width is
  // widened before abs because INT32_MIN has no positive 32-bit counterpart.
  const float ratio = static_cast<float>(range) / static_cast<float>(std::abs(int64_t{rect_width}));
  const double product = std::nearbyint(static_cast<float>(pixel_position) * ratio);
  // Clamped before the cast, since converting a double outside the int32_t range is undefined.
  return static_cast<int32_t>(std::clamp(product, double{INT32_MIN}, double{INT32_MAX}));
}

int32_t TQMPlottingList::HitContextCharactersWanted() const {
  if (fpatrao == nullptr || !fpatrao->plot_settings.KeepsHitContexts()) return 0;
  // Half a line copy each side of a hit at most.
  return std::clamp(fpatrao->plot_settings.HitContextCharacters(), 0, kLongestLineCopy / 2);
}

bool TQMPlottingList::ReadPlotSettings(platform::TStream& stream) {
  // Read into a local block first, so a short read leaves the holder's settings as they were;
  // without a holder the bytes are still consumed.
  platform::TPlotSettingsRec block;
  if (!stream.Read(block.bytes.data(), block.bytes.size())) return false;
  if (fpatrao != nullptr) fpatrao->plot_settings = block;
  return true;
}

bool TQMPlottingList::SavePlotSettings(platform::TStream& stream) {
  // Without a holder a default block is written, which keeps the stream layout the same.
  const platform::TPlotSettingsRec block = fpatrao != nullptr ? fpatrao->plot_settings : platform::TPlotSettingsRec{};
  return stream.Write(block.bytes.data(), block.bytes.size());
}

}  // namespace qm::concordance
