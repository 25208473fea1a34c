// The rule list of a sheet: the three ways of adding a rule by its values,
// and the adding of rules read from a file.
#include "xlswriter/xls_validations.h"

#include <stdexcept>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// What every added rule is given, in the order of the add functions.
struct TRuleTexts {
  // References only, to spare copies: the struct is built inside the call to MakeRule, which
  // copies the texts into the rule. It must not be kept beyond that call.
  const std::u16string& InputTitle;
  const std::u16string& InputMessage;
  const std::u16string& ErrorTitle;
  const std::u16string& ErrorMessage;
};

// The one place where a rule's fields are filled, shared by the three add functions. The four
// flags are adjacent and of the same type, so the compiler will not notice two of them swapped;
// keep the order of the calls and of this list together.
std::unique_ptr<TCellValidation> MakeRule(TCellValidationType AType, TCellValidationOperation AOperation,
                                          const std::string& AExpression1, const std::string& AExpression2,
                                          bool AAllowBlank, bool AInCellDropdown, bool AShowInputMessage,
                                          bool AShowErrorMessage, TCellValidationErrorStyle AErrorStyle,
                                          const TRuleTexts& ATexts, uint16_t ARowFrom, uint16_t ARowTo,
                                          uint8_t AColumnFrom, uint8_t AColumnTo) {
  auto Rule = std::make_unique<TCellValidation>();
  Rule->ValidationType = AType;
  Rule->ValidationOperation = AOperation;
  Rule->Expression1 = AExpression1;
  Rule->Expression2 = AExpression2;
  Rule->AllowBlank = AAllowBlank;
  Rule->InCellDropdown = AInCellDropdown;
  Rule->ShowInputMessage = AShowInputMessage;
  Rule->ShowErrorMessage = AShowErrorMessage;
  Rule->ErrorStyle = AErrorStyle;
  Rule->InputTitle = ATexts.InputTitle;
  Rule->InputMessage = ATexts.InputMessage;
  Rule->ErrorTitle = ATexts.ErrorTitle;
  Rule->ErrorMessage = ATexts.ErrorMessage;
  // Both rows come first, then both columns, not corner by corner. The parameter types already
  // confine rows to 0..65535 and columns to 0..255.
  Rule->Rects().AddRect(ARowFrom, ARowTo, AColumnFrom, AColumnTo);
  return Rule;
}

// Puts a single character in place of each whole AOld, which may be longer: "a;;b;;c" with ";;"
// and ',' gives "a,b,c". An empty AOld returns the text unchanged, since searching for it would
// never advance.
std::string ReplaceAll(const std::string& AText, const std::string& AOld, char ANew) {
  if (AOld.empty()) return AText;
  std::string Result;
  size_t From = 0;
  for (size_t At = AText.find(AOld); At != std::string::npos; At = AText.find(AOld, From)) {
    Result.append(AText, From, At - From);
    Result += ANew;
    From = At + AOld.size();
  }
  // Adds what follows the last match, or the whole text when there was none.
  Result.append(AText, From);
  return Result;
}

}  // namespace

TCellValidation& TCellValidations::GetItem(int Index) const {
  // The range is checked while Index is still signed; after the cast a negative index would be a
  // huge one.
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return *FValidations[static_cast<size_t>(Index)];
}

TCellValidation& TCellValidations::AddValidation(
    TCellValidationType ValidationType, TCellValidationOperation Operation, const std::string& Expression1,
    const std::string& Expression2, bool AllowBlank, bool ShowInputMessage, bool ShowErrorMessage,
    TCellValidationErrorStyle ErrorStyle, const std::u16string& InputTitle, const std::u16string& InputMessage,
    const std::u16string& ErrorTitle, const std::u16string& ErrorMessage, uint16_t AreaRowFrom,
    uint16_t AreaRowTo, uint8_t AreaColumnFrom, uint8_t AreaColumnTo) {
  // Both list types are turned away before a rule is made, so the list stays as it was. Their own
  // functions fix the operation to cvoNone and leave the second expression empty, which this
  // function would leave to the caller.
  if (ValidationType == TCellValidationType::cvtInList)
    throw Exception("Use AddListValidation method for list validations.");
  if (ValidationType == TCellValidationType::cvtInExplicitList)
    throw Exception("Use AddExplicitListValidation method for list validations.");
  // The literal true is InCellDropdown, which this function does not offer as a parameter.
  return AddItem(MakeRule(ValidationType, Operation, Expression1, Expression2, AllowBlank, true, ShowInputMessage,
                          ShowErrorMessage, ErrorStyle, {InputTitle, InputMessage, ErrorTitle, ErrorMessage},
                          AreaRowFrom, AreaRowTo, AreaColumnFrom, AreaColumnTo));
}

TCellValidation& TCellValidations::AddListValidation(
    const std::string& ListAreaFormula, bool AllowBlank, bool InCellDropdown, bool ShowInputMessage,
    bool ShowErrorMessage, TCellValidationErrorStyle ErrorStyle, const std::u16string& InputTitle,
    const std::u16string& InputMessage, const std::u16string& ErrorTitle, const std::u16string& ErrorMessage,
    uint16_t AreaRowFrom, uint16_t AreaRowTo, uint8_t AreaColumnFrom, uint8_t AreaColumnTo) {
  // The formula becomes the first expression exactly as passed; nothing here parses it.
  return AddItem(MakeRule(TCellValidationType::cvtInList, TCellValidationOperation::cvoNone, ListAreaFormula, "",
                          AllowBlank, InCellDropdown, ShowInputMessage, ShowErrorMessage, ErrorStyle,
                          {InputTitle, InputMessage, ErrorTitle, ErrorMessage}, AreaRowFrom, AreaRowTo,
                          AreaColumnFrom, AreaColumnTo));
}

TCellValidation& TCellValidations::AddExplicitListValidation(
    const std::string& ListValues, const std::string& ListSeparator, bool AllowBlank, bool InCellDropdown,
    bool ShowInputMessage, bool ShowErrorMessage, TCellValidationErrorStyle ErrorStyle,
    const std::u16string& InputTitle, const std::u16string& InputMessage, const std::u16string& ErrorTitle,
    const std::u16string& ErrorMessage, uint16_t AreaRowFrom, uint16_t AreaRowTo, uint8_t AreaColumnFrom,
    uint8_t AreaColumnTo) {
  // The separator is swapped once, with the library setting in force at this moment, so a later
  // SetXLSListSeparator does not reach rules already added. While that setting is still 0,
  // "red;green" split by ";" is stored with a zero byte between the words, so the expression's
  // length must come from the string's size.
  return AddItem(MakeRule(TCellValidationType::cvtInExplicitList, TCellValidationOperation::cvoNone,
                          ReplaceAll(ListValues, ListSeparator, XLSListSeparator()), "", AllowBlank,
                          InCellDropdown, ShowInputMessage, ShowErrorMessage, ErrorStyle,
                          {InputTitle, InputMessage, ErrorTitle, ErrorMessage}, AreaRowFrom, AreaRowTo,
                          AreaColumnFrom, AreaColumnTo));
}

TCellValidation& TCellValidations::AddItem(std::unique_ptr<TCellValidation> V) {
  // Refusing null here keeps every element of the list set, which GetItem relies on when it
  // dereferences without a check.
  if (!V) throw std::invalid_argument("TCellValidations::AddItem of no rule");
  FValidations.push_back(std::move(V));
  // V is empty after the move, so the reference is taken from the list. It stays valid when more
  // rules are added, because the vector moves only the pointers and not the rules.
  return *FValidations.back();
}

}  // namespace qm::xlswriter
