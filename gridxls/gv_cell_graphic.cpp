// A grid cell's graphic resolved to one object, measured, stored as a
// workbook picture, and a workbook picture stretched into a cell's box.
#include "gridxls/gv_cell_graphic.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/gv_string_grid.h"
#include "gridxls/jpeg_encoder.h"
#include "gridxls/picture_decoders.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {

namespace {

// Carries graphics between grid cells and workbook pictures. For an export, CellGraphicObject
// resolves a cell's graphic to a picture or a bitmap, which GraphicSize measures and
// WorkbookPicture turns into bytes with their type. In the other direction StretchedBitmap decodes
// a picture and scales it to a given size. Both ways share PixelsOf, which raises an error for
// metafiles.
constexpr std::u16string_view MetafileNotDrawn = u"A metafile picture cannot be drawn into a bitmap";
// An enhanced metafile begins with its header record, of type 1.
constexpr uint32_t EmfHeaderRecord = 1;

// The picture class is set before the bytes are loaded into it. Bytes is taken over by the stream,
// so callers move their data in.
TPicture PictureOf(TGraphicClass Class, std::vector<uint8_t> Bytes) {
  TPicture picture;
  picture.SetGraphic(Class);
  platform::TMemoryStream stream(std::move(Bytes));
  picture.LoadFromStream(stream);
  return picture;
}

TGvGraphic GraphicOfFile(const std::u16string& FileName) {
  TPictureFile file = ReadPictureFile(platform::Utf16ToUtf8(FileName));
  switch (file.Kind) {
    case TXlsImgTypes::xli_Png:
      return PictureOf(TGraphicClass::PngImage, std::move(file.Data));
    case TXlsImgTypes::xli_Jpeg:
      return PictureOf(TGraphicClass::JPEGImage, std::move(file.Data));
    // A workbook's form of a bitmap file: its pixels without the file header.
    case TXlsImgTypes::xli_Bmp:
      return DibPixels(file.Data);
    // Whatever is not PNG, JPEG or BMP is loaded as a metafile.
    default:
      return PictureOf(TGraphicClass::Metafile, std::move(file.Data));
  }
}

// The pixels of a picture; a metafile has none this system can draw.
platform::TBitmap PixelsOf(const TPicture& Picture) {
  const std::vector<uint8_t>& data = Picture.Data();
  switch (Picture.Graphic()) {
    case TGraphicClass::PngImage:
      return PngPixels(data);
    case TGraphicClass::JPEGImage:
      return JpegPixels(data);
    case TGraphicClass::Bitmap:
      // A bitmap picture still has its file header, while DibPixels is given what follows it. The
      // data must be at least as long as that header.
      return DibPixels(std::span(data).subspan(kBmpFileHeaderSize));
    default:
      RaiseXls(MetafileNotDrawn);
  }
}

std::optional<TGvGraphic> ImageListBitmap(const TGvStringGrid& Grid, int32_t Index) {
  platform::TBitmap bitmap;
  // An index the grid has no image for and an empty image both count as no graphic.
  if (!Grid.GetBitmap(Index, bitmap) || bitmap.Empty()) return std::nullopt;
  return bitmap;
}

}  // namespace

