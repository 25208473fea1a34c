// Rows and columns inserted, copied and deleted through the spreadsheet
// file on a sheet with a hyperlink, a comment, a picture and a conditional
// format: each follows its cells, or goes with them, as our own reader and
// an outside one read the saved file.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <regex>
#include <sstream>

#include "gridxls/biff_fields.h"
#include "gridxls/client_data_records.h"
#include "gridxls/cond_format.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

// 0-based: a link on C5, a comment on D6, a picture over B8:C10 that moves
// and resizes with its cells, a conditional format on E8:E9.
void BuildObjectsSheet(TGxXLSFile& File) {
  File.NewFile(1);
  File.SetActiveSheet(1);
  THyperLink link;
  link.Text = u"https://example.org/";
  link.Description = u"site";
  File.AddHyperLink({3, 5, 3, 5}, link);
  TImageProperties box;
  box.Col1 = 5, box.Row1 = 6, box.Col2 = 7, box.Row2 = 9;
  File.SetCellComment(6, 4, u"a note", box);
  TWorkSheet& sheet = File.GetTWorkbook().GetWorkSheet(0);
  sheet.Drawing().AddImage({}, TXlsImgTypes::xli_Bmp, u"pic", TClientAnchor{0, 1, 0, 7, 0, 2, 0, 9, 0}, nullptr);
  // A CONDFMT without rules: count 0, flag 1, bounds and one rectangle.
  std::vector<uint8_t> condFmt(22, 0);
  SetWord(condFmt, 2, 1);
  for (int32_t at : {4, 14}) {
    SetWord(condFmt, at, 7);
    SetWord(condFmt, at + 2, 8);
    SetWord(condFmt, at + 4, 4);
    SetWord(condFmt, at + 6, 4);
  }
  SetWord(condFmt, 12, 1);
  auto format = std::make_unique<TCondFmt>();
  format->LoadFromStream(std::make_unique<TBaseRecord>(xlr::CONDFMT, condFmt));
  sheet.Ranges().Add(std::move(format));
}

// The first cell of the comment box of a note, "?" without one.
std::string BoxOf(const TNoteRecord& Note) {
  auto* shape = Note.Dwg != nullptr ? dynamic_cast<TEscherContainerRecordBase*>(Note.Dwg->FindRoot()) : nullptr;
  if (shape != nullptr)
    for (int32_t i = 0; i < shape->ContainedRecords().Count(); ++i)
      if (auto* anchor = dynamic_cast<TEscherClientAnchorRecord*>(shape->ContainedRecords()[i])) {
        const TClientAnchor a = anchor->GetAnchor();
        return std::to_string(a.Row1) + "," + std::to_string(a.Col1);
      }
  return "?";
}

// Where each object lies, 0-based ("-" when it is gone): the link's first
// cell, each comment's cell, text and box, the picture's first cell, the
// conditional format's rows and column.
std::string Places(TGxXLSFile& File) {
  TWorkSheet& sheet = File.GetTWorkbook().GetWorkSheet(0);
  std::ostringstream out;
  if (File.HyperLinkCount() == 1) {
    const TXlsCellRange r = File.GetHyperLinkCellRange(1);
    out << "link " << r.Top - 1 << "," << r.Left - 1;
  } else {
    out << "link -";
  }
  for (int32_t i = 0; i < sheet.Notes().Count(); ++i)
    out << " note " << sheet.Notes().Items(i)->Row() << "," << sheet.Notes().Items(i)->Column() << " "
        << platform::Utf16ToUtf8(sheet.Notes().Items(i)->Text()) << " box " << BoxOf(*sheet.Notes().Items(i));
  if (sheet.Notes().Count() == 0) out << " note -";
  if (sheet.Drawing().DrawingCount() == 1) {
    const TClientAnchor a = sheet.Drawing().GetAnchor(0);
    out << " picture " << a.Row1 << "," << a.Col1;
  } else {
    out << " picture -";
  }
  bool found = false;
  for (int32_t i = 0; i < sheet.Ranges().Count(); ++i)
    if (auto* format = dynamic_cast<TCondFmt*>(sheet.Ranges().Item(i)); format != nullptr && format->RangeCount() > 0) {
      out << " format " << format->AllRange.R1 << "-" << format->AllRange.R2 << "," << format->AllRange.C1;
      found = true;
    }
  if (!found) out << " format -";
  return out.str();
}

// The same places as xlrd reads them (the picture and the format it does
// not read), a line for each file (paths joined by ";").
constexpr const char* kXlrdScript =
    "import sys, xlrd\n"
    "for path in sys.argv[1].split(';'):\n"
    "    s = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)\n"
    "    links = ['link %d,%d' % (h.frowx, h.fcolx) for h in s.hyperlink_list] or ['link -']\n"
    "    notes = ['note %d,%d %s' % (k + (n.text,)) for k, n in sorted(s.cell_note_map.items())] or ['note -']\n"
    "    print(' '.join(links + notes))\n";

// A change to the sheet of BuildObjectsSheet and where the objects lie after it.
struct TObjectsChangeCase {
  const char* what;
  std::function<void(TGxXLSFile&)> change;
  std::string places;
};

