// The workbook bridge's cell pictures and comments, and its exports into
// an existing sheet that make room for the grid: every kind of cell
// graphic written as a picture (read back here and found by an outside
// reader), pictures placed by their alignment and shrunk to their box,
// comment boxes placed beside their cell, pictures and comments imported
// into the cells they belong to, and rows or columns inserted as each
// mode says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "gridxls/grid_excel_io.h"
#include "gridxls/gv_memory_grid.h"
#include "gridxls/picture_anchors.h"
#include "gridxls/picture_decoders.h"
#include "gridxls/xls_file.h"
#include "grid_bridge_fixture.h"
#include "gx_test_support.h"
#include "picture_test_files.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Sends cell pictures and comments through real workbook files. A grid is exported to a temporary
// folder, and the result is checked by reopening it with the workbook class, by letting Python
// scripts or a spreadsheet program read it, or by importing it into a second grid. Grid cells are
// addressed column first and, with the default start, grid cell (1, 1) is sheet cell A1. Checks
// that depend on outside programs are skipped where those are not installed.
constexpr uint32_t kPictureRed = 0x0000FF;
constexpr uint32_t kPictureGreen = 0x00FF00;

platform::TBitmap Filled(int32_t Width, int32_t Height, uint32_t Colour) {
  platform::TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) bitmap.SetPixel(x, y, Colour);
  return bitmap;
}

// Wraps a bitmap or picture as the shared, read-only graphic that cells hold, so a cell and its
// copies can refer to one object.
std::shared_ptr<const TGvGraphic> GraphicOf(TGvGraphic Graphic) {
  return std::make_shared<const TGvGraphic>(std::move(Graphic));
}

TPicture PngPicture() {
  TPicture picture;
  // The graphic class is chosen before loading so that the stream's bytes are taken as PNG data.
  picture.SetGraphic(TGraphicClass::PngImage);
  platform::TMemoryStream stream(test::kPng3x2);
  picture.LoadFromStream(stream);
  return picture;
}

// Draws its cell red.
class TRedCell final : public TGvCellDrawer {
 public:
  // Right and Bottom are exclusive, so exactly the cell's rectangle is filled. The first test
  // relies on this drawer to produce a picture of the full cell, 64 by 20 pixels.
  void Draw(platform::TBitmap& Canvas, const platform::TRect& Rect, int32_t, int32_t, bool,
            const TGvStringGrid&) const override {
    for (int32_t y = Rect.Top; y < Rect.Bottom; ++y)
      for (int32_t x = Rect.Left; x < Rect.Right; ++x) Canvas.SetPixel(x, y, kPictureRed);
  }
};

struct TSheetPicture {
  TXlsImgTypes Type = TXlsImgTypes::xli_Unknown;
  TBytes Data;
  TClientAnchor Anchor;  // 1-based cells
  int32_t Width = 0;     // of the box, in pixels
  int32_t Height = 0;
};

// Reads the first sheet's pictures back in stored order. The box size is worked out while the file
// is still open, because an anchor holds only cells and fractions of them, and its size in pixels
// depends on the sheet's column widths and row heights.
std::vector<TSheetPicture> SheetPictures(const std::string& Path) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.OpenFile(platform::Utf8ToUtf16(Path));
  std::vector<TSheetPicture> pictures(static_cast<std::size_t>(file.GetRowPictureCount(0)));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    platform::TMemoryStream data;
    // Row -1 makes the index count through all pictures of the sheet instead of those of one row.
    // The call fills in the data, the type and the anchor.
    file.GetPicture(-1, static_cast<int32_t>(i), &data, pictures[i].Type, pictures[i].Anchor);
    pictures[i].Data = data.Bytes();
    AnchorSizeInPixels(file, pictures[i].Anchor, pictures[i].Width, pictures[i].Height);
  }
  return pictures;
}

class GridCellObjectsTest : public test::TGridBridgeTest {};

