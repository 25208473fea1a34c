// The stacks the formula printer and parser work with: texts of finished
// sub-expressions (with the printer's pending white space) and the runs of
// blanks the parser has met before pending operands and operators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// A stack over an array that grows by 10 entries and never shrinks; Peek
// and Pop on an empty stack raise the stack's own message.
template <class T>
class TGrowingStack {
 public:
  virtual ~TGrowingStack() = default;

  virtual void Push(T item) {
    if (FListCount == static_cast<int32_t>(fItems.size())) fItems.resize(fItems.size() + kGrowth);
    fItems[FListCount++] = std::move(item);
  }
  void Peek(T& item) const {
    if (FListCount == 0) RaiseXls(fEmptyMessage);
    item = fItems[FListCount - 1];
  }
  void Pop(T& item) {
    Peek(item);
    --FListCount;
  }
  int32_t Count() const { return FListCount; }
  bool AtLeast(int32_t ACount) const { return FListCount >= ACount; }
  int32_t Capacity() const { return static_cast<int32_t>(fItems.size()); }

 protected:
  explicit TGrowingStack(std::u16string_view emptyMessage) : fEmptyMessage(emptyMessage) {}

 private:
  static constexpr std::size_t kGrowth = 10;
  std::u16string_view fEmptyMessage;
  std::vector<T> fItems;
  int32_t FListCount = 0;
};

class TGxStringStack : public TGrowingStack<std::u16string> {
 public:
  TGxStringStack();
};

// The printer's stack: white space read from space attributes waits here
// until the next pushed text has used it.
class TFormulaStack final : public TGxStringStack {
 public:
  void Push(std::u16string item) override;

  std::u16string FmSpaces;     // before the next printed token
  std::u16string FmPreSpaces;  // before the "(" of the next parenthesised expression
  std::u16string FmPostSpaces; // before its ")"
};

// Kinds of TWhiteSpace, as the space attribute token numbers them.
inline constexpr uint8_t WhiteSpaceBeforeToken = 0;
inline constexpr uint8_t WhiteSpaceBeforeOpenParen = 2;
inline constexpr uint8_t WhiteSpaceBeforeCloseParen = 4;

struct TWhiteSpace {
  uint8_t Count = 0;  // blanks, at most 255
  uint8_t Kind = WhiteSpaceBeforeToken;
};

class TWhiteSpaceStack final : public TGrowingStack<TWhiteSpace> {
 public:
  TWhiteSpaceStack();
};

}  // namespace qm::gridxls