std::optional<TGvGraphic> CellGraphicObject(const TGvStringGrid& Grid, int32_t Col, int32_t Row) {
  const std::optional<TGvCellGraphic> G = Grid.GetCellGraphic(Col, Row);
  if (!G) return std::nullopt;
  switch (G->Kind) {
    case TGvCellGraphicKind::ctBitmap:
    case TGvCellGraphicKind::ctPicture:
      // A cell of either kind without a graphic falls through to the empty result.
      if (G->Graphic) return *G->Graphic;
      break;
    case TGvCellGraphicKind::ctFilePicture:
      return GraphicOfFile(G->FileName);
    case TGvCellGraphicKind::ctGraphic: {
      const platform::TRect rect = Grid.CellRect(Col, Row);
      platform::TBitmap canvas;
      canvas.SetSize(rect.Width(), rect.Height());
      // Without a drawer, or with a cell that has no area, there is nothing to export.
      if (G->Drawer == nullptr || canvas.Empty()) break;
      // The canvas covers this cell alone, so the rectangle starts at 0, 0 and not at the cell's
      // place in the grid. The cell is drawn as not selected.
      G->Drawer->Draw(canvas, {0, 0, canvas.Width(), canvas.Height()}, Col, Row, false, Grid);
      return canvas;
    }
    case TGvCellGraphicKind::ctImageList:
      return ImageListBitmap(Grid, G->ImageIndex);
    case TGvCellGraphicKind::ctImageListImages:
      if (G->Images.Count() > 0) return ImageListBitmap(Grid, G->Images.GetInteger(0));
      break;
  }
  return std::nullopt;
}

void StretchDraw(platform::TBitmap& Target, const platform::TBitmap& Source) {
  // Target keeps its pixels; going on would ask for source index -1.
  if (Source.Empty()) return;
  // Enlarging 3 pixels to 6 maps targets 0, 1 and 2 to 3 / 12 = 0, 9 / 12 = 0 and 15 / 12 = 1, so
  // each source pixel is used twice.
  const auto nearest = [](int32_t to, int32_t toSize, int32_t fromSize) {
    // The centre of pixel `to`, in the source's pixels.
    const int64_t scaled = (2 * int64_t{to} + 1) * fromSize / (2 * int64_t{toSize});
    return static_cast<int32_t>(std::min<int64_t>(scaled, fromSize - 1));
  };
  for (int32_t y = 0; y < Target.Height(); ++y) {
    const int32_t sy = nearest(y, Target.Height(), Source.Height());
    for (int32_t x = 0; x < Target.Width(); ++x)
      Target.SetPixel(x, y, Source.Pixel(nearest(x, Target.Width(), Source.Width()), sy));
  }
}

TGvSize GraphicSize(const TGvGraphic& Graphic) {
  if (const auto* bitmap = std::get_if<platform::TBitmap>(&Graphic)) return {bitmap->Width(), bitmap->Height()};
  const TPicture& picture = std::get<TPicture>(Graphic);
  return {picture.Width(), picture.Height()};
}

TWorkbookPicture WorkbookPicture(const TGvGraphic& Graphic) {
  const auto* picture = std::get_if<TPicture>(&Graphic);
  // A null pointer means the variant holds a bitmap drawn in memory, which has no stored file form
  // and is encoded.
  if (picture == nullptr) return {JpegFromBitmap(std::get<platform::TBitmap>(Graphic)), TXlsImgTypes::xli_Jpeg};
  switch (picture->Graphic()) {
    case TGraphicClass::PngImage:
      return {picture->Data(), TXlsImgTypes::xli_Png};
    case TGraphicClass::JPEGImage:
      return {picture->Data(), TXlsImgTypes::xli_Jpeg};
    case TGraphicClass::Metafile: {
      // The length is tested first, so the header is read only when four bytes exist. Data without
      // the enhanced header record is stored as WMF.
      const bool emf = picture->Data().size() >= 4 && GetCardinal(picture->Data(), 0) == EmfHeaderRecord;
      return {picture->Data(), emf ? TXlsImgTypes::xli_Emf : TXlsImgTypes::xli_Wmf};
    }
    default:
      // Metafiles have returned above, so their error in PixelsOf is not met here.
      return {JpegFromBitmap(PixelsOf(*picture)), TXlsImgTypes::xli_Jpeg};
  }
}

platform::TBitmap StretchedBitmap(const TPicture& Picture, int32_t Width, int32_t Height) {
  // Decoding comes first, so a metafile raises before a target is made.
  const platform::TBitmap pixels = PixelsOf(Picture);
  platform::TBitmap stretched;
  stretched.SetSize(Width, Height);
  StretchDraw(stretched, pixels);
  return stretched;
}

}  // namespace qm::gridxls
