// The formula decoder: cutting the bytes into tokens. Each token id selects
// how many operand bytes follow and what text the token stands for; an id
// this decoder does not know, or operand bytes that run past the end, end
// the cutting as not supported.
#include <bit>
#include <optional>

#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_formula_table.h"
#include "xlswriter/xls_link_text.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Attribute options.
constexpr uint8_t kAttrVolatile = 0x01;
constexpr uint8_t kAttrIf = 0x02;
constexpr uint8_t kAttrGoto = 0x08;
constexpr uint8_t kAttrSum = 0x10;
constexpr uint8_t kAttrSpace = 0x40;

// Reads operand bytes, never past the end.
class TPtgBytes {
 public:
  explicit TPtgBytes(std::string_view ABytes) : FBytes(ABytes) {}
  bool AtEnd() const { return FPosition >= FBytes.size(); }
  std::optional<std::string_view> Take(size_t ACount) {
    if (FBytes.size() - FPosition < ACount) return std::nullopt;
    const std::string_view Result = FBytes.substr(FPosition, ACount);
    FPosition += ACount;
    return Result;
  }

 private:
  std::string_view FBytes;
  size_t FPosition = 0;
};

// The base cell of relative shared references; none for the absolute
// forms.
struct TBase {
  bool Relative = false;
  uint16_t Row = 0;
  uint8_t Column = 0;
};

std::string CellText(uint16_t ARow, uint8_t AColumn, uint8_t AFlags, const TBase& ABase) {
  const bool RowRelative = (AFlags & kPtgRowRelative) != 0;
  const bool ColumnRelative = (AFlags & kPtgColumnRelative) != 0;
  if (ABase.Relative && RowRelative) ARow = static_cast<uint16_t>(ARow + ABase.Row);
  if (ABase.Relative && ColumnRelative) AColumn = static_cast<uint8_t>(AColumn + ABase.Column);
  std::string Text = ColumnRelative ? "" : "$";
  Text += ColumnIndexToLetters(AColumn);
  if (!RowRelative) Text += '$';
  return Text + std::to_string(ARow + 1);
}

// u16 row, u8 column, u8 flags.
std::string CellAt(std::string_view B, size_t At, const TBase& ABase) {
  return CellText(FmtReadU16(B, At), FmtReadU8(B, At + 2), FmtReadU8(B, At + 3), ABase);
}

// u16 first row, u16 last row, u8 first column, its flags, u8 last column,
// its flags.
std::string AreaAt(std::string_view B, size_t At, const TBase& ABase) {
  return CellText(FmtReadU16(B, At), FmtReadU8(B, At + 4), FmtReadU8(B, At + 5), ABase) + ":" +
         CellText(FmtReadU16(B, At + 2), FmtReadU8(B, At + 6), FmtReadU8(B, At + 7), ABase);
}

std::string LinkTextOf(const TXLSLinkTable& ATable, TXLSLinkType AType, uint16_t AItem, uint16_t ANameIndex) {
  TXLSLinkParameters Link;
  Link.LinkType = AType;
  Link.ExternSheetIndex = AItem;
  Link.NameIndex = ANameIndex;
  CompileLinkText(ATable, Link);
  return WideToAnsi(Link.LinkText);
}

std::string StringText(std::string_view ACharacters, bool AUtf16) {
  const std::u16string Text =
      AUtf16 ? BytesToWide(ACharacters) : BytesToWide(CompressedToUTF16Bytes(ACharacters));
  return '"' + WideToAnsi(Text) + '"';
}

}  // namespace

