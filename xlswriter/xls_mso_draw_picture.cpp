// Picture kinds, stored forms, pixel sizes and picture files.
#include "xlswriter/xls_mso_draw_picture.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_metafile_file.h"
#include "xlswriter/xls_mso_draw.h"

namespace qm::xlswriter {

namespace {

constexpr size_t kKindBytes = 10;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kMetafileMarkerSize = 10;

[[noreturn]] void Unsupported() { throw Exception("Unsupported image file format"); }
[[noreturn]] void InvalidJPEG() { throw Exception("Invalid JPEG file format"); }

// The cast keeps bytes from 0x80 up from turning negative where char is signed. The index is not
// checked, so callers test the size first.
uint8_t ByteAt(std::string_view B, size_t At) { return static_cast<uint8_t>(B[At]); }

uint16_t BigEndianU16(std::string_view B, size_t At) {
  return static_cast<uint16_t>((ByteAt(B, At) << 8) | ByteAt(B, At + 1));
}

int32_t LittleEndianI32(std::string_view B, size_t At) {
  uint32_t Value = 0;
  for (size_t I = 0; I < 4; ++I) Value |= static_cast<uint32_t>(ByteAt(B, At + I)) << (8 * I);
  return static_cast<int32_t>(Value);
}

bool IsMetafileMarker(std::string_view B, uint8_t AType) {
  for (size_t I = 0; I < 8; ++I)
    if (ByteAt(B, I) != 0xFF) return false;
  return ByteAt(B, 8) == AType && ByteAt(B, 9) == 0xFF;
}

// Start-of-frame markers carry the picture's size; C4 (Huffman tables), C8
// (reserved) and CC (arithmetic conditioning) share their range but not
// their layout.
bool IsStartOfFrame(uint8_t AMarker) {
  return AMarker >= 0xC0 && AMarker <= 0xCF && AMarker != 0xC4 && AMarker != 0xC8 && AMarker != 0xCC;
}

// Walks the marker segments from the start of the file, so that a size in
// an embedded thumbnail or in the bytes of another segment is never taken.
void ReadJPEGSize(std::string_view B, int32_t& AWidth, int32_t& AHeight) {
  size_t At = 2;  // after the start-of-image marker
  // Four bytes hold the marker and the segment length read below.
  while (At + 4 <= B.size()) {
    if (ByteAt(B, At) != 0xFF) InvalidJPEG();
    const uint8_t Marker = ByteAt(B, At + 1);
    if (Marker == 0xFF) {  // fill byte
      ++At;
      continue;
    }
    if (Marker == 0xD9 || Marker == 0xDA) break;  // end of image, start of scan
    const size_t SegmentLength = BigEndianU16(B, At + 2);
    if (IsStartOfFrame(Marker)) {
      // The length field, one precision byte, the height and the width take 7 bytes; with the
      // marker before them that makes 9.
      if (SegmentLength < 7 || At + 9 > B.size()) break;
      AHeight = BigEndianU16(B, At + 5);
      AWidth = BigEndianU16(B, At + 7);
      return;
    }
    if (SegmentLength < 2) break;
    // The length counts its own two bytes but not the marker's: a segment of length 16 at offset 2
    // is followed by one at 20.
    At += 2 + SegmentLength;
  }
  // Reached when the data runs out, the scan begins or a segment is malformed before any size was
  // found.
  InvalidJPEG();
}

}  // namespace

int32_t MSOPictureKind(std::string_view AFirstBytes) {
  // The marker test reads bytes 0 to 9 without checking the size itself.
  if (AFirstBytes.size() < kKindBytes) return kBLIPUnknown;
  const auto B = AFirstBytes;
  int32_t Kind = kBLIPUnknown;
  if (B.substr(0, 2) == "BM") Kind = kBLIPDIB;
  // Every JPEG starts with the start-of-image marker and the next marker,
  // whichever application segment (JFIF, Exif, none) follows.
  if (B.substr(6, 4) == "JFIF" || B.substr(0, 3) == "\xFF\xD8\xFF") Kind = kBLIPJPEG;
  if (B.substr(1, 3) == "PNG") Kind = kBLIPPNG;
  if (IsMetafileMarker(B, kBLIPWMF)) Kind = kBLIPWMF;
  if (IsMetafileMarker(B, kBLIPEMF)) Kind = kBLIPEMF;
  return Kind;
}

TMSOStoredPicture MSOStorePicture(std::string_view AGiven) {
  TMSOStoredPicture Result;
  Result.BLIPType = MSOPictureKind(AGiven);
  const auto Whole = [&](size_t From) { Result.Bytes.assign(AGiven.begin() + From, AGiven.end()); };
  switch (Result.BLIPType) {
    case kBLIPEMF:
    case kBLIPWMF:
      Whole(kMetafileMarkerSize);
      // No size is read from a metafile; 1 by 1 is reported instead.
      Result.WidthPx = 1;
      Result.HeightPx = 1;
      break;
    case kBLIPPNG:
      // The height field ends at byte 24. Width and height are big-endian 32-bit values at 16 and
      // 20, and the reads below take their low halves.
      if (AGiven.size() < 24) Unsupported();
      Whole(0);
      Result.WidthPx = BigEndianU16(AGiven, 18);
      Result.HeightPx = BigEndianU16(AGiven, 22);
      break;
    case kBLIPDIB:
      if (AGiven.size() < 26) Unsupported();
      Whole(kBitmapFileHeaderSize);
      Result.WidthPx = LittleEndianI32(AGiven, 18);
      Result.HeightPx = LittleEndianI32(AGiven, 22);
      break;
    case kBLIPJPEG:
      ReadJPEGSize(AGiven, Result.WidthPx, Result.HeightPx);
      Whole(0);
      break;
    default:
      Unsupported();
  }
  return Result;
}

std::string MSOGivenPicture(int32_t ABLIPType, std::string_view AStored) {
  std::string Given;
  if (ABLIPType == kBLIPDIB) {
    // Three letters and eleven zeros fill the 14 header bytes. "BM" is enough for MSOPictureKind,
    // and the K is overwritten when MSOSavePicture puts the file size at byte 2.
    Given = "BMK";
    Given.append(11, '\0');
  } else if (ABLIPType == kBLIPEMF || ABLIPType == kBLIPWMF) {
    Given.assign(8, '\xFF');
    Given.push_back(static_cast<char>(ABLIPType));
    Given.push_back('\xFF');
  }
  Given.append(AStored);
  return Given;
}

void MSOSavePicture(const std::string& AFileName, std::string_view AGiven) {
  const int32_t Kind = MSOPictureKind(AGiven);
  // Converted before the file is opened, because opening truncates it: a metafile that throws here
  // leaves an existing file untouched.
  std::string Bytes = Kind == kBLIPEMF || Kind == kBLIPWMF ? MetafileFileBytes(AGiven) : std::string(AGiven);
  // A bitmap is recognised from ten bytes on, but the header fields written below reach up to byte
  // 13.
  if (Kind == kBLIPDIB && Bytes.size() >= kBitmapFileHeaderSize) {
    const auto Put = [&](size_t At, uint32_t Value) {
      for (size_t I = 0; I < 4; ++I) Bytes[At + I] = static_cast<char>((Value >> (8 * I)) & 0xFF);
    };
    Put(2, static_cast<uint32_t>(Bytes.size()));
    Put(10, 54);
  }
  std::ofstream File(AFileName, std::ios::binary | std::ios::trunc);
  if (File) File.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  // The flush brings out write errors that buffering would otherwise hide until the destructor,
  // where they would be lost.
  if (!File || !File.flush()) throw Exception("Cannot create file \"" + AFileName + "\"");
}

std::string MSOReadPictureFile(const std::string& AFileName) {
  std::ifstream File(AFileName, std::ios::binary);
  std::string Bytes;
  if (File) Bytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
  // A failed open sets the fail state without end of file, so it throws. An empty file opens
  // normally and gives an empty string.
  if (!File && !File.eof()) throw Exception("Cannot open file \"" + AFileName + "\"");
  return Bytes;
}

int32_t MSOOffsetFromPixels(int32_t APixels, int32_t ASizePx, int32_t AUnits) {
  if (ASizePx == 0) return 0;
  // The product is formed in double, so it cannot overflow 32 bits. 5 pixels in a row of 17 give
  // 75.29, stored as 75, and MSOPixelsFromOffset turns that back into 5.
  return static_cast<int32_t>(std::lround(static_cast<double>(APixels) * AUnits / ASizePx));
}

int32_t MSOPixelsFromOffset(int32_t AOffset, int32_t ASizePx, int32_t AUnits) {
  return static_cast<int32_t>(std::lround(static_cast<double>(AOffset) * ASizePx / AUnits));
}

}  // namespace qm::xlswriter
