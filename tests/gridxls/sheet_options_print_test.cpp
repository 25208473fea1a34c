// A worksheet's print options: defaults without their records, the range
// test of the SETUP fields, margin records made in their place, and the
// printer driver settings replaced and removed.
#include <gtest/gtest.h>

#include "gridxls/sheet_options_print.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Gives a test its own workbook, loaded from the template bytes, so what one test writes to the
// first sheet is gone in the next.
class SheetPrintOptionsTest : public ::testing::Test {
 protected:
  // The stream and the OLE file are locals, so fBook has to work on after both are gone.
  // SelectStream comes before the load because the records are in the Workbook stream inside the
  // OLE container.
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TWorkSheet& Sheet() { return fBook.GetWorkSheet(0); }
  // The ids of the first sheet's records as saved, from its BOF on.
  std::vector<uint16_t> SheetIds() {
    // The size check below runs on every call, so a test can call this just to prove that
    // TotalSize still agrees with the bytes written.
    const TBytes saved = test::SavedStream(fBook);
    EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
    std::vector<uint16_t> ids = test::RecordIds(saved);
    // The first EOF closes the workbook globals, which come before the sheets in the stream. The
    // ids after it therefore start with the first sheet's BOF and run to the end of the stream.
    const auto eof = std::find(ids.begin(), ids.end(), xlr::EOF_);
    return {eof + 1, ids.end()};
  }
  TGxWorkbook fBook;
};

TEST_F(SheetPrintOptionsTest, ASheetWithoutPrintRecordsReadsTheDefaults) {
  TWorkbookGlobals globals;
  // This sheet is built from empty globals and loads nothing, so the getters find no record and
  // have to fall back to their defaults.
  TWorkSheet bare(globals);
  TSheetPrintOptions options(bare);
  EXPECT_TRUE(options.PrintGridLines());
  EXPECT_EQ(options.PageHeader(), u"");
  EXPECT_EQ(options.PrintScale(), 100);
  EXPECT_EQ(options.PrintNumberOfHorizontalPages(), 1);
  EXPECT_EQ(options.PrintNumberOfVerticalPages(), 1);
  EXPECT_EQ(options.PrintCopies(), 1);
  EXPECT_EQ(options.PrintPaperSize(), 1);
  EXPECT_EQ(options.PrintXResolution(), 600);
  EXPECT_EQ(options.PrintYResolution(), 600);
  EXPECT_EQ(options.PrintOptions(), 0);
  EXPECT_FALSE(options.PrintToFit());
  EXPECT_FALSE(options.PrintHCentered());
  EXPECT_TRUE(options.OutlineSummaryRowsBelowDetail());
  EXPECT_TRUE(options.OutlineSummaryColsRightOfDetail());
  EXPECT_FALSE(options.OutlineAutomaticStyles());
  const TXlsMargins m = options.Margins();
  // The cast hands EXPECT_DOUBLE_EQ the double it works on. That macro allows a few units in the
  // last place, which a default with no exact binary form needs.
  EXPECT_DOUBLE_EQ(static_cast<double>(m.Left), 0.7480314960629921);
  EXPECT_DOUBLE_EQ(static_cast<double>(m.Right), 0.7480314960629921);
  EXPECT_DOUBLE_EQ(static_cast<double>(m.Top), 0.984251968503937);
  EXPECT_DOUBLE_EQ(static_cast<double>(m.Bottom), 0.984251968503937);
  EXPECT_EQ(m.Header, 0);
  EXPECT_EQ(m.Footer, 0);
  // Writing a value in range succeeds and changes nothing.
  options.SetPrintScale(150);
  // No SETUP record is there to take the 150 and the setter does not make one, so the getter still
  // answers with its default. SetMargins differs: on the template sheet it makes the records it
  // lacks.
  EXPECT_EQ(options.PrintScale(), 100);
  EXPECT_EQ(options.PrinterDriverSettings().Data.size(), 0u);
}

