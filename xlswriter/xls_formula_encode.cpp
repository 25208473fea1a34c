// The formula compiler: the bytes of each token, and the memory-function
// tokens in front of reference subexpressions.
#include <bit>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_formula_table.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Token ids; the value class where a token has classes, the reference
// class is kRefClass lower.
constexpr uint8_t kPtgMissArg = 0x16;
constexpr uint8_t kPtgStr = 0x17;
constexpr uint8_t kPtgBool = 0x1D;
constexpr uint8_t kPtgNum = 0x1F;
constexpr uint8_t kPtgName = 0x23;
constexpr uint8_t kPtgRef = 0x44;
constexpr uint8_t kPtgArea = 0x25;  // always reference class
constexpr uint8_t kPtgFuncVar = 0x42;
constexpr uint8_t kPtgRefN = 0x4C;
constexpr uint8_t kPtgAreaN = 0x2D;  // always reference class
constexpr uint8_t kPtgNameX = 0x39;
constexpr uint8_t kPtgRef3d = 0x5A;
constexpr uint8_t kRefClass = 0x20;

// Both limits come from counts that are written as a single byte.
constexpr size_t kMaxStringCharacters = 255;
constexpr int kMaxArguments = 255;

// AValuePtg must be a value-class id: kPtgRef goes from 0x44 to 0x24, but an id already in the
// reference class, such as 0x25, would fall to 0x05, the multiplication operator.
uint8_t InClass(uint8_t AValuePtg, bool ARefRequired) {
  return ARefRequired ? static_cast<uint8_t>(AValuePtg - kRefClass) : AValuePtg;
}

// A1 gives 0xC0, $A1 gives 0x80, A$1 gives 0x40 and $A$1 gives 0. EncodeReference relies on 0
// meaning that nothing in the cell is relative.
uint8_t RelativeFlags(bool ARowAbsolute, bool AColumnAbsolute) {
  return static_cast<uint8_t>((ARowAbsolute ? 0 : kPtgRowRelative) | (AColumnAbsolute ? 0 : kPtgColumnRelative));
}

std::string EncodeString(std::string_view AQuoted) {
  // AQuoted must hold both quotes, which ClassifyToken checks before it sets osString; with fewer
  // than two characters the length would wrap. The limit applies to UTF-16 units after conversion,
  // not to the bytes of the source text. "AB" with its quotes becomes 7 bytes: id, length 2, the
  // flag and two characters of two bytes.
  const std::u16string Text = AnsiToWide(AQuoted.substr(1, AQuoted.size() - 2));
  if (Text.size() > kMaxStringCharacters) throw EXLSError(TXLSErrorCode::EXLS_FMLASTRINGTOOLONG);
  std::string Bytes;
  FmtAppendU8(Bytes, kPtgStr);
  FmtAppendU8(Bytes, static_cast<uint8_t>(Text.size()));
  FmtAppendU8(Bytes, 1);  // UTF-16LE characters
  Bytes += WideToBytes(Text);
  return Bytes;
}

std::string EncodeNumber(double AValue) {
  std::string Bytes;
  FmtAppendU8(Bytes, kPtgNum);
  const auto Bits = std::bit_cast<uint64_t>(AValue);
  // The low half goes first, as the format stores the double in little-endian order: 1.0 is
  // written as 0 and then 0x3FF00000.
  FmtAppendU32(Bytes, static_cast<uint32_t>(Bits));
  FmtAppendU32(Bytes, static_cast<uint32_t>(Bits >> 32));
  return Bytes;
}