TEST_F(GridCellObjectsTest, EveryKindOfCellGraphicBecomesASheetPicture) {
  TGvMemoryGrid grid(9, 2);
  // The two images differ in size so that the exported picture tells which one was used: index 0
  // gives 2 by 2 and index 1 gives 6 by 5.
  grid.ImageList() = {Filled(2, 2, kPictureGreen), Filled(6, 5, kPictureGreen)};
  test::WriteFile(folder.File("photo.jpg"), test::kJpeg5x4);
  // Puts a graphic of the given kind into row 1 of a column. The callback sets only the field that
  // this kind reads.
  const auto set = [&](int32_t col, TGvCellGraphicKind kind, const std::function<void(TGvCellGraphic&)>& fill) {
    TGvCellGraphic graphic;
    graphic.Kind = kind;
    fill(graphic);
    grid.SetCellGraphic(col, 1, graphic);
  };
  set(1, TGvCellGraphicKind::ctPicture, [](TGvCellGraphic& g) { g.Graphic = GraphicOf(PngPicture()); });
  set(2, TGvCellGraphicKind::ctBitmap, [](TGvCellGraphic& g) { g.Graphic = GraphicOf(Filled(4, 3, kPictureGreen)); });
  set(3, TGvCellGraphicKind::ctFilePicture, [&](TGvCellGraphic& g) { g.FileName = Path("photo.jpg"); });
  set(4, TGvCellGraphicKind::ctImageList, [](TGvCellGraphic& g) { g.ImageIndex = 0; });
  set(5, TGvCellGraphicKind::ctImageListImages, [](TGvCellGraphic& g) { g.Images = {1, 0}; });
  set(6, TGvCellGraphicKind::ctGraphic, [](TGvCellGraphic& g) { g.Drawer = std::make_shared<TRedCell>(); });
  set(7, TGvCellGraphicKind::ctImageList, [](TGvCellGraphic& g) { g.ImageIndex = 9; });  // no such image
  set(8, TGvCellGraphicKind::ctPicture, [](TGvCellGraphic&) {});                         // no graphic yet
  io.SetGvStringGrid(&grid);
  ASSERT_TRUE(io.XLSExport(Path("pictures.xls")));

  const std::vector<TSheetPicture> pictures = SheetPictures(folder.File("pictures.xls"));
  // Columns 7 and 8 have no row here: an image index outside the list and a picture without a
  // graphic must both export nothing, without stopping the export. Apart from the PNG, the sources
  // come out as JPEG. Colour 0 means that the colour is not checked, as for the photograph.
  const struct {
    int32_t col;
    TXlsImgTypes type;
    int32_t width;
    int32_t height;
    uint32_t colour;
  } expected[] = {
      {1, TXlsImgTypes::xli_Png, 3, 2, kPictureRed},
      {2, TXlsImgTypes::xli_Jpeg, 4, 3, kPictureGreen},
      {3, TXlsImgTypes::xli_Jpeg, 5, 4, 0},
      {4, TXlsImgTypes::xli_Jpeg, 2, 2, kPictureGreen},
      {5, TXlsImgTypes::xli_Jpeg, 6, 5, kPictureGreen},
      {6, TXlsImgTypes::xli_Jpeg, 64, 20, kPictureRed},
  };
  // The loop below indexes both lists together, so a different count has to end the test first.
  ASSERT_EQ(pictures.size(), std::size(expected));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const auto& want = expected[i];
    const TSheetPicture& got = pictures[i];
    EXPECT_EQ(got.Type, want.type) << want.col;
    EXPECT_EQ(got.Anchor.Col1, want.col) << "the picture starts in its own cell";
    EXPECT_EQ(got.Anchor.Row1, 1);
    // The type read from the file picks the decoder, so wrongly labelled data would fail to decode
    // here.
    const platform::TBitmap pixels = got.Type == TXlsImgTypes::xli_Png ? PngPixels(got.Data) : JpegPixels(got.Data);
    EXPECT_EQ(pixels.Width(), want.width) << want.col;
    EXPECT_EQ(pixels.Height(), want.height) << want.col;
    if (want.colour != 0) {
      // Compares only the green byte, which is 0 for red and 255 for green and so tells the two
      // apart. JPEG is lossy, hence the tolerance of 40.
      EXPECT_NEAR(pixels.Pixel(0, 0) >> 8 & 0xFF, want.colour >> 8 & 0xFF, 40) << want.col;
    }
  }
  // Byte equality shows that the data was copied into the workbook and not decoded and encoded
  // again.
  EXPECT_EQ(pictures[0].Data, test::kPng3x2) << "a PNG picture goes as it is";
  EXPECT_EQ(pictures[2].Data, test::kJpeg5x4) << "so does a JPEG picture file";

  std::string hexPng;
  // Writes the PNG as hexadecimal text, two digits a byte, so that it can be placed inside the
  // Python source and turned back there with bytes.fromhex.
  for (uint8_t b : test::kPng3x2) hexPng += "0123456789abcdef"[b >> 4], hexPng += "0123456789abcdef"[b & 15];
  // Searches the raw Workbook stream for the PNG bytes and counts the marker FF D8 FF, with which
  // JPEG data begins. One hit per JPEG picture gives five.
  const test::TPythonRun run = test::RunPython("olefile",
                                               "import sys, olefile\n"
                                               "data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                                               "print(bytes.fromhex('" +
                                                   hexPng + "') in data, data.count(b'\\xff\\xd8\\xff'))\n",
                                               folder.File("pictures.xls"));
  // Comes after the checks made in C++, so a machine without the Python module still runs those.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile";
  EXPECT_EQ(run.output, "True 5\n") << "the PNG picture and five JPEG pictures are in the workbook";
}

// What a spreadsheet program makes of a workbook saved again in its own
// zipped form: its pictures (kind, and the cell each starts in) and its
// comments (cell and text).
constexpr const char* kConvertedScript = R"py(import sys, re, zipfile
z = zipfile.ZipFile(sys.argv[1])
for n in sorted(z.namelist()):
    if n.startswith('xl/media/'):
        print('picture', z.read(n)[:4] == b'\x89PNG')
    if n.startswith('xl/drawings/drawing'):
        for col, row in re.findall(rb'<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>-?\d+</xdr:colOff><xdr:row>(\d+)', z.read(n)):
            print('from', int(col), int(row))
    if n.startswith('xl/comments'):
        for ref, text in re.findall(rb'<comment ref="(\w+)".*?<t[^>]*>([^<]*)</t>', z.read(n), re.S):
            print('comment', ref.decode(), text.decode())
)py";

