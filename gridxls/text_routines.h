// Small text routines the engine and the grid bridge share beside the
// locale ones (locale_settings.h): upper-casing for name matching, dates
// formatted under either date system, moved cell ranges, an empty defined
// name, and a cell value as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gridxls/file_values.h"
#include "gridxls/locale_settings.h"
#include "gridxls/xls_types.h"
#include "gridxls/xls_variant.h"

namespace qm::gridxls {

// Days from 1899-12-30 to 1904-01-01: what a serial of the 1904 date
// system needs added.
inline constexpr double kDays1904Offset = 1462;

// Every character upper-cased one for one, whatever the script.
std::u16string WideUpper(std::u16string_view Text);

// Value (days since 1899-12-30, or since 1904-01-01 when Dates1904) shown
// with a date-time format ("yyyy-mm-dd hh:nn" and the like); "##" when the
// value lies outside the years 1 to 9999.
std::u16string FormatDateTime1904(std::u16string_view Format, bool Dates1904, double Value,
                                  const TLocaleSettings* Settings = nullptr);

TXlsCellRange OffsetRange(const TXlsCellRange& Range, int32_t RowOffset, int32_t ColOffset);

// No name, no formula, option flags 0, global.
TXlsNamedRange EmptyNamedRange();

inline std::u16string VariantToText(const TXlsVariant& Value) { return VarToText(Value); }

}  // namespace qm::gridxls
