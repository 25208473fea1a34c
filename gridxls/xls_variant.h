// TXlsVariant: the value a cell holds or is given, in the kinds the cell
// records and the cell store tell apart: nothing (empty), null, a number, a
// date serial, a text and a boolean. Integers of every width arrive as
// numbers; an error cell reads as the text of its error code.
#pragma once

#include <string>
#include <variant>

namespace qm::gridxls {

struct TXlsNull {
  bool operator==(const TXlsNull&) const = default;
};

// Days since 1899-12-30, as a date value rather than a plain number.
struct TXlsDate {
  double Serial = 0;
  bool operator==(const TXlsDate&) const = default;
};

using TXlsVariant = std::variant<std::monostate, TXlsNull, double, TXlsDate, std::u16string, bool>;

inline bool VarIsEmpty(const TXlsVariant& V) { return std::holds_alternative<std::monostate>(V); }
inline bool VarIsNull(const TXlsVariant& V) { return std::holds_alternative<TXlsNull>(V); }
inline bool VarIsText(const TXlsVariant& V) { return std::holds_alternative<std::u16string>(V); }
// A number or a date.
bool VarIsNumeric(const TXlsVariant& V);
// The number of a number or date; 0 for any other kind.
double VarToDouble(const TXlsVariant& V);
// The value as text, for messages: empty for empty and null, the shortest
// decimal form that reads back as the same double for numbers and dates,
// "True"/"False" for booleans.
std::u16string VarToText(const TXlsVariant& V);

}  // namespace qm::gridxls
