// Picture bytes: the kind of a picture from its first bytes, its stored
// form and size in pixels (JPEG sizes taken from the frame header only,
// never from a Huffman table or a thumbnail), pictures refused with the
// library's texts, picture files, and anchor additions from pixels.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"

namespace qm::xlswriter {
namespace {

using testing::PngHeader;

// Small pictures are built byte by byte and passed to MSOStorePicture, which finds their kind,
// size and stored bytes, while MSOGivenPicture goes the other way and MSOSavePicture writes the
// result to disk. Segment makes one JPEG segment with a big-endian length that counts its own two
// bytes but not the marker: 14 bytes of content give 00 10. FrameHeader, Metafile and Bitmap
// supply the parts from which sizes and kinds are read. The last tests use a folder of their own,
// since they save files and load one through AddBLIPData.
std::string Segment(uint8_t AMarker, const std::string& AContent) {
  std::string S{'\xFF', static_cast<char>(AMarker)};
  const size_t Length = AContent.size() + 2;
  S.push_back(static_cast<char>(Length >> 8));
  S.push_back(static_cast<char>(Length & 0xFF));
  return S + AContent;
}

// A frame header of AWidth x AHeight: precision, height, width, one
// component.
std::string FrameHeader(uint8_t AMarker, uint16_t AWidth, uint16_t AHeight) {
  const std::string Content{8,
                            static_cast<char>(AHeight >> 8), static_cast<char>(AHeight & 0xFF),
                            static_cast<char>(AWidth >> 8),  static_cast<char>(AWidth & 0xFF),
                            1, 1, 0x11, 0};
  return Segment(AMarker, Content);
}

const std::string kStartOfImage("\xFF\xD8", 2);
// The explicit length 14 is needed because the content has zero bytes, at which a plain literal
// would be cut off.
const std::string kJfif = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

// The type byte stands at offset 8, after eight filler bytes, and one more filler follows; these
// ten bytes are what the stored form drops. The body is just the letter m, so it is no compressed
// data.
std::string Metafile(uint8_t AType) {
  std::string M(8, '\xFF');
  M.push_back(static_cast<char>(AType));
  M.push_back('\xFF');
  return M + std::string(60, 'm');
}

// The 14 bytes from "BM" on are the file header. The header size 40 follows, then the width at
// byte 18 and the height at byte 22, each as four bytes, low byte first.
std::string Bitmap(int32_t AWidth, int32_t AHeight) {
  std::string B = "BM" + std::string(12, '\0') + testing::Bytes({40, 0, 0, 0});
  for (int32_t Value : {AWidth, AHeight})
    for (int Shift = 0; Shift < 32; Shift += 8) B.push_back(static_cast<char>((Value >> Shift) & 0xFF));
  return B + std::string(24, '\0');
}

TEST(DrawPicture, KindsSizesAndStoredForms) {
  // The table's marker 0xC4 lies among the frame markers 0xC0-0xCF, so a reader that took the
  // whole range for frames would read a size out of table bytes.
  const std::string Huffman = Segment(0xC4, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08", 9));
  // An Exif segment holding a thumbnail whose own frame header says 160 x 120.
  const std::string Exif =
      Segment(0xE1, std::string("Exif\0\0", 6) + kStartOfImage + FrameHeader(0xC0, 160, 120));
  // DroppedInFront is the number of leading bytes missing from the stored form: 14 for the
  // bitmap's file header, 10 for a metafile's prefix, 0 otherwise. A PNG width keeps its low 16
  // bits, so 70000 is reported as 4464, and metafiles count as 1 x 1.
  const struct {
    const char* Name;
    std::string Given;
    int32_t Kind;
    int32_t Width;
    int32_t Height;
    size_t DroppedInFront;
  } Cases[] = {
      {"PNG", PngHeader(300, 200), kBLIPPNG, 300, 200, 0},
      {"PNG wider than 16 bits", PngHeader(70000, 5), kBLIPPNG, 70000 & 0xFFFF, 5, 0},
      {"bitmap", Bitmap(33, 17), kBLIPDIB, 33, 17, 14},
      {"JFIF, frame after a Huffman table", kStartOfImage + kJfif + Huffman + FrameHeader(0xC0, 640, 480),
       kBLIPJPEG, 640, 480, 0},
      {"Exif with a thumbnail, progressive frame", kStartOfImage + Exif + FrameHeader(0xC2, 1024, 768), kBLIPJPEG,
       1024, 768, 0},
      {"EMF", Metafile(2), kBLIPEMF, 1, 1, 10},
      {"WMF", Metafile(3), kBLIPWMF, 1, 1, 10},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TMSOStoredPicture Stored = MSOStorePicture(Case.Given);
    EXPECT_EQ(Stored.BLIPType, Case.Kind);
    EXPECT_EQ(Stored.WidthPx, Case.Width);
    EXPECT_EQ(Stored.HeightPx, Case.Height);
    EXPECT_EQ(Stored.Bytes, Case.Given.substr(Case.DroppedInFront));
    // Just the length is compared, because the dropped bytes are not stored and those put back
    // need not equal the ones given.
    EXPECT_EQ(MSOGivenPicture(Case.Kind, Stored.Bytes).size(), Case.Given.size());
  }
}

TEST(DrawPicture, RefusedPicturesSayWhy) {
  // The last JPEG claims a segment of 0x7FFF bytes with a single byte left after the length, so
  // the length must be checked against the end of the data before the frame is read.
  const struct {
    const char* Name;
    std::string Given;
    const char* Message;
  } Cases[] = {
      {"text", "just some text, not a picture", "Unsupported image file format"},
      {"fewer than ten bytes", "\x89PNG", "Unsupported image file format"},
      {"PNG cut inside its header", PngHeader(1, 1).substr(0, 20), "Unsupported image file format"},
      {"JPEG without a frame header", kStartOfImage + kJfif + Segment(0xDA, "scan"), "Invalid JPEG file format"},
      {"JPEG whose segment runs past the end", kStartOfImage + kJfif + std::string("\xFF\xC0\x7F\xFF\x08", 5),
       "Invalid JPEG file format"},
  };
  for (const auto& Case : Cases) {
    // EXLSError is caught ahead of Exception, so an error of that type fails the case whatever its
    // text says.
    try {
      MSOStorePicture(Case.Given);
      ADD_FAILURE() << Case.Name << ": accepted";
    } catch (const EXLSError&) {
      ADD_FAILURE() << Case.Name << ": a drawing-stream error";
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), Case.Message) << Case.Name;
    }
  }
}

TEST(DrawPicture, AdditionsFromPixelsAndBack) {
  // Additions are rounded to the nearest unit: 1 * 1024 / 3 = 341.3 gives 341, and 10 * 256 / 17 =
  // 150.6 gives 151. A row or column of size 0 gives 0 instead of a division by zero.
  const struct {
    int32_t Pixels, Size, Units, Addition;
  } Cases[] = {
      {32, 64, 1024, 512}, {1, 3, 1024, 341}, {10, 17, 256, 151}, {0, 17, 256, 0}, {5, 0, 256, 0},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(MSOOffsetFromPixels(Case.Pixels, Case.Size, Case.Units), Case.Addition) << Case.Pixels;
    // With size 0 the pixels are lost (5 became 0), so there is no way back to check. For the
    // others rounding restores them: 341 * 3 / 1024 = 0.999 gives 1.
    if (Case.Size != 0) {
      EXPECT_EQ(MSOPixelsFromOffset(Case.Addition, Case.Size, Case.Units), Case.Pixels);
    }
  }
}

class DrawPictureFiles : public testing::TWriterFolderTest {};

TEST_F(DrawPictureFiles, BitmapSavedWithItsFileHeaderCompleted) {
  // Cutting off 14 bytes leaves the stored form; MSOGivenPicture makes room for the file header
  // again, and the saved file must have its size and data offset filled in. The offset is 14 + 40
  // = 54.
  const std::string Stored = Bitmap(2, 2).substr(14);
  const std::string Given = MSOGivenPicture(kBLIPDIB, Stored);
  MSOSavePicture(PathOf("b.bmp"), Given);
  const std::string Saved = ReadFile(PathOf("b.bmp"));
  ASSERT_EQ(Saved.size(), Given.size());
  EXPECT_EQ(Saved.substr(0, 2), "BM");
  EXPECT_EQ(testing::U32At(Saved, 2), Saved.size());  // bfSize
  EXPECT_EQ(testing::U32At(Saved, 10), 54u);          // bfOffBits
  EXPECT_EQ(Saved.substr(14), Stored);
}

// Metafiles that inflate are saved: limits_test.cpp.
TEST_F(DrawPictureFiles, MetafileOfNoKnownCompressionIsRefusedRatherThanSavedUnreadable) {
  try {
    MSOSavePicture(PathOf("m.emz"), Metafile(2));
    ADD_FAILURE() << "saved";
  } catch (const EXLSError& E) {
    EXPECT_EQ(E.ErrorCode(), TXLSErrorCode::EXLS_INVALIDDRAWING);
  }
  // The refusal must also leave no file behind, not even an empty one.
  EXPECT_FALSE(std::ifstream(PathOf("m.emz")).good());
}

TEST_F(DrawPictureFiles, PictureFromAFileIsReusedByName) {
  WriteFile(PathOf("p.png"), PngHeader(300, 200));
  TMSOData Data;
  // Id starts at -1 so that the expected 0 can only come from the call.
  int32_t Id = -1, Width = 0, Height = 0;
  Data.AddBLIPData(PathOf("p.png"), nullptr, Id, Width, Height);
  EXPECT_EQ(Id, 0);
  EXPECT_EQ(Width, 300);
  EXPECT_EQ(Height, 200);
  // The same name must lead back to entry 0 without a second copy of the bytes, and the failed
  // load below must not add an entry either, so the count stays at 1.
  Data.AddBLIPData(PathOf("p.png"), nullptr, Id, Width, Height);
  EXPECT_EQ(Id, 0);
  EXPECT_EQ(Data.BLIPCount(), 1);
  try {
    Data.AddBLIPData(PathOf("missing.png"), nullptr, Id, Width, Height);
    ADD_FAILURE() << "a missing file was read";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()), "Cannot open file \"" + PathOf("missing.png") + "\"");
  }
  EXPECT_EQ(Data.BLIPCount(), 1);
}

}  // namespace
}  // namespace qm::xlswriter
