// Evaluating formula trees. Every result is checked, so a bad argument or
// an overflow becomes a "maths error" rather than a number nobody can read.
#include "datamodel/formula_nodes.h"

#include <cmath>
#include <limits>

#include "datamodel/base_data_class.h"
#include "datamodel/formula_cumulative.h"
#include "platform/rt/utf.h"

namespace qm::datamodel {

namespace {

// Computes a formula's value for one row by walking its tree: an operator or ordinary function
// asks its operands for their values first, and a number answers with itself, or with a list cell
// when a column function reaches it through GetValueElsewhere. The context passes unchanged down
// the tree. Steps that can overflow or be undefined go through Checked, so an infinity or NaN ends
// the evaluation as an EParseError.
double Checked(double v) {
  if (!std::isfinite(v)) RaiseMathsError();
  return v;
}

int32_t ColumnNumberOf(double v) {
  // Written as a negated comparison so that NaN also lands here. Number nodes make this conversion
  // even when they never serve as a column, so a huge literal must not reach the cast.
  if (!(std::fabs(v) < static_cast<double>(std::numeric_limits<int32_t>::max()))) return -1;
  return static_cast<int32_t>(std::nearbyint(v));
}

double CellValue(TQMBaseDataClass& list, int32_t c, int32_t r) {
  return list.OnNumericalData ? list.OnNumericalData(c, r) : list.NumericalData(c, r);
}

}  // namespace

EParseError::EParseError(const std::u16string& message)
    : std::runtime_error(platform::Utf16ToUtf8(message)), fMessage(message) {}

void RaiseMathsError() { throw EParseError(u"maths error"); }

TValuNode::TValuNode(double v, int32_t r) : col(ColumnNumberOf(v)), row(r), value(v) {}

double TValuNode::GetValueElsewhere(const TFormulaContext& context, bool cumulative) const {
  if (context.list == nullptr) return 1;
  TQMBaseDataClass& list = *context.list;
  const int32_t r = row == kCurrentRow ? context.row : row;
  if (r < 0 || r >= list.Count()) RaiseMathsError();
  // Without a cache, a cumulative request falls through to the plain cell.
  if (cumulative && context.cumulative != nullptr)
    return Checked(context.cumulative->Sum(list, col, r, [&list](int32_t c, int32_t j) {
      return CellValue(list, c, j);
    }));
  return Checked(CellValue(list, col, r));
}

double TUnOpNode::ValueOf(const TFormulaContext& context) const {
  // Column functions come first because they need the operand as a column number, not its value.
  switch (Unop) {
    case UnOpType::uRel:
      return Branch->GetValueElsewhere(context, false);
    case UnOpType::uRelC:
      return Branch->GetValueElsewhere(context, true);
    default:
      break;
  }
  const double x = Branch->ValueOf(context);
  switch (Unop) {
    case UnOpType::uNeg:
      return -x;
    case UnOpType::uExp:
      return Checked(std::exp(x));
    case UnOpType::uSqrt:
      // A negative x gives NaN here, which Checked turns into a maths error.
      return Checked(std::sqrt(x));
    case UnOpType::uSqr:
      return Checked(x * x);
    case UnOpType::uSin:
      return Checked(std::sin(x));
    case UnOpType::uCos:
      return Checked(std::cos(x));
    case UnOpType::uLog:
      return Checked(std::log(x));
    case UnOpType::uAbs:
      return std::fabs(x);
    default:
      return 1;
  }
}

double TBinOpNode::ValueOf(const TFormulaContext& context) const {
  const double a = Left->ValueOf(context);
  const double b = Right->ValueOf(context);
  switch (Binop) {
    case binOpType::bAdd:
      return Checked(a + b);
    case binOpType::bSub:
      return Checked(a - b);
    case binOpType::bMul:
      return Checked(a * b);
    case binOpType::bDiv:
      if (b == 0) RaiseMathsError();
      return Checked(a / b);
    default:
      return 1;
  }
}

}  // namespace qm::datamodel