TEST_F(GridCellObjectsTest, ASpreadsheetProgramKeepsTheCellPictureAndTheComment) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no spreadsheet program (soffice) is installed to read the workbook";
  TGvMemoryGrid grid(4, 4);
  TGvCellGraphic picture;
  picture.Kind = TGvCellGraphicKind::ctPicture;
  picture.Graphic = GraphicOf(PngPicture());
  // Column 2, row 1 is B1. The converted drawing counts from 0, so the script reports it as "from
  // 1 0".
  grid.SetCellGraphic(2, 1, picture);
  grid.Cell(1, 3).Comment = u"Checked outside";
  io.SetGvStringGrid(&grid);
  ASSERT_TRUE(io.XLSExport(Path("outside.xls")));
  // HOME points into the temporary folder so that the program keeps its profile there and does not
  // touch the user's own. The cd makes the converted file land beside the original.
  const std::string command = "cd '" + folder.File("") + "' && HOME='" + folder.File("") +
                              "' soffice --headless --convert-to xlsx outside.xls >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const test::TPythonRun run = test::RunPython("zipfile", kConvertedScript, folder.File("outside.xlsx"));
  // Asserted and not skipped, because zipfile belongs to Python's standard library.
  ASSERT_TRUE(run.available);
  // The line order is fixed: the script sorts the archive's names, and xl/comments comes before
  // xl/drawings and xl/media.
  EXPECT_EQ(run.output,
            "comment A3 Checked outside\n"
            "from 1 0\n"
            "picture True\n");
}

// The message has to carry the full path, as a grid may refer to many files. The failed export
// must not leave a workbook behind.
TEST_F(GridCellObjectsTest, APictureFileThatCannotBeReadStopsTheExportNamingIt) {
  TGvMemoryGrid grid(2, 2);
  TGvCellGraphic missing;
  missing.Kind = TGvCellGraphicKind::ctFilePicture;
  missing.FileName = Path("gone.png");
  grid.SetCellGraphic(1, 1, missing);
  io.SetGvStringGrid(&grid);
  EXPECT_EQ(test::MessageOf([&] { io.XLSExport(Path("none.xls")); }),
            u"The picture file \"" + Path("gone.png") + u"\" cannot be read");
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.xls")));
}

