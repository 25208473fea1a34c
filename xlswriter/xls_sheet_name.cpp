// The sheet-name rule.
#include "xlswriter/xls_sheet_name.h"

#include <algorithm>

#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Tests a name's form in a fixed order, length first, so that the first rule broken decides the
// code returned, and compares two names by their lower-case forms.
constexpr std::u16string_view kForbiddenCharacters = u":\\/?*[]";

bool IsBlankOrControl(char16_t C) { return C <= u' '; }

}  // namespace

TXLSErrorCode SheetNameFormError(std::u16string_view AName) {
  if (AName.empty() || AName.size() > kMaxSheetNameLength)
    return TXLSErrorCode::EXLS_BADSHEETNAMELENGTH;
  // One character above U+0020 is enough to pass, so "a b" is accepted.
  if (std::all_of(AName.begin(), AName.end(), IsBlankOrControl))
    return TXLSErrorCode::EXLS_BADSHEETNAME;
  if (AName.find_first_of(kForbiddenCharacters) != std::u16string_view::npos)
    return TXLSErrorCode::EXLS_BADSHEETNAME;
  // front and back need a non-empty name, which the length test ensures.
  if (AName.front() == u'\'' || AName.back() == u'\'') return TXLSErrorCode::EXLS_BADSHEETNAME;
  return TXLSErrorCode::EXLS_NOERROR;
}

bool SameNameIgnoringCase(std::u16string_view A, std::u16string_view B) {
  return A.size() == B.size() && WideLowerCase(A) == WideLowerCase(B);
}

}  // namespace qm::xlswriter
