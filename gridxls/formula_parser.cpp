// The formula parser: recursive descent over the text, one method per
// precedence level, emitting each token as soon as its operands are done.
// Operands are written in reference class and moved to the class their
// consumer needs once that is known.
#include "gridxls/formula_parser.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/formula_numbers.h"
#include "gridxls/formula_printer.h"
#include "gridxls/formula_tokens.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/format.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view kArrayFormulasUnsupported = u"Writing array formulas is not yet supported";
constexpr std::u16string_view kExternalNamesUnsupported = u"External names are not supported: %s";

// Characters past this position make the text too long.
constexpr std::size_t kMaxParsePos = 1024;
// Peek returns int32_t so that this value lies outside the range of char16_t and cannot be
// confused with a character of the text.
constexpr int32_t kEnd = -1;
// MaxRow and MaxCol are 0-based, while TCellEnd counts from 1, so these are the largest row and
// column numbers a reference may show.
constexpr int32_t kRowCount = MaxRow + 1, kColumnCount = MaxCol + 1;

struct TOperator {
  std::u16string_view Text;
  uint8_t Token;
};
using TOperators = std::span<const TOperator>;

// Two-character operators come before the one-character operator they
// start with.
constexpr TOperator kComparison[] = {{u"<=", ptg::LE}, {u">=", ptg::GE}, {u"<>", ptg::NE},
                                     {u"<", ptg::LT},  {u">", ptg::GT},  {u"=", ptg::EQ}};
constexpr TOperator kConcatenation[] = {{u"&", ptg::Concat}};
constexpr TOperator kAddition[] = {{u"+", ptg::Add}, {u"-", ptg::Sub}};
constexpr TOperator kMultiplication[] = {{u"*", ptg::Mul}, {u"/", ptg::Div}};
constexpr TOperator kPower[] = {{u"^", ptg::Power}};
// The position in this array is the precedence, loosest first. ParseBinary calls itself with level
// + 1 for its operands, so in 1+2*3 the product is complete before Add is written.
constexpr std::array<TOperators, 5> kBinaryLevels{kComparison, kConcatenation, kAddition, kMultiplication, kPower};

// The character tests take int32_t so that the result of Peek can be passed directly; kEnd fails
// each of them.
bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsColumnLetter(int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Letters of the 8-bit range; characters above it are refused before an
// identifier can start.
bool IsNameLetter(int32_t c) {
  // 0xD7 and 0xF7 are the multiplication and division signs that sit among the Latin-1 letters.
  return IsColumnLetter(c) || c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}
bool IsIdentifierStart(int32_t c) { return IsNameLetter(c) || c == '_' || c == '\\'; }
// The dot keeps ERROR.TYPE together as one name, and the colon does the same for a sheet range
// such as Sheet1:Sheet3 before "!".
bool IsIdentifierChar(int32_t c) { return IsIdentifierStart(c) || IsDigit(c) || c == '.' || c == ':'; }

// Changes ASCII letters alone, so accented letters of a sheet name keep their case and are left to
// the comparison in FindSheet.
std::u16string UpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return upper;
}

