// Constructors of the derived lists (with the values of their columns),
// the spans of the collocate list and the word-cloud feeds of the clusters
// and the patterns.
#include "concordance/derived_lists.h"

#include <algorithm>

#include "concordance/collocate_compute.h"
#include "concordance/conc_cluster_compute.h"
#include "concordance/derived_row_of.h"
#include "concordance/pattern_compute.h"
#include "concordance/timeline_compute.h"
#include "datamodel/heading_sets.h"

namespace qm::concordance {

namespace {

// Grid kinds of the derived lists.
constexpr datamodel::grid_alternatives kClusterGrid = 1;
constexpr datamodel::grid_alternatives kPatternGrid = 3;
constexpr datamodel::grid_alternatives kCollocateGrid = 4;
constexpr datamodel::grid_alternatives kTimelineGrid = 10;

}  // namespace

// The two counts are packed as bytes, left low and right high, for CollocSpan, and its result is
// unpacked the same way: 5 left and 3 right go in as 5 | (3 << 8) = 773. The clamp to 0..255 keeps
// a negative or large count from spilling into the other side's byte.
TSpanPositions SpanPositionsOf(int16_t left_words, int16_t right_words) {
  const auto byte_of = [](int16_t words) { return static_cast<uint16_t>(std::clamp<int16_t>(words, 0, 255)); };
  const uint16_t positions = datamodel::CollocSpan(static_cast<uint16_t>(byte_of(left_words) | (byte_of(right_words) << 8)));
  return {static_cast<uint8_t>(positions & 0xFF), static_cast<uint8_t>(positions >> 8)};
}

// The list keeps a reference to the holder's settings, not a copy, so the settings must outlive
// it.
TCollocateList::TCollocateList(platform::TConcSettingsRec32& settings, int32_t ASignature, uint16_t codepg,
                               uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TCollocateEntry>(), ASignature, false, codepg, anLCID,
                  platform::list_type::Collocates, kCollocateGrid),
      fSettings(settings) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return CollocateValue(*this, ACol, ARow, true); };
  ComputeLeftAndRightSpan();
  InstallFinds();
  SetSortKey(0, TCollocateSort::col_word);
}

// The spans are values copied out of the settings, so call this again after the horizons or flags
// change. Context and exclusion share one horizon pair; a span whose flag is off falls back to the
// default 50 and 50.
bool TCollocateList::ComputeLeftAndRightSpan() {
  spans = SpanPositionsOf(fSettings.CollocateHorizonLeft(), fSettings.CollocateHorizonRight());
  const TSpanPositions context = SpanPositionsOf(fSettings.ContextHorizonLeft(), fSettings.ContextHorizonRight());
  context_span = fSettings.ContextWordsInUse() ? context : TSpanPositions{};
  exclusion_span = fSettings.ExclusionsInUse() ? context : TSpanPositions{};
  return true;
}

TPatternsList::TPatternsList(int32_t ASignature, uint16_t codepg, uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TPatternEntry>(), ASignature, false, codepg, anLCID,
                  platform::list_type::Patterns, kPatternGrid) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return PatternValue(*this, ACol, ARow); };
}

TConcordanceClusterList::TConcordanceClusterList(int32_t ASignature, uint16_t codepg, uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TConcordanceClusterEntry>(), ASignature, false, codepg, anLCID,
                  platform::list_type::ConcordanceClusters, kClusterGrid) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return ClusterValue(*this, ACol, ARow); };
  InstallFinds();
}

// The shared counter moves on even past the last row and is not rewound here, so a new cloud has
// to start with it reset. source_num counts from 1: row 0 gives 1.
datamodel::TWordFreqAndSourceNum TConcordanceClusterList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = nextWordCloudNum++;
  if (const auto* entry = DerivedRowOf<TConcordanceClusterEntry>(*this, row)) {
    datum.word = entry->data.text;
    datum.weight = entry->data.freq;
    datum.source_num = row + 1;
  }
  return datum;
}

// The row is range-checked here before either helper is asked for a cell. Both get cloudDataCol -
// 1, so word and weight come from the same column.
datamodel::TWordFreqAndSourceNum TPatternsList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = nextWordCloudNum++;
  if (row >= 0 && row < Count()) {
    datum.word = PatternWord(*this, row, cloudDataCol - 1);
    datum.weight = PatternFrequency(*this, row, cloudDataCol - 1);
    datum.source_num = row + 1;
  }
  return datum;
}

TTimelineList::TTimelineList(int32_t ASignature, uint16_t codepg, uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TTimeLineEntry>(), ASignature, false, codepg, anLCID,
                  platform::list_type::TimeLine, kTimelineGrid) {
  // Going through NumericalData gives the callback and direct callers the same value.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
}

float TTimelineList::NumericalData(int32_t ACol, int32_t ARow) { return TimelineValue(*this, ACol, ARow); }

}  // namespace qm::concordance
