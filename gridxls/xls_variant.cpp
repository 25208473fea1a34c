// Conversions of cell values for the record setters and their messages.
#include "gridxls/xls_variant.h"

#include <charconv>

#include "gridxls/biff_fields.h"

namespace qm::gridxls {

namespace {

// to_chars ignores the locale and writes no terminating zero, so the length comes from result.ptr.
// It picks the shorter notation: 0.1 gives "0.1", but 100000 gives "1e+05".
std::u16string ShortestDecimal(double Value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return CompressedToWide(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace

bool VarIsNumeric(const TXlsVariant& V) {
  return std::holds_alternative<double>(V) || std::holds_alternative<TXlsDate>(V);
}

// Texts and booleans are not converted: "12" and true both give 0. Call VarIsNumeric first where a
// real zero matters.
double VarToDouble(const TXlsVariant& V) {
  if (const double* number = std::get_if<double>(&V)) return *number;
  if (const TXlsDate* date = std::get_if<TXlsDate>(&V)) return date->Serial;
  return 0;
}

std::u16string VarToText(const TXlsVariant& V) {
  if (VarIsNumeric(V)) return ShortestDecimal(VarToDouble(V));
  if (const std::u16string* text = std::get_if<std::u16string>(&V)) return *text;
  if (const bool* flag = std::get_if<bool>(&V)) return *flag ? u"True" : u"False";
  return {};
}

}  // namespace qm::gridxls