// Low byte first, as BIFF stores its words.
void PutWord(std::vector<uint8_t>& bytes, int32_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

TFmReturnType ClassOf(uint8_t token) {
  // These operators yield references but have no class bits, so the switch below would report them
  // as values.
  if (token == ptg::Isect || token == ptg::Union || token == ptg::Range) return TFmReturnType::fmRef;
  switch (token & ptg::ClassMask) {
    case ptg::ClassRef: return TFmReturnType::fmRef;
    case ptg::ClassArray: return TFmReturnType::fmArray;
    default: return TFmReturnType::fmValue;
  }
}

uint8_t WithClass(uint8_t token, TFmReturnType wanted) {
  // Operators and constants such as Add or Int have no class bits, and setting some would turn
  // them into different tokens.
  if ((token & ptg::ClassMask) == 0) return token;
  switch (wanted) {
    // 0x9F clears both class bits before the new class is set. A reference-class cell token 0x24
    // becomes 0x04 and then 0x44, its value form.
    case TFmReturnType::fmValue: return static_cast<uint8_t>((token & 0x9F) | ptg::ClassValue);
    case TFmReturnType::fmRef: return static_cast<uint8_t>((token & 0x9F) | ptg::ClassRef);
    case TFmReturnType::fmArray: return static_cast<uint8_t>(token | ptg::ClassArray);
  }
  return token;
}

// The base token is the reference form. Adding 0x20 or 0x40 steps to the value or array form, so
// Func 0x21 becomes 0x41 or 0x61.
uint8_t FunctionToken(uint8_t base, TFmReturnType returnType) {
  switch (returnType) {
    case TFmReturnType::fmValue: return static_cast<uint8_t>(base + 0x20);
    case TFmReturnType::fmArray: return static_cast<uint8_t>(base + 0x40);
    case TFmReturnType::fmRef: break;
  }
  return base;
}

}  // namespace

// One end of a reference as typed: "$A$1", "B", "3".
struct TParseString::TCellEnd {
  bool HasColumn = false, HasRow = false;
  bool ColumnAbsolute = false, RowAbsolute = false;
  int32_t Column = 0, Row = 0;  // 1-based

  bool Complete() const { return HasColumn && HasRow; }
  // Zero fails here too, which covers a typed row such as the one in "A0".
  bool ColumnInRange() const { return Column >= 1 && Column <= kColumnCount; }
  bool RowInRange() const { return Row >= 1 && Row <= kRowCount; }
  // The column index takes the low byte, and the two flags above it mark the parts typed without
  // "$". For "$B3" the index is 1 and just the row flag is set.
  uint16_t ColumnWord() const {
    return static_cast<uint16_t>(((Column - 1) & 0xFF) | (RowAbsolute ? 0 : RowIsRelative) |
                                 (ColumnAbsolute ? 0 : ColumnIsRelative));
  }
};

struct TParseString::TArea {
  TCellEnd First, Last;
};

TParseString::TParseString(std::u16string aw, TFormulaContext* aCellList, TFmReturnType ReturnType)
    : Fw(std::move(aw)), MaxErrorLen(MaxErrorTextLength()), FCellList(aCellList), InitialRefMode(ReturnType) {}

// With aForce3D, a reference typed without a sheet is written as a 3-D one on the default sheet.
// That sheet is looked up when such a reference is met, so a formula without one does not need it
// to exist.
TParseString::TParseString(std::u16string aw, TFormulaContext* aCellList, bool aForce3D,
                           std::u16string aDefault3DExternSheet, TFmReturnType ReturnType)
    : TParseString(std::move(aw), aCellList, ReturnType) {
  Default3DExternSheet = std::move(aDefault3DExternSheet);
  Force3d = aForce3D;
}

// Counts the length word that CopyToPtr writes in front of the tokens; CopyToPtrNoLen needs 2
// bytes less.
int32_t TParseString::TotalSize() const { return 2 + static_cast<int32_t>(FParsedData.size()); }

void TParseString::CopyToPtr(std::span<uint8_t> Ptr, int32_t aPos) const {
  SetWord(Ptr, aPos, static_cast<int32_t>(FParsedData.size()));
  CopyToPtrNoLen(Ptr, aPos + 2);
}

void TParseString::CopyToPtrNoLen(std::span<uint8_t> Ptr, int32_t destIndex) const {
  // The sign is tested first because a negative index would turn into a huge number in the cast.
  if (destIndex < 0 || static_cast<std::size_t>(destIndex) + FParsedData.size() > Ptr.size())
    RaiseXls(msg::ErrorReadingRecord);
  std::copy(FParsedData.begin(), FParsedData.end(), Ptr.begin() + destIndex);
}

// ---- Characters --------------------------------------------------------

int32_t TParseString::Peek() const { return AtEnd() ? kEnd : Fw[fPos]; }

