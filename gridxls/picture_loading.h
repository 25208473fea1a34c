// Pictures of a workbook turned back into pictures the program can hold,
// and picture files made ready for a workbook. A picture as GetPicture
// hands it out is an image file for the bitmap kinds and, for a metafile,
// the 34-byte metafile header followed by the stored (usually compressed)
// metafile; LoadPictureFromBlip restores the file a metafile reader
// expects. Every loader checks that the data are whole pictures of their
// kind and raises the engine's exception with a message saying what is
// wrong; nothing is kept from data that fail.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/blip_image_types.h"
#include "gridxls/picture_decoders.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

// The class of graphic a picture holds.
enum class TGraphicClass { None, Metafile, JPEGImage, PngImage, Bitmap };

// The picture holder: one graphic, its file bytes and its size in pixels.
class TPicture {
 public:
  TGraphicClass Graphic() const { return FGraphic; }
  // True until a graphic has loaded, and after a load that failed.
  bool Empty() const { return FData.empty(); }
  int32_t Width() const { return FSize.Width; }
  int32_t Height() const { return FSize.Height; }
  // The picture file as loaded: for a bitmap a bitmap file ("BM" header).
  const std::vector<uint8_t>& Data() const { return FData; }

  // Replaces the graphic by an empty one of aGraphic's class.
  void SetGraphic(TGraphicClass aGraphic);
  // The graphic reads Source from its position to its end. A metafile may
  // be a Windows metafile (with or without its placeable header) or an
  // enhanced one. Data the graphic cannot read leave the picture empty.
  void LoadFromStream(platform::TStream& Source);

 private:
  TGraphicClass FGraphic = TGraphicClass::None;
  TPictureSize FSize;
  std::vector<uint8_t> FData;
};

inline constexpr std::size_t PlaceableWmfHeaderSize = 22;

// The XOR of the placeable header's first ten 16-bit words.
uint16_t PlaceableWmfChecksum(std::span<const uint8_t, PlaceableWmfHeaderSize> Header);

// Writes to Dest the metafile file that Source (a metafile as GetPicture
// hands it out, from its start) holds: a Windows metafile behind a
// placeable header made from the stored bounds at 96 units per inch, an
// enhanced metafile as it is. Data that do not inflate raise "Wmf file is
// invalid"; what was written stays in Dest.
void MetafileBlipToStream(platform::TStream& Dest, platform::TStream& Source, TXlsImgTypes Kind);
void LoadMetafileBlip(TPicture& Picture, platform::TStream& Source, TXlsImgTypes Kind);

// Loads Picture from Source at its position with the graphic class of
// Kind. False for xli_Unknown, which leaves the picture untouched.
bool LoadPictureFromBlip(platform::TStream& Source, TXlsImgTypes Kind, TPicture& Picture);

// Raises a message saying what is wrong when Data are not a whole picture
// of the kind (a bitmap is a device-independent bitmap without a file
// header, as a workbook stores it). Pictures of unknown kind pass.
void CheckPictureData(std::span<const uint8_t> Data, TXlsImgTypes Kind);

// A picture file (PNG, JPEG, bitmap, Windows or enhanced metafile) read
// for a workbook: its kind known from its first bytes, its data as the
// workbook stores them (a bitmap without its file header), checked whole.
// A file that cannot be read or is of no kind a workbook holds raises a
// message naming it.
struct TPictureFile {
  std::vector<uint8_t> Data;
  TXlsImgTypes Kind = TXlsImgTypes::xli_Unknown;
};
TPictureFile ReadPictureFile(const std::string& Path);

}  // namespace qm::gridxls
