// Timelines of a concordance: the hits of each search word spread over the
// periods from the earliest to the latest dated text, with the words of the
// texts that gave them, hits per thousand words and a dispersion value; an
// overall record sums the search words and also counts the words of texts
// that gave no hits.
#pragma once

#include "concordance/conc_holder.h"

namespace qm::concordance {

// Does nothing (False) while timelines are switched off in the shared
// settings. Otherwise rebuilds the holder's timeline list, one row per
// search word; True when rows were made. Lines whose text or search word is
// unknown, or whose date falls outside the range, are not counted; a text's
// words count once in its period, however many search words it gave.
bool ComputeTimeline(T_WholeConcordHolder& holder);

// Dispersion of the hits over the record's periods.
void ComputeOwnDispersion(TTimeLineDataRec& rec);

// The record shown on a grid row: with two or more rows, row 0 is the
// overall record and row r shows list row r - 1; a zeroed record outside.
TTimeLineDataRec TimeLineData(const TTimelineList& list, int32_t row);
// The number of entry `entry` (0 .. Count - 1; the overall record is no
// entry): column 0 the row number, 2 words, 3 hits, 4 hits per 1,000,
// 5 dispersion.
float TimelineValue(const TTimelineList& list, int32_t column, int32_t entry);

}  // namespace qm::concordance
