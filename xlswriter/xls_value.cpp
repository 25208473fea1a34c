// The value a cell holds: kinds, conversions and the kinds a cell keeps.
#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

// Sorts value kinds and reads a value's payload as a number or as text. The kind tag and the
// payload are kept apart, and several kinds share one payload type: currency sits in int64_t
// beside the integers, and dates sit in double beside the floats. So the kind tests look at the
// tag, while the readers take the payload type that is present and fall back to 0 or an empty text
// when theirs is not.
bool IsCellValueType(TVarType Kind) {
  switch (Kind) {
    case TVarType::varEmpty:
    case TVarType::varNull:
    case TVarType::varSmallint:
    case TVarType::varInteger:
    case TVarType::varInt64:
    case TVarType::varShortInt:
    case TVarType::varByte:
    case TVarType::varWord:
    case TVarType::varLongWord:
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varCurrency:
    case TVarType::varDate:
    case TVarType::varBoolean:
    case TVarType::varOleStr:
    case TVarType::varString:
    case TVarType::varUString:
      return true;
    case TVarType::varDispatch:
    case TVarType::varError:
    case TVarType::varUnknown:
    case TVarType::varDecimal:
    case TVarType::varUInt64:
    case TVarType::varArray:
    case TVarType::varByRef:
      return false;
  }
  // There is no default label, so a compiler can warn about a kind left out above; this line
  // answers for a tag outside the enumerators.
  return false;
}

TCellValue TCellValue::Date(platform::TDateTime V) { return TCellValue(TVarType::varDate, V); }

TCellValue TCellValue::OleStr(std::u16string V) { return TCellValue(TVarType::varOleStr, std::move(V)); }

TCellValue TCellValue::OfType(TVarType Kind) { return TCellValue(Kind, std::monostate{}); }

bool TCellValue::IsString() const {
  return fType == TVarType::varString || fType == TVarType::varOleStr || fType == TVarType::varUString;
}

// varUInt64 counts as a number here although a cell refuses it; dates and Booleans do not count,
// yet AsDouble still reads them.
bool TCellValue::IsNumeric() const {
  switch (fType) {
    case TVarType::varSmallint:
    case TVarType::varInteger:
    case TVarType::varInt64:
    case TVarType::varShortInt:
    case TVarType::varByte:
    case TVarType::varWord:
    case TVarType::varLongWord:
    case TVarType::varUInt64:
    case TVarType::varSingle:
    case TVarType::varDouble:
    case TVarType::varCurrency:
      return true;
    default:
      return false;
  }
}

double TCellValue::AsDouble() const {
  // Tested before the plain int64_t branch, which would skip the scaling: a stored 12345 is 1.2345
  // here, not 12345.
  if (fType == TVarType::varCurrency) return TCurrency{std::get<int64_t>(fData)}.AsDouble();
  if (const auto* i = std::get_if<int64_t>(&fData)) return static_cast<double>(*i);
  if (const auto* u = std::get_if<uint64_t>(&fData)) return static_cast<double>(*u);
  if (const auto* d = std::get_if<double>(&fData)) return *d;
  if (const auto* b = std::get_if<bool>(&fData)) return *b ? 1.0 : 0.0;
  return 0;
}

const std::string& TCellValue::AnsiText() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  const auto* s = std::get_if<std::string>(&fData);
  return s ? *s : kNone;
}

const std::u16string& TCellValue::WideText() const {
  static const std::u16string kNone;
  const auto* s = std::get_if<std::u16string>(&fData);
  return s ? *s : kNone;
}

size_t TCellValue::TextLength() const {
  if (const auto* s = std::get_if<std::string>(&fData)) return s->size();
  if (const auto* w = std::get_if<std::u16string>(&fData)) return w->size();
  return 0;
}

}  // namespace qm::xlswriter