// Looks past the blanks without consuming them, so that RecordBlanks can still count them once the
// caller knows the next token belongs to it.
int32_t TParseString::PeekSkippingBlanks() const {
  std::size_t pos = fPos;
  while (pos < Fw.size() && Fw[pos] == u' ') ++pos;
  return pos < Fw.size() ? Fw[pos] : kEnd;
}

void TParseString::Advance() {
  ++fPos;
  // The check follows the step, so reaching position 1024 raises even when the text ends there;
  // the longest accepted text has 1023 characters.
  if (fPos >= kMaxParsePos) RaiseXls(msg::FormulaTooLong, {Fw});
}

void TParseString::RaiseUnexpectedChar() const {
  // At the end there is no character to quote, and Fw[fPos] below relies on this exit.
  if (AtEnd()) RaiseXls(msg::UnexpectedEndOfFormula, {Fw});
  RaiseXls(msg::UnexpectedChar, {std::u16string(1, Fw[fPos]), int64_t{ParsePos()}, Fw});
}

// ---- White space and tokens --------------------------------------------

// Every record is matched by one pop, also at the end of the text, so that
// the stack stays balanced on every path.
void TParseString::RecordBlanks() {
  uint8_t count = 0;
  while (Peek() == u' ') {
    // The count is stored in one byte. Blanks beyond 255 are still consumed but not counted.
    if (count < 255) ++count;
    Advance();
  }
  const int32_t next = Peek();
  const uint8_t kind = next == '(' ? WhiteSpaceBeforeOpenParen
                       : next == ')' ? WhiteSpaceBeforeCloseParen
                                     : WhiteSpaceBeforeToken;
  // Pushed even when the count is 0, so the matching pop does not have to know whether blanks were
  // typed.
  StackWs.Push({count, kind});
}

void TParseString::PopBlanks(bool keepOnlyTyped) {
  TWhiteSpace blanks;
  StackWs.Pop(blanks);
  // With keepOnlyTyped, blanks before a parenthesis are written and blanks before another token
  // are dropped. ParseFunctionCall uses this for the blanks that follow an argument.
  if (blanks.Count == 0 || (keepOnlyTyped && blanks.Kind == WhiteSpaceBeforeToken)) return;
  FParsedData.insert(FParsedData.end(), {ptg::Attr, ptg::AttrSpace, blanks.Kind, blanks.Count});
}

void TParseString::Emit(const std::vector<uint8_t>& token, bool popBlanks) {
  if (popBlanks) PopBlanks();
  // Taken after PopBlanks, so the offset is that of the token itself and not of a space attribute
  // before it. Paren is skipped so that Fix reaches the operand inside: in (A1)+1 the cell token
  // has to become a value.
  if (token[0] != ptg::Paren && token[0] != ptg::Attr) LastRefOp = static_cast<int32_t>(FParsedData.size());
  FParsedData.insert(FParsedData.end(), token.begin(), token.end());
}

// Changes the class of the last emitted operand or operator. Tokens are in postfix order, so that
// is the root of the expression just parsed, and the call must come before the next operand is
// emitted.
void TParseString::Fix(TFmReturnType wanted) {
  // Reached with no token yet when the formula has no operand, as in "=)".
  if (LastRefOp < 0) RaiseXls(msg::LogicalError);
  uint8_t& token = FParsedData[LastRefOp];
  // An array result, such as that of TRANSPOSE, keeps its class where a value is wanted.
  if (wanted == TFmReturnType::fmValue && ClassOf(token) == TFmReturnType::fmArray) return;
  // A wanted reference needs no change, because operands are written in reference class; a
  // function that returns a value stays a value.
  if (wanted != TFmReturnType::fmRef) token = WithClass(token, wanted);
}

void TParseString::FixArgument(const TCellFunctionData& function, int32_t argument) {
  const std::u16string& letters = function.ParamType;
  if (letters.empty()) RaiseXls(msg::LogicalError);
  // Repeats the last letter for further arguments: SUM has "R", so argument 5 uses index min(5, 0)
  // = 0.
  switch (letters[std::min<std::size_t>(argument, letters.size() - 1)]) {
    case u'V':
    case u'-': Fix(TFmReturnType::fmValue); break;
    case u'R': Fix(TFmReturnType::fmRef); break;
    case u'A': Fix(TFmReturnType::fmArray); break;
    default: RaiseXls(msg::LogicalError);
  }
}

