// Window, zoom, print and calculation setting records: what each property
// reads and stores, the values clamped or forced, and what saving changes.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/record_factory.h"
#include "gridxls/setting_records.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Checks the zoom limits 10 and 400, then the option word at offset 0, whose bits are changed one
// setter at a time.
TEST(Window2RecordTest, ZoomIsClampedAndACopyIsNeverSelected) {
  TWindow2Record window(xlr::WINDOW2, TBytes(18));
  struct {
    int32_t set;
    uint16_t stored;
  } zooms[] = {{5, 10}, {1000, 400}, {250, 250}};
  for (const auto& z : zooms) {
    window.SetSheetZoom(z.set);
    EXPECT_EQ(window.SheetZoom(), z.stored);
  }
  window.SetSelected(true);
  window.SetShowGridLines(true);
  // Selecting sets two bits, 0x0200 and 0x0400; the grid lines add 0x0002.
  EXPECT_EQ(GetWord(window.Data(), 0), 0x0602);
  const auto copy = window.CopyTo();
  // The copy loses both selection bits and keeps the grid lines, while the source stays selected,
  // so copying a sheet does not leave two selected.
  EXPECT_EQ(GetWord(copy->Data(), 0), 0x0002);
  EXPECT_TRUE(window.Selected());
  window.SetShowGridLines(false);
  window.SetIsFrozen(true);
  window.SetIsFrozenButNoSplit(true);
  window.SetShowGridHeaders(true);
  // 0x0600 is still there from the selection; frozen adds 0x0008, frozen without split 0x0100 and
  // headers 0x0004, while the grid line bit is gone.
  EXPECT_EQ(GetWord(window.Data(), 0), 0x070C);
}

TEST(SCLRecordTest, ZoomIsARoundedFraction) {
  struct {
    uint16_t numerator, denominator;
    // Halves round to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 5/8
    // is 62.5 and gives 62. A zero denominator reads as 100 instead of dividing.
    int32_t zoom;
  } cases[] = {{3, 4, 75}, {1, 0, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}};
  for (const auto& c : cases) {
    TSCLRecord scl(xlr::SCL, {uint8_t(c.numerator), 0, uint8_t(c.denominator), 0});
    EXPECT_EQ(scl.Zoom(), c.zoom) << c.numerator << "/" << c.denominator;
  }
  const auto made = TSCLRecord::CreateFromData(250);
  // A new record stores the percentage over a fixed denominator of 100.
  EXPECT_EQ(TBytes(made->Data().begin(), made->Data().end()), (TBytes{250, 0, 100, 0}));
  made->SetZoom(1);
  EXPECT_EQ(made->Zoom(), 10);
}

// A SETUP whose printer fields are marked invalid, with other option bits.
TBytes InvalidPrinterSetup() {
  TBytes data(34, 0);
  SetWord(data, 0, 9);
  SetWord(data, 2, 55);
  // Bit 0x0004 is the mark for invalid printer fields; the other bits are there to show that a
  // setter leaves them alone.
  SetWord(data, 10, 0x0A06);
  SetWord(data, 12, 600);
  SetWord(data, 14, 600);
  // The copies come last, after the two 8-byte margins at 16 to 31.
  SetWord(data, 32, 3);
  return data;
}

TEST(SetupRecordTest, InvalidPrinterFieldsReadAsDefaults) {
  const TSetupRecord setup(xlr::SETUP, InvalidPrinterSetup());
  EXPECT_EQ(setup.PrintPaperSize(), 0);
  EXPECT_EQ(setup.Scale(), 100);
  EXPECT_EQ(setup.PrintXResolution(), 100);
  EXPECT_EQ(setup.PrintYResolution(), 100);
  EXPECT_EQ(setup.PrintCopies(), 1);
  // The whole record gives the stored 9; only the single getters put defaults in place of invalid
  // fields.
  EXPECT_EQ(setup.Value().PaperSize, 9);
}

TEST(SetupRecordTest, SettingAPrinterFieldValidatesThemAndKeepsTheOtherOptions) {
  using TSetter = void (TSetupRecord::*)(uint16_t);
  using TGetter = uint16_t (TSetupRecord::*)() const;
  const std::pair<TSetter, TGetter> fields[] = {
      {&TSetupRecord::SetPrintPaperSize, &TSetupRecord::PrintPaperSize},
      {&TSetupRecord::SetScale, &TSetupRecord::Scale},
      {&TSetupRecord::SetPrintXResolution, &TSetupRecord::PrintXResolution},
      {&TSetupRecord::SetPrintYResolution, &TSetupRecord::PrintYResolution},
      {&TSetupRecord::SetPrintCopies, &TSetupRecord::PrintCopies}};
  for (const auto& [set, get] : fields) {
    // A new record for each field, since the first setter clears the invalid mark and would hide a
    // later setter that failed to.
    TSetupRecord setup(xlr::SETUP, InvalidPrinterSetup());
    (setup.*set)(2);
    // The getter gives 2 only if the mark was cleared too; with it still set, the default would be
    // read.
    EXPECT_EQ((setup.*get)(), 2);
    EXPECT_EQ(setup.PrintOptions(), 0x0A02) << "only the invalid-fields bit is cleared";
  }
}

