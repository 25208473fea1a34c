// A workbook with pictures and a note saved by the project's spreadsheet
// engine (gridxls), read by the workbook reader: its drawing records, laid
// out by another writer than ours, give the pictures and the note and leave
// the cells whole.
#include <gtest/gtest.h>

#include <memory>

#include "gridxls/xls_file.h"
#include "platform/rt/utf.h"
#include "reader_test_support.h"
#include "tests/gridxls/picture_test_files.h"
#include "writer_test_support.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

class ReaderEnginePictures : public TWriterFolderTest {};

TEST_F(ReaderEnginePictures, ReadsThePicturesNoteAndCellsOfAnEngineWorkbook) {
  {
    gridxls::TXLSAdapter adapter;
    std::unique_ptr<gridxls::TExcelFile> engine = adapter.GetWorkbook();
    engine->Connect();
    engine->NewFile(1);
    engine->SetActiveSheet(1);
    engine->SetCellValue(1, 1, std::u16string(u"above"));
    engine->SetCellValue(6, 1, 7.0);
    gridxls::TImageProperties box;
    box.Col1 = 2, box.Row1 = 2, box.Col2 = 4, box.Row2 = 5;
    engine->AddImage(gridxls::test::kPng3x2, gridxls::TXlsImgTypes::xli_Png, box,
                     gridxls::TGxAnchorType::at_MoveAndResize);
    box.Row1 = 8, box.Row2 = 10;
    engine->AddImage(gridxls::test::kJpeg5x4, gridxls::TXlsImgTypes::xli_Jpeg, box,
                     gridxls::TGxAnchorType::at_DontMoveAndDontResize);
    gridxls::TImageProperties note;
    note.Col1 = 4, note.Row1 = 1, note.Col2 = 6, note.Row2 = 4;
    engine->SetCellComment(1, 3, u"checked", note);
    engine->Save(false, WidePathOf("engine.xls"));
  }

  TXLSFile file;
  TXLSReader reader(file);
  reader.ReadFromFile(WidePathOf("engine.xls"), {}, {});
  const TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  EXPECT_EQ(sheet.Cells().Find(0, 0)->Value(), TCellValue("above"));
  EXPECT_DOUBLE_EQ(sheet.Cells().Find(5, 0)->Value().AsDouble(), 7);
  EXPECT_EQ(sheet.Images().Count(), 2);
  const TCellComment* note = sheet.CellComments().Find(0, 2);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Text(), u"checked");
}

}  // namespace
}  // namespace qm::xlswriter::testing
