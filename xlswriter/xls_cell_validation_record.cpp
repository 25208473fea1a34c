// Writing and reading DV and DVAL record bodies.
#include "xlswriter/xls_cell_validation_record.h"

#include <array>
#include <utility>

#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_cell_validation_body_reader.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Turns a data-validation rule into the body of a DV record and back. EncodeValidation and
// DecodeValidation walk the same fields in the same order, so a change to one needs the matching
// change in the other. The flag word comes first because the value type in it decides how the
// formulas are treated: an explicit list is quoted and split by zero characters on the way out and
// joined again on the way in. Formulas are compiled and decoded relative to the top-left cell of
// the first area, which the reader learns only after the token bytes.
constexpr uint32_t kTypeMask = 0x0F;
// Explicit lists share value code 3 with range lists and differ only by this bit, so kTypeCodes
// holds 3 | 0x80 = 0x83 for them.
constexpr uint32_t kExplicitListFlag = 0x80;
constexpr uint32_t kAllowBlankFlag = 0x100;
// Inverted against the rule's field: the bit is set when InCellDropdown is false.
constexpr uint32_t kNoDropdownFlag = 0x200;
constexpr uint32_t kShowInputMessageFlag = 0x40000;
constexpr uint32_t kShowErrorMessageFlag = 0x80000;
constexpr int kErrorStyleShift = 4;
constexpr int kOperatorShift = 20;

// Value-type codes by TCellValidationType, explicit lists aside.
constexpr std::array<uint32_t, 9> kTypeCodes = {0, 1, 2, 3, 3 | kExplicitListFlag, 4, 5, 6, 7};
// Types by code (bits 0-2).
constexpr std::array<TCellValidationType, 8> kTypesByCode = {
    TCellValidationType::cvtNone,     TCellValidationType::cvtIsInteger, TCellValidationType::cvtIsNumber,
    TCellValidationType::cvtInList,   TCellValidationType::cvtIsDate,    TCellValidationType::cvtIsTime,
    TCellValidationType::cvtTextLength, TCellValidationType::cvtCustomFormula};
// Operator codes by TCellValidationOperation: none and between share 0.
constexpr std::array<uint32_t, 9> kOperatorCodes = {0, 0, 1, 2, 3, 4, 5, 6, 7};

// The code tables are indexed by this number, so they depend on the order in which the enumerators
// are declared. An enumerator inserted or moved shifts the codes unless the tables change with it.
template <typename TEnum>
size_t Ordinal(TEnum AValue) {
  return static_cast<size_t>(AValue);
}

// A default rule gives 0x100 | 0x40000 | 0x80000 = 0xC0100. With cvtIsInteger and cvoGT it adds
// type code 1 and operator code 4 << 20, giving 0x4C0101.
uint32_t EncodeFlags(const TCellValidation& V) {
  uint32_t Flags = kTypeCodes[Ordinal(V.ValidationType)];
  Flags |= static_cast<uint32_t>(Ordinal(V.ErrorStyle)) << kErrorStyleShift;
  if (V.AllowBlank) Flags |= kAllowBlankFlag;
  if (!V.InCellDropdown) Flags |= kNoDropdownFlag;
  if (V.ShowInputMessage) Flags |= kShowInputMessageFlag;
  if (V.ShowErrorMessage) Flags |= kShowErrorMessageFlag;
  Flags |= kOperatorCodes[Ordinal(V.ValidationOperation)] << kOperatorShift;
  return Flags;
}

void DecodeFlags(uint32_t AFlags, TCellValidation& V) {
  // Three bits give 0 to 7, so the index stays inside the eight-entry table whatever the body
  // holds.
  V.ValidationType = kTypesByCode[AFlags & 7];
  // The list bit counts only together with code 3; with another type it is ignored.
  if (V.ValidationType == TCellValidationType::cvtInList && (AFlags & kExplicitListFlag))
    V.ValidationType = TCellValidationType::cvtInExplicitList;
  switch ((AFlags >> kErrorStyleShift) & 3) {
    case 0: V.ErrorStyle = TCellValidationErrorStyle::cveStop; break;
    case 1: V.ErrorStyle = TCellValidationErrorStyle::cveWarning; break;
    case 2: V.ErrorStyle = TCellValidationErrorStyle::cveInfo; break;
    default: break;  // no style of the format: the default stays
  }
  // Inverts kOperatorCodes by arithmetic: code 4 gives ordinal 1 + 4 = 5, cvoGT, and the highest
  // code 7 gives cvoLTE. Code 0 becomes cvoBetween, so a rule written with cvoNone reads back as
  // cvoBetween.
  V.ValidationOperation = static_cast<TCellValidationOperation>(
      Ordinal(TCellValidationOperation::cvoBetween) + ((AFlags >> kOperatorShift) & 7));
  V.AllowBlank = (AFlags & kAllowBlankFlag) != 0;
  V.InCellDropdown = (AFlags & kNoDropdownFlag) == 0;
  V.ShowInputMessage = (AFlags & kShowInputMessageFlag) != 0;
  V.ShowErrorMessage = (AFlags & kShowErrorMessageFlag) != 0;
}

