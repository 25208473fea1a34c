// A workbook made elsewhere (a sample workbook of Debian's r-cran-readxl)
// given a note, a picture, a hyperlink and a conditional format, saved,
// opened again, its sheet copied and saved again: an outside BIFF8 reader
// finds the notes and links on both sheets, and our reader finds the
// pictures and formats, the copy's drawing with a drawing id and shape ids
// of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "gridxls/biff_fields.h"
#include "gridxls/client_data_records.h"
#include "gridxls/cond_format.h"
#include "gridxls/escher_ids.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Puts one object of each kind on the first sheet of a workbook from elsewhere and follows them
// through two saves and a sheet copy. The first save goes to one file; that file is reopened, its
// objects are recorded, its sheet is copied and the result goes to a second file. ObjectsOf turns
// a sheet into a TSheetObjects, so the sheet before the copy, the same sheet after it and the copy
// can be compared field by field. xlrd then reads the second file, as a check that does not depend
// on the library's own reader.
constexpr const char* kSample = "/usr/lib/R/site-library/readxl/extdata/deaths.xls";

// A PNG of one pixel.
const TBytes kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                     0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                     0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                     0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                     0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// "Cell value greater than 10", filled with a pattern.
std::unique_ptr<TCondFmt> GreaterThanTenFormat(uint16_t row, uint16_t col) {
  // A CONDFMT body for one cell: the bounding range at 4, the number of listed ranges at 12 and
  // the single listed range at 14, so 14 + 8 = 22 bytes. With one cell both ranges are the same,
  // which is why the loop writes the same four words twice.
  TBytes head(22, 0);
  SetWord(head, 2, 1);
  for (int32_t pos : {4, 14}) {
    SetWord(head, pos, row);
    SetWord(head, pos + 2, row);
    SetWord(head, pos + 4, col);
    SetWord(head, pos + 6, col);
  }
  SetWord(head, 12, 1);
  auto format = std::make_unique<TCondFmt>();
  format->LoadFromStream(std::make_unique<TBaseRecord>(xlr::CONDFMT, head));
  const TBytes rule = {0x01, 0x05, 3, 0, 0, 0, 0x00, 0x00, 0x00, 0x20, 0, 0, 0x00, 0x04, 0x0D, 0x00, 0x1E, 10, 0};
  format->CFs.Add(std::make_unique<TCFRecord>(xlr::CF, rule));
  return format;
}

// A snapshot by value: the one taken from the first saved file is still compared after that file
// object is gone. Fields keep their defaults when the sheet lacks the object, so a lost object
// shows up as a mismatch.
struct TSheetObjects {
  uint32_t DrawingId = 0;
  std::set<uint32_t> ShapeIds;
  std::vector<std::u16string> NoteTexts;
  std::vector<uint16_t> NoteObjIds;
  TBytes Picture;
  std::u16string LinkText;
  int32_t CondFmtRules = 0;
};

TSheetObjects ObjectsOf(TWorkSheet& sheet) {
  TSheetObjects found;
  TDrawing& drawing = sheet.Drawing();
  // Without a record cache, or without a drawing record in it, the drawing id stays 0. The id is
  // the instance number in the header of that record, and the shape ids are gathered from the
  // cache's shape list.
  if (TEscherDwgCache* cache = drawing.RecordCache()) {
    if (cache->Dg != nullptr) found.DrawingId = cache->Dg->Instance();
    for (int32_t i = 0; i < cache->Shape.Count(); ++i) found.ShapeIds.insert(cache->Shape.Item(i)->ShapeId());
  }
  for (int32_t i = 0; i < sheet.Notes().Count(); ++i) {
    found.NoteTexts.push_back(sheet.Notes().Items(i)->Text());
    found.NoteObjIds.push_back(sheet.Notes().Items(i)->ObjId());
  }
  // The count is checked because picture 0 is asked for by index. Just the first picture is taken,
  // and one that comes back as another type than PNG leaves Picture empty.
  if (drawing.DrawingCount() > 0) {
    platform::TMemoryStream picture;
    TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
    drawing.GetDrawingFromStream(0, picture, type);
    if (type == TXlsImgTypes::xli_Png) found.Picture = picture.Bytes();
  }
  if (sheet.HLinks().Count() > 0) found.LinkText = sheet.HLinks().Items(0)->GetProperties().Text;
  // The range list can hold entries other than conditional formats, so the cast picks those out
  // and their rules are added up over all of them.
  for (int32_t i = 0; i < sheet.Ranges().Count(); ++i)
    if (auto* format = dynamic_cast<TCondFmt*>(sheet.Ranges().Item(i))) found.CondFmtRules += format->CFs.Count();
  return found;
}

// Connect comes before OpenFile here, and the UTF-8 path is converted because the library takes
// UTF-16 names.
void Open(TGxXLSFile& file, const std::string& path) {
  file.Connect();
  file.OpenFile(platform::Utf8ToUtf16(path));
}

