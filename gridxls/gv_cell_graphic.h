// What a grid cell shows besides its text: a graphic of one of the grid's
// kinds (a bitmap, a picture, a picture file, one or several images of the
// grid's image list, or an object that draws itself), and a picture put in
// a cell by an import. The workbook bridge exports the first and creates
// the second (TGvStringGrid::GetCellGraphic, CreatePicture).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gridxls/file_values.h"
#include "gridxls/picture_loading.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/graphics.h"

namespace qm::gridxls {

class TGvStringGrid;

// A graphic: a picture as the picture classes hold it (PNG, JPEG, bitmap
// file or metafile), or a bitmap drawn in memory.
using TGvGraphic = std::variant<TPicture, platform::TBitmap>;

// The kinds of cell graphic, numbered as the grid numbers them.
enum class TGvCellGraphicKind : int32_t {
  ctBitmap = 0,
  ctImageList = 3,
  ctImageListImages = 11,
  ctPicture = 12,
  ctFilePicture = 13,
  ctGraphic = 25
};

// Where a graphic sits in its cell; the grid's numbers.
enum class TGvGraphicHAlign : int32_t { Left = 0, Right = 1, Center = 2 };
enum class TGvGraphicVAlign : int32_t { Top = 0, Bottom = 1, Center = 2 };

struct TGvSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TGvSize&) const = default;
};

// An object that draws itself into a cell (a graphic of kind ctGraphic).
class TGvCellDrawer {
 public:
  virtual ~TGvCellDrawer() = default;
  // Draws the cell (Col, Row) into Rect of Canvas.
  virtual void Draw(platform::TBitmap& Canvas, const platform::TRect& Rect, int32_t Col, int32_t Row, bool Selected,
                    const TGvStringGrid& Grid) const = 0;
};

// The grid's list of integers: the image-list images a cell shows.
class TIntList {
 public:
  TIntList() = default;
  TIntList(std::initializer_list<int32_t> Items) : FItems(Items) {}
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  int32_t GetInteger(int32_t Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  void Add(int32_t Value) { FItems.push_back(Value); }

 private:
  std::vector<int32_t> FItems;
};

// A cell's graphic. Which of the fields count depends on Kind: Graphic for
// ctBitmap (a bitmap) and ctPicture (none while the picture holds
// nothing), FileName for ctFilePicture, Drawer for ctGraphic (none when the
// object does not draw itself), ImageIndex for ctImageList and Images for
// ctImageListImages.
struct TGvCellGraphic {
  TGvCellGraphicKind Kind = TGvCellGraphicKind::ctBitmap;
  std::shared_ptr<const TGvGraphic> Graphic;
  std::u16string FileName;
  std::shared_ptr<const TGvCellDrawer> Drawer;
  int32_t ImageIndex = 0;
  TIntList Images;
  TGvGraphicHAlign HAlignment = TGvGraphicHAlign::Left;
  TGvGraphicVAlign VAlignment = TGvGraphicVAlign::Top;
};

// A picture put in a cell (CreatePicture): how it is shown, and its graphic
// once one is given.
struct TGvCellPicture {
  bool Transparent = false;
  int32_t StretchMode = 0;
  int32_t Padding = 0;
  TGvGraphicHAlign HAlignment = TGvGraphicHAlign::Left;
  TGvGraphicVAlign VAlignment = TGvGraphicVAlign::Top;
  std::shared_ptr<const TGvGraphic> Graphic;
};

// ---- What the workbook bridge does with them ----

// The graphic of cell (Col, Row) as one object, the kinds tried in the
// grid's order: a bitmap, a picture, a picture file (loaded), the drawing
// of a self-drawing object into a bitmap of the cell's rectangle, an
// image-list image, the first of several. None when the cell shows none.
std::optional<TGvGraphic> CellGraphicObject(const TGvStringGrid& Grid, int32_t Col, int32_t Row);

// A graphic's own size in pixels (0 x 0 for a metafile that states none).
TGvSize GraphicSize(const TGvGraphic& Graphic);

// A graphic as a workbook stores a picture: PNG and JPEG pictures as they
// are, a metafile as it is (this system cannot draw one), anything else
// drawn onto a bitmap and saved as a JPEG picture.
struct TWorkbookPicture {
  ByteArray Data;
  TXlsImgTypes Type = TXlsImgTypes::xli_Jpeg;
};
TWorkbookPicture WorkbookPicture(const TGvGraphic& Graphic);

// Source drawn over the whole of Target, stretched or shrunk to its size;
// each pixel takes the source pixel nearest its centre.
void StretchDraw(platform::TBitmap& Target, const platform::TBitmap& Source);

// Picture drawn stretched onto a bitmap of Width x Height pixels. A
// metafile cannot be drawn here and raises a message saying so.
platform::TBitmap StretchedBitmap(const TPicture& Picture, int32_t Width, int32_t Height);

}  // namespace qm::gridxls
