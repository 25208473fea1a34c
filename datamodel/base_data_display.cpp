// The base list's display records and row details.
#include "datamodel/base_data_class.h"

#include <algorithm>

#include "datamodel/descriptive_labels.h"
#include "datamodel/errors.h"
#include "platform/rt/datetime.h"
#include "platform/rt/format.h"

namespace qm::datamodel {

namespace {

// Works from the decimals already in the record, so it has to run after they are final.
// Non-numeric records keep the kind they had.
void SetDDT_Type(drawgrid_data_rec& d) {
  if (d.is_numeric) d.data_kind = d.decimals != 0 ? TDataKind::Decimal : TDataKind::WholeNumber;
}

}  // namespace

// ARow is both input and output. It comes in as a grid row, with 0 for the heading, and leaves
// reduced, so callers must pass a variable they can afford to lose. With five total rows, grid row
// 8 comes back as 2, a zero-based entry index, and row 2 comes back as -4.
drawgrid_data_rec TQMBaseDataClass::DrawgridDataRec(int32_t ACol, int32_t& ARow, grid_alternatives aGridKind,
                                                    bool /*textOnly*/) {
  drawgrid_data_rec rec;
  static_cast<grid_head_type32&>(rec) = OneGridHeading(ACol);
  rec.cell_column = rec.data_column;
  rec.cell_row = ARow;

  if (ARow == 0 && rec.cell_column == 0) {
    rec.fixed_cell = true;
    rec.alignment = 2;
    rec.data_kind = TDataKind::Text;
    rec.text = kRowNumberHeading;
  } else if (ARow <= 0 || rec.cell_column <= 0) {
    if (ARow == 0) {
      rec.fixed_cell = true;
      rec.data_kind = TDataKind::Text;
      rec.text = rec.caption;
    } else if (ACol == 0) {
      FillLeftmostColumn(rec, ARow);
    }
  }
  rec.main_column = MainWordColumn() == rec.cell_column;

  ARow -= 1;
  rec.in_data = ARow >= 0 && ARow < OverallCount() + Count() + ColumnTotalRows;
  // Rows outside the data return here with ARow lowered by one only; the total rows have not been
  // taken off.
  if (!rec.in_data) return rec;

  if (ShowColumnTotals && ARow < ColumnTotalRows) {
    // The row-number column keeps its label on these rows.
    if (!rec.fixed_cell) FillColumnTotalRow(rec, ARow);
  } else if (ARow - ColumnTotalRows < Count()) {
    // The displayed position passes through ConvertedForFrequency first, because FillEntryFeatures
    // needs an index into CurrentList and raises an error for one outside it.
    FillEntryFeatures(rec, ConvertedForFrequency(ARow - ColumnTotalRows, aGridKind));
  }
  ARow -= ColumnTotalRows;
  return rec;
}

void TQMBaseDataClass::FillLeftmostColumn(drawgrid_data_rec& rec, int32_t ARow) const {
  rec.fixed_cell = true;
  rec.data_kind = TDataKind::WholeNumber;
  rec.font_style = 0;
  rec.alignment = 2;
  rec.decimals = 0;
  // Numbers entries from 1 below the total rows: with five of them, grid row 6 shows 1.
  rec.value = static_cast<float>(ARow - ColumnTotalRows);
  if (fColumnTotalsComputed && rec.cell_column == 0 && ARow > 0 && ARow <= ColumnTotalRows) {
    rec.data_kind = TDataKind::Text;
    // The second argument is how many total rows remain for division shares once the fixed
    // statistics before kColumnTotalFirstDivision are taken off.
    rec.text = DescriptiveStatisticsLabel(ARow, ColumnTotalRows - kColumnTotalFirstDivision);
  }
}

void TQMBaseDataClass::FillEntryFeatures(drawgrid_data_rec& rec, int32_t i) const {
  if (i < 0 || i >= Count()) RaiseIndexError("trying to get Special Features index %d (Count = %d)", i, Count());
  const uint8_t flags = EntryFlags(i);
  // Without flags, the record keeps the values it was built with.
  if (flags == 0) return;
  if ((flags & ef_category_colour) && IsSetColumn(rec.cell_column)) {
    rec.back_colour = CurrentList[i]->GetCategory(rec.cell_column).background_colour;
    // A background colour of 0 counts as no colour, so the category then leaves the cell unmarked.
    rec.category_colour_set = rec.back_colour != 0;
  }
  rec.deleted = flags & ef_deleted;
  rec.joined_elsewhere = flags & ef_joined_elsewhere;
  rec.has_joined = flags & ef_has_joined;
  rec.matched = flags & ef_matched;
  // Mark 1 wins when both mark flags are set.
  if (flags & ef_mark1)
    rec.mark = 1;
  else if (flags & ef_mark2)
    rec.mark = 2;
  if (flags & ef_extra_fonts) rec.extra_fonts = GetExtraFontList(i);
}

void TQMBaseDataClass::FillColumnTotalRow(drawgrid_data_rec& rec, int32_t row) const {
  // row counts from 0 in the layout ComputeColumnTotals stores: sum, maximum, minimum, mean,
  // deviation, then division shares.
  if (!rec.is_numeric || row >= kColumnTotalValues) return;
  rec.min_shown = -99999.0f;
  rec.value = rec.column_totals[row];
  if (row < 3)
    rec.decimals = 0;
  else
    rec.decimals = std::max<uint8_t>(rec.decimals, 1);
  SetDDT_Type(rec);
}

// Builds tab-separated "caption: value" pieces, starting at column 1 to pass over the row numbers.
// A cell of a kind not handled below contributes its caption alone.
std::u16string TQMBaseDataClass::EntryDetailsAsString(int32_t index) {
  std::u16string details;
  for (int32_t col = 1; col < fGridHeadings->Count(); ++col) {
    const grid_head_type32 h = fGridHeadings->GetHeading(col);
    // Hidden columns and those narrower than 3 are left out, separator included.
    if (!h.visible || h.width < 3) continue;
    int32_t row = index + 1;
    const drawgrid_data_rec rec = DrawgridDataRec(col, row, BaseGridKind, true);
    std::u16string piece = h.caption;
    switch (rec.data_kind) {
      case TDataKind::Text:
        piece += u": " + rec.prefix + rec.text + rec.suffix;
        break;
      case TDataKind::WholeNumber:
      case TDataKind::Decimal:
        piece += u": " + platform::FormattedWithDecimals(rec.value, h.decimals, true);
        break;
      case TDataKind::Date:
        piece += u": " + platform::JulianToStringRemovingConst(
                             rec.julian_date, static_cast<platform::TTimeLinePlotbase>(h.date_basis));
        break;
      default:
        break;
    }
    if (!details.empty()) details += u'\t';
    details += piece;
  }
  return details;
}

}  // namespace qm::datamodel
