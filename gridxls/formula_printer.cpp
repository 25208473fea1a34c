// The formula printer: one pass over the tokens, each operand pushing its
// text and each operator or function popping its operands' texts.
#include "gridxls/formula_printer.h"

#include "gridxls/biff_fields.h"
#include "gridxls/formula_functions.h"
#include "gridxls/formula_numbers.h"
#include "gridxls/formula_stacks.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

namespace {

// Turns the tokens into infix text by keeping partial texts on a stack: PrintToken handles one
// token and returns its size, and Print steps by that size until the token length is used up. A
// second position, fExtraPos, walks the data behind the tokens and moves on when an array constant
// or memory area takes its share, so tokens must be handled strictly in order. Space attributes
// print nothing themselves; they set blanks for a later token's text. Names, sheets and array or
// table records come from the context.
constexpr std::u16string_view kFunctionProperty = u"Function name";

// Array constant element types.
constexpr uint8_t kArrayNumber = 1, kArrayString = 2, kArrayBool = 4, kArrayError = 16;
// Bytes an array constant's boolean or error element occupies after its type.
constexpr int32_t kArrayFixedElementSize = 8;

// A quote inside the text is doubled, so the three characters a"b print as "a""b".
std::u16string Quoted(std::u16string_view text) {
  std::u16string quoted = u"\"";
  for (char16_t c : text) {
    quoted += c;
    if (c == u'"') quoted += c;
  }
  return quoted + u"\"";
}

// Raises unless size bytes from pos lie inside data, for the tokens whose
// bytes are skipped rather than read.
void RequireInside(std::span<const uint8_t> data, int32_t pos, int32_t size) { GetByte(data, pos + size - 1); }

// The function table's row of a function number read from a token.
const TCellFunctionData& FunctionRow(int32_t number) {
  if (number < 0 || number >= FormulaFunctionCount)
    RaiseXls(msg::PropertyIndexOutOfRange,
             {int64_t{number}, std::u16string(kFunctionProperty), int64_t{0}, int64_t{FormulaFunctionCount - 1}});
  return FormulaFunctionTable()[number];
}

std::u16string BoolText(uint8_t value) { return value == 1 ? u"TRUE" : u"FALSE"; }

// The texts stand in token order from ptg::Add on, so a change to that order must be made here
// too. Id ptg::Add + 2 gives the asterisk, and an intersection prints as a single blank.
std::u16string_view BinaryOperatorText(uint8_t id) {
  static constexpr std::u16string_view kTexts[] = {u"+", u"-", u"*", u"/", u"^", u"&", u"<", u"<=", u"=",
                                                   u">=", u">", u"<>", u" ", u",", u":"};
  return kTexts[id - ptg::Add];
}

class TFormulaPrinter {
 public:
  TFormulaPrinter(std::span<const uint8_t> data, const TFormulaContext* context, bool nested)
      : fData(data), fContext(context), fNested(nested) {}

  std::u16string Print(int32_t firstToken);

 private:
  // Prints the token at pos and returns the number of bytes it occupies.
  int32_t PrintToken(int32_t pos);
  int32_t PrintAttribute(int32_t pos);
  void PrintFunction(int32_t number, int32_t argumentCount);
  std::u16string ArrayConstantText();
  // Pushes S, the pending blanks, before text.
  void PushOperand(const std::u16string& text) { fStack.Push(fStack.FmSpaces + text); }
  std::u16string Pop() {
    std::u16string text;
    fStack.Pop(text);
    return text;
  }
  const TFormulaContext& Context() const {
    if (fContext == nullptr) RaiseXls(msg::ReferencesMissing);
    return *fContext;
  }
  std::u16string NestedRecordText(uint8_t token, std::span<const uint8_t> record, int32_t pos);

