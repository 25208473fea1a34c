// The number-format list and value formatting.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/rt/datetime.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_format_str.h"
#include "xlswriter/xls_number_format.h"

namespace qm::xlswriter {
namespace {

// Checks the list that pairs number-format strings with their 16-bit ids, and the formatter that
// turns a cell value into display text. The list tests rely on two separate numberings: a position
// in the list, which adding returns, and an id, which a cell format stores. The kind tests
// classify a format by id or by string. The value tests share one parameterised body that passes a
// value, an id and an optional format string to FormatCellValue and compares the text. Four
// instantiations supply the plain, number, fraction and date cases, and the last two tests cover a
// refused denominator and the locale's own patterns.
TEST(FormatsNumberList, BuiltInFormats) {
  TFormatStrings list;
  EXPECT_EQ(list.FormatsCount(), 36);
  EXPECT_EQ(list.MaxIfmt(), 49);
  struct {
    int position;
    uint16_t ifmt;
    std::u16string_view format;
  } const spots[] = {{0, 0, u"General"},  {3, 3, u"#,##0"},   {4, 5, u"($#,##0_);($#,##0)"}, {8, 9, u"0%"},
                     {12, 13, u"# ?\?/??"}, {13, 14, u"mm/dd/yy"}, {22, 42, u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
                     {26, 4, u"#,##0.00"}, {32, 46, u"[h]:mm:ss"}, {35, 49, u"@"}};
  for (const auto& s : spots) {
    EXPECT_EQ(list.GetFormat(s.position).ifmt, s.ifmt) << s.position;
    EXPECT_EQ(list.GetFormat(s.position).FormatString, s.format) << s.position;
  }
  // A set drops repeats, so a size of 36 after the loop proves that no two built-in formats share
  // an id.
  std::set<uint16_t> ids;
  for (int i = 0; i < list.FormatsCount(); ++i) {
    const uint16_t ifmt = list.GetFormat(i).ifmt;
    ids.insert(ifmt);
    // The free function and the list's own lookup must agree on each built-in id, since both turn
    // an id back into the same position.
    EXPECT_EQ(BuiltInFormatPosition(ifmt), i);
    EXPECT_EQ(list.IndexOfIfmt(ifmt), i);
  }
  EXPECT_EQ(ids.size(), 36u);
  // 23 and 36 lie in the gap between built-in ids, and 50 follows the highest one. 163 and 164 sit
  // on either side of the start of the user range, and 164 is missing only until a format is
  // added.
  for (uint16_t absent : {23, 36, 50, 163, 164}) {
    EXPECT_EQ(list.IndexOfIfmt(absent), -1) << absent;
    EXPECT_EQ(BuiltInFormatPosition(absent), -1) << absent;
  }
  // Valid positions run from 0 to FormatsCount() - 1, so 36 is the first one past the end.
  EXPECT_THROW(list.GetFormat(36), EListError);
  EXPECT_THROW(list.GetFormat(-1), EListError);
}

// AddFormat returns the position and not the id. The highest id in a new list is 49, yet the first
// added format gets 164, because user ids start there; the next one gets 165.
TEST(FormatsNumberList, UserFormatsTakeIdsFrom164) {
  TFormatStrings list;
  EXPECT_EQ(list.AddFormat(u"0.0"), 36);
  EXPECT_EQ(list.GetFormat(36).ifmt, 164);
  EXPECT_EQ(list.AddFormat(u"0.0"), 37);  // no check for an equal string
  EXPECT_EQ(list.GetFormat(37).ifmt, 165);

  // A match returns the position of the existing entry, built-in ones included, and adds nothing.
  // The two misses that follow are appended at 38 and 39, after the two equal entries made above.
  EXPECT_EQ(list.AddOrFindFormat(u"0.00"), 2);
  EXPECT_EQ(list.AddOrFindFormat(u"GENERAL"), 38);  // case-sensitive
  EXPECT_EQ(list.AddOrFindFormat(u"0.000"), 39);
  EXPECT_EQ(list.AddOrFindFormat(u"0.000"), 39);
}

// An id already in the list has its string replaced in place: id 14 stays at position 13 and the
// count stays 36. An unknown id is appended.
TEST(FormatsNumberList, FormatsWithTheirIdsFromAFile) {
  TFormatStrings list;
  EXPECT_EQ(list.AddFormatAndIfmt(u"dd/mm/yyyy", 14), 13);
  EXPECT_EQ(list.FormatsCount(), 36);
  EXPECT_EQ(list.GetFormat(13).FormatString, u"dd/mm/yyyy");

  EXPECT_EQ(list.AddFormatAndIfmt(u"0.0000", 200), 36);
  EXPECT_EQ(list.MaxIfmt(), 200);
  // The next free id follows the highest one, so 200 leads to 201. Adding 180 afterwards fills a
  // lower id and must not pull the maximum back down.
  EXPECT_EQ(list.GetFormat(list.AddFormat(u"x")).ifmt, 201);
  EXPECT_EQ(list.AddFormatAndIfmt(u"0.00000", 180), 38);
  EXPECT_EQ(list.MaxIfmt(), 201);
}

// Ids are 16 bits wide, so nothing can follow 0xFFFF. AddFormat then searches upwards from 164 for
// an unused id: 164 is taken here, which gives 165 and then 166.
TEST(FormatsNumberList, TheHighestIdTakenLeavesTheLowestFreeOne) {
  TFormatStrings list;
  list.AddFormatAndIfmt(u"0.0", 0xFFFF);
  list.AddFormatAndIfmt(u"0.00", 164);
  EXPECT_EQ(list.GetFormat(list.AddFormat(u"a")).ifmt, 165);
  EXPECT_EQ(list.GetFormat(list.AddFormat(u"b")).ifmt, 166);
}

// The cases sit at the edges where the kind changes, such as 13 to 14 and 44 to 45. An empty kind
// means the id alone doesn't settle it, as for 164, whose meaning depends on its string.
TEST(FormatsNumberKinds, OfIds) {
  struct {
    uint16_t ifmt;
    const char* kind;
  } const cases[] = {{0, "general"}, {1, "double"},  {13, "double"}, {14, "date"}, {22, "date"},
                     {23, ""},        {36, ""},       {37, "double"}, {44, "double"}, {45, "date"},
                     {47, "date"},    {48, "double"}, {49, "text"},   {164, ""}};
  for (const auto& c : cases) EXPECT_EQ(FormatKindOfIfmt(c.ifmt), c.kind) << c.ifmt;
  EXPECT_FALSE(IsUserFormat(163));
  EXPECT_TRUE(IsUserFormat(164));
}

// A leading bracket group such as [$-409] doesn't count towards the kind, so what follows decides,
// and nothing after it reads as general, like an empty string. Unlike AddOrFindFormat, this
// ignores case: GENERAL is general and MM:SS.0 is a date.
TEST(FormatsNumberKinds, OfStrings) {
  struct {
    std::u16string_view format;
    const char* kind;
  } const cases[] = {{u"General", "general"},   {u"", "general"},        {u"GENERAL", "general"},
                     {u"@", "text"},            {u"dd/mm/yyyy", "date"},  {u"mm:ss.0", "date"},
                     {u"MM:SS.0", "date"},      {u"h:mm", "date"},        {u"#,##0.00", "double"},
                     {u"0", "integer"},         {u"[$-409]0", "integer"}, {u"[$-409]General", "general"},
                     {u"[$EUR-2] #,##0.00", "double"}, {u"[$-409]", "general"}};
  // The narrowing to char for the failure message loses nothing, because the formats in this table
  // are plain ASCII.
  for (const auto& c : cases) EXPECT_EQ(FormatKindOfString(c.format), c.kind) << std::string(c.format.begin(), c.format.end());
}

// Values as text.

platform::TDateTime DateOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  // The value is a day count with the time as its fraction, so it can be passed to TCellValue as
  // an ordinary number or to TCellValue::Date as a marked date.
  platform::TDateTime value = 0;
  EXPECT_TRUE(platform::TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value));
  return value;
}

struct TValueCase {
  // Becomes part of the test's name, so it must be unique within its instantiation and hold only
  // letters, digits and underscores.
  const char* name;
  TCellValue value;
  uint16_t ifmt;
  // When this is empty the id chooses the pattern; otherwise the string takes over, as in
  // percent_given, where id 0 with 0% shows 0.25 as 25%.
  std::u16string_view format;
  std::u16string_view expected;
};

class FormatsCellValue : public ::testing::TestWithParam<TValueCase> {};

TEST_P(FormatsCellValue, Text) {
  const TValueCase& c = GetParam();
  EXPECT_EQ(FormatCellValue(c.value, c.ifmt, c.format), c.expected);
}

// Empty, boolean and text values ignore a number format: false under 0.00 is still FALSE. General
// keeps fifteen significant digits, so 0.1 + 0.2, stored as 0.30000000000000004, shows as 0.3. Its
// exponent has neither a plus sign nor padding, unlike the scientific formats below.
INSTANTIATE_TEST_SUITE_P(
    Plain, FormatsCellValue,
    ::testing::Values(TValueCase{"empty", TCellValue(), 2, u"", u""},
                    TValueCase{"null", TCellValue::Null(), 2, u"", u""},
                    TValueCase{"true", TCellValue(true), 0, u"", u"TRUE"},
                    TValueCase{"false", TCellValue(false), 2, u"0.00", u"FALSE"},
                    TValueCase{"wide_text", TCellValue(u"key words"), 2, u"", u"key words"},
                    TValueCase{"ansi_text", TCellValue("abc"), 0, u"", u"abc"},
                    TValueCase{"general", TCellValue(1234.5), 0, u"", u"1234.5"},
                    TValueCase{"general_fifteen_digits", TCellValue(0.1 + 0.2), 0, u"", u"0.3"},
                    TValueCase{"general_large", TCellValue(1e20), 0, u"", u"1E20"},
                    TValueCase{"general_small", TCellValue(-1.5e-7), 0, u"", u"-1.5E-7"},
                    TValueCase{"integer_kinds", TCellValue(int32_t{-42}), 0, u"", u"-42"},
                    TValueCase{"text_format", TCellValue(3.5), 49, u"", u"3.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while -0.2 rounds to 0 and loses its
// sign. A second section formats the magnitude and must supply any sign itself, so -3 under 0;0
// shows 3; if that section is empty, the first is used with a minus. Digits fill the places from
// the right, around literals, as in (555) 123-4567. A bracket that is never closed is printed as
// text.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatsCellValue,
    ::testing::Values(TValueCase{"whole_half_up", TCellValue(2.5), 1, u"", u"3"},
                    TValueCase{"whole_negative_half", TCellValue(-2.5), 1, u"", u"-3"},
                    TValueCase{"small_negative_shows_no_minus_zero", TCellValue(-0.2), 1, u"", u"0"},
                    TValueCase{"two_decimals_half_up", TCellValue(0.125), 2, u"", u"0.13"},
                    TValueCase{"thousands", TCellValue(1234567), 3, u"", u"1,234,567"},
                    TValueCase{"thousands_decimals", TCellValue(12345.678), 4, u"", u"12,345.68"},
                    TValueCase{"percent", TCellValue(0.25), 9, u"", u"25%"},
                    TValueCase{"percent_given", TCellValue(0.25), 0, u"0%", u"25%"},
                    TValueCase{"percent_decimals", TCellValue(0.1234), 10, u"", u"12.34%"},
                    TValueCase{"percent_negative", TCellValue(-0.5), 9, u"", u"-50%"},
                    TValueCase{"scientific", TCellValue(12345), 11, u"", u"1.23E+04"},
                    TValueCase{"scientific_small", TCellValue(0.000123), 11, u"", u"1.23E-04"},
                    TValueCase{"optional_decimals", TCellValue(1.5), 0, u"0.##", u"1.5"},
                    TValueCase{"optional_decimals_none", TCellValue(2.0), 0, u"0.##", u"2"},
                    TValueCase{"leading_zeros", TCellValue(42), 0, u"00000", u"00042"},
                    TValueCase{"digits_between_literals", TCellValue(5551234567.0), 0, u"(###) ###-####",
                               u"(555) 123-4567"},
                    TValueCase{"no_integer_places", TCellValue(12.5), 0, u".00", u"12.50"},
                    TValueCase{"literals", TCellValue(7), 0, u"\"No. \"0\" left\"", u"No. 7 left"},
                    TValueCase{"colour_code", TCellValue(3.14159), 0, u"[Red]0.00", u"3.14"},
                    TValueCase{"locale_prefix", TCellValue(5), 0, u"[$-409]0.0", u"5.0"},
                    TValueCase{"unclosed_bracket", TCellValue(5), 0, u"[Blue0.0", u"[Blue5.0"},
                    TValueCase{"negative_section_with_minus", TCellValue(-3.14159), 0, u"0.00;[Red]-0.00", u"-3.14"},
                    TValueCase{"negative_section_without_sign", TCellValue(-3), 0, u"0;0", u"3"},
                    TValueCase{"negative_section_empty", TCellValue(-3), 0, u"0;", u"-3"},
                    TValueCase{"parentheses", TCellValue(-1234), 37, u"", u"(1,234)"},
                    TValueCase{"parentheses_positive", TCellValue(1234), 37, u"", u"1,234"},
                    TValueCase{"currency", TCellValue(1234.5), 7, u"", u"$1,234.50"},
                    TValueCase{"currency_negative", TCellValue(-1234.5), 8, u"", u"($1,234.50)"},
                    TValueCase{"currency_whole", TCellValue(-5), 5, u"", u"($5)"},
                    TValueCase{"accounting_given", TCellValue(1234), 0, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
                               u" 1,234"},
                    TValueCase{"accounting_given_negative", TCellValue(-1234), 0,
                               u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", u" (1,234)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole part is cut off, not rounded, and the rest becomes the nearest fraction the
// denominator allows. For 1.99 with one digit, 0.99 is nearer to 1 than to 8/9, so it carries to 2
// and the fraction is left out, while the space remains. A fixed denominator isn't reduced: 0.3 *
// 8 = 2.4 rounds to 2, giving 2/8. A zero whole part prints nothing under #, so the minus moves to
// the fraction.
INSTANTIATE_TEST_SUITE_P(
    Fractions, FormatsCellValue,
    ::testing::Values(TValueCase{"quarter", TCellValue(1.25), 12, u"", u"1 1/4"},
                    TValueCase{"whole_part_is_not_rounded", TCellValue(1.75), 12, u"", u"1 3/4"},
                    TValueCase{"fraction_rounding_to_one_carries", TCellValue(1.99), 12, u"", u"2 "},
                    TValueCase{"negative_sign_once", TCellValue(-1.25), 12, u"", u"-1 1/4"},
                    TValueCase{"negative_below_one", TCellValue(-0.25), 12, u"", u" -1/4"},
                    TValueCase{"two_digit_denominators", TCellValue(0.3333), 13, u"", u" 1/3"},
                    TValueCase{"two_digit_best", TCellValue(2.15), 13, u"", u"2 3/20"},
                    TValueCase{"fixed_denominator", TCellValue(0.3), 0, u"0 ?/8", u"0 2/8"},
                    TValueCase{"whole_number", TCellValue(3), 12, u"", u"3 "}),
    [](const auto& info) { return std::string(info.param.name); });

// A marked date shows as a short date even under a number format, while a plain number needs a
// date format. The letters mm mean minutes next to hours or seconds, and months elsewhere. [h]
// counts elapsed hours, so 1.5 days is 36. The c form leaves out a midnight time. A number too
// large for the calendar, such as 1e7, falls back to plain digits.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatsCellValue,
    ::testing::Values(
        TValueCase{"short_date", TCellValue::Date(DateOf(2024, 3, 7, 14, 5, 9)), 14, u"", u"3/7/2024"},
        TValueCase{"date_under_general", TCellValue::Date(DateOf(2024, 3, 7)), 0, u"", u"3/7/2024"},
        TValueCase{"date_under_number_format", TCellValue::Date(DateOf(2024, 3, 7)), 2, u"", u"3/7/2024"},
        TValueCase{"number_as_date_time", TCellValue(DateOf(2024, 3, 7, 12)), 22, u"", u"3/7/2024 12:00 PM"},
        TValueCase{"day_month_year", TCellValue(DateOf(2024, 3, 7)), 15, u"", u"07/Mar/24"},
        TValueCase{"month_year", TCellValue(DateOf(2024, 3, 7)), 17, u"", u"Mar/24"},
        TValueCase{"time_half_day", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 18, u"", u"2:05 PM"},
        TValueCase{"time_midnight", TCellValue(DateOf(2024, 3, 7)), 19, u"", u"12:00:00 AM"},
        TValueCase{"time", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 21, u"", u"14:05:09"},
        TValueCase{"minutes_seconds", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 45, u"", u"05:09"},
        TValueCase{"elapsed_hours", TCellValue(1.5), 46, u"", u"36:00:00"},
        TValueCase{"tenths", TCellValue(1.05 / 86400), 47, u"", u"00:01.050"},
        TValueCase{"long_names", TCellValue(DateOf(2024, 3, 7)), 0, u"dddd, mmmm d, yyyy",
                   u"Thursday, March 7, 2024"},
        TValueCase{"half_day_letters", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 0, u"h a/p", u"2 p"},
        TValueCase{"half_day_lower", TCellValue(DateOf(2024, 3, 7, 9, 5, 9)), 0, u"hh:nn am/pm", u"09:05 am"},
        TValueCase{"locale_half_day", TCellValue(DateOf(2024, 3, 7, 0, 5, 9)), 0, u"h:nn ampm", u"12:05 AM"},
        TValueCase{"date_and_time_forms", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 0, u"c", u"3/7/2024 2:05:09 PM"},
        TValueCase{"date_form_without_time", TCellValue(DateOf(2024, 3, 7)), 0, u"c", u"3/7/2024"},
        TValueCase{"short_date_and_time_tokens", TCellValue(DateOf(2024, 3, 7, 14, 5, 9)), 0, u"ddddd t",
                   u"3/7/2024 2:05 PM"},
        TValueCase{"month_letter", TCellValue(DateOf(2024, 3, 7)), 0, u"mmmmm", u"M"},
        TValueCase{"iso", TCellValue(DateOf(2024, 3, 7)), 0, u"yyyy-mm-dd", u"2024-03-07"},
        TValueCase{"quoted", TCellValue(DateOf(2024, 3, 7)), 0, u"\"day \"d", u"day 7"},
        TValueCase{"escaped_separators", TCellValue(DateOf(2024, 3, 7)), 0, u"yyyy\\.mm\\.dd", u"2024.03.07"},
        TValueCase{"beyond_the_calendar", TCellValue(1e7), 14, u"", u"10000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The denominator is parsed only once a fraction has to be shown: 1.5 leaves 0.5 and throws, while
// 2.0 never gets that far.
TEST(FormatsCellValueErrors, AFixedDenominatorThatIsNoNumberIsRefused) {
  EXPECT_THROW(FormatCellValue(TCellValue(1.5), 0, u"# ?/x"), Exception);
  EXPECT_EQ(FormatCellValue(TCellValue(2.0), 0, u"# ?/x"), u"2 ");  // no fraction, no denominator read
}

// These patterns can differ from the strings in the format list: id 14 is mm/dd/yy there but
// m/d/yyyy here, which is why the short dates above show 3/7/2024. An id without a built-in
// pattern gives an empty string.
TEST(FormatsBuiltInPatterns, FollowTheLocale) {
  EXPECT_EQ(LocaleBuiltInPattern(14), u"m/d/yyyy");
  EXPECT_EQ(LocaleBuiltInPattern(16), u"dd/mmm");
  EXPECT_EQ(LocaleBuiltInPattern(5), u"\"$\"#,##0;(\"$\"#,##0)");
  EXPECT_EQ(LocaleBuiltInPattern(44), u"\"$\"#,##0.00;(\"$\"#,##0.00)");
  EXPECT_EQ(LocaleBuiltInPattern(39), u"(#,##0.00_);(#,##0.00)");
  EXPECT_EQ(LocaleBuiltInPattern(48), u"##0.0E+0");
  EXPECT_EQ(LocaleBuiltInPattern(23), u"");
  EXPECT_EQ(LocaleBuiltInPattern(164), u"");
}

}  // namespace
}  // namespace qm::xlswriter
