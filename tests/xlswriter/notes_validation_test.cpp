// Data validations: rules to DV body bytes (derived by hand from the DV
// layout), rules read back from their bodies, bodies of other writers and
// damaged ones, the list-adding rules and the refusals.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>

#include "formula_test_support.h"
#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_cell_validation_record.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_validations.h"

namespace qm::xlswriter::testing {
namespace {

using T = TCellValidationType;
using O = TCellValidationOperation;
using E = TCellValidationErrorStyle;


// A DV string of UTF-16 characters: count, option 1, the units.
std::string Text16(std::u16string_view AText) {
  // The count is in characters, not bytes: "Tip" gives 3, then the option byte, then 6 bytes of
  // text.
  std::string Bytes = U16(static_cast<uint16_t>(AText.size())) + U8(1);
  for (char16_t C : AText) Bytes += U16(C);
  return Bytes;
}
// An empty DV string: count 1, option 0, one zero character.
const std::string kEmptyText = U16(1) + U8(0) + U8(0);
// An empty formula: no tokens, unused word.
const std::string kNoFormula = U16(0) + U16(0);
// The length covers the token bytes alone, not the unused word after it. The three-item list below
// has a 3-byte string head and 10 bytes of characters, so its length is 13.
std::string Formula(const std::string& ATokens) {
  return U16(static_cast<uint16_t>(ATokens.size())) + U16(0) + ATokens;
}
// Both rows come before both columns, all counted from zero: B3:C4 is Area(2, 3, 1, 2).
std::string Area(uint16_t RowFrom, uint16_t RowTo, uint16_t ColumnFrom, uint16_t ColumnTo) {
  return U16(RowFrom) + U16(RowTo) + U16(ColumnFrom) + U16(ColumnTo);
}

// Compiler and Decoder share the LinkTable of the base fixture, which is built before them.
// GoogleTest makes a new fixture for each test, so the validation list starts empty.
class ValidationTest : public FormulaTest {
 protected:
  TCellValidations Validations{nullptr};
  TXLSFormulaParser Compiler{LinkTable};
  TPtgParser Decoder{LinkTable};
};

// A rule built on a fresh list, and its body.
struct EncodeCase {
  const char* Name;
  // A function and not a finished rule, because the rule has to go into the list of the running
  // test's own fixture.
  std::function<void(TCellValidations&)> Add;
  std::string Body;
  friend void PrintTo(const EncodeCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

class ValidationEncode : public ValidationTest, public ::testing::WithParamInterface<EncodeCase> {};

// The body is taken from item 0, so what a case's Add puts in first is what gets compared.
TEST_P(ValidationEncode, WritesTheDVBody) {
  GetParam().Add(Validations);
  EXPECT_EQ(Hex(EncodeValidation(Validations.GetItem(0), Compiler)), Hex(GetParam().Body));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidationEncode,
    ::testing::Values(
        EncodeCase{"WholeNumberBetween",
                   [](TCellValidations& V) {
                     // 0x1 + 0x100 + 0x40000 + 0x80000 gives 0xC0101. The stop style and the
                     // operator "between" are coded as zero and add nothing, and the drop-down
                     // sets a bit when it is off, not when it is on.
                     V.AddValidation(T::cvtIsInteger, O::cvoBetween, "1", "10", true, true, true, E::cveStop, u"",
                                     u"", u"", u"", 0, 0, 0, 0);
                   },
                   // flags: type 1, blanks 0x100, input 0x40000, error 0x80000
                   U32(0xC0101) + kEmptyText + kEmptyText + kEmptyText + kEmptyText + Formula(Num(1)) +
                       Formula(Num(10)) + U16(1) + Area(0, 0, 0, 0)},
        EncodeCase{"TextLengthWithTextsAndTwoAreas",
                   [](TCellValidations& V) {
                     // 0x6 + 0x10 + 0x200 + 0x80000 + 0x700000 gives 0x780216. Blanks and the
                     // input message are off, so 0x100 and 0x40000 are missing. The empty second
                     // expression still takes its four bytes as an empty formula.
                     TCellValidation& R = V.AddValidation(T::cvtTextLength, O::cvoLTE, " 5 ", "", false, false, true,
                                                          E::cveWarning, u"Tip", u"", u"", u"N\u00E9e", 2, 3, 1, 2);
                     // The reference is to the rule kept in the list, so changes made after the
                     // add still reach the encoded body.
                     R.InCellDropdown = false;
                     R.Rects().AddRect(4, 4, 4, 4);
                   },
                   // flags: type 6, warning 0x10, no drop-down 0x200, error 0x80000,
                   // operator 7 << 20; input title, error title, input message,
                   // error message; the operand trimmed; B3:C4 and E5
                   U32(0x780216) + Text16(u"Tip") + kEmptyText + kEmptyText + Text16(u"N\u00E9e") +
                       Formula(Num(5)) + kNoFormula + U16(2) + Area(2, 3, 1, 2) + Area(4, 4, 4, 4)},
        EncodeCase{"ExplicitListItemsSeparatedByZeros",
                   [](TCellValidations& V) {
                     // The separator given here doesn't reach the body: the items are held with
                     // commas and written with NUL characters between them.
                     V.AddExplicitListValidation("a;b;c", ";", true, true, true, true, E::cveInfo, u"", u"", u"",
                                                 u"", 0, 4, 0, 0);
                   },
                   // flags: type 3 with 0x80, information 0x20; one string token
                   // (0x17, 5 characters, UTF-16) a NUL b NUL c
                   U32(0xC01A3) + kEmptyText + kEmptyText + kEmptyText + kEmptyText +
                       Formula(U8(0x17) + U8(5) + U8(1) + "a\0\0\0b\0\0\0c\0"s) + kNoFormula + U16(1) +
                       Area(0, 4, 0, 0)},
        EncodeCase{"CustomFormulaRelativeToTheFirstArea",
                   [](TCellValidations& V) {
                     // Relative references are stored as offsets from the top left cell of the
                     // first area. A2 is row 1, column 0 and B3 is row 2, column 1; both
                     // differences are -1, which wrap to 0xFFFF in the 16-bit row and 0xFF in the
                     // 8-bit column.
                     V.AddValidation(T::cvtCustomFormula, O::cvoNone, "A2>0", "", true, true, true, E::cveStop, u"",
                                     u"", u"", u"", 2, 5, 1, 1);
                   },
                   // A2 from B3: row -1, column -1, both relative (0x4C); 0, then ">" (0x0D)
                   U32(0xC0107) + kEmptyText + kEmptyText + kEmptyText + kEmptyText +
                       Formula(Cell(0x4C, 0xFFFF, 0xFF) + Num(0) + U8(0x0D)) + kNoFormula + U16(1) +
                       Area(2, 5, 1, 1)},
        EncodeCase{"NoAreasBaseIsA1",
                   [](TCellValidations& V) {
                     TCellValidation& R = V.AddValidation(T::cvtCustomFormula, O::cvoNone, "B2", "", false, false,
                                                          false, E::cveStop, u"", u"", u"", u"", 0, 0, 0, 0);
                     // AddValidation has given the rule one area; without this the count would be
                     // 1 and an area would follow. With none left, B2 is measured from A1 and
                     // gives the offsets 1 and 1.
                     R.Rects().DeleteRect(0);
                   },
                   U32(0x00007) + kEmptyText + kEmptyText + kEmptyText + kEmptyText +
                       Formula(Cell(0x4C, 1, 1)) + kNoFormula + U16(0)}));

// Every type read back from its own body, with the operators coded alike.
struct RoundTripCase {
  T Type;
  O Operation;
  const char* Expression1;
  const char* Expression2;
  // Differs from Operation just where that is cvoNone: it is written with the same zero bits as
  // cvoBetween, so reading can't tell them apart and gives cvoBetween.
  O OperationRead;
  friend void PrintTo(const RoundTripCase& Case, std::ostream* Out) {
    *Out << "type " << static_cast<int>(Case.Type) << " operation " << static_cast<int>(Case.Operation);
  }
};

class ValidationRoundTrip : public ValidationTest, public ::testing::WithParamInterface<RoundTripCase> {};

// InCellDropdown, ShowErrorMessage, ErrorTitle and InputMessage are not set on the rule, so the
// checks on them also pin down the defaults of a new rule: true, true and two empty texts.
TEST_P(ValidationRoundTrip, DecodesWhatWasEncoded) {
  const RoundTripCase& Case = GetParam();
  TCellValidation Rule;
  Rule.ValidationType = Case.Type;
  Rule.ValidationOperation = Case.Operation;
  Rule.ErrorStyle = E::cveInfo;
  Rule.AllowBlank = false;
  Rule.ShowInputMessage = false;
  Rule.InputTitle = u"Title";
  Rule.ErrorMessage = u"\u4E2D\u6587";
  Rule.Expression1 = Case.Expression1;
  Rule.Expression2 = Case.Expression2;
  // The first area starts at C4 and so sets the base for relative references. The case with "C4"
  // is stored with offsets 0 and 0, and A1 in the SUM case with row -3 and column -2; a decoder
  // using another base would give back other cells.
  Rule.Rects().AddRect(3, 7, 2, 4);
  Rule.Rects().AddRect(10, 10, 255, 255);

  TCellValidation Read;
  // The true makes a formula that can't be decoded an error instead of an empty expression, so a
  // failure shows up here as an exception.
  DecodeValidation(EncodeValidation(Rule, Compiler), Read, Decoder, true, 0);
  EXPECT_EQ(Read.ValidationType, Case.Type);
  EXPECT_EQ(Read.ValidationOperation, Case.OperationRead);
  EXPECT_EQ(Read.ErrorStyle, E::cveInfo);
  EXPECT_FALSE(Read.AllowBlank);
  EXPECT_TRUE(Read.InCellDropdown);
  EXPECT_FALSE(Read.ShowInputMessage);
  EXPECT_TRUE(Read.ShowErrorMessage);
  EXPECT_EQ(Read.InputTitle, u"Title");
  EXPECT_EQ(Read.ErrorTitle, u"");
  EXPECT_EQ(Read.InputMessage, u"");
  EXPECT_EQ(Read.ErrorMessage, u"\u4E2D\u6587");
  EXPECT_EQ(Read.Expression1, Case.Expression1);
  EXPECT_EQ(Read.Expression2, Case.Expression2);
  ASSERT_EQ(Read.Rects().RectsCount(), 2);
  EXPECT_EQ(Read.Rects().Rect(0), (TRangeRect{3, 7, 2, 4, 0}));
  EXPECT_EQ(Read.Rects().Rect(1), (TRangeRect{10, 10, 255, 255, 0}));
}

// The explicit list goes from commas to NUL characters and back, so its text compares equal
// although the body holds no comma.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidationRoundTrip,
    ::testing::Values(RoundTripCase{T::cvtNone, O::cvoNone, "", "", O::cvoBetween},
                      RoundTripCase{T::cvtIsInteger, O::cvoNotBetween, "1", "10", O::cvoNotBetween},
                      RoundTripCase{T::cvtIsNumber, O::cvoGTE, "0.5", "", O::cvoGTE},
                      RoundTripCase{T::cvtInList, O::cvoNone, "$H$1:$H$9", "", O::cvoBetween},
                      RoundTripCase{T::cvtInExplicitList, O::cvoNone, "yes,no,maybe", "", O::cvoBetween},
                      RoundTripCase{T::cvtIsDate, O::cvoGT, "DATE(2020,1,1)", "", O::cvoGT},
                      RoundTripCase{T::cvtIsTime, O::cvoLT, "0.5", "", O::cvoLT},
                      RoundTripCase{T::cvtTextLength, O::cvoEqual, "C4", "", O::cvoEqual},
                      RoundTripCase{T::cvtTextLength, O::cvoNotEqual, "3", "", O::cvoNotEqual},
                      RoundTripCase{T::cvtCustomFormula, O::cvoLTE, "SUM(A1:B2)>F8", "", O::cvoLTE}));

// The fields before the formulas, with every string empty in the form
// other writers use: a zero count and the option byte.
const std::string kForeignHead =
    U32(0x40001) + U16(0) + U8(0) + U16(0) + U8(0) + U16(2) + U8(0) + "Hi"s + U16(1) + U8(0) + U8(0);

// The option byte has to be consumed even when the count is zero; otherwise the fields after it
// would be read one byte too early.
TEST_F(ValidationTest, ReadsZeroLengthStringsWithTheirOptionByte) {
  TCellValidation Read;
  DecodeValidation(kForeignHead + kNoFormula + kNoFormula + U16(1) + Area(1, 2, 3, 4), Read, Decoder, false, 0);
  EXPECT_EQ(Read.ValidationType, T::cvtIsInteger);
  EXPECT_EQ(Read.InputTitle, u"");
  EXPECT_EQ(Read.InputMessage, u"Hi");  // 8-bit characters
  EXPECT_EQ(Read.ErrorMessage, u"");    // one zero character
  ASSERT_EQ(Read.Rects().RectsCount(), 1);
  EXPECT_EQ(Read.Rects().Rect(0), (TRangeRect{1, 2, 3, 4, 0}));
}

// The same body is read twice. With false, reading goes on and the expression stays empty; with
// true, the bad tokens raise EXLS_UNKNOWNFORMULA.
TEST_F(ValidationTest, AFormulaTheDecoderCannotReadIsEmptyOrRefused) {
  const std::string Body = kForeignHead + Formula(U8(0xFF) + U8(0xFF)) + kNoFormula + U16(0);
  TCellValidation Read;
  DecodeValidation(Body, Read, Decoder, false, 0);
  EXPECT_EQ(Read.Expression1, "");
  try {
    DecodeValidation(Body, Read, Decoder, true, 0);
    FAIL() << "an unknown formula was accepted";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_UNKNOWNFORMULA);
  }
}

// The rule must not be touched until the whole body has been read. A long prefix already holds
// complete strings and formulas, so storing fields while reading would overwrite the "kept" title
// before the missing bytes are noticed.
TEST_F(ValidationTest, EveryCutBodyIsRefusedAndLeavesTheRuleAlone) {
  TCellValidation Rule;
  Rule.InputTitle = u"Pick";
  Rule.Expression1 = "1";
  Rule.Rects().AddRect(0, 1, 0, 1);
  const std::string Body = EncodeValidation(Rule, Compiler);
  for (size_t Size = 0; Size < Body.size(); ++Size) {
    TCellValidation Read;
    Read.ErrorTitle = u"kept";
    EXPECT_THROW(DecodeValidation(std::string_view(Body).substr(0, Size), Read, Decoder, false, 0), EXLSError)
        << Size << " bytes";
    EXPECT_EQ(Read.ErrorTitle, u"kept");
    EXPECT_EQ(Read.Rects().RectsCount(), 0);
  }
  // Counts far past the end.
  TCellValidation Read;
  // 65,535 characters are announced and two bytes follow; in the next body a formula announces
  // 65,535 bytes of tokens and has one. The counts must be checked against what is left before
  // they are used.
  EXPECT_THROW(DecodeValidation(U32(0) + U16(0xFFFF) + U8(1) + "ab"s, Read, Decoder, false, 0), EXLSError);
  EXPECT_THROW(DecodeValidation(kForeignHead + U16(0xFFFF) + U16(0) + "\x1E"s, Read, Decoder, false, 0), EXLSError);
}

TEST_F(ValidationTest, ARuleLongerThanARecordIsRefused) {
  // Flags, three empty strings, one string head, two empty formulas and
  // one area take 37 bytes: 4,093 characters fill 8,223 of the 8,224.
  TCellValidation Rule;
  Rule.Rects().AddRect(0, 0, 0, 0);
  Rule.ErrorMessage.assign(4093, u'x');
  EXPECT_EQ(EncodeValidation(Rule, Compiler).size(), 8223u);
  // A character takes 2 bytes, so 4,094 give 8,225, one past the limit; a size of exactly 8,224
  // can't occur with these fields. 70,000 is also more than the 16-bit character count can hold.
  for (size_t Length : {4094u, 70000u}) {
    Rule.ErrorMessage.assign(Length, u'x');
    try {
      EncodeValidation(Rule, Compiler);
      FAIL() << Length << " characters were accepted";
    } catch (const EXLSError& Error) {
      EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADCELLPROPERTY);
      EXPECT_EQ(std::string(Error.what()),
                "Invalid cell property value. The data validation needs a record longer than 8224 bytes.");
    }
  }
  // The limit holds for areas too: 1,100 of them at 8 bytes are 8,800 bytes before any other
  // field.
  TCellValidation ManyAreas;
  for (int I = 0; I < 1100; ++I) ManyAreas.Rects().AddRect(static_cast<uint16_t>(I), static_cast<uint16_t>(I), 0, 0);
  EXPECT_THROW(EncodeValidation(ManyAreas, Compiler), EXLSError);
}

// The expression is a plain text field that takes "1+" as it is. It is compiled when the rule is
// encoded, so that is where the missing operand is reported, with the compiler's own error code.
TEST_F(ValidationTest, ABadFormulaIsRefusedByTheCompiler) {
  TCellValidation Rule;
  Rule.ValidationType = T::cvtIsNumber;
  Rule.Expression1 = "1+";
  try {
    EncodeValidation(Rule, Compiler);
    FAIL() << "a bad formula was accepted";
  } catch (const EXLSError& Error) {
    EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADFORMULA);
  }
}