// ---- Precedence levels -------------------------------------------------

void TParseString::ParseBinary(std::size_t level) {
  if (level == kBinaryLevels.size()) return ParsePercent();
  ParseBinary(level + 1);
  bool leftFixed = false;
  for (;;) {
    // Looks ahead with a separate position, so that blanks before a character that is no operator
    // of this level stay for the caller.
    std::size_t at = fPos;
    while (at < Fw.size() && Fw[at] == u' ') ++at;
    const std::u16string_view rest = std::u16string_view(Fw).substr(at);
    const auto op = std::find_if(kBinaryLevels[level].begin(), kBinaryLevels[level].end(),
                                 [&](const TOperator& candidate) { return rest.starts_with(candidate.Text); });
    if (op == kBinaryLevels[level].end()) return;
    // Has to run before the right side is parsed, since LastRefOp still points to the left
    // operand. In later rounds the left side is this level's own operator, which has no class to
    // change.
    if (!leftFixed) Fix(TFmReturnType::fmValue);
    leftFixed = true;
    RecordBlanks();
    for (std::size_t i = 0; i < op->Text.size(); ++i) Advance();
    ParseBinary(level + 1);
    Fix(TFmReturnType::fmValue);
    // Takes the blanks recorded before the operator; those of the right operand were pushed later
    // and are already popped.
    Emit({op->Token}, true);
  }
}

void TParseString::ParsePercent() {
  // Signs are handled below percent and all binary levels, so -2^2 is emitted as 2, Uminus, 2,
  // Power and means (-2)^2.
  ParseSigns();
  bool fixed = false;
  // Repeats for "5%%", which gives two Percent tokens.
  while (PeekSkippingBlanks() == '%') {
    if (!fixed) Fix(TFmReturnType::fmValue);
    fixed = true;
    RecordBlanks();
    Advance();
    Emit({ptg::Percent}, true);
  }
}

void TParseString::ParseSigns() {
  std::vector<uint8_t> signs;
  for (int32_t c = PeekSkippingBlanks(); c == '+' || c == '-'; c = PeekSkippingBlanks()) {
    RecordBlanks();
    Advance();
    signs.push_back(c == '+' ? ptg::Uplus : ptg::Uminus);
  }
  ParseReferenceOperators();
  if (signs.empty()) return;
  Fix(TFmReturnType::fmValue);
  // The sign nearest the operand applies first: "-+5" gives 5, Uplus, Uminus. The reverse order
  // also matches the stack, where the blanks before the last sign are on top.
  for (auto sign = signs.rbegin(); sign != signs.rend(); ++sign) Emit({*sign}, true);
}

// The operands are not passed to Fix, because range and union need them to stay references.
void TParseString::ParseReferenceOperators() {
  ParseFactor();
  for (;;) {
    const int32_t c = PeekSkippingBlanks();
    uint8_t token = 0;
    if (c == ':')
      token = ptg::Range;
    else if (c == ',' && !InFunctionArguments())
      token = ptg::Union;
    else
      return;
    RecordBlanks();
    Advance();
    ParseFactor();
    Emit({token}, true);
  }
}

