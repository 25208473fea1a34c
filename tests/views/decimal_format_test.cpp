// DecimalFormatIt: the display text of every kind of cell.
#include <gtest/gtest.h>

#include <cmath>

#include "views/decimal_format.h"
#include "tests/views/julian_dates.h"

namespace qm::views {
namespace {

using datamodel::TDataKind;
using testing::JulianOf;

// Sets only the kind; the other fields keep the record's defaults, which the cases below rely on.
TGridCellRec Cell(TDataKind kind) {
  TGridCellRec rec;
  rec.data_kind = kind;
  return rec;
}

// One row of the table: the record and context to format and the text expected. Row 0 is the
// heading row, 1 stands for a data row.
struct FormatCase {
  const char* name;
  TGridCellRec rec;
  int32_t row;
  TCellFormatContext context;
  std::u16string text;
};

// A value below min_shown is displayed as empty text, so a case with a negative value has to lower
// the minimum, as the -0.5 case does with -1000.
TGridCellRec Number(TDataKind kind, float value, uint8_t decimals, float min_shown = 0) {
  TGridCellRec rec = Cell(kind);
  rec.value = value;
  rec.decimals = decimals;
  rec.min_shown = min_shown;
  return rec;
}

// case_style counts only while case_change is 1: 0 is upper case, 1 title case, 2 lower case and 3
// leaves the text alone.
TGridCellRec Text(const std::u16string& text, uint8_t case_style, uint8_t case_change = 1) {
  TGridCellRec rec = Cell(TDataKind::Text);
  rec.text = text;
  rec.case_change = case_change;
  rec.case_style = case_style;
  return rec;
}

// The value is already in percent: 12.5 becomes "12.50%", with no multiplication by 100.
TGridCellRec Percent(float value) {
  TGridCellRec rec = Number(TDataKind::Decimal, value, 2);
  rec.as_percent = true;
  return rec;
}

TGridCellRec Date(double julian, uint8_t basis) {
  TGridCellRec rec = Cell(TDataKind::Date);
  rec.julian_date = julian;
  rec.date_basis = basis;
  return rec;
}

// The thousands setting is left at its default, so the workbook case shows that doing_excel alone
// is enough to drop the separators.
TCellFormatContext Excel() {
  TCellFormatContext c;
  c.doing_excel = true;
  return c;
}

TCellFormatContext NoThousands() {
  TCellFormatContext c;
  c.separating_thousands = false;
  return c;
}

TCellFormatContext StatusBar() {
  TCellFormatContext c;
  c.for_statusbar = true;
  // Puts the number of plot values into the text as one digit, so the result proves that this
  // callback was given the right record. It works for up to nine values.
  c.plot_data_as_string = [](const TGridCellRec& rec) {
    return u"plot of " + std::u16string(1, static_cast<char16_t>(u'0' + rec.plot_data.size()));
  };
  c.timeline_data_as_string = [](const TGridCellRec&) { return std::u16string(u"periods"); };
  return c;
}

TEST(DecimalFormatItTest, EveryKindOfCellBecomesItsText) {
  TGridCellRec plot = Cell(TDataKind::PlotData);
  plot.plot_data = {5, 9};
  // The minimum is tested on both sides: 0.4 under a minimum of 0.5 gives empty text, while 0.5
  // itself is shown. Since 0.5 is exact in a float, the equality is reliable. The German ß shows
  // that upper case can lengthen a text.
  const FormatCase cases[] = {
      {"whole number with thousands", Number(TDataKind::WholeNumber, 12345, 0), 1, {}, u"12,345"},
      {"decimals", Number(TDataKind::Decimal, 3.14159f, 2), 1, {}, u"3.14"},
      {"negative decimals", Number(TDataKind::Decimal, -0.5f, 1, -1000), 1, {}, u"-0.5"},
      {"thousands switched off", Number(TDataKind::WholeNumber, 12345, 0), 1, NoThousands(), u"12345"},
      {"no thousands in a workbook", Number(TDataKind::Decimal, 1234567.0f, 1), 1, Excel(), u"1234567.0"},
      {"below the column's minimum", Number(TDataKind::Decimal, 0.4f, 2, 0.5f), 1, {}, u""},
      {"at the column's minimum", Number(TDataKind::Decimal, 0.5f, 2, 0.5f), 1, {}, u"0.50"},
      {"percent", Percent(12.5f), 1, {}, u"12.50%"},
      {"text upper case", Text(u"straße", 0), 1, {}, u"STRASSE"},
      {"text title case", Text(u"the old man", 1), 1, {}, u"The Old Man"},
      {"text lower case", Text(u"MiXeD", 2), 1, {}, u"mixed"},
      {"text as in the source", Text(u"MiXeD", 3), 1, {}, u"MiXeD"},
      {"text without case change", Text(u"MiXeD", 0, 0), 1, {}, u"MiXeD"},
      {"heading row keeps its case", Text(u"Word", 0), 0, {}, u"Word"},
      {"date by day", Date(JulianOf(2024, 3, 7), 2), 1, {}, u"2024-03-07"},
      {"date by year", Date(JulianOf(2024, 3, 7), 0), 1, {}, u"2024"},
      {"no date", Date(0, 2), 1, {}, u"??"},
      {"plot on screen", plot, 1, {}, u"(plot data)"},
      {"plot on the status bar", plot, 1, StatusBar(), u"plot of 2"},
      {"time line on screen", Cell(TDataKind::TimeLine), 1, {}, u"(time-line data)"},
      {"time line on the status bar", Cell(TDataKind::TimeLine), 1, StatusBar(), u"periods"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Formatting writes its result into the record, so each case works on a copy.
    TGridCellRec rec = c.rec;
    DecimalFormatIt(rec, c.row, c.context);
    EXPECT_EQ(rec.text, c.text);
  }
}

// The record's kind is changed along with its text, even when there is no date to show. Code that
// runs afterwards can't tell from data_kind that the cell held a date.
TEST(DecimalFormatItTest, ADateCellBecomesText) {
  TGridCellRec rec = Date(0, 2);
  DecimalFormatIt(rec, 1, {});
  EXPECT_EQ(rec.data_kind, TDataKind::Text);
}

// The case change applies to the text alone; upper-casing the whole string would give
// "<B>WORD</B>".
TEST(DecimalFormatItTest, PrefixAndSuffixStayAsTheyAre) {
  TGridCellRec rec = Text(u"word", 0);
  rec.prefix = u"<b>";
  rec.suffix = u"</b>";
  DecimalFormatIt(rec, 1, {});
  EXPECT_EQ(rec.prefix + rec.text + rec.suffix, u"<b>WORD</b>");
}

TEST(DecimalFormatItTest, OnTheHeadingRowSpecialAlignmentsAreCentred) {
  for (uint8_t alignment = 0; alignment <= 8; ++alignment) {
    SCOPED_TRACE(alignment);
    TGridCellRec heading = Text(u"Caption", 0, 0);
    heading.alignment = alignment;
    DecimalFormatIt(heading, 0, {});
    // Alignments 4 to 7 become 0 on row 0; 0 to 3 and 8 are kept.
    EXPECT_EQ(heading.alignment, alignment >= 4 && alignment <= 7 ? 0 : alignment);
    TGridCellRec data = heading;
    // The copied heading may already have been reset to 0, so the alignment under test is put back
    // before the data row is formatted.
    data.alignment = alignment;
    DecimalFormatIt(data, 1, {});
    EXPECT_EQ(data.alignment, alignment);
  }
}

TEST(DecimalFormatItTest, KindsAboveTheKnownOnesAreLeftAsTheyAre) {
  TGridCellRec rec = Cell(static_cast<TDataKind>(9));
  rec.text = u"kept";
  // A value is set so that formatting the record as a number would replace the text and be
  // noticed.
  rec.value = 5;
  DecimalFormatIt(rec, 1, {});
  EXPECT_EQ(rec.text, u"kept");
}

}  // namespace
}  // namespace qm::views
