// TGeneralPlotDataList: where one word occurs in one text, for a dispersion
// plot. It holds the hit positions (word numbers scaled to the plot's
// range), the number of words in the text and the number of divisions the
// text is cut into for the dispersion value.
//
// Stream form (little-endian):
//   int32 -Count;
//   when Count > 0: int32 version (at least 2);
//   per point: int32 position, then the hit's context as a counted string.
// An older stream starts with a non-negative count: version 0, points
// without context.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::datamodel {

struct TV2GeneralPlotDataRec {
  int32_t position = 0;
  // A short context of the hit; empty unless the plot keeps contexts.
  std::u16string context;

  bool operator==(const TV2GeneralPlotDataRec&) const = default;
};

class TGeneralPlotDataHolder {
public:
  explicit TGeneralPlotDataHolder(TV2GeneralPlotDataRec e = {}) : data(std::move(e)) {}

  // data is replaced only when the whole point was read.
  bool ReadFromStream(platform::TStream& Stream, int32_t aVersion_Number);
  bool SaveToStream(platform::TStream& Stream) const;

  TV2GeneralPlotDataRec data;
};

class TGeneralPlotDataList {
public:
  // Saving raises the version to at least this.
  static constexpr int32_t kMinimumVersion = 2;

  // At least two divisions.
  TGeneralPlotDataList(int32_t Awords_in_file, int32_t Aplot_divisions);

  int32_t Count() const { return static_cast<int32_t>(fPoints.size()); }
  void Add(TV2GeneralPlotDataRec e) { fPoints.emplace_back(std::move(e)); }
  // Room for n points in all, so that adding them moves none.
  void Reserve(int32_t n) { fPoints.reserve(static_cast<std::size_t>(std::max(n, 0))); }
  void Clear() { fPoints.clear(); }
  // A copy of the point; an empty point for an index outside the list.
  TV2GeneralPlotDataRec GetPlotData(int32_t index) const;
  // The position of the first / last point in list order; 0 when empty.
  int32_t FirstPlot() const;
  int32_t LastPlot() const;

  // Ascending by position, compared as unsigned 32-bit numbers.
  void SortByPosition();
  // The dispersion of the points over plot_divisions equal parts of
  // range_of_words; points at or beyond range_of_words are not counted.
  // Raises EDataModelError when there are no divisions.
  float ComputedDispersion() const;

  bool SaveToStream(platform::TStream& Stream);
  // Appends the points of the stream to those the list holds. On a damaged
  // stream the result is false and only the points read whole are added.
  bool ReadFromStream(platform::TStream& Stream);

  int32_t version_number = 0;
  int32_t plot_divisions = 2;
  int32_t range_of_words = 0;

private:
  std::vector<TGeneralPlotDataHolder> fPoints;
};

}  // namespace qm::datamodel
