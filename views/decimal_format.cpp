// DecimalFormatIt by data kind.
#include "views/decimal_format.h"

#include "platform/rt/datetime.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "platform/text/case_mapping.h"

namespace qm::views {

namespace {

using datamodel::TDataKind;

// Turns a cell's display record into text, choosing the method by data kind and writing the result
// back into the same record. Number kinds go through one formatter, while plot and time-line cells
// use the context's callbacks or a bracketed resource text.
enum TCaseStyle : uint8_t { csUpper = 0, csTitle = 1, csLower = 2 };

void ChangeCase(TGridCellRec& aData, uint32_t lcid) {
  switch (aData.case_style) {
    case csUpper:
      aData.text = platform::UpperCased(aData.text, lcid);
      break;
    case csTitle:
      aData.text = platform::TitleCasedString(aData.text, lcid);
      break;
    case csLower:
      aData.text = platform::LowerCased(aData.text, lcid);
      break;
    default:  // as in the source
      break;
  }
}

std::u16string Described(std::string_view resource) { return u"(" + platform::ResourceText(resource) + u")"; }

std::u16string FormattedNumber(const TGridCellRec& aData, const TCellFormatContext& context) {
  // An export turns the separators off even when the context asks for them.
  const bool thousands = context.separating_thousands && !context.doing_excel;
  std::u16string text = platform::FormattedWithDecimals(aData.value, aData.decimals, thousands);
  // Only the sign is added and the value is not scaled here: 12.5 with one decimal shows as 12.5%.
  if (aData.as_percent) text += u'%';
  return text;
}

}  // namespace

void DecimalFormatIt(TGridCellRec& aData, int32_t ARow, const TCellFormatContext& context) {
  if (ARow == 0 && aData.alignment >= 4 && aData.alignment <= 7) aData.alignment = kAlignCentred;
  switch (aData.data_kind) {
    case TDataKind::Text:
      // Rows before fixed_rows keep their own case, so headings are not recased.
      if (ARow >= context.fixed_rows && aData.case_change != 0) ChangeCase(aData, context.lcid);
      break;
    case TDataKind::WholeNumber:
    case TDataKind::Decimal:
      // A value equal to min_shown is still shown; with a minimum of 1, a 0 leaves the cell blank.
      aData.text = aData.value >= aData.min_shown ? FormattedNumber(aData, context) : std::u16string();
      break;
    case TDataKind::PlotData:
      aData.text = context.for_statusbar && context.plot_data_as_string
                       ? context.plot_data_as_string(aData)
                       : Described("_QMPLotData");
      break;
    case TDataKind::Date:
      // The record becomes a text record, so formatting it again keeps this text instead of
      // working it out from the date.
      aData.data_kind = TDataKind::Text;
      aData.text = aData.julian_date != 0
                       ? platform::JulianToStringRemovingConst(
                             aData.julian_date, static_cast<platform::TTimeLinePlotbase>(aData.date_basis))
                       : u"??";
      break;
    case TDataKind::TimeLine:
      aData.text = context.for_statusbar && context.timeline_data_as_string ? context.timeline_data_as_string(aData)
                                                                           : Described("_QMTimeLineData");
      break;
  }
}

}  // namespace qm::views
