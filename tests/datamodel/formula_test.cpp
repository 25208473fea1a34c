// Computed-column formulas: values and errors as tables, column references
// by number and by caption, running sums on long lists, the formulas block
// of list streams.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "datamodel/formula_handler.h"
#include "datamodel/formula_parser.h"
#include "fixture_list.h"
#include "platform/rt/resources.h"
#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"

namespace qm::datamodel {
namespace {

using testing::TFixtureList;

// Rows a, b, c; column 2 ("First") holds 1, 2, 4 and column 3 ("Second")
// 10, 20, 40.
class FormulaFixture : public ::testing::Test {
protected:
  FormulaFixture() {
    list.AddRow(u"a", 1, 10);
    list.AddRow(u"b", 2, 20);
    list.AddRow(u"c", 4, 40);
  }
  // Formulas pile up in the list over a whole table of cases, so the value is read from the index
  // just added, Count() - 1. Rows count from 0.
  double Value(const std::u16string& formula, int32_t row) {
    EXPECT_TRUE(list.NewParseStringAdded(formula));
    return list.GetParsedValue(list.ParseFormulaHandler.Count() - 1, row, 0);
  }
  // Returns the parse error's text, or "(added)" when the formula was accepted, which then fails
  // the callers' search for a message.
  std::u16string AddingError(const std::u16string& formula) {
    try {
      list.NewParseStringAdded(formula);
    } catch (const EParseError& e) {
      return e.Message();
    }
    return u"(added)";
  }

