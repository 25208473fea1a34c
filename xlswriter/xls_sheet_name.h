// The rule a sheet name must follow. A workbook whose sheet names break the
// file format's rule is reported damaged or has its sheets renamed when it
// is opened, so names are checked when they are given, not when written.
#pragma once

#include <cstddef>
#include <string_view>

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

inline constexpr size_t kMaxSheetNameLength = 31;

// The form of a name, without regard to other sheets:
// EXLS_BADSHEETNAMELENGTH for an empty name or one longer than
// kMaxSheetNameLength UTF-16 units; EXLS_BADSHEETNAME for a name of blanks
// and control characters only, a name holding one of : \ / ? * [ ], or a
// name that begins or ends with an apostrophe; else EXLS_NOERROR.
TXLSErrorCode SheetNameFormError(std::u16string_view AName);

// Names of sheets, and names of ranges, are equal without regard to letter
// case.
bool SameNameIgnoringCase(std::u16string_view A, std::u16string_view B);

}  // namespace qm::xlswriter