TEST_F(SheetPrintOptionsTest, SetupFieldsOutsideTheirRangeAreRefused) {
  TSheetPrintOptions options(Sheet());
  // Member pointers let one loop put the five properties through the same limits. Name is the
  // property as the error text spells it, so a setter that reports another property's name fails
  // here.
  const struct {
    void (TSheetPrintOptions::*Set)(int32_t);
    int32_t (TSheetPrintOptions::*Get)() const;
    const char16_t* Name;
  } cases[] = {{&TSheetPrintOptions::SetPrintScale, &TSheetPrintOptions::PrintScale, u"PrintScale"},
               {&TSheetPrintOptions::SetPrintCopies, &TSheetPrintOptions::PrintCopies, u"PrintCopies"},
               {&TSheetPrintOptions::SetPrintPaperSize, &TSheetPrintOptions::PrintPaperSize, u"PrintPaperSize"},
               {&TSheetPrintOptions::SetPrintXResolution, &TSheetPrintOptions::PrintXResolution,
                u"PrintXResolution"},
               {&TSheetPrintOptions::SetPrintYResolution, &TSheetPrintOptions::PrintYResolution,
                u"PrintYResolution"}};
  for (const auto& c : cases) {
    (options.*c.Set)(65535);
    // 65535 is the largest value a sixteen-bit field holds, so the upper limit itself must be
    // accepted.
    EXPECT_EQ((options.*c.Get)(), 65535);
    // The setters take an int32_t, so the range has to be tested before the value is narrowed:
    // 65536 cut to sixteen bits would be stored as 0.
    EXPECT_EQ(MessageOf([&] { (options.*c.Set)(65536); }),
              std::u16string(u"The index \"65536\" of the property \"") + c.Name + u"\" is not in the range 0-65535");
    // Cut to sixteen bits, -1 would become 65535, the value already stored. Only the message can
    // show that it was refused.
    EXPECT_EQ(MessageOf([&] { (options.*c.Set)(-1); }),
              std::u16string(u"The index \"-1\" of the property \"") + c.Name + u"\" is not in the range 0-65535");
    // A refused write leaves the field as it was. Had 65536 been narrowed and stored, this would
    // read 0.
    EXPECT_EQ((options.*c.Get)(), 65535);
  }
}

TEST_F(SheetPrintOptionsTest, MissingMarginsAreMadeAfterVCenterInTheirOrder) {
  TSheetPrintOptions options(Sheet());
  // The fields of TXlsMargins go left, top, right, bottom, header, footer. Six different values
  // make a swap of any two visible.
  options.SetMargins({1.0L, 2.0L, 3.0L, 4.0L, 0.5L, 0.25L});
  const TXlsMargins m = options.Margins();
  // Exact comparison works because 1, 2, 3, 4, 0.5 and 0.25 have exact binary forms and lose
  // nothing when saved as doubles.
  EXPECT_EQ(m.Left, 1.0L);
  EXPECT_EQ(m.Top, 2.0L);
  EXPECT_EQ(m.Right, 3.0L);
  EXPECT_EQ(m.Bottom, 4.0L);
  EXPECT_EQ(m.Header, 0.5L);
  EXPECT_EQ(m.Footer, 0.25L);
  const std::vector<uint16_t> ids = SheetIds();
  const auto vcenter = std::find(ids.begin(), ids.end(), xlr::VCENTER);
  // Four records must follow VCENTER before the range over them is built, or the iterators would
  // run past the end.
  ASSERT_LE(vcenter + 5, ids.end());
  // The records go left, right, top, bottom, which is not the left, top, right, bottom order of
  // the struct. Code that walks both has to map one to the other.
  EXPECT_EQ(std::vector<uint16_t>(vcenter + 1, vcenter + 5),
            (std::vector<uint16_t>{xlr::LEFTMARGIN, xlr::RIGHTMARGIN, xlr::TOPMARGIN, xlr::BOTTOMMARGIN}));
  // A second write changes the records in place.
  options.SetMargins({0.5L, 0.5L, 0.5L, 0.5L, 0, 0});
  // Making the margins a second time would add four ids, so an equal count shows that the existing
  // records were reused.
  EXPECT_EQ(SheetIds().size(), ids.size());
}

TEST_F(SheetPrintOptionsTest, PrinterDriverSettingsGoBeforeSetupAndCanBeRemoved) {
  TSheetPrintOptions options(Sheet());
  // Stores 0x0006. Storing driver settings then clears bit 0x0004 and keeps 0x0002, which the
  // PrintOptions check below reads back.
  options.SetPrintOptions(0x0004 | 0x0002);
  options.SetPrinterDriverSettings({7, {1, 2, 3}});
  EXPECT_EQ(options.PrinterDriverSettings().OperatingEnviroment, 7);
  EXPECT_EQ(options.PrinterDriverSettings().Data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(options.PrintOptions(), 0x0002);
  // Writing settings again replaces the record already there, so the count of PLS stays at one.
  options.SetPrinterDriverSettings({9, {4}});
  std::vector<uint16_t> ids = SheetIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), xlr::PLS), 1);
  const auto pls = std::find(ids.begin(), ids.end(), xlr::PLS);
  // Stops here if no PLS was saved, since the next line reads the id after it.
  ASSERT_NE(pls, ids.end());
  EXPECT_EQ(*(pls + 1), xlr::SETUP);

  // Empty Data means removal whatever the environment says: the 3 is not kept, and reading
  // afterwards gives 0 and no data, as for a sheet that had no settings.
  options.SetPrinterDriverSettings({3, {}});
  EXPECT_EQ(options.PrinterDriverSettings().OperatingEnviroment, 0);
  EXPECT_TRUE(options.PrinterDriverSettings().Data.empty());
  ids = SheetIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), xlr::PLS), 0);
}

