// The page setup of a new sheet as saved: portrait at 100 percent on the
// default paper, pages numbered automatically (the start-page flag stays
// clear unless a first page number is set), the default margins.
#include <gtest/gtest.h>

#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_page_setup.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

constexpr uint16_t kSETUP = 0x00A1;
constexpr uint16_t kStartPageGiven = 0x80;

std::vector<TRecord> SavedRecords(TXLSFile& AFile) {
  return ParseRecords(WorkbookStreamOf(SaveToBytes(AFile)));
}

TEST(DrawPageSetup, NewSheetSavesTheDefaults) {
  TXLSFile File;
  const auto Records = SavedRecords(File);
  const TRecord* Setup = FindRecord(Records, kSETUP);
  ASSERT_NE(Setup, nullptr);
  const std::string& B = Setup->Body;
  ASSERT_EQ(B.size(), 34u);
  EXPECT_EQ(U16At(B, 0), 0u);       // iPaperSize: the printer's default
  EXPECT_EQ(U16At(B, 2), 100u);     // iScale
  EXPECT_EQ(U16At(B, 4), 65535u);   // iPageStart
  EXPECT_EQ(U16At(B, 6), 1u);       // iFitWidth
  EXPECT_EQ(U16At(B, 8), 1u);       // iFitHeight
  EXPECT_EQ(U16At(B, 10), 0x02u);   // fPortrait only: no fUsePage
  EXPECT_EQ(F64At(B, 16), 0.5);     // numHdr
  EXPECT_EQ(F64At(B, 24), 0.5);     // numFtr
  const std::pair<uint16_t, double> Margins[] = {{0x0028, 1.0}, {0x0029, 1.0}, {0x0026, 0.8}, {0x0027, 0.8}};
  for (const auto& [Id, Inches] : Margins) {
    const TRecord* Margin = FindRecord(Records, Id);
    ASSERT_NE(Margin, nullptr) << Id;
    EXPECT_EQ(F64At(Margin->Body, 0), Inches) << Id;
  }
}

TEST(DrawPageSetup, StartPageFlagFollowsTheFirstPageNumber) {
  const struct {
    uint16_t StartPageNum;
    bool Flagged;
  } Cases[] = {{kAutomaticStartPageNum, false}, {1, true}, {65534, true}};
  for (const auto& Case : Cases) {
    TXLSFile File;
    File.Workbook().Sheets().GetItem(0).PageSetup().StartPageNum = Case.StartPageNum;
    const auto Records = SavedRecords(File);
    const TRecord* Setup = FindRecord(Records, kSETUP);
    ASSERT_NE(Setup, nullptr);
    EXPECT_EQ(U16At(Setup->Body, 4), Case.StartPageNum);
    EXPECT_EQ((U16At(Setup->Body, 10) & kStartPageGiven) != 0, Case.Flagged) << Case.StartPageNum;
  }
}

}  // namespace
}  // namespace qm::xlswriter::testing
