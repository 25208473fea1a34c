// The fixed texts of the library's error codes and the building of messages.
#include "xlswriter/xls_error.h"

#include <array>

namespace qm::xlswriter {

namespace {

// The position in the table is the numeric value of the code, so the order must follow
// TXLSErrorCode: code 5 gives "Invalid row or column number." A new code needs its text at the
// matching place and a larger array size.
constexpr std::array<std::string_view, 17> kErrorTexts = {
    "",
    "Buffer size is too small.",
    "Stream not found: %s. File format is not Excel 97 or higher.",
    "Invalid cell value or type.",
    "Invalid cell property value.",
    "Invalid row or column number.",
    "Invalid or duplicated sheet name.",
    "Sheet name must have a length 1..255.",
    "Invalid formula.",
    "Invalid function in formula: %s.",
    "String constants in formula must have a length 0..255.",
    "Invalid range name: %s.",
    "There are no sheets in the workbook.",
    "Formula not recognized.",
    "Invalid data. Error in link table.",
    "Invalid data. Error in drawing stream.",
    "Invalid data. Error in hyperlink.",
};

}  // namespace

EListError::EListError(int64_t index)
    : Exception("List index (" + std::to_string(index) + ") out of bounds") {}

std::string_view XLSErrorText(TXLSErrorCode ACode) {
  // The signed type lets the check catch negative values as well as those from 17 up.
  const auto index = static_cast<int32_t>(ACode);
  if (index < 0 || index >= static_cast<int32_t>(kErrorTexts.size())) return {};
  return kErrorTexts[static_cast<size_t>(index)];
}

EXLSError::EXLSError(TXLSErrorCode ACode)
    : EXLSError(ACode, std::string(XLSErrorText(ACode))) {}

// Takes the message as given; CreateFmt and CreateWithText finish their text before calling it.
EXLSError::EXLSError(TXLSErrorCode ACode, const std::string& message)
    : Exception(message), FErrorCode(ACode) {}

EXLSError EXLSError::CreateFmt(TXLSErrorCode ACode, std::string_view Arg) {
  std::string message(XLSErrorText(ACode));
  // Only the first "%s" is replaced: EXLS_INVALIDNAME with "Total" gives "Invalid range name:
  // Total."
  const size_t placeholder = message.find("%s");
  if (placeholder != std::string::npos) message.replace(placeholder, 2, Arg);
  return EXLSError(ACode, message);
}

// EXLS_BADFORMULA with "A1+" gives "Invalid formula. A1+". The space is added even when Text is
// empty.
EXLSError EXLSError::CreateWithText(TXLSErrorCode ACode,
                                    std::string_view Text) {
  std::string message(XLSErrorText(ACode));
  message += ' ';
  message += Text;
  return EXLSError(ACode, message);
}

}  // namespace qm::xlswriter
