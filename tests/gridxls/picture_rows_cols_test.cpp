// Pictures copied with copied rows and columns through the spreadsheet
// file, each copy a shape and an object of its own; pictures replaced and
// cleared; every change saved and read back by our own reader and, for the
// drawing's bytes, walked by an outside reader of the compound file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "excel_file_fixture.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "picture_test_files.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Rows and columns 1-based.
TImageProperties Box(int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2) {
  TImageProperties box;
  box.Row1 = Row1, box.Col1 = Col1, box.Row2 = Row2, box.Col2 = Col2;
  box.dx1 = 100, box.dy1 = 50, box.dx2 = 900, box.dy2 = 200;
  return box;
}

// A picture that moves and resizes with its cells over B3:C4, one that
// keeps its size over E3:F4, one that keeps its place over H3:I4, one over
// B10:C11, and a note on A3.
void BuildPictureSheet(TExcelFile& File) {
  File.SetActiveSheet(1);
  File.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 2, 4, 3), TGxAnchorType::at_MoveAndResize);
  File.AddImage(test::kJpeg5x4, TXlsImgTypes::xli_Jpeg, Box(3, 5, 4, 6), TGxAnchorType::at_MoveAndDontResize);
  File.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 8, 4, 9), TGxAnchorType::at_DontMoveAndDontResize);
  File.AddImage(test::kJpeg5x4, TXlsImgTypes::xli_Jpeg, Box(10, 2, 11, 3), TGxAnchorType::at_MoveAndResize);
  File.SetCellComment(3, 1, u"note", Box(2, 2, 5, 4));
}

// Each picture as "kind flag row1:dy1-row2:dy2 col1:dx1-col2:dx2", sorted;
// a copy's bytes must be its picture's.
std::vector<std::string> Pictures(TExcelFile& File) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < File.GetRowPictureCount(0); ++i) {
    platform::TMemoryStream data;
    TXlsImgTypes kind = TXlsImgTypes::xli_Unknown;
    TClientAnchor a;
    File.GetPicture(0, i, &data, kind, a);
    const bool png = kind == TXlsImgTypes::xli_Png;
    EXPECT_EQ(data.Bytes(), png ? test::kPng3x2 : test::kJpeg5x4);
    out.push_back(std::string(png ? "png " : "jpeg ") + std::to_string(a.Flag) + " " + std::to_string(a.Row1) + ":" +
                  std::to_string(a.Dy1) + "-" + std::to_string(a.Row2) + ":" + std::to_string(a.Dy2) + " " +
                  std::to_string(a.Col1) + ":" + std::to_string(a.Dx1) + "-" + std::to_string(a.Col2) + ":" +
                  std::to_string(a.Dx2));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The outside reader: the notes xlrd finds, then the first sheet's drawing
// walked from the compound file's Workbook stream (its shape ids, its
// objects' kinds and ids) and the pictures the drawing group stores with
// the number of shapes using them; every shape id lies below the largest
// the drawing group has given out.
constexpr const char* kDrawingScript = R"(import sys, struct, olefile, xlrd
path = sys.argv[1]
book = xlrd.open_workbook(path, formatting_info=True)
print('notes', sorted(book.sheet_by_index(0).cell_note_map))
data = olefile.OleFileIO(path).openstream('Workbook').read()
pos, sheets, group, cur = 0, [], b'', None
while pos + 4 <= len(data):
    rid, n = struct.unpack_from('<HH', data, pos)
    body = data[pos + 4:pos + 4 + n]
    pos += 4 + n
    if rid == 0x809:
        cur = {'dwg': b'', 'objs': []} if struct.unpack_from('<H', body, 2)[0] == 0x10 else None
        if cur is not None:
            sheets.append(cur)
    elif rid == 0xEB:
        group += body
    elif cur is not None and rid == 0xEC:
        cur['dwg'] += body
    elif cur is not None and rid == 0x5D:
        cur['objs'].append(struct.unpack_from('<HH', body, 4))
def walk(b, out):
    p = 0
    while p + 8 <= len(b):
        verinst, kind, size = struct.unpack_from('<HHI', b, p)
        if verinst & 0xF == 0xF:
            walk(b[p + 8:p + 8 + size], out)
        else:
            out.append((kind, b[p + 8:p + 8 + size]))
        p += 8 + size
atoms, groupAtoms = [], []
walk(sheets[0]['dwg'], atoms)
walk(group, groupAtoms)
spids = [struct.unpack_from('<I', d)[0] for k, d in atoms if k == 0xF00A]
objs = sheets[0]['objs']
spidMax = [struct.unpack_from('<I', d)[0] for k, d in groupAtoms if k == 0xF006][0]
print('shapes', len(spids), 'distinct', len(set(spids)) == len(spids), 'below', max(spids) < spidMax)
print('objects', sorted(ot for ot, i in objs), 'distinct', len(set(i for ot, i in objs)) == len(objs))
bses = [d for k, d in groupAtoms if k == 0xF007]
print('stored', len(bses), 'uses', sum(struct.unpack_from('<I', d, 24)[0] for d in bses))
)";

