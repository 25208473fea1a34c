// The expression tree of a computed-column formula: numbers (which double
// as column numbers), operators and functions of one operand. A tree is
// built once per formula and evaluated for any row of its list.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace qm::datamodel {

class TQMBaseDataClass;
class TCumulativeValues;

// Formula errors; Message() is the text to show.
class EParseError : public std::runtime_error {
public:
  explicit EParseError(const std::u16string& message);
  const std::u16string& Message() const { return fMessage; }

private:
  std::u16string fMessage;
};

// Raised for overflow, division by zero, an invalid argument or a row
// outside the list.
[[noreturn]] void RaiseMathsError();

enum class binOpType : uint8_t { bErr, bAdd, bSub, bMul, bDiv, bUnary };
enum class UnOpType : uint8_t { uErr, uNeg, uExp, uSqrt, uSqr, uSin, uCos, uLog, uRel, uRelC, uAbs };

// What an evaluation reads column values from: the list, the row being
// shown, and the list's cache of running sums.
struct TFormulaContext {
  TQMBaseDataClass* list = nullptr;
  int32_t row = 0;
  TCumulativeValues* cumulative = nullptr;
};

class TNode {
public:
  virtual ~TNode() = default;
  virtual double ValueOf(const TFormulaContext& context) const = 0;
  // The value of the column this node names; only numbers name columns.
  virtual double GetValueElsewhere(const TFormulaContext& /*context*/, bool /*cumulative*/) const { return 1; }
};

// A number. As the operand of a column function it names data column col
// at row (the row being shown when row is kCurrentRow).
class TValuNode : public TNode {
public:
  static constexpr int32_t kCurrentRow = -1;

  TValuNode(double v, int32_t r);
  double ValueOf(const TFormulaContext& /*context*/) const override { return value; }
  double GetValueElsewhere(const TFormulaContext& context, bool cumulative) const override;

  int32_t col;
  int32_t row;
  double value;
};

class TUnOpNode : public TNode {
public:
  TUnOpNode(UnOpType op, std::unique_ptr<TNode> operand) : Unop(op), Branch(std::move(operand)) {}
  double ValueOf(const TFormulaContext& context) const override;

  UnOpType Unop;
  std::unique_ptr<TNode> Branch;
};

class TBinOpNode : public TNode {
public:
  TBinOpNode(binOpType op, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right)
      : Binop(op), Left(std::move(left)), Right(std::move(right)) {}
  double ValueOf(const TFormulaContext& context) const override;

  binOpType Binop;
  std::unique_ptr<TNode> Left;
  std::unique_ptr<TNode> Right;
};

}  // namespace qm::datamodel
