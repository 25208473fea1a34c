// Seeds of the workbook and compound-file targets: a workbook of each
// spreadsheet library, with values, texts, a formula and formats, and a
// compound file of storages and streams. Each workbook is a compound file
// too, so every seed also seeds the other two targets.
#include <vector>

#include "fuzz/seeds/seed_folder.h"
#include "gridxls/xls_file.h"
#include "platform/rt/stream.h"
#include "platform/storage/compound_file.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"

namespace qm::fuzz::seeds {

namespace {

// Builds a two-sheet workbook in memory with the writer library, whose rows and columns count from
// 0, and returns the saved bytes.
std::vector<uint8_t> WriterWorkbook() {
  xlswriter::TXLSFile file;
  xlswriter::TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  // Column A gets 0, 1.5, 3, 4.5, 6 and 7.5. Column B gets a text that grows by one x per row,
  // from none in row 0 to five in row 5, and its Cyrillic letter does not fit in one byte.
  for (uint16_t row = 0; row < 6; ++row) {
    sheet.Cells().GetItem(row, 0)->SetValue(row * 1.5);
    sheet.Cells().GetItem(row, 1)->SetValue(u"word \u0416 " + std::u16string(row, u'x'));
  }
  // Rows 0 to 5 of the loop are A1 to A6 in the formula, so its sum is 22.5.
  sheet.Cells().GetItem(0, 2)->SetFormula("SUM(A1:A6)");
  sheet.Cells().GetItem(1, 2)->SetValue(true);
  // This cell gets a font and a border but no value, so the seed also holds a cell that is
  // formatted only.
  sheet.Cells().GetItem(2, 2)->SetFontBold(true);
  sheet.Cells().GetItem(2, 2)->SetBorderStyle(xlswriter::TCellBorderIndex::xlBorderTop,
                                              xlswriter::TXLBorderStyle::bsThick);
  sheet.Columns().GetItem(1)->SetWidth(30);
  file.Workbook().Sheets().Add(u"Second").Cells().GetItem(0, 0)->SetValue(2.0);
  platform::TMemoryStream out;
  file.SaveToStream(out);
  return out.Bytes();
}

// The grid engine counts rows and columns from 1, unlike the writer library above, so (1, 1) is
// the top left cell.
std::vector<uint8_t> GridWorkbook() {
  gridxls::TGxXLSFile file;
  file.Connect();
  file.NewFile(1);
  file.SetCellString(1, 1, u"Word");
  file.SetCellString(1, 2, u"Freq.");
  file.SetCellString(2, 1, u"CAT");
  file.SetCellValue(2, 2, 12.0);
  // The percentage and the date are passed as strings, while the 12 above is passed as a number.
  file.SetCellString(3, 1, u"50%");
  file.SetCellString(3, 2, u"2026-12-12");
  platform::TMemoryStream out;
  // The workbook goes to the stream given last, so the file name stays empty.
  file.Save(false, u"", {}, {}, &out);
  return out.Bytes();
}

std::vector<uint8_t> StorageTree() {
  platform::TLockBytes bytes;
  auto file = platform::TCompoundFile::CreateInMemory(bytes);
  platform::TStorage& inner = file->Root().CreateStorage(u"Inner");
  // The compound file format keeps streams under 4096 bytes in the mini stream, so 5000 and 200
  // bytes exercise both ways of storing one.
  const std::vector<uint8_t> large(5000, 0x5A), small(200, 0xA5);
  file->Root().CreateStream(u"Large").Write(large.data(), large.size());
  inner.CreateStream(u"Small").Write(small.data(), small.size());
  inner.CreateStorage(u"Empty");
  // The commit must come before the bytes are taken, so that they hold the finished tree.
  file->Commit();
  return bytes.Bytes();
}

}  // namespace

// All three files are built before the first is stored, so an exception while building leaves none
// of them half delivered.
void WriteWorkbookSeeds(const TSeedFolder& seeds) {
  const std::vector<uint8_t> writer = WriterWorkbook(), grid = GridWorkbook(), tree = StorageTree();
  // Three targets times two workbooks gives six seed files.
  for (const char* target : {"workbook_xlswriter", "workbook_gridxls", "compound_file"}) {
    seeds.PutBytes(target, "writer-workbook.xls", writer);
    seeds.PutBytes(target, "grid-workbook.xls", grid);
  }
  // The tree has storages and streams but no workbook in it, so only the compound-file target gets
  // it.
  seeds.PutBytes("compound_file", "storages.cfb", tree);
}

}  // namespace qm::fuzz::seeds