// Readers of the format take an empty string for a missing one, so an
// empty text is written as one zero character.
void AppendText(std::string& ABody, const std::u16string& AText) {
  if (AText.empty()) {
    FmtAppendU16(ABody, 1);
    FmtAppendU8(ABody, 0);
    FmtAppendU8(ABody, 0);
    return;
  }
  // The count is in UTF-16 units, not bytes, and EncodeValidation has already bounded it. Option 1
  // marks two-byte characters: "AB" becomes 02 00, 01, 41 00 42 00.
  FmtAppendU16(ABody, static_cast<uint16_t>(AText.size()));
  FmtAppendU8(ABody, 1);
  AppendUTF16LE(ABody, AText);
}

// Control characters are cut as well as spaces. The cast keeps bytes from 0x80 up from comparing
// as negative and being trimmed too. The result is a view into the caller's text.
std::string_view TrimBlanks(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

// An explicit list as one quoted string whose items are separated by zero
// characters.
std::string QuotedListFormula(std::string_view AList) {
  // With a comma as separator, a,b becomes "a\0b" including the quotes. Quotes already present are
  // kept and not doubled.
  std::string Text(AList);
  if (Text.empty() || Text.front() != '"') Text.insert(Text.begin(), '"');
  // The size test treats a lone quote as the opening one, so it still gets a closing quote.
  if (Text.size() < 2 || Text.back() != '"') Text.push_back('"');
  const char Separator = XLSListSeparator();
  for (size_t I = 1; I + 1 < Text.size(); ++I)
    if (Text[I] == Separator) Text[I] = '\0';
  return Text;
}

// An absent formula still takes its four bytes, because ReadFormulaTokens reads both fields for
// each operand.
void AppendFormula(std::string& ABody, const TCellValidation& V, std::string_view AExpression,
                   TXLSFormulaParser& AParser, const TRangeRect& ABase) {
  const std::string_view Text = TrimBlanks(AExpression);
  if (Text.empty()) {
    FmtAppendU16(ABody, 0);
    FmtAppendU16(ABody, 0);
    return;
  }
  const std::string Tokens =
      V.ValidationType == TCellValidationType::cvtInExplicitList
          ? AParser.ParseForSharedFormula(QuotedListFormula(Text), ABase.RowFrom, ABase.ColumnFrom)
          : AParser.ParseForSharedFormula(Text, ABase.RowFrom, ABase.ColumnFrom);
  // A token string too long for 16 bits would be cut here, but its bytes are appended in full, so
  // the final size check in EncodeValidation refuses the rule.
  FmtAppendU16(ABody, static_cast<uint16_t>(Tokens.size()));
  FmtAppendU16(ABody, 0);
  ABody += Tokens;
}

// A rule without areas gets a default rectangle, so its formulas can still be compiled or decoded.
TRangeRect BaseRect(const TRangeRects& ARects) {
  return ARects.RectsCount() > 0 ? ARects.Rect(0) : TRangeRect{};
}

[[noreturn]] void RefuseOversizedRule() {
  throw EXLSError::CreateWithText(TXLSErrorCode::EXLS_BADCELLPROPERTY,
                                  "The data validation needs a record longer than 8224 bytes.");
}

std::u16string ReadText(TRecordBodyReader& AReader) {
  const uint16_t Length = AReader.ReadU16();
  // The option byte is there even for an empty string.
  const uint8_t Options = AReader.ReadU8();
  if (Length == 0) return {};
  if (Options & 1) return BytesToWide(AReader.ReadBytes(2ull * Length));
  const std::string_view Bytes = AReader.ReadBytes(Length);
  // The form AppendText gives an empty text, one single-byte zero character, turns back into an
  // empty string here.
  if (Bytes == std::string_view("\0", 1)) return {};
  return BytesToWide(CompressedToUTF16Bytes(Bytes));
}

// The result is a view into the record body and lives no longer than that body.
std::string_view ReadFormulaTokens(TRecordBodyReader& AReader) {
  const uint16_t Size = AReader.ReadU16();
  AReader.Skip(2);
  return AReader.ReadBytes(Size);
}

std::string DecodeFormula(std::string_view ATokens, const TCellValidation& V, TPtgParser& AParser,
                          bool RaiseOnUnknownFormula, uint16_t ASheetIndex) {
  if (ATokens.empty()) return {};
  const TRangeRect Base = BaseRect(V.Rects());
  bool Parsed = false;
  try {
    // A parser exception derived from Exception and a result other than kParsed are handled alike,
    // so RaiseOnUnknownFormula alone decides between an error and empty text.
    Parsed = AParser.Parse(ASheetIndex, Base.RowFrom, Base.ColumnFrom, 0, ATokens) == TPtgParser::kParsed;
  } catch (const Exception&) {
    Parsed = false;
  }
  if (!Parsed) {
    if (RaiseOnUnknownFormula) throw EXLSError(TXLSErrorCode::EXLS_UNKNOWNFORMULA);
    return {};
  }
  std::string Text = AParser.Expression();
  if (V.ValidationType != TCellValidationType::cvtInExplicitList) return Text;
  // Undoes QuotedListFormula: the outer quotes go and zero characters become the list separator,
  // so "a\0b" is a,b again when the separator is a comma.
  if (!Text.empty() && Text.front() == '"') Text.erase(0, 1);
  if (!Text.empty() && Text.back() == '"') Text.pop_back();
  for (char& C : Text)
    if (C == '\0') C = XLSListSeparator();
  return Text;
}

}  // namespace

