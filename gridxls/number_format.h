// Rendering a value the way a spreadsheet number format shows it: the
// format is split into its sections, the section for the value is chosen
// (by sign or by the sections' own conditions), and that section is
// translated piece by piece into float and date-time patterns.
//
// "AM/PM" is taken as a whole before its letters could count as months or
// minutes, so "hh:mm AM/PM" shows a time only, on a 12-hour clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gridxls/locale_settings.h"
#include "gridxls/xls_variant.h"

namespace qm::gridxls {

// A colour with red in the low byte.
using TXlsColor = uint32_t;

struct TFormattedValue {
  std::u16string Text;
  bool HasDate = false;
  bool HasTime = false;
};

// Color is changed only when the chosen section names a colour. Settings
// default to the user's; dates and times always use the user's.
TFormattedValue XlsFormatValue(const TXlsVariant& Value, std::u16string_view Format, bool Dates1904,
                               TXlsColor& Color, const TLocaleSettings* Settings = nullptr);

// Whether Format shows a date or a time (judged by rendering 10 with it).
bool HasXlsDateTime(std::u16string_view Format, bool& HasDate, bool& HasTime,
                    const TLocaleSettings* Settings = nullptr);

}  // namespace qm::gridxls