TEST_F(GridCellObjectsTest, APictureIsPlacedByItsAlignmentAndShrunkToItsBox) {
  // The cell is 100 by 40 pixels. A centred 60 by 10 picture starts at (100 - 60) / 2 = 20 and (40
  // - 10) / 2 = 15. Left and top keep one pixel of distance, while right and bottom end at the
  // cell's edge: 100 - 60 = 40 and 40 - 10 = 30. The last picture is twice as wide as the cell, so
  // both sides are halved and 200 by 10 becomes 100 by 5.
  const struct {
    TGvGraphicHAlign h;
    TGvGraphicVAlign v;
    int32_t width;
    int32_t height;
    double x;  // pixels from the cell's top-left corner
    double y;
    int32_t boxWidth;
    int32_t boxHeight;
  } cases[] = {
      {TGvGraphicHAlign::Center, TGvGraphicVAlign::Center, 60, 10, 20, 15, 60, 10},
      {TGvGraphicHAlign::Left, TGvGraphicVAlign::Top, 60, 10, 1, 1, 60, 10},
      {TGvGraphicHAlign::Right, TGvGraphicVAlign::Bottom, 60, 10, 40, 30, 60, 10},
      {TGvGraphicHAlign::Left, TGvGraphicVAlign::Top, 200, 10, 1, 1, 100, 5},
  };
  for (const auto& c : cases) {
    TGvMemoryGrid grid(2, 2);
    grid.SetColWidths(1, 100);
    grid.SetRowHeights(1, 40);
    TGvCellGraphic graphic;
    graphic.Graphic = GraphicOf(Filled(c.width, c.height, kPictureGreen));
    graphic.HAlignment = c.h;
    graphic.VAlignment = c.v;
    grid.SetCellGraphic(1, 1, graphic);
    io.SetGvStringGrid(&grid);
    io.Options.ExportCellMargins = true;  // the sheet's cell is the grid's size
    // The rounds export to the same file name, so from the second one on an existing workbook has
    // to be replaced.
    io.Options.ExportOverwrite = TOverwriteMode::omAlways;
    ASSERT_TRUE(io.XLSExport(Path("placed.xls")));
    const std::vector<TSheetPicture> pictures = SheetPictures(folder.File("placed.xls"));
    ASSERT_EQ(pictures.size(), 1u);
    const TClientAnchor& a = pictures[0].Anchor;
    EXPECT_EQ(a.Col1, 1);
    EXPECT_EQ(a.Row1, 1);
    // Dx1 counts in 1024ths of the column's width and Dy1 in 255ths of the row's height.
    // Multiplying by the cell's 100 and 40 pixels gives pixels again, and half a pixel of
    // tolerance absorbs the rounding to whole units.
    EXPECT_NEAR(a.Dx1 * 100.0 / 1024, c.x, 0.5) << c.width << " " << static_cast<int>(c.h);
    EXPECT_NEAR(a.Dy1 * 40.0 / 255, c.y, 0.5) << c.height << " " << static_cast<int>(c.v);
    EXPECT_EQ(pictures[0].Width, c.boxWidth);
    EXPECT_EQ(pictures[0].Height, c.boxHeight);
  }
}

// The anchors of a sheet's comment boxes (0-based cells), as the Workbook
// stream holds them, and the comments as an outside reader sees them.
constexpr const char* kCommentsScript = R"(import sys, struct, olefile, xlrd
data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()
at = data.find(b'\x00\x00\x10\xf0\x12\x00\x00\x00')
while at >= 0:
    f = struct.unpack_from('<9H', data, at + 8)
    print(f[1], f[2], f[3], f[4], f[5], f[7])
    at = data.find(b'\x00\x00\x10\xf0\x12\x00\x00\x00', at + 1)
s = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
for (r, c), note in sorted(s.cell_note_map.items()):
    print(r, c, repr(note.text))
)";