TEST_F(ValidationTest, ListTypesAreRefusedByAddValidation) {
  struct {
    T Type;
    const char* Message;
  } const Cases[] = {{T::cvtInList, "Use AddListValidation method for list validations."},
                     {T::cvtInExplicitList, "Use AddExplicitListValidation method for list validations."}};
  for (const auto& Case : Cases) {
    try {
      Validations.AddValidation(Case.Type, O::cvoNone, "", "", true, true, true, E::cveStop, u"", u"", u"", u"", 0,
                                0, 0, 0);
      FAIL() << Case.Message;
    } catch (const Exception& Error) {
      EXPECT_EQ(std::string(Error.what()), Case.Message);
    }
  }
  // A refused call must leave nothing behind in the list, and asking for an item of an empty list
  // throws instead of returning something.
  EXPECT_EQ(Validations.Count(), 0);
  EXPECT_THROW(Validations.GetItem(0), EListError);
}

TEST_F(ValidationTest, ListsAreKeptWithTheLibrarySeparator) {
  // Separators are replaced but the space after the first one stays, so "a; b;c" is kept as "a,
  // b,c".
  const TCellValidation& Explicit = Validations.AddExplicitListValidation(
      "a; b;c", ";", false, false, true, true, E::cveStop, u"", u"", u"", u"", 1, 2, 3, 4);
  EXPECT_EQ(Explicit.ValidationType, T::cvtInExplicitList);
  EXPECT_EQ(Explicit.ValidationOperation, O::cvoNone);
  EXPECT_EQ(Explicit.Expression1, "a, b,c");
  EXPECT_FALSE(Explicit.InCellDropdown);
  EXPECT_EQ(Explicit.Rects().Rect(0), (TRangeRect{1, 2, 3, 4, 0}));
  const TCellValidation& List = Validations.AddListValidation("$A$1:$A$3", true, true, true, true, E::cveStop, u"",
                                                              u"", u"", u"", 0, 0, 0, 0);
  EXPECT_EQ(List.ValidationType, T::cvtInList);
  EXPECT_EQ(List.Expression1, "$A$1:$A$3");
  EXPECT_EQ(List.Expression2, "");
  EXPECT_EQ(Validations.Count(), 2);
  // The add methods return the stored rule itself, not a copy. The first rule is checked before
  // the second add, so this test doesn't show whether a reference outlives a later add.
  EXPECT_EQ(&Validations.GetItem(1), &List);
}

