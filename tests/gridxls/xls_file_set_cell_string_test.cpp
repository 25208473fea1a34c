// SetCellString: typed text becomes a number, percentage, currency
// amount, boolean, date or time with a matching number format, and
// anything else stays the text as typed.
#include <gtest/gtest.h>

#include "gridxls/number_format.h"
#include "gridxls/xls_file.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

struct TTypedCase {
  const char16_t* Text;
  TXlsVariant Expected;
  const char16_t* Format;
};

// Names the case by its text, so that test names stay the same from run to run.
void PrintTo(const TTypedCase& c, std::ostream* os) { *os << platform::Utf16ToUtf8(c.Text); }

class SetCellStringTest : public ::testing::TestWithParam<TTypedCase> {
 protected:
  void SetUp() override {
    fFile.Connect();
    fFile.NewFile(1);
  }
  TGxXLSFile fFile;
};

TEST_P(SetCellStringTest, StoresTheValueTheTextStandsFor) {
  const TTypedCase& c = GetParam();
  fFile.SetCellString(2, 3, c.Text);
  const TXlsCellValue stored = fFile.GetCellValueX(2, 3);
  if (std::holds_alternative<double>(c.Expected)) {
    ASSERT_TRUE(VarIsNumeric(stored.Value)) << VarToText(stored.Value).size();
    EXPECT_NEAR(VarToDouble(stored.Value), std::get<double>(c.Expected), 1e-9);
  } else {
    EXPECT_EQ(stored.Value, c.Expected);
  }
  EXPECT_EQ(fFile.GetFormatList(stored.XF).Format, c.Format);
}

constexpr const char16_t* kWholeCurrencyFormat = u"$#,##0_);[Red]\\($#,##0\\)";

INSTANTIATE_TEST_SUITE_P(
    EnUs, SetCellStringTest,
    ::testing::Values(
        TTypedCase{u"1,234.5", 1234.5, u""}, TTypedCase{u"12,345,678", 12345678.0, u""},
        TTypedCase{u"-1,234", -1234.0, u""}, TTypedCase{u" 42 ", 42.0, u""},
        TTypedCase{u"1,23", std::u16string(u"1,23"), u""}, TTypedCase{u"1,2", std::u16string(u"1,2"), u""},
        TTypedCase{u"12,", std::u16string(u"12,"), u""}, TTypedCase{u"1234,567", std::u16string(u"1234,567"), u""},
        TTypedCase{u"1,234.5,6", std::u16string(u"1,234.5,6"), u""}, TTypedCase{u"50%", 0.5, u"0%"},
        TTypedCase{u"7.5%", 0.075, u"0.00%"}, TTypedCase{u"%5", 0.05, u"0%"},
        TTypedCase{u"1e3", 1000.0, u"0.00E+00"}, TTypedCase{u"e5", std::u16string(u"e5"), u""},
        TTypedCase{u"$12", 12.0, kWholeCurrencyFormat}, TTypedCase{u"12$", 12.0, kWholeCurrencyFormat},
        TTypedCase{u"true", true, u""}, TTypedCase{u" FALSE ", false, u""},
        TTypedCase{u" True story ", std::u16string(u" True story "), u""},
        TTypedCase{u"5/1/2024", 45413.0, u"M/d/yyyy"}, TTypedCase{u"12:30", 12.5 / 24, u"h:mm AM/PM"},
        TTypedCase{u"2024-05-01 12:30", 45413 + 12.5 / 24, u"M/d/yyyy h:mm AM/PM"},
        TTypedCase{u"inf", std::u16string(u"inf"), u""}));

// What the cell shows under the format the text gave it: a currency amount
// shows its units digit, and digits typed after the separator stay shown.
TEST(SetCellStringFormatTest, TypedAmountsShowAsTyped) {
  TGxXLSFile file;
  file.Connect();
  file.NewFile(1);
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"$0", "$0 "},           {u"$0.50", "$0.50 "}, {u"$.50", "$0.50 "},
      {u"$1,234.5", "$1,234.50 "}, {u"$12", "$12 "},   {u".5%", "0.50%"},
  };
  for (const auto& [text, shown] : cases) {
    file.SetCellString(1, 1, text);
    const TXlsCellValue stored = file.GetCellValueX(1, 1);
    TXlsColor color = 0;
    const TFormattedValue result =
        XlsFormatValue(stored.Value, file.GetFormatList(stored.XF).Format, false, color);
    EXPECT_EQ(platform::Utf16ToUtf8(result.Text), shown) << platform::Utf16ToUtf8(text);
  }
}

TEST(SetCellStringFormatTest, AGivenFormatIsTheStartingPoint) {
  TGxXLSFile file;
  file.Connect();
  file.NewFile(1);
  TGxFormat wrapped = file.GetFormatList(15);
  wrapped.WrapText = true;
  file.SetCellString(1, 1, u"50%", wrapped);
  const TGxFormat stored = file.GetFormatList(file.GetCellValueX(1, 1).XF);
  EXPECT_TRUE(stored.WrapText);
  EXPECT_EQ(stored.Format, u"0%");
  file.SetCellString(1, 2, u"plain", wrapped);
  EXPECT_TRUE(file.GetFormatList(file.GetCellValueX(1, 2).XF).WrapText);
}

}  // namespace
}  // namespace qm::gridxls