TEST(SetupRecordTest, OptionsTakeTheLowByteAndTheWholeRecordNeedsItsSize) {
  TSetupRecord setup(xlr::SETUP, InvalidPrinterSetup());
  setup.SetPrintOptions(0x0A06);
  // The high byte 0x0A is dropped, so 0x0A06 is stored as 0x06.
  EXPECT_EQ(setup.PrintOptions(), 0x06);
  TSetupRec value = setup.Value();
  value.HeaderMargin = 0.75;
  value.Copies = 4;
  setup.SetValue(value);
  EXPECT_EQ(setup.HeaderMargin(), 0.75);
  EXPECT_EQ(GetWord(setup.Data(), 32), 4);
  TSetupRecord shortSetup(xlr::SETUP, TBytes(30));
  EXPECT_EQ(MessageOf([&] { shortSetup.SetValue(value); }), u"Error in Setup Record");
  // The size is checked before anything is written: otherwise the paper size 9 would be in the
  // first byte.
  EXPECT_EQ(shortSetup.Data()[0], 0);
}

TEST(MarginRecordTest, AMarginNeedsEightBytes) {
  TMarginRecord margin(xlr::LEFTMARGIN, TBytes(8));
  margin.SetValue(1.25);
  EXPECT_EQ(margin.Value(), 1.25);
  // Ten bytes have room for the double, yet are refused: the size must be exactly eight.
  TMarginRecord wrong(xlr::LEFTMARGIN, TBytes(10));
  EXPECT_EQ(MessageOf([&] { wrong.SetValue(1); }), u"Error in Margin Record");
}

TEST(SavedSettingTest, OutOfRangeWindowAndWidthsAreMendedWhenSaved) {
  TWindow1Record window(xlr::WINDOW1, TBytes(18));
  window.SetActiveSheet(3);
  const TBytes saved = test::SavedBytes(window);
  // The first 4 skips the record header, the second is the field's offset in the data. The
  // window's width and height were 0 and are saved as 1.
  EXPECT_EQ(GetWord(saved, 4 + 4), 1);
  EXPECT_EQ(GetWord(saved, 4 + 6), 1);
  EXPECT_EQ(GetWord(saved, 4 + 10), 3);
  // The count of selected tabs is also raised from 0 to 1, while the active sheet 3 set above is
  // saved as it is.
  EXPECT_EQ(GetWord(saved, 4 + 14), 1);
  TDefColWidthRecord width(xlr::DEFCOLWIDTH, {0x2C, 0x01});
  // 0x012C is 300, which is cut to 255 on saving.
  EXPECT_EQ(GetWord(test::SavedBytes(width), 4), 255);
}

// One setter call and the raw word it must leave in the record; name becomes the last part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct TFlagCase {
  const char* name;
  uint16_t id;
  bool set;
  uint16_t stored;
};

class FlagRecordTest : public ::testing::TestWithParam<TFlagCase> {};

// Reads back through a record loaded by the factory.
TEST_P(FlagRecordTest, StoresTheFieldTheFormatUsesForTheValue) {
  const TFlagCase& c = GetParam();
  // The data starts as 7, neither 0 nor 1, so a setter that stores nothing is caught.
  std::unique_ptr<TBaseRecord> record = CreateRecord(c.id, TBytes{7, 0});
  bool readBack = false;
  // The class made by the factory for the id picks the branch; an id mapped to some other class
  // ends in the failure below.
  if (auto* r = dynamic_cast<TRefModeRecord*>(record.get())) {
    r->SetIsR1C1(c.set);
    readBack = r->IsR1C1();
  } else if (auto* p = dynamic_cast<TPrecisionRecord*>(record.get())) {
    p->SetPrecisionAsDisplayed(c.set);
    readBack = p->PrecisionAsDisplayed();
  } else if (auto* b = dynamic_cast<TBookBoolRecord*>(record.get())) {
    b->SetSaveExternalLinkValues(c.set);
    readBack = b->SaveExternalLinkValues();
  } else if (auto* d = dynamic_cast<T1904Record*>(record.get())) {
    d->SetIs1904(c.set);
    readBack = d->Is1904();
  } else if (auto* g = dynamic_cast<TPrintGridLinesRecord*>(record.get())) {
    g->SetValue(c.set);
    readBack = g->Value();
  } else if (auto* h = dynamic_cast<TPrintCenteredRecord*>(record.get())) {
    h->SetCentered(c.set);
    readBack = h->Centered();
  } else {
    FAIL() << "no flag record for id " << c.id;
  }
  // The raw word is checked apart from the getter, because a setter and getter that were both
  // inverted would still agree with each other.
  EXPECT_EQ(GetWord(record->Data(), 0), c.stored);
  EXPECT_EQ(readBack, c.set);
}