// Each sheet's index, the notes (row, column, text) and links (row, column,
// address, description) an outside reader finds, and one cell.
const char* kReadObjects =
    "import sys, xlrd\n"
    "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
    "for i, s in enumerate(b.sheets()):\n"
    "    print(i, repr(s.cell_value(5, 0)))\n"
    "    for (r, c), n in sorted(s.cell_note_map.items()):\n"
    "        print(' note', r, c, n.text)\n"
    "    for h in s.hyperlink_list:\n"
    "        print(' link', h.frowx, h.fcolx, h.url_or_path, h.desc)\n";

TEST(OutsideWorkbookObjects, FollowASavedAndCopiedSheetWithIdsOfItsOwn) {
  // The sample belongs to an optional package, so a machine without it skips the test instead of
  // failing it.
  if (!std::filesystem::exists(kSample)) GTEST_SKIP() << kSample << " is not installed (r-cran-readxl)";
  test::TTempDir dir;
  const std::string first = dir.File("objects.xls");
  const std::string copied = dir.File("copied.xls");
  {
    // The block ends the life of this file object before the saved file is opened again, so the
    // later checks rest on what reached the disk.
    TGxXLSFile file(nullptr, true);
    Open(file, kSample);
    TWorkSheet& sheet = file.GetTWorkbook().GetWorkSheet(0);
    // Row and column count from 0, so the note sits at row 5, column 1, which is B6, and xlrd
    // reports it as "5 1". The anchor places its box from column 2, row 5 to column 4, row 9.
    sheet.Notes().AddNewComment(5, 1, u"Checked against the source", sheet.Drawing(), {0, 2, 0, 5, 0, 4, 0, 9, 0},
                                nullptr);
    sheet.Drawing().AddImage(kPng, TXlsImgTypes::xli_Png, u"Marker", {2, 6, 0, 1, 0, 7, 0, 3, 0}, nullptr);
    THyperLink link;
    link.Text = u"https://example.org/deaths";
    link.Description = u"Source";
    sheet.HLinks().Add(THLinkRecord::CreateNew({0, 5, 0, 5}, link));
    sheet.Ranges().Add(GreaterThanTenFormat(5, 2));
    file.Save(false, platform::Utf8ToUtf16(first));
  }
  TSheetObjects original;
  {
    TGxXLSFile file(nullptr, true);
    Open(file, first);
    original = ObjectsOf(file.GetTWorkbook().GetWorkSheet(0));
    EXPECT_EQ(original.NoteTexts, std::vector<std::u16string>{u"Checked against the source"});
    EXPECT_EQ(original.Picture, kPng);
    EXPECT_EQ(original.LinkText, u"https://example.org/deaths");
    EXPECT_EQ(original.CondFmtRules, 1);
    // Sheet 0 is copied once to position 1. The sheet that was at 1 moves to 2, as the last line
    // of the expected xlrd output shows.
    file.GetTWorkbook().InsertSheets(0, 1, 1);
    file.Save(false, platform::Utf8ToUtf16(copied));
  }
  TGxXLSFile file(nullptr, true);
  Open(file, copied);
  const TSheetObjects source = ObjectsOf(file.GetTWorkbook().GetWorkSheet(0));
  const TSheetObjects copy = ObjectsOf(file.GetTWorkbook().GetWorkSheet(1));
  // Copying must not renumber the sheet it copies from: its drawing id and shape ids are the same
  // as before the copy.
  EXPECT_EQ(source.DrawingId, original.DrawingId);
  EXPECT_EQ(source.ShapeIds, original.ShapeIds);
  EXPECT_NE(copy.DrawingId, source.DrawingId);
  // Equal counts and no shared id together mean that the copied shapes were all given new ids;
  // either check alone would miss lost or reused shapes.
  ASSERT_EQ(copy.ShapeIds.size(), source.ShapeIds.size());
  for (uint32_t id : copy.ShapeIds) EXPECT_FALSE(source.ShapeIds.contains(id)) << id;
  EXPECT_EQ(copy.NoteTexts, source.NoteTexts);
  // Object ids, unlike shape ids, stay the same in the copy, so notes on two sheets may carry
  // equal ones.
  EXPECT_EQ(copy.NoteObjIds, source.NoteObjIds);
  EXPECT_EQ(copy.Picture, kPng);
  EXPECT_EQ(copy.LinkText, source.LinkText);
  EXPECT_EQ(copy.CondFmtRules, 1);

  const test::TPythonRun run = test::RunPython("xlrd", kReadObjects, copied);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // The sheet and its copy must print the same block, differing just in the index before it. The
  // third sheet prints its cell and nothing more, which shows that no object strayed onto it.
  const std::string sheetObjects =
      "'David Bowie'\n"
      " note 5 1 Checked against the source\n"
      " link 5 0 https://example.org/deaths Source\n";
  EXPECT_EQ(run.output, "0 " + sheetObjects + "1 " + sheetObjects + "2 'Vera Rubin'\n");
}

}  // namespace
}  // namespace qm::gridxls
