// Picture bytes for the drawing records: the kind of a picture from its
// first bytes, its stored form and pixel size, the file a picture is saved
// to, and the conversions between pixels and anchor additions.
//
// Picture bytes come in two forms. As given for insertion (what a sheet's
// image holds and saves): a complete BMP, JPEG or PNG file, or for a
// metafile a 10-byte marker (eight 0xFF, the BLIP type, 0xFF) followed by
// the picture data of a drawing record. As stored for writing (TMSOBLIP):
// PNG and JPEG unchanged, a bitmap without its 14-byte file header, a
// metafile without the marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::xlswriter {

// The BLIP type of the first bytes (kBLIPUnknown for fewer than ten or
// none known).
int32_t MSOPictureKind(std::string_view AFirstBytes);

struct TMSOStoredPicture {
  int32_t BLIPType = 0;
  std::string Bytes;
  int32_t WidthPx = 0;
  int32_t HeightPx = 0;
};

// The stored form and the size of a picture given for insertion. Throws
// Exception "Unsupported image file format" for an unknown kind or a
// header cut short, "Invalid JPEG file format" for a JPEG without a frame
// header.
TMSOStoredPicture MSOStorePicture(std::string_view AGiven);

// The form given for insertion of a picture read from a file: a bitmap gets
// a file header "BM" and eleven zero bytes (completed when saved), a
// metafile the marker in front.
std::string MSOGivenPicture(int32_t ABLIPType, std::string_view AStored);

// Writes a picture of the given form to AFileName, created or replaced.
// A bitmap gets its file header completed; a metafile becomes a gzip
// member of the whole metafile (MetafileFileBytes), as .emz and .wmz files
// hold it. Throws Exception "Cannot create file "<name>"" when the file
// cannot be written, and EXLSError EXLS_INVALIDDRAWING for metafile data
// that makes no picture; nothing is written then.
void MSOSavePicture(const std::string& AFileName, std::string_view AGiven);

// The whole content of a picture file. Throws Exception "Cannot open file
// "<name>"" when it cannot be read.
std::string MSOReadPictureFile(const std::string& AFileName);

// An anchor addition from a distance in pixels inside a line of ASizePx
// pixels (AUnits: 1024 for columns, 256 for rows); 0 when the size is 0.
int32_t MSOOffsetFromPixels(int32_t APixels, int32_t ASizePx, int32_t AUnits);
// The distance in pixels of an anchor addition.
int32_t MSOPixelsFromOffset(int32_t AOffset, int32_t ASizePx, int32_t AUnits);

inline constexpr int32_t kColumnAdditionUnits = 1024;
inline constexpr int32_t kRowAdditionUnits = 256;

}  // namespace qm::xlswriter
