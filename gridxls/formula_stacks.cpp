// The stacks' empty messages and the printer's push, which hands pending
// white space to the text just pushed.
#include "gridxls/formula_stacks.h"

namespace qm::gridxls {

TGxStringStack::TGxStringStack() : TGrowingStack(u"String Stack is empty") {}

void TFormulaStack::Push(std::u16string item) {
  TGxStringStack::Push(std::move(item));
  FmSpaces.clear();
  FmPreSpaces.clear();
  FmPostSpaces.clear();
}

TWhiteSpaceStack::TWhiteSpaceStack() : TGrowingStack(u"WhiteSpace Stack is empty") {}

}  // namespace qm::gridxls
