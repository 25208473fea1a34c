// Upper-casing, date formatting under either date system, and the small
// range and name helpers.
#include "gridxls/text_routines.h"

#include "gridxls/number_format_runtime.h"
#include "platform/text/case_mapping.h"

namespace qm::gridxls {

// Stateless helpers: upper-casing goes straight to the platform, ranges move by plain addition,
// and dates of both systems are brought to one day count before a single formatter sees them.
std::u16string WideUpper(std::u16string_view Text) { return platform::WideUpperCase(Text); }

std::u16string FormatDateTime1904(std::u16string_view Format, bool Dates1904, double Value,
                                  const TLocaleSettings* Settings) {
  // Serial 0 of the 1904 system goes in as 1462; null Settings mean the user's own.
  const std::optional<std::u16string> text = FormatDateTimePattern(
      Format, Dates1904 ? Value + kDays1904Offset : Value, Settings != nullptr ? *Settings : UserFormatSettings());
  return text ? *text : u"##";
}

TXlsCellRange OffsetRange(const TXlsCellRange& Range, int32_t RowOffset, int32_t ColOffset) {
  return {Range.Left + ColOffset, Range.Top + RowOffset, Range.Right + ColOffset, Range.Bottom + RowOffset};
}

TXlsNamedRange EmptyNamedRange() { return {}; }

}  // namespace qm::gridxls