std::string EncodeFunction(const TToken& AToken) {
  // The token keeps the case the user typed, while the table matches only upper-case names.
  const TXLSFunctionRec* Function = FindXLSFunctionByName(AnsiUpperCaseEach(AToken.Value));
  if (!Function) throw EXLSError::CreateFmt(TXLSErrorCode::EXLS_BADFORMULAFUNCTION, AToken.Value);
  const int Arguments = TokenOperandCount(AToken);
  // A function of a fixed number of arguments given another number would
  // be written as a formula the reading application refuses or misreads.
  const TArgumentsAccepted Accepted = ArgumentsAccepted(*Function);
  // kVariableArgs is -1, so it has to be ruled out before Most is compared; otherwise every call
  // of SUM would count as having too many arguments. LEFT passes with one or two arguments and
  // fails with three.
  if (Arguments > kMaxArguments || Arguments < Accepted.Least ||
      (Accepted.Most != kVariableArgs && Arguments > Accepted.Most))
    throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
  std::string Bytes;
  // Even functions of a fixed count are written in the variable form, with the count in the token:
  // ROUND(A1,2) ends in 0x42, 2 and the code 27.
  FmtAppendU8(Bytes, InClass(kPtgFuncVar, AToken.RefRequired));
  FmtAppendU8(Bytes, static_cast<uint8_t>(Arguments));
  FmtAppendU16(Bytes, Function->Code);
  return Bytes;
}

std::string EncodeOperator(const TToken& AToken) {
  // The fixity picks between rows of the same sign: "-" is 0x13 as a sign and 0x04 between
  // operands.
  const TXLSOperatorRec* Operator = FindXLSOperator(AToken.Value, AToken.Fixity);
  if (!Operator) throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
  return std::string(1, static_cast<char>(Operator->Ptg));
}

}  // namespace

std::string TXLSFormulaParser::EncodeToken(const TToken& AToken) const {
  switch (AToken.TokenType) {
    case TTokenType::ttOperator:
      return EncodeOperator(AToken);
    case TTokenType::ttFunction:
      return EncodeFunction(AToken);
    case TTokenType::ttArgSeparator:
      // A separator has no bytes of its own, so one left in the output makes the formula invalid.
      throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
    case TTokenType::ttOperand:
      break;
  }
  // The subtype decides which type is taken from Data. It must agree with what ClassifyToken
  // stored, or std::get throws and the formula is refused.
  switch (AToken.TokenSubtype) {
    case osNumber:
      return EncodeNumber(std::get<double>(AToken.Data));
    case osString:
      return EncodeString(AToken.Value);
    case osBoolean:
      return {static_cast<char>(kPtgBool), static_cast<char>(std::get<bool>(AToken.Data) ? 1 : 0)};
    case osMissingArg:
      return std::string(1, static_cast<char>(kPtgMissArg));
    default:
      return EncodeReference(AToken);
  }
}