TEST_F(SheetPrintOptionsTest, DriverDataTooLongForOneRecordIsRefusedAndTheOldKept) {
  TSheetPrintOptions options(Sheet());
  options.SetPrinterDriverSettings({7, {1, 2, 3}});
  // Two bytes of the record are not available to Data, so MaxRecordDataSize - 2 is the most that
  // fits and this vector is one byte too long.
  const TPrinterDriverSettings tooLong{7, std::vector<uint8_t>(MaxRecordDataSize - 1, 0xAB)};
  // The length has to be tested before the old record is touched, because the earlier bytes 1, 2,
  // 3 must still be readable after the exception.
  EXPECT_THROW(options.SetPrinterDriverSettings(tooLong), Exception);
  EXPECT_EQ(options.PrinterDriverSettings().Data, (std::vector<uint8_t>{1, 2, 3}));
  // The longest data that fits is accepted, which pins the limit from the other side.
  options.SetPrinterDriverSettings({7, std::vector<uint8_t>(MaxRecordDataSize - 2, 0xAB)});
  EXPECT_EQ(options.PrinterDriverSettings().Data.size(), static_cast<std::size_t>(MaxRecordDataSize - 2));
}

TEST_F(SheetPrintOptionsTest, SwitchesAndTextsReachTheTemplateRecords) {
  TSheetPrintOptions options(Sheet());
  options.SetPrintGridLines(false);
  options.SetPrintToFit(true);
  options.SetPrintHCentered(true);
  options.SetPrintVCentered(true);
  options.SetOutlineSummaryRowsBelowDetail(false);
  options.SetOutlineAutomaticStyles(true);
  options.SetPrintNumberOfHorizontalPages(2);
  options.SetPrintNumberOfVerticalPages(3);
  options.SetPageFooter(u"Page &P");
  EXPECT_FALSE(options.PrintGridLines());
  EXPECT_TRUE(options.PrintToFit());
  EXPECT_TRUE(options.PrintHCentered());
  EXPECT_TRUE(options.PrintVCentered());
  EXPECT_FALSE(options.OutlineSummaryRowsBelowDetail());
  // Only the rows switch was cleared. The columns switch was not written and must still read true,
  // so the two are stored apart.
  EXPECT_TRUE(options.OutlineSummaryColsRightOfDetail());
  EXPECT_TRUE(options.OutlineAutomaticStyles());
  EXPECT_EQ(options.PrintNumberOfHorizontalPages(), 2);
  EXPECT_EQ(options.PrintNumberOfVerticalPages(), 3);
  EXPECT_EQ(options.PageFooter(), u"Page &P");
  // Called for its size check alone: after the switches and the new footer text, TotalSize must
  // still match the saved stream. The ids are not used.
  SheetIds();
}

TEST_F(SheetPrintOptionsTest, OutsideReadersOpenTheFileAndFindTheMargins) {
  TSheetPrintOptions options(Sheet());
  // Left 1.25, top 0.5, right 0.75 and bottom 1.0, in the order of the struct.
  options.SetMargins({1.25L, 0.5L, 0.75L, 1.0L, 0, 0});
  options.SetPrintGridLines(false);
  test::TTempDir dir;
  const std::string path = dir.File("print.xls");
  // SavedFile gives the whole OLE file, which outside readers need, where SavedStream gives only
  // the records.
  test::WriteFile(path, test::SavedFile(fBook));
  // The sheet reader skips margins, so they are walked record by record.
  const std::string margins =
      "import sys, struct, olefile\n"
      "data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
      "pos, found = 0, []\n"
      "while pos + 4 <= len(data):\n"
      "  rid, size = struct.unpack_from('<HH', data, pos)\n"
      "  if 0x26 <= rid <= 0x29: found.append((hex(rid), struct.unpack_from('<d', data, pos + 4)[0]))\n"
      "  pos += 4 + size\n"
      "print(found)\n";
  const test::TPythonRun ole = test::RunPython("olefile", margins, path);
  // Without olefile only this part is passed over, and the xlrd check below still runs.
  if (ole.available) {
    ASSERT_EQ(ole.status, 0) << ole.output;
    // Records 0x26 to 0x29 are left, right, top and bottom, so right (0.75) comes before top (0.5)
    // although the struct was filled the other way round.
    EXPECT_EQ(ole.output, "[('0x26', 1.25), ('0x27', 0.75), ('0x28', 0.5), ('0x29', 1.0)]\n");
  }
  // With formatting_info on, xlrd also parses the formatting records, so more of the file is put
  // to the test than its cells.
  const std::string sheet =
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)\n"
      "print(s.name, s.nrows)\n";
  const test::TPythonRun run = test::RunPython("xlrd", sheet, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // The template sheet has no cells, so xlrd counts no rows.
  EXPECT_EQ(run.output, "Sheet1 0\n");
}

}  // namespace
}  // namespace qm::gridxls
