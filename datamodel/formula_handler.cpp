// Compiling formulas on first use and evaluating them row by row.
#include "datamodel/formula_handler.h"

#include "datamodel/formula_parser.h"

namespace qm::datamodel {

// Compiles a formula into a tree on first use and evaluates it for one row at a time. A syntax
// error is caught and kept as a message beside a null root, so that formula yields 1 while the
// others go on working.
TSubParse::TSubParse(std::u16string translated, std::u16string_view original) : TheString(std::move(translated)) {
  try {
    root = IntoTree(TheString);
  } catch (const TFormulaSyntaxError& e) {
    ErrorMessage = FormulaErrorMessage(original, e.code, {});
  }
}

double TSubParse::GetComputedValue(const TFormulaContext& context) const {
  return root == nullptr ? 1 : root->ValueOf(context);
}

double TParseFormulaHandler::GetComputedValue(int32_t which, TQMBaseDataClass& t, int32_t r) {
  current_string_num = which;
  if (which < 0 || which >= Count()) return 1;
  // New slots are null, which marks their formulas as not yet compiled.
  if (SubParseList.size() < Translated_Strings.size()) SubParseList.resize(Translated_Strings.size());
  std::unique_ptr<TSubParse>& formula = SubParseList[which];
  if (!formula) {
    const std::u16string original =
        which < static_cast<int32_t>(Original_Strings.size()) ? Original_Strings[which] : Translated_Strings[which];
    formula = std::make_unique<TSubParse>(Translated_Strings[which], original);
    // The flag covers the whole list and is raised here at a formula's first evaluation, not
    // before.
    if (formula->Faulty()) faulty = true;
  }
  // Formulas share one store of running sums, kept by column, so two that use the same column
  // reuse its blocks.
  return formula->GetComputedValue(TFormulaContext{&t, r, &fCumulative});
}

std::u16string TParseFormulaHandler::ErrorMessage(int32_t n) const {
  if (n < 0 || n >= static_cast<int32_t>(SubParseList.size()) || !SubParseList[n]) return {};
  return SubParseList[n]->ErrorMessage;
}

void TParseFormulaHandler::Clear() {
  faulty = false;
  current_string_num = 0;
  NewStringAdded = false;
  Original_Strings.clear();
  Translated_Strings.clear();
  SubParseList.clear();
  fCumulative.Clear();
}

}  // namespace qm::datamodel