TEST_F(GridCellObjectsTest, CommentsGetABoxBesideTheirCellAndComeBackOnImport) {
  TGvMemoryGrid grid(6, 10);
  grid.Cell(2, 5).Comment = u"Look\r\nhere";
  // Merges two columns of one row, A8:B8. The comment box has to clear the whole merged range, so
  // it starts from column C and not from column B.
  grid.MergeCells(1, 8, 2, 1);
  grid.Cell(1, 8).Comment = u"Merged";
  std::vector<std::u16string> asked;
  // The handler receives the proposed height and width and may change them. It records what it was
  // given before changing anything, so the list shows the defaults, 75 high and 130 wide, and the
  // comment with its line break already reduced to a single \n.
  io.OnGetCommentBoxSize = [&asked](TGvStringGrid&, const std::u16string& Comment, int32_t& Height, int32_t& Width) {
    asked.push_back(Comment + u" " + platform::Utf8ToUtf16(std::to_string(Height) + "x" + std::to_string(Width)));
    if (Comment == u"Merged") Height = 40, Width = 60;
  };
  io.SetGvStringGrid(&grid);
  // With these sizes the box positions in the expected output can be worked out by hand.
  io.Options.ExportCellMargins = true;  // columns of 64 pixels, rows of 20
  ASSERT_TRUE(io.XLSExport(Path("notes.xls")));
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"Look\nhere 75x130", u"Merged 75x130"}));

  const test::TPythonRun run = test::RunPython("olefile, xlrd", kCommentsScript, folder.File("notes.xls"));
  if (run.available) {
    // B5: from C4, 14 pixels right and 8 down, 130 x 75 pixels; the merged
    // A8:B8: from C7, 60 x 40.
    EXPECT_EQ(run.output,
              "2 224 3 102 4 7\n"
              "2 224 6 102 3 8\n"
              "4 1 'Look\\nhere'\n"
              "7 0 'Merged'\n");
  }

  TGvMemoryGrid copy(1, 1);
  io.SetGvStringGrid(&copy);
  io.XLSImport(Path("notes.xls"));
  // The cell may be absent or merely have no comment, and both count as not imported. FindCell is
  // used because it can report a missing cell.
  EXPECT_EQ(copy.FindCell(2, 5) == nullptr ? u"" : copy.FindCell(2, 5)->Comment, u"")
      << "comments come with the cell properties only";
  io.Options.ImportCellProperties = true;
  io.XLSImport(Path("notes.xls"));
  EXPECT_EQ(copy.Cell(2, 5).Comment, u"Look\nhere");
  EXPECT_EQ(copy.Cell(1, 8).Comment, u"Merged");
  // Shifts the mapping by one column, so the comment of B5 now belongs to grid cell (1, 5).
  io.SetXlsStartCol(2);  // sheet column B into grid column 1
  io.XLSImport(Path("notes.xls"));
  EXPECT_EQ(copy.Cell(1, 5).Comment, u"Look\nhere");
  // Placed last so that the import checks above run even when the outside reader is missing.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import olefile and xlrd";
}

// A one-sheet workbook holding Picture at 1-based Anchor.
void SaveWithPicture(const std::string& Path, const TBytes& Picture, TXlsImgTypes Type,
                     const TImageProperties& Anchor) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.NewFile(1);
  file.AddImage(Picture, Type, Anchor, TGxAnchorType::at_MoveAndDontResize);
  // A second picture that lies wholly inside cell (5, 5). It shows that the import carries on
  // after the picture under test, even when that one is not drawn. The anchor values are column,
  // offset, row and offset, first for the top-left corner and then for the bottom-right one.
  file.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, {5, 0, 5, 0, 5, 200, 5, 100, {}},
                TGxAnchorType::at_MoveAndDontResize);
  file.Save(false, platform::Utf8ToUtf16(Path));
}