  TFixtureList list{true};
};

struct TValueCase {
  const char16_t* formula;
  int32_t row;
  double value;
};

// In a reference the part after the semicolon picks the row: C is the current one, so
// col("First";C)+1 at row 1 is 2 + 1, and col(2;0) reads row 0 even when evaluated at row 2. colC
// sums from the first row down to the current one, so at row 2 it gives 1 + 2 + 4 = 7. The raised
// dot U+00B7 serves as a decimal point, making 1.5 * 2 = 3.
const TValueCase kValueCases[] = {
    // Strictly left to right, brackets group.
    {u"2+3*4", 0, 20},
    {u"2+(3*4)", 0, 14},
    {u"10/4", 0, 2.5},
    {u"((1+2))*(3-1)", 0, 6},
    // A minus where an operand is expected negates it.
    {u"-3+5", 0, 2},
    {u"2*-3", 0, -6},
    {u"2--3", 0, 5},
    {u"-(2+3)*2", 0, -10},
    // The calculator's signs and square brackets.
    {u"2\u00D73\u00F74", 0, 1.5},
    {u"[1+2]*2", 0, 6},
    {u"1\u00B75*2", 0, 3},
    {u" 1 + 2 ", 0, 3},
    // Functions.
    {u"pi", 0, std::numbers::pi},
    {u"sqrt(16)", 0, 4},
    {u"sqrt sqrt 16", 0, 2},
    {u"sqr(3)", 0, 9},
    {u"exp(0)", 0, 1},
    {u"ln(exp(2))", 0, 2},
    {u"sin(0)", 0, 0},
    {u"cos(0)", 0, 1},
    {u"abs(0-7)", 0, 7},
    {u"abs(-7)", 0, 7},
    {u"abs(2-5)*2", 0, 6},
    {u"-sqrt(4)", 0, -2},
    // Column references: by number, by caption, at a given row.
    {u"col(2)", 1, 2},
    {u"col(\"First\")", 2, 4},
    {u"col( \"Second\" )*2", 0, 20},
    {u"col(\"First\";C)+1", 1, 3},
    {u"col(2;0)", 2, 1},
    {u"col(\"Second\";2)", 0, 40},
    {u"colC(\"First\")", 2, 7},
    {u"colC(3)", 0, 10},
    {u"col(3)/col(2)", 2, 10},
    // A reference holding "#" stays as typed, without its "#".
    {u"\"#5\"+1", 0, 6},
};

TEST_F(FormulaFixture, Values) {
  for (const TValueCase& c : kValueCases)
    EXPECT_NEAR(Value(c.formula, c.row), c.value, 1e-12) << platform::Utf16ToUtf8(c.formula);
}

// The stored original loses its spaces and has the caption replaced by its column number, 3 for
// "Second", but keeps the typed multiplication sign. The translated form turns that sign into *
// and each function name into one control character, \x15 for sqrt and \x1B for col.
TEST_F(FormulaFixture, KeepsTheTypedAndTranslatedForms) {
  ASSERT_TRUE(list.NewParseStringAdded(u"sqrt( col(\"Second\") ) \u00D7 2"));
  const TParseFormulaHandler& h = list.ParseFormulaHandler;
  ASSERT_EQ(h.Count(), 1);
  EXPECT_EQ(h.Original_Strings[0], u"sqrt(col(3))\u00D72");
  EXPECT_EQ(h.Translated_Strings[0], u"\x15(\x1B(3))*2");
  EXPECT_TRUE(h.NewStringAdded);
}

struct TErrorCase {
  const char16_t* formula;
  const char* message_id;
};

// Where an operator stands decides its error: at the start, "*3" lacks a number, but straight
// after another operator, "2+*3" is a bad expression. A reference with a semicolon and no row
// after it counts as an invalid number.
const TErrorCase kErrorCases[] = {
    {u"(2+3", "_QMMissingBracket"},
    {u"2+3)", "_QMInvalidCharacter"},
    {u"2+x", "_QMInvalidCharacter"},
    {u"1.2.3", "_QMInvalidNumber"},
    {u"col(5;)", "_QMInvalidNumber"},
    {u".", "_QMInvalidNumber"},
    {u"2(3)", "_QMOperatorExpected"},
    {u"pi 2", "_QMOperatorExpected"},
    {u"*3", "_QMNumberExpected"},
    {u"2+", "_QMNumberExpected"},
    {u"", "_QMNumberExpected"},
    {u"sqrt", "_QMNumberExpected"},
    {u"2+*3", "_QMBadExpression"},
    {u"col(\"First)", "_QMQuotesForColumnNamesOnly"},
    // A caption no heading has is an error, never silently dropped.
    {u"col(\"Nowhere\")+1", "_QMQuotesForColumnNamesOnly"},
};

TEST_F(FormulaFixture, ErrorsAreRefusedWithTheirMessage) {
  for (const TErrorCase& c : kErrorCases) {
    const std::u16string message = AddingError(c.formula);
    EXPECT_NE(message.find(platform::ResourceText(c.message_id)), std::u16string::npos)
        << platform::Utf16ToUtf8(c.formula) << " -> " << platform::Utf16ToUtf8(message);
    // The message must open with the sentence quoting the formula as typed, hence position 0; the
    // particular reason may stand anywhere in it.
    EXPECT_EQ(message.find(platform::FormatResource("_QMXWontWork", {std::u16string(c.formula)})), 0u)
        << platform::Utf16ToUtf8(c.formula);
  }
  // A refused formula leaves nothing behind, neither a counted formula nor its typed text.
  EXPECT_EQ(list.ParseFormulaHandler.Count(), 0);
  EXPECT_EQ(list.ParseFormulaHandler.Original_Strings.size(), 0u);
  EXPECT_NE(AddingError(u"col(\"Nowhere\")+1").find(u"Nowhere"), std::u16string::npos);
}

TEST_F(FormulaFixture, FormulaLongerThanAListKeepsIsRefused) {
  std::u16string formula = u"1";
  while (formula.size() <= kMaxFormulaLength) formula += u"+1";
  // The loop adds two characters at a time, so this formula is the first of its kind over the
  // limit. Cut to the limit, and freed of a trailing plus, it must be accepted. Its value is its
  // number of ones: "1+1+1" has 5 characters and gives (5 + 1) / 2 = 3.
  EXPECT_NE(AddingError(formula).find(platform::ResourceText("_QMBadExpression")), std::u16string::npos);
  formula.resize(kMaxFormulaLength);
  if (formula.back() == u'+') formula.pop_back();
  EXPECT_DOUBLE_EQ(Value(formula, 0), static_cast<double>((formula.size() + 1) / 2));
}

// These formulas parse without error and fail only when evaluated. exp(1000) exceeds the range of
// a double, and rows 3 and 99 lie outside a list whose rows are 0 to 2.
TEST_F(FormulaFixture, ArithmeticFailuresRaiseMathsError) {
  for (const char16_t* formula : {u"1/0", u"sqrt(0-1)", u"ln(0)", u"exp(1000)", u"col(2;3)", u"colC(2;99)"}) {
    ASSERT_TRUE(list.NewParseStringAdded(formula));
    try {
      list.GetParsedValue(list.ParseFormulaHandler.Count() - 1, 0, 0);
      ADD_FAILURE() << platform::Utf16ToUtf8(formula);
    } catch (const EParseError& e) {
      EXPECT_EQ(e.Message(), u"maths error");
    }
  }
}

// An index past the last formula or below zero yields 1 instead of an error, so a caller cannot
// tell it from a formula whose value is 1.
TEST_F(FormulaFixture, IndexWithoutFormulaGivesOne) {
  EXPECT_EQ(list.GetParsedValue(0, 0, 0), 1);
  ASSERT_TRUE(list.NewParseStringAdded(u"5"));
  EXPECT_EQ(list.GetParsedValue(1, 0, 0), 1);
  EXPECT_EQ(list.GetParsedValue(-1, 0, 0), 1);
}

TEST_F(FormulaFixture, FormulasBlockReadsBackEqual) {
  ASSERT_TRUE(list.NewParseStringAdded(u"col(\"First\")*2"));
  ASSERT_TRUE(list.NewParseStringAdded(u"sqrt(col(3))\u00D72"));
  platform::TMemoryStream stream;
  ASSERT_TRUE(list.ParseFormulaHandler.SaveToStream(stream));

  TFixtureList copy(true);
  copy.AddRow(u"x", 3, 16);
  ASSERT_TRUE(stream.Seek(0));
  ASSERT_TRUE(copy.ParseFormulaHandler.ReadFromStream(stream));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(copy.ParseFormulaHandler.Original_Strings, list.ParseFormulaHandler.Original_Strings);
  EXPECT_EQ(copy.ParseFormulaHandler.Translated_Strings, list.ParseFormulaHandler.Translated_Strings);
  // The loaded formulas work on the copy's own row: 3 * 2 = 6 and sqrt(16) * 2 = 8.
  EXPECT_EQ(copy.GetParsedValue(0, 0, 0), 6);
  EXPECT_EQ(copy.GetParsedValue(1, 0, 0), 8);

  // Every cut of the block is refused and leaves no formulas.
  for (std::size_t cut = 0; cut < stream.Bytes().size(); ++cut) {
    platform::TMemoryStream shortened(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().begin() + cut));
    // The copy still holds two formulas from the successful read, so the first refused read has to
    // discard them as well.
    EXPECT_FALSE(copy.ParseFormulaHandler.ReadFromStream(shortened)) << cut;
    EXPECT_EQ(copy.ParseFormulaHandler.Count(), 0);
    EXPECT_TRUE(copy.ParseFormulaHandler.Original_Strings.empty());
  }
}

TEST_F(FormulaFixture, EmptyOrUnevenFormulasWriteZero) {
  platform::TMemoryStream stream;
  ASSERT_TRUE(list.ParseFormulaHandler.SaveToStream(stream));
  // Now there is one translated string and no original. The lists no longer match, so this save
  // writes a count of zero as the first one did: two saves of four zero bytes make the eight
  // expected.
  list.ParseFormulaHandler.Translated_Strings.push_back(u"1");
  ASSERT_TRUE(list.ParseFormulaHandler.SaveToStream(stream));
  EXPECT_EQ(stream.Bytes(), std::vector<uint8_t>(8, 0));
}

TEST_F(FormulaFixture, FaultyStoredFormulaLeavesTheOthersWorking) {
  platform::TMemoryStream stream;
  platform::WriteInt32(stream, 2);
  // The block holds one list of strings in full and then the other, so formula 0 is "2+" in both
  // forms and formula 1 is "1+1".
  for (const char* f : {"2+", "1+1", "2+", "1+1"}) platform::WriteShortString(stream, f);
  ASSERT_TRUE(stream.Seek(0));
  ASSERT_TRUE(list.ParseFormulaHandler.ReadFromStream(stream));
  // A formula that cannot be parsed evaluates to 1, like a missing one; ErrorMessage is what tells
  // them apart.
  EXPECT_EQ(list.GetParsedValue(0, 0, 0), 1);
  EXPECT_NE(list.ParseFormulaHandler.ErrorMessage(0).find(platform::ResourceText("_QMNumberExpected")),
            std::u16string::npos);
  EXPECT_EQ(list.GetParsedValue(1, 0, 0), 2);
  EXPECT_TRUE(list.ParseFormulaHandler.ErrorMessage(1).empty());
}

// Running sums against plain prefix sums, read in shuffled row order so
// that blocks are filled on demand, on lists short and long.
class CumulativeValues : public ::testing::TestWithParam<int32_t> {};

TEST_P(CumulativeValues, MatchPrefixSums) {
  const int32_t count = GetParam();
  TFixtureList list(true);
  std::vector<double> prefix;
  for (int32_t i = 0; i < count; ++i) {
    list.AddRow(u"w", static_cast<float>(i % 7), 0);
    // The values are whole numbers from 0 to 6, which float and double hold exactly, so the sums
    // can be compared for equality without a tolerance.
    prefix.push_back((prefix.empty() ? 0 : prefix.back()) + i % 7);
  }
  ASSERT_TRUE(list.NewParseStringAdded(u"colC(2)"));
  std::vector<int32_t> rows(count);
  for (int32_t i = 0; i < count; ++i) rows[i] = i;
  std::shuffle(rows.begin(), rows.end(), std::mt19937(3));
  for (int32_t r : rows) ASSERT_EQ(list.GetParsedValue(0, r, 0), prefix[r]) << r;

  // A change to the list is seen at once.
  list.Entry(0).first += 100;
  // The entry's field was written directly, behind the list's back, so the change has to be
  // announced before sums already worked out are renewed. AddRow below needs no such call. The
  // last row's sum includes row 0 and so rises by 100, and the added row brings 5 more.
  list.SetModified(true);
  EXPECT_EQ(list.GetParsedValue(0, count - 1, 0), prefix.back() + 100);
  list.AddRow(u"w", 5, 0);
  EXPECT_EQ(list.GetParsedValue(0, count, 0), prefix.back() + 105);
}

INSTANTIATE_TEST_SUITE_P(ListLengths, CumulativeValues, ::testing::Values(1, 2, 150, 250, 1000, 25000));

}  // namespace
}  // namespace qm::datamodel
