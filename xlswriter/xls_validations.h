// The data-validation rules of a sheet. A sheet owns one list; the rules
// themselves (what a cell may hold, the prompt and the error message) and
// their record bodies are kept by the validation unit that builds on this.
#pragma once

namespace qm::xlswriter {

class TSheet;

class TCellValidations {
 public:
  explicit TCellValidations(TSheet* ASheet) : FSheet(ASheet) {}

  TSheet* Sheet() const { return FSheet; }
  // No rule can be added yet, so a sheet has none to write.
  int Count() const { return 0; }

 private:
  TSheet* FSheet;
};

}  // namespace qm::xlswriter