// Every operand path starts with the blanks before it recorded and pops
// them with its token; an empty operand (a missing function argument)
// gives them back and leaves the position where it was.
void TParseString::ParseFactor() {
  const std::size_t start = fPos;
  RecordBlanks();
  const int32_t c = Peek();
  if (c == kEnd) RaiseXls(msg::UnexpectedEndOfFormula, {Fw});
  if (c > 0xFF) RaiseUnexpectedChar();
  if (c == '(') return ParseParenthesis();
  if (c == '"') return ParseString();
  if (c == '{') RaiseXls(kArrayFormulasUnsupported);
  if (c == '#') return ParseErrorConstant();
  // Tried before numbers and identifiers because "3:5" starts like a number and "A1" like a name.
  // A failed try puts the position back and leaves the recorded blanks for the next attempt.
  if (TryReference(fPos)) return;
  if (IsDigit(c) || c == '.') return ParseNumber();
  if (IsIdentifierStart(c)) return ParseIdentifier();
  if (c == '\'') return ParseQuotedSheet();
  TWhiteSpace unused;
  StackWs.Pop(unused);
  // Goes back to before the blanks, so a caller can tell from an unchanged position that there was
  // no operand.
  fPos = start;
}

// ---- Operands ----------------------------------------------------------

void TParseString::ParseParenthesis() {
  Advance();
  // Marks the inner level as outside an argument list, which makes a comma in it a union; the pop
  // brings back the meaning of the enclosing level.
  DirectlyInFormula.push_back('0');
  ParseExpression();
  DirectlyInFormula.pop_back();
  if (PeekSkippingBlanks() != ')') RaiseXls(msg::MissingParenthesis, {Fw});
  RecordBlanks();
  Advance();
  // Two records are open here. The blanks before ")" are on top and are written first; Emit then
  // pops those before "(", recorded by ParseFactor.
  PopBlanks();
  Emit({ptg::Paren}, true);
}

void TParseString::ParseString() {
  Advance();
  std::u16string text;
  for (;;) {
    if (AtEnd()) RaiseXls(msg::UnterminatedString, {Fw});
    const char16_t c = Fw[fPos];
    Advance();
    if (c != u'"') {
      text += c;
    } else if (Peek() == '"') {
      text += c;
      Advance();
    } else {
      break;
    }
  }
  std::vector<uint8_t> token{ptg::Str};
  // Stored with a one-byte length in front of the characters, the layout that follows a Str token.
  const std::vector<uint8_t> stored = TExcelString(1, text, false).Bytes();
  token.insert(token.end(), stored.begin(), stored.end());
  Emit(token, true);
}

void TParseString::ParseErrorConstant() {
  std::u16string text;
  for (;;) {
    if (AtEnd()) RaiseXls(msg::UnexpectedIdentifier, {text, Fw});
    text += Fw[fPos];
    Advance();
    // Tested after each added character, since the text of an error has no other end mark; the
    // characters after it are left for the next level.
    if (const auto code = ErrorCodeOf(UpperAscii(text))) return Emit({ptg::Err, *code}, true);
    // Once the text is longer than the longest error text no match can follow, so the scan stops
    // here.
    if (static_cast<int32_t>(text.size()) > MaxErrorLen) RaiseXls(msg::UnexpectedIdentifier, {text, Fw});
  }
}

// Reads as much of a cell, column or row as it finds and leaves the judgement to the caller, which
// also has to put the position back when the result is unusable.
TParseString::TCellEnd TParseString::ScanCell() {
  TCellEnd end;
  if (Peek() == '$') {
    end.ColumnAbsolute = true;
    Advance();
  }
  for (int32_t c = Peek(); IsColumnLetter(c); c = Peek()) {
    // Columns count in base 26 with A as 1: "IV" gives 9 and then 26 * 9 + 22 = 256. ORing 0x20
    // makes the letter lower case.
    const int32_t column = 26 * end.Column + ((c | 0x20) - 'a' + 1);
    // Leaves the letter that would pass the last column unread, so SUM stops after "S" and, having
    // no row, is later read as a name.
    if (column > kColumnCount) break;
    end.Column = column;
    end.HasColumn = true;
    Advance();
  }
  if (end.ColumnAbsolute && !end.HasColumn) {
    // A "$" with no letters after it belongs to the row.
    end.ColumnAbsolute = false;
    end.RowAbsolute = true;
  } else if (Peek() == '$') {
    end.RowAbsolute = true;
    Advance();
  }
  // Digits stop once the row is past the last one, which bounds the number for long digit strings
  // and still lets RowInRange see that it is too large.
  for (int32_t c = Peek(); IsDigit(c) && end.Row <= kRowCount; c = Peek()) {
    end.Row = 10 * end.Row + (c - '0');
    end.HasRow = true;
    Advance();
  }
  return end;
}

