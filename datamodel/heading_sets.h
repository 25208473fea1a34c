// Ready-made heading lists: the standard (or customised) set of a list type
// completed with the generated columns of detailed-consistency and collocate
// lists, and the visible captions that column choosers offer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/grid_headings.h"

namespace qm::datamodel {

// How many per-text columns a new detailed-consistency heading list gets.
extern int32_t DetailedConsistencyTextColumns;
// Low byte the first, high byte the last collocate position (50 the centre).
extern uint16_t CollocateHeadingSpan;

// Dots per inch of the (headless) screen.
inline constexpr int32_t kPixelsPerInch = 96;

// span holds the words to the left in its low byte and the words to the
// right in its high byte; the result holds the first and last position.
uint16_t CollocSpan(uint16_t span);
void SetCollocateHeadingSpan(uint16_t span);

std::unique_ptr<TGridHeaderList> NewStandardGridHeaderList(platform::list_type x,
                                                           platform::TTimeLinePlotbase basis,
                                                           bool rounded);
std::unique_ptr<TGridHeaderList> DefaultGridHeaderList(platform::list_type x);

struct TVisibleCaption {
  std::u16string caption;
  int32_t column;  // index of the heading
};

// The visible headings from index 1 on; position is the entry of column,
// or -1 when that column is not visible or not present.
std::vector<TVisibleCaption> VisibleCaptionsOfHeadingArray(const TGrid_header_array& headings,
                                                           int32_t column, int32_t& position);
std::vector<TVisibleCaption> VisibleCaptionsOfHeadingList(const TGridHeaderList& headings,
                                                          int32_t column, int32_t& position);

}  // namespace qm::datamodel