// The first three kinds are stored inverted: 1 means A1 references, full precision, and link
// values not saved. The others store 1 for true.
INSTANTIATE_TEST_SUITE_P(Cases, FlagRecordTest,
                         ::testing::Values(TFlagCase{"R1C1", xlr::REFMODE, true, 0},
                                           TFlagCase{"A1", xlr::REFMODE, false, 1},
                                           TFlagCase{"AsDisplayed", xlr::PRECISION, true, 0},
                                           TFlagCase{"FullPrecision", xlr::PRECISION, false, 1},
                                           TFlagCase{"SaveLinkValues", xlr::BOOKBOOL, true, 0},
                                           TFlagCase{"DropLinkValues", xlr::BOOKBOOL, false, 1},
                                           TFlagCase{"Dates1904", xlr::DATEMODE, true, 1},
                                           TFlagCase{"GridLines", xlr::PRINTGRIDLINES, true, 1},
                                           TFlagCase{"NotCentered", xlr::VCENTER, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderFooterRecordTest, TextIsABiff8StringAndNoDataIsEmpty) {
  TPageHeaderRecord header(xlr::HEADER, {});
  EXPECT_EQ(header.Text(), u"");
  header.SetText(u"&P of \u0416");
  EXPECT_EQ(header.Text(), u"&P of \u0416");
  // Two bytes of length and one of options, then seven characters of two bytes each, since the
  // Cyrillic letter does not fit the one-byte form.
  EXPECT_EQ(header.DataSize(), 3 + 2 * 7);
}

TEST(OtherSettingRecordTest, FieldsReadAndWriteInPlace) {
  TWsBoolRecord wsBool(xlr::WSBOOL, {0xC1, 0x04});
  wsBool.SetFitToPage(true);
  wsBool.SetOutlineSummaryRowsBelowDetail(false);
  // From 0x04C1, fit to page adds 0x0100 and summary rows above the detail clears 0x0040, giving
  // 0x0581. Bit 0x0080, for the columns, stays set.
  EXPECT_EQ(wsBool.Value(), 0x0581);
  EXPECT_TRUE(wsBool.OutlineSummaryColsRightOfDetail());

  TDimensionsRecord dimensions(xlr::DIMENSIONS, TBytes(14));
  dimensions.SetDim(TDimensionsRec{1, 70000, 2, 9, 0});
  // 70000 does not fit in 16 bits, so this fails if the rows are stored as words.
  EXPECT_EQ(dimensions.Dim().LastRow, 70000u);
  EXPECT_EQ(dimensions.Dim().LastCol, 9);

  const auto pls = TPlsRecord::CreateFromData(TPrinterDriverSettings{1, {5, 6, 7}});
  // A two-byte environment number comes before the driver's data: 2 + 3 here, and 2 + 1 after the
  // shorter data replaces it.
  EXPECT_EQ(pls->DataSize(), 5);
  pls->SetPrinterData(TPrinterDriverSettings{2, {9}});
  EXPECT_EQ(pls->DataSize(), 3);
  EXPECT_EQ(pls->PrinterData().OperatingEnviroment, 2);
  EXPECT_EQ(pls->PrinterData().Data, TBytes{9});

  TDefRowHeightRecord rowHeight(xlr::DEFAULTROWHEIGHT, {0, 0, 0xFF, 0});
  // The height is the second word; the first holds options.
  EXPECT_EQ(rowHeight.Height(), 255);
  TWindow1Record window(xlr::WINDOW1, TBytes(18));
  window.SetFirstSheetVisible(4);
  EXPECT_EQ(window.FirstSheetVisible(), 4);
  TAutoFilterInfoRecord filter(xlr::AUTOFILTERINFO, {3, 0});
  EXPECT_EQ(filter.DropDownCount(), 3);
}

TEST(OtherSettingRecordTest, ShortLoadedRecordsRaiseInsteadOfReadingPastTheirData) {
  // Ten bytes end just where the zoom fields begin.
  TWindow2Record window(xlr::WINDOW2, TBytes(10));
  EXPECT_EQ(MessageOf([&] { window.SheetZoom(); }), u"Error reading record");
  TDimensionsRecord dimensions(xlr::DIMENSIONS, TBytes(8));
  EXPECT_EQ(MessageOf([&] { dimensions.Dim(); }), u"Error reading record");
}

}  // namespace
}  // namespace qm::gridxls