// Both ends must have the same parts: two cells, two rows (every column)
// or two columns (every row). A column alone joined to a cell, and the
// like, has no meaning as a range.
bool TParseString::AreaOf(const TCellEnd& first, const TCellEnd& second, TArea& area) const {
  if (first.HasColumn != second.HasColumn || first.HasRow != second.HasRow) return false;
  if (!first.HasColumn && !first.HasRow) return false;
  for (const TCellEnd* end : {&first, &second})
    if ((end->HasColumn && !end->ColumnInRange()) || (end->HasRow && !end->RowInRange())) return false;
  area = {first, second};
  // Whole rows and columns get their missing part filled in: "3:5" becomes columns 1 to 256 of
  // rows 3 to 5. The ends keep the order in which they were typed.
  if (!first.HasColumn) {
    area.First.Column = 1;
    area.Last.Column = kColumnCount;
  }
  if (!first.HasRow) {
    area.First.Row = 1;
    area.Last.Row = kRowCount;
  }
  return true;
}

bool TParseString::TryReference(std::size_t start) {
  const TCellEnd first = ScanCell();
  // A cell outside the sheet, such as "A0" or "A70000", is no reference; the position goes back so
  // that ParseFactor can try it as a name.
  if (first.Complete() && (!first.RowInRange() || !first.ColumnInRange())) {
    fPos = start;
    return false;
  }
  if (Peek() == ':') {
    const std::size_t colon = fPos;
    Advance();
    TArea area;
    if (AreaOf(first, ScanCell(), area)) {
      EmitArea(area, Force3d, Force3d ? ExternSheetIndex(Default3DExternSheet) : 0);
      return true;
    }
    // The colon may still be the range operator: in A1:INDEX(B1:B9,2) the cell A1 is emitted here
    // and ParseReferenceOperators then takes the ":".
    fPos = colon;
  }
  // A column or row alone, such as the "T" of T(A1) or the 3 of 3.5, is given back to be read as a
  // name or a number.
  if (!first.Complete()) {
    fPos = start;
    return false;
  }
  EmitCell(first, Force3d, Force3d ? ExternSheetIndex(Default3DExternSheet) : 0);
  return true;
}

void TParseString::EmitCell(const TCellEnd& cell, bool threeD, uint16_t externSheet) {
  std::vector<uint8_t> token{threeD ? ptg::Ref3d : ptg::Ref};
  if (threeD) PutWord(token, externSheet);
  // The file counts rows from 0, the typed text from 1; ColumnWord does the same shift for
  // columns.
  PutWord(token, cell.Row - 1);
  // With Force3d the relative flags are masked off, so references are stored as absolute, also
  // those typed with a sheet of their own.
  PutWord(token, Force3d ? (cell.ColumnWord() & 0xFF) : cell.ColumnWord());
  Emit(token, true);
}

void TParseString::EmitArea(const TArea& area, bool threeD, uint16_t externSheet) {
  std::vector<uint8_t> token{threeD ? ptg::Area3d : ptg::Area};
  if (threeD) PutWord(token, externSheet);
  // Both rows come before both columns, as the area token lays them out.
  PutWord(token, area.First.Row - 1);
  PutWord(token, area.Last.Row - 1);
  for (const TCellEnd* end : {&area.First, &area.Last})
    PutWord(token, Force3d ? (end->ColumnWord() & 0xFF) : end->ColumnWord());
  Emit(token, true);
}

