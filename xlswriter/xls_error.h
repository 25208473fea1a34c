// The exceptions of the spreadsheet library.
//
// EXLSError is the one class the library raises for faults of the workbook
// model and of the file format; its message is the fixed English text of its
// TXLSErrorCode. Exception stands for the framework's general exception (the
// fixed texts of password lengths and hash-table sizes), EListError for a
// position outside one of the library's lists.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm::xlswriter {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message) {}
};

// "List index (n) out of bounds", as the framework's lists report it.
class EListError : public Exception {
 public:
  explicit EListError(int64_t index);
};

enum class TXLSErrorCode : int32_t {
  EXLS_NOERROR = 0,
  EXLS_NOTENOUGHBUFFER = 1,
  EXLS_STREAMNOTFOUND = 2,
  EXLS_BADCELLVALUE = 3,
  EXLS_BADCELLPROPERTY = 4,
  EXLS_BADROWCOL = 5,
  EXLS_BADSHEETNAME = 6,
  EXLS_BADSHEETNAMELENGTH = 7,
  EXLS_BADFORMULA = 8,
  EXLS_BADFORMULAFUNCTION = 9,
  EXLS_FMLASTRINGTOOLONG = 10,
  EXLS_INVALIDNAME = 11,
  EXLS_NOSHEETS = 12,
  EXLS_UNKNOWNFORMULA = 13,
  EXLS_INVALIDLINKTABLE = 14,
  EXLS_INVALIDDRAWING = 15,
  EXLS_INVALIDHLINK = 16,
};

// The message of a code; empty for EXLS_NOERROR and for values outside the
// table.
std::string_view XLSErrorText(TXLSErrorCode ACode);

class EXLSError : public Exception {
 public:
  // The code's text.
  explicit EXLSError(TXLSErrorCode ACode);

  // The code's text with Arg in place of its "%s" (codes 2, 9 and 11 carry
  // one); a text without "%s" is kept as it is. Arg is UTF-8 and is never
  // read as a format itself.
  static EXLSError CreateFmt(TXLSErrorCode ACode, std::string_view Arg);
  // The code's text, one space, then Text (UTF-8).
  static EXLSError CreateWithText(TXLSErrorCode ACode, std::string_view Text);

  TXLSErrorCode ErrorCode() const { return FErrorCode; }

 private:
  EXLSError(TXLSErrorCode ACode, const std::string& message);

  TXLSErrorCode FErrorCode;
};

// The faults several readers raise: malformed drawing data, and a formula
// that cannot be parsed.
[[noreturn]] inline void InvalidDrawing() { throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING); }
[[noreturn]] inline void BadFormula() { throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA); }

}  // namespace qm::xlswriter