TEST_F(GridCellObjectsTest, PicturesAreImportedIntoTheCellTheirCornerLiesIn) {
  // A corner in the first half of a cell belongs to that cell, and one beyond the middle belongs
  // to the next. Across, 511 of 1024 stays in column 2 and 600 goes to column 3. Down, 127 of 255
  // stays in row 2 and 128 goes to row 3.
  const struct {
    const char* name;
    TBytes picture;
    TXlsImgTypes type;
    TImageProperties anchor;
    int32_t col;  // grid cell, -1 for none
    int32_t row;
  } cases[] = {
      {"left half", test::kPng3x2, TXlsImgTypes::xli_Png, {2, 511, 2, 0, 3, 100, 3, 100, {}}, 2, 2},
      {"right half", test::kPng3x2, TXlsImgTypes::xli_Png, {2, 600, 2, 0, 3, 100, 3, 100, {}}, 3, 2},
      {"upper half", test::kPng3x2, TXlsImgTypes::xli_Png, {2, 0, 2, 127, 3, 100, 3, 100, {}}, 2, 2},
      {"lower half", test::kPng3x2, TXlsImgTypes::xli_Png, {2, 0, 2, 128, 3, 100, 3, 100, {}}, 2, 3},
      {"a metafile is not drawn", test::EmfFile(4, 4), TXlsImgTypes::xli_Emf, {2, 0, 2, 0, 3, 100, 3, 100, {}}, -1, -1},
  };
  for (const auto& c : cases) {
    SaveWithPicture(folder.File("one.xls"), c.picture, c.type, c.anchor);
    TGvMemoryGrid grid(1, 1);
    io.SetGvStringGrid(&grid);
    io.XLSImport(Path("one.xls"));
    int32_t found = 0;
    // Searches the whole grid instead of the expected cell alone, so a picture placed twice or in
    // the wrong cell is noticed. The fixed picture at (5, 5) is left out of the count.
    for (int32_t row = 0; row < grid.GetRowCountEx(); ++row)
      for (int32_t col = 0; col < grid.GetColCountEx(); ++col)
        if (grid.FindPicture(col, row) != nullptr && !(col == 5 && row == 5)) {
          ++found;
          EXPECT_EQ(col, c.col) << c.name;
          EXPECT_EQ(row, c.row) << c.name;
        }
    EXPECT_EQ(found, c.col < 0 ? 0 : 1) << c.name;
    // The next line dereferences the result, so a missing picture must end the test here.
    ASSERT_NE(grid.FindPicture(5, 5), nullptr) << c.name << ": the other picture is imported too";
    const TGvCellPicture& other = *grid.FindPicture(5, 5);
    ASSERT_TRUE(other.Graphic) << c.name;
    const platform::TBitmap& shown = std::get<platform::TBitmap>(*other.Graphic);
    // The size of the box its anchor covers: 200/1024 of a column and
    // 100/255 of a row.
    const TSheetPicture stored = SheetPictures(folder.File("one.xls"))[1];
    EXPECT_GT(stored.Width, 3) << "larger than the picture itself";
    EXPECT_EQ(shown.Width(), stored.Width) << c.name;
    EXPECT_EQ(shown.Height(), stored.Height) << c.name;
    // The bottom-right pixel is red only if the 3 by 2 picture was stretched over the whole box
    // and not just drawn in its top-left corner.
    EXPECT_EQ(shown.Pixel(shown.Width() - 1, shown.Height() - 1), kPictureRed) << c.name;
  }
}

TEST_F(GridCellObjectsTest, AnExportedPictureComesBackAtTheGridsZoom) {
  TGvMemoryGrid grid(3, 3);
  // The picture's cell is merged over two columns, and the picture must still come back in the
  // top-left cell at its own size.
  grid.MergeCells(1, 1, 2, 1);
  TGvCellGraphic picture;
  picture.Kind = TGvCellGraphicKind::ctPicture;
  picture.Graphic = GraphicOf(PngPicture());
  grid.SetCellGraphic(1, 1, picture);
  io.SetGvStringGrid(&grid);
  ASSERT_TRUE(io.XLSExport(Path("zoom.xls")));
  // At zoom 100 the picture keeps its 3 by 2 pixels, and at 200 both sides double to 6 by 4.
  for (const auto& [zoom, width, height] : {std::tuple{100, 3, 2}, std::tuple{200, 6, 4}}) {
    TGvMemoryGrid copy(1, 1);
    io.SetGvStringGrid(&copy);
    io.ZoomSaved = false;
    io.SetZoom(zoom);
    io.XLSImport(Path("zoom.xls"));
    ASSERT_NE(copy.FindPicture(1, 1), nullptr) << zoom;
    const platform::TBitmap& shown = std::get<platform::TBitmap>(*copy.FindPicture(1, 1)->Graphic);
    EXPECT_EQ(shown.Width(), width) << zoom;
    EXPECT_EQ(shown.Height(), height) << zoom;
    // The second import goes into the grid that already holds the picture, so this also shows that
    // an import removes the pictures left by the one before.
    io.Options.ImportImages = false;
    io.XLSImport(Path("zoom.xls"));
    EXPECT_EQ(copy.FindPicture(1, 1), nullptr) << "no pictures without ImportImages";
    // The bridge is shared by both rounds, so the option must be restored or the second zoom would
    // find no picture.
    io.Options.ImportImages = true;
  }
}