class PictureRowsCols : public test::TExcelFileTest {
 protected:
  std::unique_ptr<TExcelFile> Reopened(TExcelFile& File, const std::string& Name) {
    std::unique_ptr<TExcelFile> back = SavedAndReopened(File, Name);
    back->SetActiveSheet(1);
    return back;
  }
  std::string ReadOutside(const std::string& Name) {
    return TExcelFileTest::ReadOutside("xlrd, olefile", Name, kDrawingScript);
  }
};

TEST_F(PictureRowsCols, CopiedRowsAndColumnsCarryCopiesOfTheirPictures) {
  struct TCase {
    const char* what;
    std::function<void(TExcelFile&)> change;
    std::vector<std::string> pictures;
    std::string outside;
  };
  const std::vector<TCase> cases = {
      {"rows 3-4 copied twice to row 7",
       [](TExcelFile& f) { f.InsertAndCopyRows(3, 4, 7, 2, false); },
       {"jpeg 0 14:50-15:200 2:100-3:900", "jpeg 2 3:50-4:200 5:100-6:900", "jpeg 2 7:50-8:200 5:100-6:900",
        "jpeg 2 9:50-10:200 5:100-6:900", "png 0 3:50-4:200 2:100-3:900", "png 0 7:50-8:200 2:100-3:900",
        "png 0 9:50-10:200 2:100-3:900", "png 3 3:50-4:200 8:100-9:900"},
       "notes [(2, 0), (6, 0), (8, 0)]\nshapes 12 distinct True below True\n"
       "objects [8, 8, 8, 8, 8, 8, 8, 8, 25, 25, 25] distinct True\nstored 2 uses 8\n"},
      {"columns 2-3 copied to column 11",
       [](TExcelFile& f) { f.InsertAndCopyCols(2, 3, 11, 1, false); },
       {"jpeg 0 10:50-11:200 11:100-12:900", "jpeg 0 10:50-11:200 2:100-3:900", "jpeg 2 3:50-4:200 5:100-6:900",
        "png 0 3:50-4:200 11:100-12:900", "png 0 3:50-4:200 2:100-3:900", "png 3 3:50-4:200 8:100-9:900"},
       "notes [(2, 0)]\nshapes 8 distinct True below True\n"
       "objects [8, 8, 8, 8, 8, 8, 25] distinct True\nstored 2 uses 6\n"},
      {"rows 10-11 copied above themselves to row 2",
       [](TExcelFile& f) { f.InsertAndCopyRows(10, 11, 2, 1, false); },
       {"jpeg 0 12:50-13:200 2:100-3:900", "jpeg 0 2:50-3:200 2:100-3:900", "jpeg 2 5:50-6:200 5:100-6:900",
        "png 0 5:50-6:200 2:100-3:900", "png 3 3:50-4:200 8:100-9:900"},
       "notes [(4, 0)]\nshapes 7 distinct True below True\n"
       "objects [8, 8, 8, 8, 8, 25] distinct True\nstored 2 uses 5\n"},
  };
  for (const TCase& c : cases) {
    fFile.NewFile(1);
    BuildPictureSheet(fFile);
    c.change(fFile);
    EXPECT_EQ(Pictures(fFile), c.pictures) << c.what;
    std::unique_ptr<TExcelFile> back = Reopened(fFile, "copied.xls");
    EXPECT_EQ(Pictures(*back), c.pictures) << c.what;
    const std::string outside = ReadOutside("copied.xls");
    if (outside != NoReader) {
      EXPECT_EQ(outside, c.outside) << c.what;
    }
    // A second round through our own reader changes nothing.
    std::unique_ptr<TExcelFile> again = Reopened(*back, "again.xls");
    EXPECT_EQ(Pictures(*again), c.pictures) << c.what;
    std::filesystem::remove(fDir.File("copied.xls"));
    std::filesystem::remove(fDir.File("again.xls"));
  }
}

