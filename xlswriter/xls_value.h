// The value a cell holds: a tagged value over every kind a caller can hand
// to a cell. A cell keeps empty and null values, signed and unsigned
// integers up to 32 bits, signed 64-bit integers, single and double floats,
// currency, dates, Booleans and text (8-bit, OLE and UTF-16); it refuses
// the other kinds (error values, interfaces, decimals, unsigned 64-bit
// integers, arrays and references), which exist here so that the refusal
// has something to refuse.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/rt/datetime.h"

namespace qm::xlswriter {

// 1 March 1900 in days since 30 December 1899: the file format counts a
// 29 February 1900 before it, so serials of earlier dates are one lower.
inline constexpr platform::TDateTime kFirstOfMarch1900 = 61;

enum class TVarType : uint8_t {
  varEmpty,  // unassigned
  varNull,
  varSmallint,  // int16
  varInteger,   // int32
  varSingle,
  varDouble,
  varCurrency,
  varDate,
  varOleStr,
  varDispatch,
  varError,
  varBoolean,
  varUnknown,
  varDecimal,
  varShortInt,  // int8
  varByte,      // uint8
  varWord,      // uint16
  varLongWord,  // uint32
  varInt64,
  varUInt64,
  varString,  // 8-bit text in the library code page
  varUString,
  varArray,
  varByRef,
};

// Money with four decimals: the amount times 10,000.
struct TCurrency {
  int64_t fScaled = 0;
  double AsDouble() const { return static_cast<double>(fScaled) / 10000.0; }
  bool operator==(const TCurrency&) const = default;
};

// True for the kinds a cell keeps.
bool IsCellValueType(TVarType Kind);

class TCellValue {
public:
  // Empty (unassigned).
  TCellValue() = default;

  TCellValue(int8_t V) : fType(TVarType::varShortInt), fData(int64_t{V}) {}
  TCellValue(uint8_t V) : fType(TVarType::varByte), fData(int64_t{V}) {}
  TCellValue(int16_t V) : fType(TVarType::varSmallint), fData(int64_t{V}) {}
  TCellValue(uint16_t V) : fType(TVarType::varWord), fData(int64_t{V}) {}
  TCellValue(int32_t V) : fType(TVarType::varInteger), fData(int64_t{V}) {}
  TCellValue(uint32_t V) : fType(TVarType::varLongWord), fData(int64_t{V}) {}
  TCellValue(int64_t V) : fType(TVarType::varInt64), fData(V) {}
  TCellValue(uint64_t V) : fType(TVarType::varUInt64), fData(V) {}
  TCellValue(float V) : fType(TVarType::varSingle), fData(double{V}) {}
  TCellValue(double V) : fType(TVarType::varDouble), fData(V) {}
  TCellValue(bool V) : fType(TVarType::varBoolean), fData(V) {}
  TCellValue(TCurrency V) : fType(TVarType::varCurrency), fData(V.fScaled) {}
  TCellValue(std::u16string V) : fType(TVarType::varUString), fData(std::move(V)) {}
  TCellValue(const char16_t* V) : TCellValue(std::u16string(V)) {}
  // 8-bit text in the library code page.
  TCellValue(std::string V) : fType(TVarType::varString), fData(std::move(V)) {}
  TCellValue(const char* V) : TCellValue(std::string(V)) {}

  static TCellValue Null() { return OfType(TVarType::varNull); }
  static TCellValue Date(platform::TDateTime V);
  static TCellValue OleStr(std::u16string V);
  // A value of a kind that carries nothing this library reads: empty,
  // null, and the refused kinds error, dispatch, unknown, decimal, array
  // and reference.
  static TCellValue OfType(TVarType Kind);

  TVarType VarType() const { return fType; }
  bool IsEmpty() const { return fType == TVarType::varEmpty; }
  bool IsNull() const { return fType == TVarType::varNull; }
  bool IsDate() const { return fType == TVarType::varDate; }
  bool IsBoolean() const { return fType == TVarType::varBoolean; }
  // 8-bit, OLE or UTF-16 text.
  bool IsString() const;
  // Integers of every width, single, double and currency.
  bool IsNumeric() const;

  // The number a numeric, date or Boolean value stands for (currency in
  // units, dates in days since 1899-12-30, True as 1); 0 for other kinds.
  double AsDouble() const;
  bool AsBoolean() const { return AsDouble() != 0; }
  // The text of an 8-bit string value; empty for other kinds.
  const std::string& AnsiText() const;
  // The text of an OLE or UTF-16 string value; empty for other kinds.
  const std::u16string& WideText() const;
  // Characters of a string value (8-bit text counts one per byte); 0 for
  // other kinds.
  size_t TextLength() const;

  // Same kind and same value.
  bool operator==(const TCellValue&) const = default;

private:
  using TPayload = std::variant<std::monostate, int64_t, uint64_t, double, bool, std::string, std::u16string>;
  TCellValue(TVarType Kind, TPayload Data) : fType(Kind), fData(std::move(Data)) {}

  TVarType fType = TVarType::varEmpty;
  TPayload fData;
};

}  // namespace qm::xlswriter
