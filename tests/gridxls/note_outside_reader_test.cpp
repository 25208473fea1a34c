// A cell comment (its NOTE record, and its shape with OBJ and TXO in the
// sheet's drawing, the workbook's drawing group in the globals) opens in an
// outside BIFF8 reader with its cell and text.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/note_record.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_lists.h"
#include "gridxls/setting_records.h"
#include "gridxls/structure_records.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::BofRecord;
using test::TBytes;

// Builds a small BIFF8 workbook by hand, writes it to disk and has xlrd read back the comment. The
// note is created first, because making it fills the drawing and its group, whose sizes the sheet
// offset depends on. The globals substream is saved before the sheet substream, each closed by an
// Eof record, through a TOle2File that replaces the Workbook stream. A Python script then prints
// row, column, text length and the first characters.
std::unique_ptr<TBaseRecord> Eof() { return std::make_unique<TEOFRecord>(xlr::EOF_, TBytes{}); }

TEST(NoteOutsideReader, CommentOpensWithItsCellAndText) {
  TDrawingGroup group;
  TDrawing drawing(&group);
  TClientAnchor anchor{0, 3, 0, 1, 0, 5, 0, 5, 0};
  // The prefix has 11 characters, so the text is 9011 long, more than one BIFF8 record of at most
  // 8224 data bytes can hold.
  const std::u16string text = u"Key words: " + std::u16string(9000, u'k');
  auto note = TNoteRecord::CreateFromData(1, 2, text, drawing, anchor, nullptr);

  TBaseRecordList globals;
  globals.Add(BofRecord(0x0005));
  globals.Add(std::make_unique<TBaseRecord>(0x0042, TBytes{0xB0, 0x04}));  // CODEPAGE: UTF-16
  TBytes window(18, 0);
  SetWord(window, 4, 14000);
  SetWord(window, 6, 9000);
  SetWord(window, 16, 600);
  globals.Add(std::make_unique<TWindow1Record>(xlr::WINDOW1, window));
  TBoundSheetRecordList sheets;
  sheets.Add(TBoundSheetRecord::CreateNew(0, u"Notes"));
  // The offset is where the sheet's BOF starts in the stream: everything saved before it, plus the
  // EOF record, which is a bare header. It is set after the Add because the sheet's own BOUNDSHEET
  // record counts in the total.
  sheets.Items(0)->SetOffset(
      static_cast<uint32_t>(globals.TotalSize() + group.TotalSize() + sheets.TotalSize() + RecordHeaderSize));

  platform::TMemoryStream source(test::CompoundFileBytes({{u"Workbook", {}}}));
  platform::TMemoryStream output;
  TOle2File file(source);
  file.PrepareForWrite(output, u"Workbook", {});
  globals.SaveToStream(file);
  group.SaveToStream(file);
  sheets.SaveToStream(file);
  Eof()->SaveToStream(file);

  BofRecord(0x0010)->SaveToStream(file);
  // The upper bounds are one past the last used cell: the note at row 1, column 2 gives 2 and 3.
  TBytes dimensions(14, 0);
  SetCardinal(dimensions, 4, 2);
  SetWord(dimensions, 10, 3);
  TDimensionsRecord(xlr::DIMENSIONS, dimensions).SaveToStream(file);
  drawing.SaveToStream(file);
  note->SaveToStream(file);
  TBytes window2(18, 0);
  SetWord(window2, 0, 0x06B6);
  TWindow2Record(xlr::WINDOW2, window2).SaveToStream(file);
  Eof()->SaveToStream(file);
  file.Close();

  test::TTempDir dir;
  const std::string path = dir.File("notes.xls");
  test::WriteFile(path, output.Bytes());
  const std::string script =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "notes = book.sheet_by_index(0).cell_note_map\n"
      "for (row, col), note in sorted(notes.items()):\n"
      "    print(row, col, len(note.text), note.text[:12])\n";
  const test::TPythonRun run = test::RunPython("xlrd", script, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "1 2 9011 Key words: k\n");
  note.reset();
}

}  // namespace
}  // namespace qm::gridxls
