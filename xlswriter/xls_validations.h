// TCellValidations: the data-validation rules of a sheet, in the order
// they were added (the order the writer gives them their DV records).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xlswriter/xls_cell_validation.h"

namespace qm::xlswriter {

class TSheet;

class TCellValidations {
 public:
  explicit TCellValidations(TSheet* ASheet) : FSheet(ASheet) {}
  TCellValidations(const TCellValidations&) = delete;
  TCellValidations& operator=(const TCellValidations&) = delete;

  TSheet* Sheet() const { return FSheet; }
  int Count() const { return static_cast<int>(FValidations.size()); }
  // Throws EListError outside 0..Count-1.
  TCellValidation& GetItem(int Index) const;

  // A rule of any type but the two list types, with InCellDropdown True
  // and one area. The list types throw Exception ("Use AddListValidation
  // method for list validations." or "Use AddExplicitListValidation method
  // for list validations.") and add nothing.
  TCellValidation& AddValidation(TCellValidationType ValidationType, TCellValidationOperation Operation,
                                 const std::string& Expression1, const std::string& Expression2,
                                 bool AllowBlank, bool ShowInputMessage, bool ShowErrorMessage,
                                 TCellValidationErrorStyle ErrorStyle, const std::u16string& InputTitle,
                                 const std::u16string& InputMessage, const std::u16string& ErrorTitle,
                                 const std::u16string& ErrorMessage, uint16_t AreaRowFrom,
                                 uint16_t AreaRowTo, uint8_t AreaColumnFrom, uint8_t AreaColumnTo);
  // A cvtInList rule whose allowed values are the cells ListAreaFormula
  // names.
  TCellValidation& AddListValidation(const std::string& ListAreaFormula, bool AllowBlank,
                                     bool InCellDropdown, bool ShowInputMessage, bool ShowErrorMessage,
                                     TCellValidationErrorStyle ErrorStyle, const std::u16string& InputTitle,
                                     const std::u16string& InputMessage, const std::u16string& ErrorTitle,
                                     const std::u16string& ErrorMessage, uint16_t AreaRowFrom,
                                     uint16_t AreaRowTo, uint8_t AreaColumnFrom, uint8_t AreaColumnTo);
  // A cvtInExplicitList rule of the values in ListValues, separated there
  // by ListSeparator and in the rule by the library list separator.
  TCellValidation& AddExplicitListValidation(const std::string& ListValues, const std::string& ListSeparator,
                                             bool AllowBlank, bool InCellDropdown, bool ShowInputMessage,
                                             bool ShowErrorMessage, TCellValidationErrorStyle ErrorStyle,
                                             const std::u16string& InputTitle, const std::u16string& InputMessage,
                                             const std::u16string& ErrorTitle,
                                             const std::u16string& ErrorMessage, uint16_t AreaRowFrom,
                                             uint16_t AreaRowTo, uint8_t AreaColumnFrom, uint8_t AreaColumnTo);
  // Appends a rule made elsewhere (the reader's).
  TCellValidation& AddItem(std::unique_ptr<TCellValidation> V);

 private:
  TSheet* FSheet;
  std::vector<std::unique_ptr<TCellValidation>> FValidations;
};

}  // namespace qm::xlswriter
