// TGridHeaderList: the column headings of one list grid. A list starts
// with the standard set of its list type, or with the layout the user saved
// for that list type in the user folder; the headings travel at the start of
// every list stream.
//
// Stream form (little-endian): int32 count, byte list type, int32 -version,
// int32 count again, then per heading its 196-byte image and two counted
// strings (hint, caption).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/grid_heading.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"

namespace qm::datamodel {

// One heading; CreateBlank gives a visible heading in the window colours.
class TGridHeaderHolder {
public:
  explicit TGridHeaderHolder(const grid_head_type32& e) : data(e) {}
  static TGridHeaderHolder CreateBlank();

  bool SaveToStream(platform::TStream& s, int32_t version) const;
  // False, with data unchanged, unless the whole heading came.
  bool ReadFromStream(platform::TStream& s);

  grid_head_type32 data;
};

class TGridHeaderList {
public:
  // The version written now; streams of version 3 and below are refused.
  static constexpr int32_t kCurrentVersion = 5;

  explicit TGridHeaderList(platform::list_type x);

  // The user's customised set of x when it exists and reads well, else the
  // standard set. Always true.
  bool LoadStandardSet(platform::list_type x);
  bool ReadCustomised(platform::list_type x);
  bool SaveAsCustomised(platform::list_type x);
  // False on a short or malformed stream; the list is then empty.
  bool ReadFromStream(platform::TStream& s);
  bool SaveToStream(platform::TStream& s);

  void CopyFrom(const TGridHeaderList& another);
  void Clear();
  void Delete(int32_t index);
  void AddOne(const grid_head_type32& e);
  int32_t Count() const { return static_cast<int32_t>(fHolders.size()); }
  bool ValidIndex(int32_t i) const { return i >= 0 && i < Count(); }

  // Each accessor checks both bounds; an index outside 0..Count-1 reads as
  // zeros (alignment 2, caption "") and writes nothing.
  grid_head_type32 GetHeading(int32_t i) const;
  void SetHeading(int32_t i, const grid_head_type32& e);
  void SetCaption(int32_t i, const std::u16string& caption);
  void SetColumnWidth(int32_t i, int16_t width);
  void SetVisible(int32_t i, bool visible);
  uint8_t GetAlignment(int32_t i) const;
  std::u16string GetHeadingCaption(int32_t i) const;
  void SetHeadingCaption(int32_t i, const std::u16string& caption);
  void SetDecimalPlaces(int32_t i, uint8_t decimals);
  TColumnTotalRec GetColumnTotalRec(int32_t i) const;
  void SetColumnTotalRec(int32_t i, const TColumnTotalRec& totals);

  // Every heading; with width > 0, the heading of data column 1 is at least
  // that wide.
  void CopyToArray(TGrid_header_array& array, int32_t width) const;
  int32_t LastVisibleColumn() const;
  int32_t LastNonExtraColumn() const;
  int32_t VisibleColumnCount() const;
  void EnsureColoursDiffer(int32_t index);
  void SetMainSortColumn(int32_t colnumber, bool ascending);
  // Gives a relationship list its search-word column: a copy of the last
  // "Relation" heading, captioned "With", goes in at index 2, the columns
  // after it show the data of their own index, and the first of them shows
  // three decimals down to -999.999. A list that has a "With" column already,
  // or four headings or fewer, is left as it is.
  void CheckMIHeadings();
  void SetDateHeadingsBasis(platform::TTimeLinePlotbase basis, bool rounded);

  platform::list_type ListType() const { return flist_type; }
  // A different type empties the list.
  void SetListType(platform::list_type value);
  // Index of the last heading that is not an extra (computed) column.
  int32_t NonExtraComputedColumns() const { return LastNonExtraColumn(); }

  // "Sum = 12.00; Maximum = ..." for a numeric column, the non-numerical
  // text otherwise, "" for a column that does not exist.
  std::u16string ColumnTotalData(int32_t aCol) const;

  // The path of the customised layout of list type x; "" while there is no
  // user folder.
  static std::string CustomisedFileName(platform::list_type x);

  int32_t fQMVersion = 1;
  bool custom_list_read = false;

private:
  bool ReadHeadings(platform::TStream& s, bool customised_file);
  platform::list_type flist_type;
  std::vector<TGridHeaderHolder> fHolders;
};

// A warning box whose title is text.
void WarnFaulty(const std::u16string& text);

}  // namespace qm::datamodel