TEST_F(PictureRowsCols, PictureDataAreReplacedAndClearedInTheirPlace) {
  BuildPictureSheet(fFile);
  const TBytes dib = test::Dib24(4, 3);
  fFile.AssignPicture(0, 0, test::kJpeg5x4, TXlsImgTypes::xli_Jpeg);  // the first PNG
  fFile.AssignPicture(0, 1, dib, TXlsImgTypes::xli_Bmp, Box(20, 1, 21, 2), TGxAnchorType::at_MoveAndResize);
  fFile.ClearImage(2);
  fFile.AssignPicture(0, 3, {}, TXlsImgTypes::xli_Png);  // empty data clear it too
  EXPECT_EQ(MessageOf([&] { fFile.ClearImage(4); }),
            u"The index \"4\" of the property \"ImageIndex\" is not in the range 0-3");

  std::unique_ptr<TExcelFile> back = Reopened(fFile, "replaced.xls");
  struct TExpected {
    TXlsImgTypes kind;
    TBytes data;
    int32_t row1;
  };
  // A bitmap comes back as a bitmap file: its 14-byte header in front.
  const auto bitmapFile = [](const TBytes& Dib) {
    TBytes file(14, 0);
    file.insert(file.end(), Dib.begin(), Dib.end());
    return file;
  };
  const TBytes dibFile = bitmapFile(dib);
  const TBytes emptyFile = bitmapFile({0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  ASSERT_EQ(back->GetRowPictureCount(0), 4);
  const std::vector<TExpected> expected = {{TXlsImgTypes::xli_Jpeg, test::kJpeg5x4, 3},
                                           {TXlsImgTypes::xli_Bmp, dibFile, 20},
                                           {TXlsImgTypes::xli_Bmp, emptyFile, 3},
                                           {TXlsImgTypes::xli_Bmp, emptyFile, 10}};
  for (int32_t i = 0; i < 4; ++i) {
    platform::TMemoryStream data;
    TXlsImgTypes kind = TXlsImgTypes::xli_Unknown;
    TClientAnchor anchor;
    back->GetPicture(0, i, &data, kind, anchor);
    const TExpected& e = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(kind, e.kind) << i;
    TBytes bytes = data.Bytes();
    ASSERT_GE(bytes.size(), e.data.size()) << i;
    bytes.resize(e.data.size());
    if (kind == TXlsImgTypes::xli_Bmp) {
      EXPECT_EQ(bytes[0], 'B') << i;
      EXPECT_EQ(bytes[1], 'M') << i;
      std::fill(bytes.begin(), bytes.begin() + 14, 0);
    }
    EXPECT_EQ(bytes, e.data) << i;
    EXPECT_EQ(anchor.Row1, e.row1) << i;
  }
  // The pictures no shape shows any more have left the store: a JPEG, a
  // bitmap and the empty bitmap remain, used by four shapes.
  const std::string outside = ReadOutside("replaced.xls");
  if (outside != NoReader) {
    EXPECT_NE(outside.find("stored 3 uses 4\n"), std::string::npos) << outside;
  }
}

// Rows inserted inside and above pictures on a sheet with a tall row, and
// a row made taller: one that moves and resizes with its cells stretches,
// one that keeps its size keeps its height over the taller rows, one that
// keeps its place stays where it was on the sheet; as placed and as loaded
// from a file.
TEST_F(PictureRowsCols, PicturesThatKeepTheirSizeOrPlaceAreMeasuredOnTheSheet) {
  fFile.SetActiveSheet(1);
  fFile.SetRowHeight(20, 1020);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 2, 6, 3), TGxAnchorType::at_MoveAndDontResize);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 5, 6, 6), TGxAnchorType::at_MoveAndResize);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(9, 8, 10, 9), TGxAnchorType::at_DontMoveAndDontResize);
  const std::vector<std::string> moved = {"png 0 3:50-7:200 5:100-6:900", "png 2 3:50-5:114 2:100-3:900",
                                          "png 3 6:50-7:200 8:100-9:900"};
  std::unique_ptr<TExcelFile> loaded = Reopened(fFile, "placed.xls");
  // The tall row 20 copied into row 5.
  for (TExcelFile* file : {&fFile, loaded.get()}) {
    file->InsertAndCopyRows(20, 20, 5, 1, false);
    EXPECT_EQ(file->GetRowHeight(5), 1020);
    EXPECT_EQ(Pictures(*file), moved);
  }
  EXPECT_EQ(Pictures(*Reopened(*loaded, "moved.xls")), moved);

  // A row inside the first picture and above the last made taller.
  fFile.NewFile(1);
  fFile.SetActiveSheet(1);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 2, 6, 3), TGxAnchorType::at_MoveAndDontResize);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(3, 5, 6, 6), TGxAnchorType::at_MoveAndResize);
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, Box(9, 8, 10, 9), TGxAnchorType::at_DontMoveAndDontResize);
  fFile.SetRowHeight(4, 1020);
  EXPECT_EQ(Pictures(fFile), (std::vector<std::string>{"png 0 3:50-6:200 5:100-6:900", "png 2 3:50-4:178 2:100-3:900",
                                                       "png 3 6:50-7:200 8:100-9:900"}));

  // A picture placed on the drawing without the sheet's sizes was never
  // measured: it moves by whole cells rather than shrinking to nothing.
  fFile.NewFile(1);
  fFile.SetActiveSheet(1);
  dynamic_cast<TGxXLSFile&>(fFile).GetTWorkbook().GetWorkSheet(0).Drawing().AddImage(
      test::kPng3x2, TXlsImgTypes::xli_Png, u"", {2, 1, 100, 2, 50, 2, 900, 5, 200}, nullptr);
  fFile.InsertAndCopyRows(1, 1, 1, 1, false);
  EXPECT_EQ(Pictures(fFile), std::vector<std::string>{"png 2 4:50-7:200 2:100-3:900"});
}

}  // namespace
}  // namespace qm::gridxls
