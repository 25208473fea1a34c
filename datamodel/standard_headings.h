// The standard column headings of every list type: the caption texts by
// heading number, the records each list type starts with, and the names of
// the column-total values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "datamodel/grid_heading.h"
#include "platform/rt/types.h"

namespace qm::datamodel {

// The caption of a standard heading number; "" for an unknown number.
std::u16string WideHStringFromN(int32_t number);

// How many standard headings list type t has (0 for a type without a set).
int32_t OfficialStandardNOfHeaders(platform::list_type t);

// The standard records of list type t, each completed: hint and caption
// from the heading number, the percentage rule, colours made to differ.
// A type without a standard set gets OfficialStandardNOfHeaders(t) zero
// records, which is none.
TGrid_header_array StandardGridHeadings(platform::list_type t);

// The data column of list type t's standard headings that draws a plot
// (a dispersion plot or a time line); -1 when the type has none.
int32_t PlotDataColumn(platform::list_type t);

// Names of the 17 column-total values, in record order.
extern const std::array<std::u16string_view, kColumnTotalValues> TBaseDescriptivesStrings;

// Help numbers the headings of generated columns carry.
inline constexpr int32_t kPerTextColumnHelp = 2760;
inline constexpr int32_t kCollocatePositionColumnHelp = 2150;

}  // namespace qm::datamodel