  std::span<const uint8_t> fData;
  const TFormulaContext* fContext;
  bool fNested;
  TFormulaStack fStack;
  // Next unread byte of the extra data; Print first sets it to the end of the tokens.
  int32_t fExtraPos = 0;
  bool fBraced = false;
};

std::u16string TFormulaPrinter::Print(int32_t firstToken) {
  // The length word sits just before the first token: with firstToken 22 and a length of 7 the
  // loop covers offsets 22 to 28, and the extra data starts at 29.
  const int32_t end = firstToken + GetWord(fData, firstToken - 2);
  fExtraPos = end;
  for (int32_t pos = firstToken; pos < end;) {
    const int32_t size = PrintToken(pos);
    // Some tokens are sized without reading all their bytes, so the last one is touched here; a
    // token cut short raises instead of being accepted.
    RequireInside(fData, pos, size);
    pos += size;
  }
  const std::u16string result = Pop();
  // A braced text already has its equals sign inside the braces, so none is put in front of it.
  return fBraced ? result : u"=" + result;
}

int32_t TFormulaPrinter::PrintToken(int32_t pos) {
  const uint8_t token = GetByte(fData, pos);
  // The id leaves out the token class, so the reference, value and array forms of a token share
  // one case; the full byte is kept for error messages.
  const uint8_t id = BaseTokenId(token);
  const int32_t data = pos + 1;
  switch (id) {
    case ptg::Exp: {
      const uint16_t row = GetWord(fData, data), col = GetWord(fData, data + 2);
      fStack.Push(u"{" + NestedRecordText(token, Context().ArrayFormula(row, col), ArrayRecordTokenOffset) + u"}");
      fBraced = true;
      return 5;
    }
    case ptg::Tbl: {
      const uint16_t row = GetWord(fData, data), col = GetWord(fData, data + 2);
      const std::span<const uint8_t> table = Context().TableFormula(row, col);
      std::u16string arguments = CellReferenceText(GetWord(table, 8), GetWord(table, 10)) + u",";
      if ((GetByte(table, 6) & 0x08) != 0) arguments += CellReferenceText(GetWord(table, 12), GetWord(table, 14));
      fStack.Push(u"{=TABLE(" + arguments + u")}");
      fBraced = true;
      return 5;
    }
    case ptg::Add:
    case ptg::Sub:
    case ptg::Mul:
    case ptg::Div:
    case ptg::Power:
    case ptg::Concat:
    case ptg::LT:
    case ptg::LE:
    case ptg::EQ:
    case ptg::GE:
    case ptg::GT:
    case ptg::NE:
    case ptg::Isect:
    case ptg::Union:
    case ptg::Range: {
      // The right operand was pushed last, so it is popped first. The tokens 5, 3, minus give
      // right 3 and left 5, printed as 5-3.
      const std::u16string right = Pop(), left = Pop();
      fStack.Push(left + fStack.FmSpaces + std::u16string(BinaryOperatorText(id)) + right);
      return 1;
    }
    case ptg::Uplus:
      PushOperand(u"+" + Pop());
      return 1;
    case ptg::Uminus:
      PushOperand(u"-" + Pop());
      return 1;
    case ptg::Percent: {
      const std::u16string operand = Pop();
      fStack.Push(operand + fStack.FmSpaces + u"%");
      return 1;
    }
    case ptg::Paren: {
      const std::u16string inner = Pop();
      fStack.Push(fStack.FmPreSpaces + u"(" + inner + fStack.FmPostSpaces + u")");
      return 1;
    }
    case ptg::MissArg:
      // An omitted argument still pushes an empty text, so that the function finds the number of
      // texts it pops: IF(A1,,2) takes three.
      PushOperand(u"");
      return 1;
    case ptg::Str: {
      int32_t byteLen = 0;
      std::u16string text;
      ReadStringAt(false, fData, data, byteLen, text, 0, false);
      PushOperand(Quoted(text));
      return 1 + byteLen;
    }
    case ptg::Attr:
      return PrintAttribute(pos);
    case ptg::Sheet:
    case ptg::EndSheet:
      return 1;
    case ptg::Err:
      PushOperand(std::u16string(ErrorCodeText(GetByte(fData, data))));
      return 2;
    case ptg::Bool:
      PushOperand(BoolText(GetByte(fData, data)));
      return 2;
    case ptg::Int:
      PushOperand(platform::IntToDecStr(GetWord(fData, data)));
      return 3;
    case ptg::Num:
      PushOperand(FormulaFloatToText(GetDouble(fData, data)));
      return 9;
    case ptg::Array:
      PushOperand(ArrayConstantText());
      return 8;
    case ptg::Func: {
      const int32_t number = GetWord(fData, data);
      // This token stores no argument count, as it stands for functions with a fixed one; the
      // table's maximum is therefore the number to pop.
      PrintFunction(number, FunctionRow(number).MaxArgCount);
      return 3;
    }
    case ptg::FuncVar:
      // The low seven bits are the argument count; the top bit is a separate flag and is masked
      // off.
      PrintFunction(GetWord(fData, data + 1), GetByte(fData, data) & 0x7F);
      return 4;
    case ptg::Name:
      PushOperand(Context().GetName(-1, GetWord(fData, data) - 1));
      return 5;
    case ptg::Ref:
    case ptg::RefN:
      PushOperand(CellReferenceText(GetWord(fData, data), GetWord(fData, data + 2)));
      return 5;
    case ptg::Area:
    case ptg::AreaN:
      PushOperand(AreaText(GetWord(fData, data), GetWord(fData, data + 2), GetWord(fData, data + 4),
                           GetWord(fData, data + 6)));
      return 9;
    case ptg::MemArea: {
      // The token prints nothing, but its range list must be stepped over, or a later array
      // constant would be read from the wrong place. Three ranges take 2 + 8 * 3 = 26 bytes.
      const int32_t count = GetWord(fData, fExtraPos);
      fExtraPos += 2 + 8 * count;
      return 7;
    }
    case ptg::MemErr:
    case ptg::MemNoMem:
      return 7;
    case ptg::MemFunc:
    case ptg::MemAreaN:
    case ptg::MemNoMemN:
      return 3;
    case ptg::RefErr:
      PushOperand(std::u16string(msg::ErrorTextRef));
      return 5;
    case ptg::AreaErr:
      PushOperand(std::u16string(msg::ErrorTextRef));
      return 9;
    case ptg::NameX: {
      const int32_t index = GetWord(fData, data);
      const int32_t number = GetWord(fData, data + 2);
      PushOperand(Context().GetSheetName(index) + Context().GetName(index, number - 1));
      return 7;
    }
    case ptg::Ref3d:
      PushOperand(Context().GetSheetName(GetWord(fData, data)) +
                  CellReferenceText(GetWord(fData, data + 2), GetWord(fData, data + 4)));
      return 7;
    case ptg::Area3d:
      // The token stores both rows before both columns, so the first corner is read at offsets 2
      // and 6 and the second at 4 and 8.
      PushOperand(Context().GetSheetName(GetWord(fData, data)) +
                  CellReferenceText(GetWord(fData, data + 2), GetWord(fData, data + 6)) + u":" +
                  CellReferenceText(GetWord(fData, data + 4), GetWord(fData, data + 8)));
      return 11;
    case ptg::RefErr3d:
      PushOperand(std::u16string(msg::ErrorTextRef));
      return 7;
    case ptg::AreaErr3d:
      PushOperand(std::u16string(msg::ErrorTextRef));
      return 11;
    default:
      RaiseXls(msg::BadToken, {int64_t{token}});
  }
}

// An array formula's or table's own tokens, printed by a printer of their
// own. Their records cannot point to further records, so a PtgExp met
// there is refused rather than followed round in a circle.
std::u16string TFormulaPrinter::NestedRecordText(uint8_t token, std::span<const uint8_t> record, int32_t pos) {
  if (fNested) RaiseXls(msg::BadToken, {int64_t{token}});
  return TFormulaPrinter(record, fContext, true).Print(pos);
}

int32_t TFormulaPrinter::PrintAttribute(int32_t pos) {
  const uint8_t bits = GetByte(fData, pos + 1);
  const uint16_t value = GetWord(fData, pos + 2);
  // A jump table of value + 1 words follows the attribute and has to be skipped with it: a value
  // of 3 gives 4 + 2 * 4 = 12 bytes.
  if ((bits & ptg::AttrChoose) != 0) return 4 + 2 * (value + 1);
  if ((bits & ptg::AttrSum) != 0) {
    const std::u16string operand = Pop();
    PushOperand(FormulaFunctionTable()[SumFunctionNumber].Name + u"(" + operand + u")");
  } else if ((bits & ptg::AttrSpace) != 0) {
    // The low byte says where the blanks go and the high byte how many: 0x0304 sets three blanks
    // before a closing parenthesis. Kinds 1, 3 and 5 use carriage returns. A second attribute for
    // the same place replaces the first.
    const uint8_t kind = static_cast<uint8_t>(value & 0xFF);
    const std::size_t count = value >> 8;
    const std::u16string blanks(count, u' '), returns(count, u'\r');
    switch (kind) {
      case 0: fStack.FmSpaces = blanks; break;
      case 1: fStack.FmSpaces = returns; break;
      case 2: fStack.FmPreSpaces = blanks; break;
      case 3: fStack.FmPreSpaces = returns; break;
      case 4: fStack.FmPostSpaces = blanks; break;
      case 5: fStack.FmPostSpaces = returns; break;
      default: break;
    }
  }
  return 4;
}

// Arguments are popped last to first and each is put in front of the text so far, which restores
// their order. A user-defined function's count includes its name, which was pushed before the
// arguments: a count of 3 means two arguments, after which the name is popped. Without arguments
// the parentheses stay empty.
void TFormulaPrinter::PrintFunction(int32_t number, int32_t argumentCount) {
  const bool userDefined = number == UserDefinedFunctionNumber;
  std::u16string start = fStack.FmSpaces + (userDefined ? u"" : FunctionRow(number).Name);
  if (userDefined) --argumentCount;
  std::u16string arguments;
  if (argumentCount >= 1) arguments = Pop();
  for (int32_t i = 1; i < argumentCount; ++i) arguments = Pop() + u"," + arguments;
  if (userDefined) start += Pop();
  fStack.Push(start + u"(" + arguments + u")");
}

// The header holds the columns less one in a byte and the rows less one in a word: 1 and 2 mean
// two columns by three rows. Elements follow row by row, each led by a type byte; an unknown type
// raises, since its size cannot be told. On return fExtraPos stands behind the constant, ready for
// the next token that has extra data.
std::u16string TFormulaPrinter::ArrayConstantText() {
  const int32_t columns = GetByte(fData, fExtraPos) + 1;
  const int32_t rows = GetWord(fData, fExtraPos + 1) + 1;
  fExtraPos += 3;
  std::u16string text = u"{";
  for (int32_t row = 0; row < rows; ++row) {
    if (row > 0) text += u";";
    for (int32_t column = 0; column < columns; ++column) {
      if (column > 0) text += u",";
      const uint8_t type = GetByte(fData, fExtraPos++);
      switch (type) {
        case kArrayNumber:
          text += FormulaFloatToText(GetDouble(fData, fExtraPos));
          fExtraPos += 8;
          break;
        case kArrayString: {
          int32_t byteLen = 0;
          std::u16string value;
          ReadStringAt(true, fData, fExtraPos, byteLen, value, 0, false);
          text += Quoted(value);
          fExtraPos += byteLen;
          break;
        }
        case kArrayBool:
          // Reads the element's last byte first, so that one cut short raises although only its
          // first byte is used.
          GetByte(fData, fExtraPos + kArrayFixedElementSize - 1);
          text += BoolText(GetByte(fData, fExtraPos));
          fExtraPos += kArrayFixedElementSize;
          break;
        case kArrayError:
          GetByte(fData, fExtraPos + kArrayFixedElementSize - 1);
          text += ErrorCodeText(GetByte(fData, fExtraPos));
          fExtraPos += kArrayFixedElementSize;
          break;
        default:
          RaiseXls(msg::BadToken, {int64_t{type}});
      }
    }
  }
  return text + u"}";
}

}  // namespace

std::u16string FormulaTokensToText(std::span<const uint8_t> Data, int32_t FirstTokenOffset,
                                   const TFormulaContext* Context) {
  return TFormulaPrinter(Data, Context, false).Print(FirstTokenOffset);
}

}  // namespace qm::gridxls