std::string TXLSFormulaParser::EncodeReference(const TToken& AToken) const {
  const auto& Link = std::get<TXLSLinkParameters>(AToken.Data);
  const uint8_t FromFlags = RelativeFlags(Link.RowFromIsAbsolute, Link.ColumnFromIsAbsolute);
  const uint8_t ToFlags = RelativeFlags(Link.RowToIsAbsolute, Link.ColumnToIsAbsolute);
  std::string Bytes;
  switch (AToken.TokenSubtype) {
    case osCellRef:
    case osRect: {
      // A rectangle of one cell, such as A1:A1, is written as a cell token.
      const bool OneCell = Link.RowFrom == Link.RowTo && Link.ColumnFrom == Link.ColumnTo;
      const bool IsCell = AToken.TokenSubtype == osCellRef || OneCell;
      // Offsets are used only in a shared formula and only if some part is relative; $A$1 keeps
      // the ordinary token even there.
      const bool Relative = FSharedFormulaParse && (FromFlags != 0 || (!IsCell && ToFlags != 0));
      // A shared formula stores its relative parts as offsets from the
      // base cell, wrapped into the fields.
      auto Row = [&](uint16_t ARow, bool AAbsolute) {
        // The subtraction wraps on purpose: row 8 from base row 10 is stored as 65534, which a
        // 16-bit addition of the base brings back to 8. Columns wrap the same way in 8 bits.
        return Relative && !AAbsolute ? static_cast<uint16_t>(ARow - FBaseRow) : ARow;
      };
      auto Column = [&](uint8_t AColumn, bool AAbsolute) {
        return Relative && !AAbsolute ? static_cast<uint8_t>(AColumn - FBaseColumn) : AColumn;
      };
      if (IsCell) {
        // A rectangle reduced to one cell keeps the reference class it would have had as an area.
        const bool Ref = AToken.RefRequired || AToken.TokenSubtype == osRect;
        FmtAppendU8(Bytes, InClass(Relative ? kPtgRefN : kPtgRef, Ref));
        FmtAppendU16(Bytes, Row(Link.RowFrom, Link.RowFromIsAbsolute));
        FmtAppendU8(Bytes, Column(Link.ColumnFrom, Link.ColumnFromIsAbsolute));
        FmtAppendU8(Bytes, FromFlags);
        return Bytes;
      }
      FmtAppendU8(Bytes, Relative ? kPtgAreaN : kPtgArea);
      // Both rows come before both columns, and each column is followed directly by its own flags.
      FmtAppendU16(Bytes, Row(Link.RowFrom, Link.RowFromIsAbsolute));
      FmtAppendU16(Bytes, Row(Link.RowTo, Link.RowToIsAbsolute));
      FmtAppendU8(Bytes, Column(Link.ColumnFrom, Link.ColumnFromIsAbsolute));
      FmtAppendU8(Bytes, FromFlags);
      FmtAppendU8(Bytes, Column(Link.ColumnTo, Link.ColumnToIsAbsolute));
      FmtAppendU8(Bytes, ToFlags);
      return Bytes;
    }
    case os3dRef:
    case osExternal3dRef:
    case os3dRefMsheet:
      // A cell over several sheets is always of the reference class, so its id is 0x3A. Tokens
      // with a sheet hold the row and column as they are, also in a shared formula.
      FmtAppendU8(Bytes, InClass(kPtgRef3d, AToken.RefRequired || AToken.TokenSubtype == os3dRefMsheet));
      FmtAppendU16(Bytes, Link.ExternSheetIndex);
      FmtAppendU16(Bytes, Link.RowFrom);
      FmtAppendU8(Bytes, Link.ColumnFrom);
      FmtAppendU8(Bytes, FromFlags);
      return Bytes;
    case os3dRect:
    case osExternal3dRect:
      FmtAppendU8(Bytes, kPtgArea3d);
      FmtAppendU16(Bytes, Link.ExternSheetIndex);
      FmtAppendU16(Bytes, Link.RowFrom);
      FmtAppendU16(Bytes, Link.RowTo);
      FmtAppendU8(Bytes, Link.ColumnFrom);
      FmtAppendU8(Bytes, FromFlags);
      FmtAppendU8(Bytes, Link.ColumnTo);
      FmtAppendU8(Bytes, ToFlags);
      return Bytes;
    case osName:
      FmtAppendU8(Bytes, kPtgName);
      FmtAppendU16(Bytes, Link.NameIndex);
      // The format reserves two bytes after the index, so they must be written although they carry
      // nothing.
      FmtAppendU16(Bytes, 0);
      return Bytes;
    case osExternalName:
      FmtAppendU8(Bytes, kPtgNameX);
      FmtAppendU16(Bytes, Link.ExternSheetIndex);
      FmtAppendU16(Bytes, Link.NameIndex);
      FmtAppendU16(Bytes, 0);
      return Bytes;
    default:
      throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
  }
}

// A run of reference-class tokens followed by a token that is not gets a
// memory-function token in front, whose size tells a reader how far the
// reference subexpression goes.
std::string TXLSFormulaParser::JoinWithMemoryFunctions() {
  std::string Result;
  std::string Run;
  for (int I = 0; I < FRPNParser.OutTokensCount(); ++I) {
    const TToken& Token = FRPNParser.OutToken(I);
    // Marked tokens are held back because the size of the run has to be written before its bytes.
    if (Token.RefRequired) {
      Run += Token.RawData;
      continue;
    }
    // Two cell tokens of 5 bytes and the range operator make a run of 11, so 0x29 and the size 11
    // go in front of it, followed by the run and then the unmarked token.
    if (!Run.empty()) {
      if (Run.size() > UINT16_MAX) throw EXLSError(TXLSErrorCode::EXLS_BADFORMULA);
      FmtAppendU8(Result, kPtgMemFunc);
      FmtAppendU16(Result, static_cast<uint16_t>(Run.size()));
      Result += Run;
      Run.clear();
    }
    Result += Token.RawData;
  }
  // A run that reaches the end of the formula has no token after it and is added without a
  // memory-function token.
  return Result + Run;
}

}  // namespace qm::xlswriter