void TParseString::ParseNumber() {
  const std::size_t start = fPos;
  while (IsDigit(Peek()) || Peek() == '.') Advance();
  // The scan is deliberately loose and takes "1.2.3" or "1E" whole; FormulaTextToFloat then raises
  // with the full text.
  if (Peek() == 'e' || Peek() == 'E') {
    Advance();
    if (Peek() == '+' || Peek() == '-') Advance();
    while (IsDigit(Peek())) Advance();
  }
  const double value = FormulaTextToFloat(std::u16string_view(Fw).substr(start, fPos - start));
  std::vector<uint8_t> token;
  // Whole numbers up to 65535 fit the two-byte Int token, so "1E3" is stored as Int 1000, while
  // 0.5 and 70000 need the eight-byte Num. A minus sign is a separate Uminus token.
  if (value == std::nearbyint(value) && value >= 0 && value <= 0xFFFF) {
    token = {ptg::Int};
    PutWord(token, static_cast<int32_t>(value));
  } else {
    token = {ptg::Num, 0, 0, 0, 0, 0, 0, 0, 0};
    SetDouble(token, 1, value);
  }
  Emit(token, true);
}

void TParseString::ParseIdentifier() {
  const std::size_t start = fPos;
  while (IsIdentifierChar(Peek())) Advance();
  const std::u16string name = UpperAscii(std::u16string_view(Fw).substr(start, fPos - start));
  // The character right after the name decides what it is, so a blank between a function name and
  // "(" is not accepted.
  if (Peek() == '(') return ParseFunctionCall(name);
  if (Peek() == '!') return ParseSheetReference(name);
  if (name == u"TRUE" || name == u"FALSE") return Emit({ptg::Bool, name == u"TRUE" ? uint8_t{1} : uint8_t{0}}, true);
  RaiseXls(msg::UnexpectedIdentifier, {name, Fw});
}

void TParseString::ParseFunctionCall(const std::u16string& name) {
  const TCellFunctionData* function = FindFormulaFunction(name);
  if (function == nullptr) RaiseXls(msg::FunctionNotFound, {name, Fw});
  DirectlyInFormula.push_back('1');
  Advance();
  int32_t count = 0;
  for (;;) {
    const std::size_t before = fPos;
    ParseExpression();
    // An unchanged position means an empty argument. In SUM(1,) and IF(,1,2) it becomes MissArg,
    // while in PI() there is no argument to count.
    if (fPos == before) {
      RecordBlanks();
      if (count > 0 || Peek() == ',') {
        Emit({ptg::MissArg}, true);
      } else {
        PopBlanks();
        // Offsets the increment below: for PI() the count goes 0, -1, 0.
        --count;
      }
    } else {
      // Must run while LastRefOp still points to the root of this argument; count is its 0-based
      // position.
      FixArgument(*function, count);
      RecordBlanks();
      PopBlanks(true);
    }
    const int32_t c = Peek();
    if (c == ',') {
      Advance();
      if (AtEnd()) RaiseXls(msg::UnexpectedEndOfFormula, {Fw});
    } else if (c != ')') {
      RaiseUnexpectedChar();
    }
    ++count;
    if (c == ')') break;
  }
  Advance();
  DirectlyInFormula.pop_back();
  if (count < function->MinArgCount || count > function->MaxArgCount)
    RaiseXls(msg::InvalidParameterCount, {name, int64_t{function->MinArgCount}, int64_t{count}});
  // The fixed form holds just the function number, the variable form a count byte before it.
  // ROUND(1,2) ends in Func and 27, SUM(1,2) in FuncVar, 2 and 4.
  const bool fixed = function->MinArgCount == function->MaxArgCount;
  std::vector<uint8_t> token{FunctionToken(fixed ? ptg::Func : ptg::FuncVar, function->ReturnType)};
  if (!fixed) token.push_back(static_cast<uint8_t>(count));
  PutWord(token, function->Index);
  // Pops the blanks recorded before the function name, so they are written after the arguments and
  // directly before the function token.
  Emit(token, true);
}

void TParseString::ParseQuotedSheet() {
  Advance();
  std::u16string name;
  for (;;) {
    if (AtEnd()) RaiseXls(msg::UnterminatedString, {Fw});
    const char16_t c = Fw[fPos];
    Advance();
    if (c != u'\'') {
      name += c;
    } else if (Peek() == '\'') {
      name += c;
      Advance();
    } else {
      break;
    }
  }
  ParseSheetReference(name);
}