// Where each marker of the sheet "Data" lies after an export into it, as
// "A2" and the like; a marker that is gone is missing.
std::map<std::u16string, std::string> MarkerPlaces(const std::string& Path) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.OpenFile(platform::Utf8ToUtf16(Path));
  std::map<std::u16string, std::string> places;
  // The searched area, A1 to H10, is larger than the farthest expected move, which takes a marker
  // to A6 or E1.
  for (int32_t row = 1; row <= 10; ++row)
    for (int32_t col = 1; col <= 8; ++col) {
      const TXlsVariant v = file.GetCellValue(row, col);
      // Markers are two characters long. The exported cells hold "grid", so their length keeps
      // them out of the result.
      if (const auto* text = std::get_if<std::u16string>(&v); text != nullptr && text->size() == 2)
        places[*text] = std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
    }
  return places;
}

TEST_F(GridCellObjectsTest, AnExportIntoAnExistingSheetMakesRoomAsItsModeSays) {
  // The grid's 3 rows and 2 columns go to B2:C4.
  TGvMemoryGrid grid(3, 4);
  // Starts at 1 because row 0 and column 0 are the grid's fixed cells, which leaves the 3 rows and
  // 2 columns that are exported.
  for (int32_t r = 1; r < 4; ++r)
    for (int32_t c = 1; c < 3; ++c) grid.Cell(c, r).Text = u"grid";
  // The markers stand in column A and row 1, outside B2:C4, so the grid's own texts never
  // overwrite one. A marker that moved shows inserted rows or columns, and a missing one shows
  // that the sheet was cleared. The modes that spare the first and last line insert two fewer: 3 -
  // 2 = 1 row, but 2 - 2 = 0 columns.
  const struct {
    TInsertInSheet mode;
    std::map<std::u16string, std::string> places;
  } cases[] = {
      {TInsertInSheet::InsertInSheet_Clear, {}},
      {TInsertInSheet::InsertInSheet_OverwriteCells,
       {{u"a1", "A1"}, {u"a2", "A2"}, {u"a3", "A3"}, {u"b1", "B1"}, {u"c1", "C1"}}},
      // 3 rows at row 2: a1 stays above them.
      {TInsertInSheet::InsertInSheet_InsertRows,
       {{u"a1", "A1"}, {u"a2", "A5"}, {u"a3", "A6"}, {u"b1", "B1"}, {u"c1", "C1"}}},
      // 1 row at row 3: the first and last grid rows write over rows 2 and 4.
      {TInsertInSheet::InsertInSheet_InsertRowsExceptFirstAndSecond,
       {{u"a1", "A1"}, {u"a2", "A2"}, {u"a3", "A4"}, {u"b1", "B1"}, {u"c1", "C1"}}},
      // 2 columns at column B.
      {TInsertInSheet::InsertInSheet_InsertCols,
       {{u"a1", "A1"}, {u"a2", "A2"}, {u"a3", "A3"}, {u"b1", "D1"}, {u"c1", "E1"}}},
      // No column is left to insert.
      {TInsertInSheet::InsertInSheet_InsertColsExceptFirstAndSecond,
       {{u"a1", "A1"}, {u"a2", "A2"}, {u"a3", "A3"}, {u"b1", "B1"}, {u"c1", "C1"}}},
  };
  io.SetGvStringGrid(&grid);
  io.SetXlsStartRow(2);
  io.SetXlsStartCol(2);
  // The workbook is written anew for each mode, since the export before it has changed the file.
  // The inner block ends the life of the file object before the bridge opens the same path.
  for (const auto& c : cases) {
    {
      TGxXLSFile file(nullptr, true);
      file.Connect();
      file.NewFile(1);
      file.SetActiveSheetName(u"Data");
      // The markers a1 to a3 go down column A with their digit as the row. The others go along row
      // 1 with their letter as the column, so b1 lands in column 2 and c1 in column 3.
      for (const char16_t* marker : {u"a1", u"a2", u"a3", u"b1", u"c1"})
        file.SetCellValue(marker[0] == u'a' ? marker[1] - u'0' : 1, marker[0] == u'a' ? 1 : marker[0] - u'a' + 1,
                          std::u16string(marker));
      file.Save(false, Path("data.xls"));
    }
    ASSERT_TRUE(io.XLSExport(Path("data.xls"), u"Data", -1, 1, c.mode));
    EXPECT_EQ(MarkerPlaces(folder.File("data.xls")), c.places) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace qm::gridxls
