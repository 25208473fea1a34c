// grid_head_type32: one column heading of a list grid (caption, visibility,
// width, number format, colours, data column, sort mark, column totals), and
// its on-disk form: a 196-byte image followed by the hint and the caption as
// counted UTF-16 strings. The comment on each field gives its offset in the
// 204-byte record; bytes without a field are written as zeros.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/colours.h"
#include "platform/rt/stream.h"

namespace qm::datamodel {

// Column totals: sum, maximum, minimum, mean, standard deviation, then the
// percentage of the sum in each of 12 divisions.
inline constexpr int kColumnTotalValues = 17;
inline constexpr int kColumnTotalDivisions = 12;
inline constexpr int kColumnTotalFirstDivision = 5;
using TColumnTotalRec = std::array<float, kColumnTotalValues>;

enum class TSortMark : uint8_t { None = 0, Descending = 1, Ascending = 2 };

struct grid_head_type32 {
  uint8_t alignment = 0;            // 0: 0 centred, 1 left, 2 right, ...
  uint8_t font_style = 0;           // 1: 2 bold, 4 italic, 8 underlined, 16 struck out
  bool editable = false;            // 2
  float min_shown = 0;              // 4: numbers below it are not drawn
  uint8_t decimals = 0;             // 8
  TColor text_colour = 0;           // 12
  TColor back_colour = 0;           // 16
  uint8_t case_change = 0;          // 20: also set on collocate position columns
  bool is_extra = false;            // 21: computed or set column
  bool is_numeric = false;          // 22
  bool visible = false;             // 23
  int16_t data_column = 0;          // 24
  int16_t width = 0;                // 26: pixels
  uint8_t case_style = 0;           // 28
  bool wrap_text = false;           // 29: data cells break their text into lines
  bool caption_edited = false;      // 33
  bool is_percentage = false;       // 34: numeric and captioned exactly "%"
  uint8_t list_version = 0;         // 35: heading-list version it was saved with
  int32_t help_context = 0;         // 36
  int32_t heading_number = 0;       // 40: standard caption number
  TColumnTotalRec column_totals{};  // 44
  uint8_t date_basis = 0;           // 112
  bool rounded_dates = false;       // 113
  TSortMark sort_mark = TSortMark::None;  // 114
  bool category_colour_set = false; // 115
  uint8_t collocate_position = 0;   // 116: 0..100, 50 the centre
  bool is_set_column = false;       // 120
  bool back_colour_set = false;     // 124
  bool text_colour_set = false;     // 125
  std::u16string hint;              // 196
  std::u16string caption;           // 200

  bool operator==(const grid_head_type32&) const = default;
};

using TGrid_header_array = std::vector<grid_head_type32>;

inline constexpr std::size_t kHeadingImageSize = 196;

// is_percentage := numeric and captioned exactly "%".
void ApplyPercentageRule(grid_head_type32& heading);

// The 196-byte image, then hint and caption. False when a write fell short.
bool WriteHeading(platform::TStream& s, const grid_head_type32& heading);
// All 196 bytes and both strings must come; otherwise false and heading is
// left as it was.
bool ReadHeading(platform::TStream& s, grid_head_type32& heading);

}  // namespace qm::datamodel
