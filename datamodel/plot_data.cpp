// Plot points: access, sorting, the dispersion value and the stream form.
#include "datamodel/plot_data.h"

#include <algorithm>

#include "datamodel/errors.h"
#include "platform/maths/dispersion.h"
#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/strings.h"

namespace qm::datamodel {

using namespace qm::platform;

namespace {

// The constructor's floor, which keeps the plot_divisions - 1 passed to DispersionValue at 1 or
// more. The field is public and can change later, so ComputedDispersion tests it again before
// dividing.
constexpr int32_t kMinimumDivisions = 2;

}  // namespace

bool TGeneralPlotDataHolder::ReadFromStream(TStream& Stream, int32_t aVersion_Number) {
  TV2GeneralPlotDataRec read;
  if (!ReadInt32(Stream, read.position)) return false;
  // Older points end after the position; trying to read a context there would consume the next
  // point's bytes.
  if (aVersion_Number >= TGeneralPlotDataList::kMinimumVersion && !ReadAString(Stream, read.context)) return false;
  data = std::move(read);
  return true;
}

bool TGeneralPlotDataHolder::SaveToStream(TStream& Stream) const {
  return WriteInt32(Stream, data.position) && WriteAString(Stream, data.context);
}

TGeneralPlotDataList::TGeneralPlotDataList(int32_t Awords_in_file, int32_t Aplot_divisions)
    : plot_divisions(std::max(kMinimumDivisions, Aplot_divisions)), range_of_words(Awords_in_file) {}

TV2GeneralPlotDataRec TGeneralPlotDataList::GetPlotData(int32_t index) const {
  if (index < 0 || index >= Count()) return {};
  return fPoints[static_cast<std::size_t>(index)].data;
}

// This is the lowest position only after SortByPosition. A result of 0 can also be a real
// position, so Count() tells an empty list apart.
int32_t TGeneralPlotDataList::FirstPlot() const { return fPoints.empty() ? 0 : fPoints.front().data.position; }

int32_t TGeneralPlotDataList::LastPlot() const { return fPoints.empty() ? 0 : fPoints.back().data.position; }

void TGeneralPlotDataList::SortByPosition() {
  // As unsigned numbers, -1 sorts behind every non-negative position. Points with equal positions
  // may end up in either order. The comparison yields, so nothing run from there may change this
  // list during the sort.
  std::sort(fPoints.begin(), fPoints.end(), [](const TGeneralPlotDataHolder& a, const TGeneralPlotDataHolder& b) {
    MyYieldProcess();
    return static_cast<uint32_t>(a.data.position) < static_cast<uint32_t>(b.data.position);
  });
}

float TGeneralPlotDataList::ComputedDispersion() const {
  if (plot_divisions <= 0) throw EDataModelError("PlotDataList.ComputedDispersion: 0 divisions");
  const float width = static_cast<float>(range_of_words) / static_cast<float>(plot_divisions);
  const auto edge = [width](int32_t b) { return width * static_cast<float>(b); };
  std::vector<double> counts(static_cast<std::size_t>(plot_divisions), 0.0);
  for (const TGeneralPlotDataHolder& point : fPoints) {
    for (int32_t i = 0; i < plot_divisions; ++i) {
      MyYieldProcess();
      // Divisions are tried in ascending order, so testing the upper edge is enough. With 1000
      // words in 8 divisions the width is 125: position 124 falls in division 0, position 125 in
      // division 1, and position 1000 passes every edge uncounted.
      if (static_cast<float>(point.data.position) < edge(i + 1)) {
        counts[static_cast<std::size_t>(i)] += 1;
        break;
      }
    }
  }
  return static_cast<float>(DispersionValue(counts, plot_divisions - 1));
}

bool TGeneralPlotDataList::SaveToStream(TStream& Stream) {
  // Points are always written with their context, so the version must be one for which the reader
  // expects it.
  version_number = std::max(version_number, kMinimumVersion);
  if (!WriteInt32(Stream, -Count())) return false;
  // An empty list is just the count 0: the reader looks for a version only after a negative count.
  if (fPoints.empty()) return true;
  if (!WriteInt32(Stream, version_number)) return false;
  for (const TGeneralPlotDataHolder& point : fPoints)
    if (!point.SaveToStream(Stream)) return false;
  return true;
}

bool TGeneralPlotDataList::ReadFromStream(TStream& Stream) {
  // The points read join those the list holds already.
  int32_t n = 0;
  if (!ReadInt32(Stream, n)) return false;
  int32_t version = 0;
  if (n < 0 && !ReadInt32(Stream, version)) return false;
  const int64_t points = n < 0 ? -static_cast<int64_t>(n) : n;
  // Every point takes at least its position; a larger count is damage.
  const int64_t bytes_per_point = version >= kMinimumVersion ? 8 : 4;
  // Has to pass before the reserve below, which would otherwise allocate for whatever count the
  // stream claims. Ten points of version 2 need at least 80 bytes: a position and a string count
  // of four bytes each.
  if (!platform::CountFits(Stream, points, bytes_per_point, u"plot points")) return false;
  version_number = version;
  fPoints.reserve(fPoints.size() + static_cast<std::size_t>(points));
  for (int64_t i = 0; i < points; ++i) {
    TGeneralPlotDataHolder point;
    // The holder reads into a local point, and a failure leaves the points appended before it in
    // the list.
    if (!point.ReadFromStream(Stream, version)) return false;
    fPoints.push_back(std::move(point));
  }
  return true;
}

}  // namespace qm::datamodel
