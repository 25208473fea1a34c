// TCellValidation: one data-validation rule of a sheet: what the cells of
// its areas may hold, the prompt shown when one of them is selected and the
// message shown when a wrong entry is made.
//
// The rule is plain data; the list of a sheet's rules is TCellValidations
// (xls_validations.h), the coding of a rule as a DV record body is in
// xls_cell_validation_record.h.
#pragma once

#include <string>

#include "xlswriter/xls_rects.h"

namespace qm::xlswriter {

enum class TCellValidationType {
  cvtNone,
  cvtIsInteger,
  cvtIsNumber,
  cvtInList,          // the cells of a range hold the allowed values
  cvtInExplicitList,  // the allowed values are written in the rule
  cvtIsDate,
  cvtIsTime,
  cvtTextLength,
  cvtCustomFormula,
};

enum class TCellValidationOperation {
  cvoNone,
  cvoBetween,
  cvoNotBetween,
  cvoEqual,
  cvoNotEqual,
  cvoGT,
  cvoLT,
  cvoGTE,
  cvoLTE,
};

enum class TCellValidationErrorStyle { cveStop, cveWarning, cveInfo };

class TCellValidation {
 public:
  TCellValidationType ValidationType = TCellValidationType::cvtNone;
  TCellValidationOperation ValidationOperation = TCellValidationOperation::cvoNone;
  TCellValidationErrorStyle ErrorStyle = TCellValidationErrorStyle::cveStop;
  bool ShowInputMessage = true;
  bool ShowErrorMessage = true;
  bool AllowBlank = true;
  bool InCellDropdown = true;
  std::u16string InputTitle;
  std::u16string InputMessage;
  std::u16string ErrorTitle;
  std::u16string ErrorMessage;
  // Formula texts (8-bit, library code page): the operands, or the list.
  std::string Expression1;
  std::string Expression2;

  // The areas the rule applies to; the first one's top-left cell is the
  // base of the rule's relative references.
  TRangeRects& Rects() { return FRects; }
  const TRangeRects& Rects() const { return FRects; }

 private:
  TRangeRects FRects;
};

}  // namespace qm::xlswriter