std::string EncodeValidation(const TCellValidation& AValidation, TXLSFormulaParser& AParser) {
  std::string Body;
  FmtAppendU32(Body, EncodeFlags(AValidation));
  // Both titles come before both messages, the order in which DecodeValidation reads them.
  for (const std::u16string* Text : {&AValidation.InputTitle, &AValidation.ErrorTitle, &AValidation.InputMessage,
                                     &AValidation.ErrorMessage}) {
    // Longer texts could not keep their length in 16 bits.
    if (Text->size() > kMaxRecordBodySize) RefuseOversizedRule();
    AppendText(Body, *Text);
  }
  const TRangeRects& Rects = AValidation.Rects();
  const TRangeRect Base = BaseRect(Rects);
  AppendFormula(Body, AValidation, AValidation.Expression1, AParser, Base);
  AppendFormula(Body, AValidation, AValidation.Expression2, AParser, Base);
  // Checked before the count is narrowed to 16 bits. At eight bytes an area, so many could not fit
  // in the record anyway.
  if (static_cast<size_t>(Rects.RectsCount()) > kMaxRecordBodySize) RefuseOversizedRule();
  FmtAppendU16(Body, static_cast<uint16_t>(Rects.RectsCount()));
  for (int I = 0; I < Rects.RectsCount(); ++I) {
    const TRangeRect& Rect = Rects.Rect(I);
    FmtAppendU16(Body, Rect.RowFrom);
    FmtAppendU16(Body, Rect.RowTo);
    FmtAppendU16(Body, Rect.ColumnFrom);
    FmtAppendU16(Body, Rect.ColumnTo);
  }
  if (Body.size() > kMaxRecordBodySize) RefuseOversizedRule();
  return Body;
}

void DecodeValidation(std::string_view ABody, TCellValidation& AValidation, TPtgParser& AParser,
                      bool RaiseOnUnknownFormula, uint16_t ASheetIndex) {
  TRecordBodyReader Reader(ABody, TXLSErrorCode::EXLS_BADCELLPROPERTY);
  // Filled apart from AValidation, so an exception on the way leaves the caller's rule untouched.
  TCellValidation Rule;
  DecodeFlags(Reader.ReadU32(), Rule);
  Rule.InputTitle = ReadText(Reader);
  Rule.ErrorTitle = ReadText(Reader);
  Rule.InputMessage = ReadText(Reader);
  Rule.ErrorMessage = ReadText(Reader);
  // Only the token bytes are taken here; decoding waits until the areas that supply the base cell
  // have been read.
  const std::string_view Tokens1 = ReadFormulaTokens(Reader);
  const std::string_view Tokens2 = ReadFormulaTokens(Reader);
  const uint16_t AreaCount = Reader.ReadU16();
  for (uint16_t I = 0; I < AreaCount; ++I) {
    const uint16_t RowFrom = Reader.ReadU16();
    const uint16_t RowTo = Reader.ReadU16();
    const uint16_t ColumnFrom = Reader.ReadU16();
    const uint16_t ColumnTo = Reader.ReadU16();
    Rule.Rects().AddRect(RowFrom, RowTo, static_cast<uint8_t>(ColumnFrom), static_cast<uint8_t>(ColumnTo));
  }
  Rule.Expression1 = DecodeFormula(Tokens1, Rule, AParser, RaiseOnUnknownFormula, ASheetIndex);
  Rule.Expression2 = DecodeFormula(Tokens2, Rule, AParser, RaiseOnUnknownFormula, ASheetIndex);
  AValidation = std::move(Rule);
}

// Only the count varies; the other fields are the same for every sheet.
std::string EncodeValidationsHeader(uint32_t AValidationCount) {
  std::string Body;
  FmtAppendU16(Body, 4);
  FmtAppendU32(Body, 0);
  FmtAppendU32(Body, 0);
  FmtAppendU32(Body, 0xFFFFFFFF);
  FmtAppendU32(Body, AValidationCount);
  return Body;
}

}  // namespace qm::xlswriter