TEST_F(ValidationTest, ChangedBytesGiveARuleOrAnError) {
  TCellValidation Rule;
  Rule.ValidationType = T::cvtCustomFormula;
  Rule.InputTitle = u"Pick";
  Rule.Expression1 = "SUM(A1:B2)>C3";
  Rule.Rects().AddRect(0, 1, 0, 1);
  const std::string Body = EncodeValidation(Rule, Compiler);
  // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
  std::mt19937 Random(11);
  for (int Round = 0; Round < 3000; ++Round) {
    std::string Changed = Body;
    // The three positions may coincide and a new value may equal the old one, so a round can
    // change fewer bytes or none. That is why a successful read is accepted as well as an error.
    for (int I = 0; I < 3; ++I) Changed[Random() % Changed.size()] = static_cast<char>(Random() & 0xFF);
    TCellValidation Read;
    // Any other exception, or a read past the body, fails the test.
    try {
      // Even rounds refuse formulas that can't be decoded and odd rounds leave them empty, so both
      // ways through the decoder meet damaged bytes.
      DecodeValidation(Changed, Read, Decoder, Round % 2 == 0, 0);
    } catch (const EXLSError&) {
    }
  }
}

// The body is 18 bytes long, and the count of rules is its last four.
TEST(ValidationHeader, WritesTheDVALBody) {
  // u16 4, u32 0, u32 0, u32 0xFFFFFFFF, u32 the count
  EXPECT_EQ(Hex(EncodeValidationsHeader(3)), Hex(U16(4) + U32(0) + U32(0) + U32(0xFFFFFFFF) + U32(3)));
}

}  // namespace
}  // namespace qm::xlswriter::testing