bool TPtgParser::CutTokens(std::string_view ABinaryData) {
  TPtgBytes Bytes(ABinaryData);
  const TBase Absolute;
  const TBase Shared{true, FBaseRow, FBaseColumn};
  while (!Bytes.AtEnd()) {
    TPtgToken Token;
    Token.Ptg = static_cast<uint8_t>(Bytes.Take(1)->front());
    // Reference, name and function tokens come in three classes that read
    // alike: reference 0x2n/0x3n, value 0x4n/0x5n, array 0x6n/0x7n.
    const uint8_t Base = Token.Ptg >= 0x20 ? static_cast<uint8_t>((Token.Ptg & 0x1F) | 0x20) : Token.Ptg;
    auto Operand = [&](size_t ACount) {
      const auto Taken = Bytes.Take(ACount);
      if (Taken) Token.BinaryData = std::string(*Taken);
      return Taken.has_value();
    };
    const std::string& B = Token.BinaryData;
    switch (Base) {
      case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08:
      case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E:
      case 0x11: case 0x12: case 0x13: case 0x14:
        Token.TokenType = TPtgTokenType::ptgOperator;
        Token.Expression = std::string(FindXLSOperatorByPtg(Token.Ptg)->Sign);
        break;
      case 0x15:  // a parenthesis: an operator without a sign
        Token.TokenType = TPtgTokenType::ptgOperator;
        break;
      case 0x16:  // a missing argument
        break;
      case 0x17: {  // a string
        if (!Operand(2)) return false;
        const bool Utf16 = (FmtReadU8(B, 1) & 0x01) != 0;
        const size_t Count = FmtReadU8(B, 0);
        const auto Characters = Bytes.Take(Utf16 ? Count * 2 : Count);
        if (!Characters) return false;
        Token.Expression = StringText(*Characters, Utf16);
        break;
      }
      case 0x19: {  // an attribute
        if (!Operand(3)) return false;
        const uint8_t Option = FmtReadU8(B, 0);
        if (Option == kAttrSum) {
          Token.TokenType = TPtgTokenType::ptgFunction;
          Token.Expression = "SUM";
          Token.ArgsCount = 1;
        } else if (Option == kAttrSpace || Option == kAttrIf || Option == kAttrGoto || Option == kAttrVolatile) {
          Token.IgnoreToken = 1;
        } else {
          return false;
        }
        break;
      }
      case 0x1D:  // a boolean
        if (!Operand(1)) return false;
        Token.Expression = FmtReadU8(B, 0) == 1 ? "TRUE" : "FALSE";
        break;
      case 0x1E:  // an integer
        if (!Operand(2)) return false;
        Token.Expression = std::to_string(FmtReadU16(B, 0));
        break;
      case 0x1F: {  // a number
        if (!Operand(8)) return false;
        const uint64_t Bits = FmtReadU32(B, 0) | (static_cast<uint64_t>(FmtReadU32(B, 4)) << 32);
        Token.Expression = FormatFormulaNumber(std::bit_cast<double>(Bits));
        break;
      }
      case 0x21: {  // a call with the function's fixed argument count
        if (!Operand(2)) return false;
        const TXLSFunctionRec* Function = FindXLSFunctionByCode(FmtReadU16(B, 0));
        if (!Function || Function->ArgsCount == kVariableArgs) return false;
        Token.TokenType = TPtgTokenType::ptgFunction;
        Token.Expression = std::string(Function->Name);
        Token.ArgsCount = Function->ArgsCount;
        break;
      }
      case 0x22: {  // a call with its argument count
        if (!Operand(3)) return false;
        const TXLSFunctionRec* Function = FindXLSFunctionByCode(FmtReadU16(B, 1));
        if (!Function) return false;
        Token.TokenType =
            Function->Code == kUserFunctionCode ? TPtgTokenType::ptgUDF : TPtgTokenType::ptgFunction;
        Token.Expression = std::string(Function->Name);
        Token.ArgsCount = FmtReadU8(B, 0);
        break;
      }
      case 0x23:  // a defined name
        if (!Operand(4)) return false;
        Token.Expression = LinkTextOf(FLinkTable, TXLSLinkType::tlName, 0, FmtReadU16(B, 0) - 1);
        break;
      case 0x24:  // a cell
      case 0x2C:  // a cell relative to the base
        if (!Operand(4)) return false;
        Token.Expression = CellAt(B, 0, Base == 0x2C ? Shared : Absolute);
        break;
      case 0x25:  // a rectangle
      case 0x2D:  // a rectangle relative to the base
        if (!Operand(8)) return false;
        Token.Expression = AreaAt(B, 0, Base == 0x2D ? Shared : Absolute);
        break;
      case 0x29:  // a memory function
        // The tokens it covers follow and are read as they are.
        if (Token.Ptg != 0x29 || !Operand(2)) return false;
        Token.IgnoreToken = 1;
        break;
      case 0x39:  // a name of another document or an add-in function
        if (!Operand(6)) return false;
        Token.Expression =
            LinkTextOf(FLinkTable, TXLSLinkType::tlExternalName, FmtReadU16(B, 0), FmtReadU16(B, 2) - 1);
        break;
      case 0x3A:  // a cell on sheets
        if (!Operand(6)) return false;
        Token.Expression =
            LinkTextOf(FLinkTable, TXLSLinkType::tlSheet, FmtReadU16(B, 0), 0) + "!" + CellAt(B, 2, Absolute);
        break;
      case 0x3B:  // a rectangle on sheets
        if (!Operand(10)) return false;
        Token.Expression =
            LinkTextOf(FLinkTable, TXLSLinkType::tlSheet, FmtReadU16(B, 0), 0) + "!" + AreaAt(B, 2, Absolute);
        break;
      default:
        return false;
    }
    if (!Token.IgnoreToken) FTokens.push_back(std::move(Token));
  }
  return true;
}

}  // namespace qm::xlswriter