// The sheet of BuildObjectsSheet, prepared and changed: the objects lie where
// the case says, and so they do when the file saved to Path is read again.
void ExpectPlacesKept(const TObjectsChangeCase& Case, const std::string& Path,
                      const std::function<void(TGxXLSFile&)>& Prepare) {
  {
    TGxXLSFile file(nullptr, true);
    file.Connect();
    BuildObjectsSheet(file);
    Prepare(file);
    Case.change(file);
    EXPECT_EQ(Places(file), Case.places) << Case.what;
    file.Save(false, platform::Utf8ToUtf16(Path));
  }
  TGxXLSFile reread(nullptr, true);
  reread.Connect();
  reread.OpenFile(platform::Utf8ToUtf16(Path));
  reread.SetActiveSheet(1);
  EXPECT_EQ(Places(reread), Case.places) << Case.what << " (reread)";
}

TEST(SheetObjectsRowsColsTest, HyperlinkCommentPictureAndFormatFollowTheirCells) {
  const TObjectsChangeCase cases[] = {
      {"nothing", [](TGxXLSFile&) {}, "link 4,2 note 5,3 a note box 5,4 picture 7,1 format 7-8,4"},
      {"rows 2-3 copied above themselves", [](TGxXLSFile& f) { f.InsertAndCopyRows(2, 3, 2, 1, false); },
       "link 6,2 note 7,3 a note box 7,4 picture 9,1 format 9-10,4"},
      {"rows 2-3 deleted", [](TGxXLSFile& f) { f.DeleteRows(2, 2); },
       "link 2,2 note 3,3 a note box 3,4 picture 5,1 format 5-6,4"},
      {"the link's row deleted", [](TGxXLSFile& f) { f.DeleteRows(5, 1); },
       "link - note 4,3 a note box 4,4 picture 6,1 format 6-7,4"},
      {"the comment's row deleted", [](TGxXLSFile& f) { f.DeleteRows(6, 1); },
       "link 4,2 note - picture 6,1 format 6-7,4"},
      {"the picture's and the format's rows deleted", [](TGxXLSFile& f) { f.DeleteRows(8, 3); },
       "link 4,2 note 5,3 a note box 5,4 picture - format -"},
      {"the comment's row copied below it", [](TGxXLSFile& f) { f.InsertAndCopyRows(6, 6, 8, 1, false); },
       "link 4,2 note 5,3 a note box 5,4 note 7,3 a note box 7,4 picture 8,1 format 8-9,4"},
      {"the comment's column copied before it", [](TGxXLSFile& f) { f.InsertAndCopyCols(4, 4, 1, 2, false); },
       "link 4,4 note 5,0 a note box 5,1 note 5,1 a note box 5,2 note 5,5 a note box 5,6 picture 7,3 format 7-8,6"},
      {"column A copied before itself", [](TGxXLSFile& f) { f.InsertAndCopyCols(1, 1, 1, 1, false); },
       "link 4,3 note 5,4 a note box 5,5 picture 7,2 format 7-8,5"},
      {"column A deleted", [](TGxXLSFile& f) { f.DeleteCols(1, 1); },
       "link 4,1 note 5,2 a note box 5,3 picture 7,0 format 7-8,3"},
      {"the link's column deleted", [](TGxXLSFile& f) { f.DeleteCols(3, 1); },
       "link - note 5,2 a note box 5,3 picture 7,1 format 7-8,3"},
  };
  test::TTempDir dir;
  std::string paths;
  std::string outsidePlaces;
  for (const auto& c : cases) {
    const std::string path = dir.File(std::string(c.what) + ".xls");
    ExpectPlacesKept(c, path, [](TGxXLSFile&) {});
    paths += (paths.empty() ? "" : ";") + path;
    const std::string outside = std::regex_replace(c.places, std::regex(" box [0-9,]+"), "");
    outsidePlaces += outside.substr(0, outside.find(" picture")) + "\n";
  }
  const test::TPythonRun run = test::RunPython("xlrd", kXlrdScript, paths);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, outsidePlaces);
}

// A comment box that moves and resizes with its cells (as a file may hold
// it) moves with its note alone, and deleting the rows under it leaves it
// to its note.
TEST(SheetObjectsRowsColsTest, ACommentBoxThatFollowsItsCellsStaysWithItsNote) {
  const TObjectsChangeCase cases[] = {
      {"rows copied above it", [](TGxXLSFile& f) { f.InsertAndCopyRows(2, 3, 2, 1, false); },
       "link 6,2 note 7,3 a note box 9,4 picture 9,1 format 9-10,4"},
      {"the rows under the box deleted", [](TGxXLSFile& f) { f.DeleteRows(8, 2); },
       "link 4,2 note 5,3 a note box 7,4 picture 7,1 format -"},
  };
  test::TTempDir dir;
  for (const auto& c : cases)
    ExpectPlacesKept(c, dir.File(std::string(c.what) + ".xls"), [](TGxXLSFile& File) {
      TNoteRecord& note = *File.GetTWorkbook().GetWorkSheet(0).Notes().Items(0);
      auto* shape = dynamic_cast<TEscherSpContainerRecord*>(note.Dwg->FindRoot());
      ASSERT_NE(shape, nullptr);
      shape->ClientAnchor->SetAnchor({0, 4, 0, 7, 0, 6, 0, 8, 0}, nullptr);
    });
}

}  // namespace
}  // namespace qm::gridxls
