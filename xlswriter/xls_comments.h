// The cell comments of a sheet. A sheet owns one store; the comments
// themselves (text, author, box size) are kept by the comment unit that
// builds on this.
#pragma once

namespace qm::xlswriter {

class TSheet;

class TCellComments {
 public:
  explicit TCellComments(TSheet* ASheet) : FSheet(ASheet) {}

  TSheet* Sheet() const { return FSheet; }
  // No comment can be added yet, so a sheet has none to write.
  int Count() const { return 0; }

 private:
  TSheet* FSheet;
};

}  // namespace qm::xlswriter
