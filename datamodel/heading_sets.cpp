// Standard heading lists with generated columns, and visible captions.
#include "datamodel/heading_sets.h"

#include <algorithm>

#include "datamodel/standard_headings.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"

namespace qm::datamodel {

using platform::list_type;

// How many per-text columns AddPerTextColumns appends. It is read while a list is built, so it
// must be set before that; 0 adds none.
int32_t DetailedConsistencyTextColumns = 0;
// Holds positions, not counts: the low byte is the first position, the high byte the last. Five
// words on each side give 45 and 55, stored as 0x372D.
uint16_t CollocateHeadingSpan = CollocSpan(0x0505);

namespace {

constexpr int kCentrePosition = 50;

std::u16string Numbered(std::string_view resource, int64_t n) {
  return platform::ResourceText(resource) + platform::IntToDecStr(n);
}

void AddPerTextColumns(TGridHeaderList& list, int32_t template_index) {
  // GetHeading returns a copy, so the list can grow in the loop while the template stays intact.
  grid_head_type32 per_text = list.GetHeading(template_index);
  per_text.help_context = kPerTextColumnHelp;
  per_text.is_numeric = true;
  per_text.visible = true;
  per_text.width = kPixelsPerInch / 4 * 3;
  for (int32_t n = 1; n <= DetailedConsistencyTextColumns; ++n) {
    per_text.caption = platform::IntToDecStr(n);
    list.AddOne(per_text);
  }
}

void AddCollocatePositionColumns(TGridHeaderList& list, int32_t template_index) {
  grid_head_type32 position = list.GetHeading(template_index);
  position.help_context = kCollocatePositionColumnHelp;
  position.hint = platform::ResourceText("_QMClickToSort");
  position.case_change = 1;
  const int first = CollocateHeadingSpan & 0xFF, last = CollocateHeadingSpan >> 8;
  TGrid_header_array generated;
  // Positions left of the centre count down: with first at 45, p = 45 is numbered 5 and p = 49 is
  // numbered 1. If first is 50, no left columns are made.
  for (int p = first; p < kCentrePosition; ++p) {
    position.collocate_position = static_cast<uint8_t>(p);
    position.caption = Numbered("_QML", kCentrePosition - p);
    generated.push_back(position);
  }
  position.collocate_position = kCentrePosition;
  position.caption = platform::ResourceText("_QMCentre");
  generated.push_back(position);
  // Right of the centre the numbers count up, from 1 at p = 51 to 5 at p = 55. The default span
  // thus gives 5 + 1 + 5 = 11 columns.
  for (int p = kCentrePosition + 1; p <= last; ++p) {
    position.collocate_position = static_cast<uint8_t>(p);
    position.caption = Numbered("_QMR", p - kCentrePosition);
    generated.push_back(position);
  }
  for (const grid_head_type32& h : generated) list.AddOne(h);
}

// Makes each heading from the given index on show the data column of its own index.
void NumberDataColumnsFrom(TGridHeaderList& list, int32_t from) {
  for (int32_t i = std::max(from, 0); i < list.Count(); ++i) {
    grid_head_type32 h = list.GetHeading(i);
    h.data_column = static_cast<int16_t>(i);
    list.SetHeading(i, h);
  }
}

}  // namespace

uint16_t CollocSpan(uint16_t span) {
  // Each side is capped at 50, which keeps positions within 0..100 and so within one byte. A left
  // count of 60 gives position 0.
  const int left = std::min(span & 0xFF, kCentrePosition);
  const int right = std::min(span >> 8, 100 - kCentrePosition);
  return static_cast<uint16_t>((kCentrePosition - left) | ((kCentrePosition + right) << 8));
}

// Expects counts of words to the left (low byte) and right (high byte), not positions. Lists
// already built keep their columns.
void SetCollocateHeadingSpan(uint16_t span) { CollocateHeadingSpan = CollocSpan(span); }

std::unique_ptr<TGridHeaderList> NewStandardGridHeaderList(list_type x,
                                                           platform::TTimeLinePlotbase basis,
                                                           bool rounded) {
  auto list = std::make_unique<TGridHeaderList>(x);
  list->LoadStandardSet(x);
  // The last official heading serves as the template for the generated columns.
  const int32_t template_index = OfficialStandardNOfHeaders(x) - 1;
  if (x == list_type::DetailedConsistency && list->ValidIndex(template_index)) {
    AddPerTextColumns(*list, template_index);
    // Must follow the adding, because the new columns are copies that still carry the template's
    // data column.
    NumberDataColumnsFrom(*list, template_index);
  } else if (x == list_type::Collocates && list->ValidIndex(template_index)) {
    AddCollocatePositionColumns(*list, template_index);
    NumberDataColumnsFrom(*list, template_index);
  }
  // Runs after the generated columns are in, so they get the same date settings and colours.
  // Colours from a customised layout are replaced too.
  for (int32_t i = 0; i < list->Count(); ++i) {
    grid_head_type32 h = list->GetHeading(i);
    h.date_basis = static_cast<uint8_t>(basis);
    h.rounded_dates = rounded;
    h.text_colour = SystemWindowTextColour;
    h.back_colour = i == 0 ? SystemButtonFaceColour : SystemWindowColour;
    list->SetHeading(i, h);
  }
  return list;
}

std::unique_ptr<TGridHeaderList> DefaultGridHeaderList(list_type x) {
  return NewStandardGridHeaderList(x, platform::TTimeLinePlotbase::Year, false);
}

std::vector<TVisibleCaption> VisibleCaptionsOfHeadingArray(const TGrid_header_array& headings,
                                                           int32_t column, int32_t& position) {
  std::vector<TVisibleCaption> captions;
  // Stays -1 when column is 0, hidden or outside the array.
  position = -1;
  // Starts at 1, so the first heading is never listed.
  for (std::size_t i = 1; i < headings.size(); ++i) {
    if (!headings[i].visible) continue;
    // Taken before the push, so the current size is the index this caption will get. If 1 and 3
    // are visible and 2 is hidden, column 3 gets position 1.
    if (static_cast<int32_t>(i) == column) position = static_cast<int32_t>(captions.size());
    captions.push_back({headings[i].caption, static_cast<int32_t>(i)});
  }
  return captions;
}

std::vector<TVisibleCaption> VisibleCaptionsOfHeadingList(const TGridHeaderList& headings,
                                                          int32_t column, int32_t& position) {
  TGrid_header_array array;
  // A width of 0 leaves the column widths as stored.
  headings.CopyToArray(array, 0);
  return VisibleCaptionsOfHeadingArray(array, column, position);
}

}  // namespace qm::datamodel