uint16_t TParseString::ExternSheetIndex(const std::u16string& sheets) {
  // The context may be null for formulas without sheet references; it becomes necessary here.
  if (FCellList == nullptr) RaiseXls(msg::ReferencesMissing);
  const std::size_t colon = sheets.find(u':');
  const std::u16string firstName = sheets.substr(0, colon);
  // A single sheet is handled as a range from itself to itself, so "Sheet1" and "Sheet1:Sheet3" go
  // through the same lookup.
  const std::u16string lastName = colon == std::u16string::npos ? firstName : sheets.substr(colon + 1);
  int32_t first = 0, last = 0;
  if (!FCellList->FindSheet(firstName, first)) RaiseXls(msg::InvalidSheet, {firstName});
  if (!FCellList->FindSheet(lastName, last)) RaiseXls(msg::InvalidSheet, {lastName});
  return FCellList->AddExternSheet(first, last);
}

void TParseString::ParseSheetReference(const std::u16string& sheets) {
  if (Peek() != '!') RaiseUnexpectedChar();
  Advance();
  const uint16_t externSheet = ExternSheetIndex(sheets);
  const std::size_t cellStart = fPos;
  const TCellEnd first = ScanCell();
  // Tells a name from a cell. In Sheet1!Total the scan takes "T" and stops at a letter, because TO
  // would be column 535, so the text is reported as a name.
  if ((!first.HasColumn && !first.HasRow) || first.Row > kRowCount || IsNameLetter(Peek())) {
    fPos = cellStart;
    while (IsIdentifierChar(Peek())) Advance();
    RaiseXls(kExternalNamesUnsupported, {UpperAscii(std::u16string_view(Fw).substr(cellStart, fPos - cellStart))});
  }
  if (Peek() == ':') {
    const std::size_t colon = fPos;
    Advance();
    TArea area;
    if (AreaOf(first, ScanCell(), area)) return EmitArea(area, true, externSheet);
    fPos = colon;
  }
  // A lone column, a lone row or a cell outside the sheet ends here; for Sheet1!A the message
  // shows "0, 1", the row and column read so far.
  if (!first.Complete() || !first.RowInRange() || !first.ColumnInRange())
    RaiseXls(msg::UnexpectedIdentifier,
             {platform::IntToDecStr(first.Row) + u", " + platform::IntToDecStr(first.Column), Fw});
  EmitCell(first, true, externSheet);
}

// ---- The whole formula -------------------------------------------------

void TParseString::Parse() {
  LastRefOp = -1;
  DirectlyInFormula.clear();
  FParsedData.clear();
  if (Peek() != '=') RaiseXls(msg::FormulaMustStartWithEquals, {Fw});
  Advance();
  ParseExpression();
  // The last token is the root of the whole formula, so this gives the result the class that the
  // caller asked for.
  Fix(InitialRefMode);
  // Parsing stops at the first character no level can use, such as an extra ")", so text left over
  // here is an error.
  if (!AtEnd()) RaiseUnexpectedChar();
  // Each recorded run of blanks must have been popped by now; a rest means that a parsing path
  // lost its balance.
  if (StackWs.Count() != 0) RaiseXls(msg::LogicalError);
  CheckByPrinting();
}

// Prints the finished tokens and drops the text; what matters is whether printing raises. An empty
// operand gets past the levels above: "=(1+)" arrives here as 1, Add, Paren, with one operand for
// Add.
void TParseString::CheckByPrinting() const {
  std::vector<uint8_t> block(static_cast<std::size_t>(TotalSize()));
  CopyToPtr(block, 0);
  try {
    // The tokens start at offset 2, after the length word that CopyToPtr wrote.
    FormulaTokensToText(block, 2, FCellList);
  } catch (const Exception&) {
    RaiseXls(msg::FormulaCantBeEvaluated, {Fw});
  }
}

}  // namespace qm::gridxls
