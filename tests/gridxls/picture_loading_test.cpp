// Pictures added to a sheet, handed out as GetPicture gives them and
// loaded back into a picture of their kind; metafiles restored to files a
// metafile reader takes; picture files read for a workbook; and malformed
// picture data refused with a message, leaving the sheet as it was.
#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "excel_file_fixture.h"
#include "gridxls/picture_loading.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "picture_test_files.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Sends pictures of five kinds through a workbook and back, and feeds damaged ones to each place
// that accepts picture data. The fixture tests add pictures with AddImage in a box from BoxAtRow,
// fetch them with GetPicture and load them again with LoadPictureFromBlip or restore them with
// MetafileBlipToStream. The other tests call the loading functions directly, on stored metafiles
// built by StoredMetafile and Deflated or on files written to a temporary folder. Refusals are
// compared by message, and tests that start from a good picture check that it survives the
// refusal.
TImageProperties BoxAtRow(int32_t Row) {
  TImageProperties box;
  box.Col1 = 2, box.Row1 = Row, box.Col2 = 3, box.Row2 = Row + 2;
  return box;
}

// The 34-byte metafile header as a workbook stores it, then Body.
TBytes StoredMetafile(uint8_t Compression, const TBytes& Body) {
  // Everything but the last two bytes stays zero, so the header carries no bounds and no sizes.
  // Byte 32 says how the body is kept: 0 for deflated, 1 for uncompressed.
  TBytes out(34, 0);
  out[32] = Compression;
  out[33] = 0xFE;
  out.insert(out.end(), Body.begin(), Body.end());
  return out;
}

TBytes Deflated(const TBytes& Data) {
  // compressBound gives the largest size the result can have. compress2 then replaces size with
  // the length it really wrote, and the buffer is cut to that.
  uLongf size = compressBound(static_cast<uLong>(Data.size()));
  TBytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, Data.data(), static_cast<uLong>(Data.size()), 9), Z_OK);
  out.resize(size);
  return out;
}

TBytes Restored(const TBytes& Stored, TXlsImgTypes Kind) {
  platform::TMemoryStream source;
  source.Write(Stored.data(), Stored.size());
  // Writing leaves the position at the end, so the stream is rewound before it is read.
  source.Seek(0);
  platform::TMemoryStream dest;
  MetafileBlipToStream(dest, source, Kind);
  return dest.Bytes();
}

class PictureLoading : public test::TExcelFileTest {
 protected:
  void SetUp() override {
    TExcelFileTest::SetUp();
    fFile.SetActiveSheet(1);
  }
  // The sheet's picture Index as GetPicture hands it out.
  TBytes HandedOut(int32_t Index, TXlsImgTypes& Kind) {
    // Index counts from 0 in the order the pictures were added. Kind is filled in by GetPicture,
    // and the anchor it also returns is not used here.
    platform::TMemoryStream data;
    TClientAnchor anchor;
    fFile.GetPicture(0, Index, &data, Kind, anchor);
    return data.Bytes();
  }
};

TEST_F(PictureLoading, PicturesComeBackAsGraphicsOfTheirKindAndSize) {
  struct TCase {
    const char* what;
    TBytes data;
    TXlsImgTypes kind;
    TGraphicClass graphic;
    int32_t width, height;
  };
  const std::vector<TCase> cases = {
      {"png", test::kPng3x2, TXlsImgTypes::xli_Png, TGraphicClass::PngImage, 3, 2},
      {"jpeg", test::kJpeg5x4, TXlsImgTypes::xli_Jpeg, TGraphicClass::JPEGImage, 5, 4},
      {"bitmap", test::Dib24(4, 3), TXlsImgTypes::xli_Bmp, TGraphicClass::Bitmap, 4, 3},
      // A workbook keeps a metafile's bounds but not its units per inch: it
      // comes back at 96 units per inch, one unit a pixel.
      {"wmf", test::WmfFile(0, 0, 1440, 720, 1440), TXlsImgTypes::xli_Wmf, TGraphicClass::Metafile, 1440, 720},
      {"emf", test::EmfFile(30, 20), TXlsImgTypes::xli_Emf, TGraphicClass::Metafile, 30, 20},
  };
  // The boxes start at rows 1, 3, 5, 7 and 9, so picture i has a place of its own. The second loop
  // relies on the sheet handing the pictures out in the order they were added.
  for (std::size_t i = 0; i < cases.size(); ++i)
    fFile.AddImage(cases[i].data, cases[i].kind, BoxAtRow(2 * static_cast<int32_t>(i) + 1),
                   TGxAnchorType::at_MoveAndResize);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    // Kind starts as unknown, so a GetPicture that failed to set it would be caught by the next
    // check.
    TXlsImgTypes kind = TXlsImgTypes::xli_Unknown;
    const TBytes out = HandedOut(static_cast<int32_t>(i), kind);
    EXPECT_EQ(kind, c.kind) << c.what;
    platform::TMemoryStream source;
    source.Write(out.data(), out.size());
    source.Seek(0);
    TPicture picture;
    // Stops the test at a picture that cannot be loaded, since its class and size would mean
    // nothing.
    ASSERT_TRUE(LoadPictureFromBlip(source, kind, picture)) << c.what;
    EXPECT_EQ(picture.Graphic(), c.graphic) << c.what;
    EXPECT_EQ(picture.Width(), c.width) << c.what;
    EXPECT_EQ(picture.Height(), c.height) << c.what;
    EXPECT_FALSE(picture.Empty()) << c.what;
  }
}

TEST_F(PictureLoading, MetafilesComeBackAsTheFilesTheyWere) {
  const TBytes placeable = test::WmfFile(-5, 3, 700, 400, 1440);
  // With no bounds and no units per inch this file has no placeable header, which is why 22 bytes
  // more come back below.
  const TBytes bare = test::WmfFile(0, 0, 0, 0, 0);
  const TBytes emf = test::EmfFile(30, 20);
  fFile.AddImage(placeable, TXlsImgTypes::xli_Wmf, BoxAtRow(1), TGxAnchorType::at_MoveAndResize);
  fFile.AddImage(bare, TXlsImgTypes::xli_Wmf, BoxAtRow(4), TGxAnchorType::at_MoveAndResize);
  fFile.AddImage(emf, TXlsImgTypes::xli_Emf, BoxAtRow(7), TGxAnchorType::at_MoveAndResize);
  TXlsImgTypes kind = TXlsImgTypes::xli_Unknown;
  const auto restored = [&](int32_t Index) {
    // HandedOut sets kind and Restored reads it. Two statements fix that order; in a single call
    // the arguments could be evaluated in either order.
    const TBytes stored = HandedOut(Index, kind);
    return Restored(stored, kind);
  };

  // The stored bounds come back behind a new header at 96 units per inch,
  // whose checksum is the XOR of its first ten words.
  const TBytes wmf = restored(0);
  EXPECT_EQ(wmf, test::WmfFile(-5, 3, 700, 400, 96));
  // The first ten words are bytes 0 to 19, and the checksum follows as a little-endian word in
  // bytes 20 and 21.
  EXPECT_EQ(PlaceableWmfChecksum(std::span<const uint8_t, 22>(wmf.data(), 22)), wmf[20] | (wmf[21] << 8));

  // A metafile stored without a placeable header was compressed whole.
  const TBytes bareBack = restored(1);
  // The size is asserted first because the next line steps 22 bytes into the data.
  ASSERT_EQ(bareBack.size(), bare.size() + 22);
  EXPECT_EQ(TBytes(bareBack.begin() + 22, bareBack.end()), bare);

  // An enhanced metafile has no header in front.
  EXPECT_EQ(restored(2), emf);

  // Data stored uncompressed pass through.
  EXPECT_EQ(Restored(StoredMetafile(1, emf), TXlsImgTypes::xli_Emf), emf);
}

TEST(PictureBlips, DamagedMetafileDataAreRefusedAndLeaveThePictureEmpty) {
  const TBytes emf = test::EmfFile(30, 20);
  TBytes cut = Deflated(emf);
  // Half of a valid stream begins correctly, so the fault shows during inflation and not at the
  // zlib header.
  cut.resize(cut.size() / 2);
  const std::vector<std::pair<const char*, TBytes>> cases = {
      {"shorter than the header", TBytes(20, 0)},
      {"not a zlib stream", StoredMetafile(0, test::PatternBytes(40, 3))},
      {"a zlib stream cut short", StoredMetafile(0, cut)},
      {"inflating to no metafile", StoredMetafile(0, Deflated(test::PatternBytes(100, 4)))},
  };
  // Matched to the cases by position. The first three fail before a whole metafile is restored;
  // the last inflates without error and is refused because the result is not an enhanced metafile.
  const std::vector<std::u16string> messages = {u"Wmf file is invalid", u"Wmf file is invalid", u"Wmf file is invalid",
                                                u"The picture is not an enhanced metafile"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    platform::TMemoryStream source;
    source.Write(cases[i].second.data(), cases[i].second.size());
    source.Seek(0);
    TPicture picture;
    EXPECT_EQ(MessageOf([&] { LoadPictureFromBlip(source, TXlsImgTypes::xli_Emf, picture); }), messages[i])
        << cases[i].first;
    // The exception must not leave a half-loaded graphic behind.
    EXPECT_TRUE(picture.Empty()) << cases[i].first;
  }
}

TEST(PictureBlips, AnUnknownKindLeavesThePictureAsItWas) {
  TPicture picture;
  // The graphic class is set before the data are loaded, here to PNG for a PNG stream.
  picture.SetGraphic(TGraphicClass::PngImage);
  platform::TMemoryStream png;
  png.Write(test::kPng3x2.data(), test::kPng3x2.size());
  png.Seek(0);
  picture.LoadFromStream(png);
  platform::TMemoryStream other;
  other.Write(test::kJpeg5x4.data(), test::kJpeg5x4.size());
  other.Seek(0);
  // An unknown kind is reported by returning false, not by an exception, and the picture keeps
  // both its class and its bytes although the stream holds a valid JPEG.
  EXPECT_FALSE(LoadPictureFromBlip(other, TXlsImgTypes::xli_Unknown, picture));
  EXPECT_EQ(picture.Graphic(), TGraphicClass::PngImage);
  EXPECT_EQ(picture.Data(), test::kPng3x2);
}

// Malformed picture data of each kind: the message, or for the decoding
// libraries' own faults its beginning.
struct TMalformed {
  const char* what;
  TXlsImgTypes kind;
  TBytes data;
  // Compared with just as many characters of the real message, so an entry may give the whole text
  // or its opening words.
  std::u16string message;
};

std::vector<TMalformed> MalformedPictures() {
  // Takes the first n bytes. n must not be larger than the data, as nothing here checks it.
  const auto head = [](const TBytes& b, std::size_t n) { return TBytes(b.begin(), b.begin() + n); };
  TBytes badCrc = test::kPng3x2;
  // One bit changes while the checksum stored in the chunk stays as it was, so the two no longer
  // agree.
  badCrc[60] ^= 0x40;  // inside the image data
  TBytes bitsSeven = test::Dib24(4, 3);
  // Bytes 14 and 15 of a bitmap header hold the bits per pixel, 24 before this change.
  bitsSeven[14] = 7;
  TBytes noWidth = test::Dib24(4, 3);
  // The width is a little-endian number from byte 4. At 4 pixels its low byte is the only one that
  // is not zero, so clearing it makes the width 0.
  noWidth[4] = 0;
  TBytes noInch = test::WmfFile(0, 0, 10, 10, 1440);
  // In a placeable header the units per inch are the word at byte 14, after the 4-byte key, a
  // 2-byte handle and four 2-byte bounds.
  noInch[14] = noInch[15] = 0;
  const TBytes dib = test::Dib24(4, 3);
  const TBytes wmf = test::WmfFile(0, 0, 10, 10, 1440);
  const TBytes emf = test::EmfFile(30, 20);
  const std::u16string png = u"The picture is a damaged PNG picture: ";
  const std::u16string jpeg = u"The picture is a damaged JPEG picture: ";
  // Two sorts of refusal are kept apart: data that do not look like the stated kind at all are
  // "not a" picture of it, while data that start correctly and then fail are "damaged", mostly
  // with the reason.
  return {
      {"png signature only", TXlsImgTypes::xli_Png, head(test::kPng3x2, 8), png},
      {"png cut in its image data", TXlsImgTypes::xli_Png, head(test::kPng3x2, 60), png},
      {"png with a wrong checksum", TXlsImgTypes::xli_Png, badCrc, png},
      {"jpeg as png", TXlsImgTypes::xli_Png, test::kJpeg5x4, u"The picture is not a PNG picture"},
      {"jpeg cut short", TXlsImgTypes::xli_Jpeg, head(test::kJpeg5x4, 200), jpeg},
      {"jpeg without a frame", TXlsImgTypes::xli_Jpeg, head(test::kJpeg5x4, 20), jpeg},
      {"png as jpeg", TXlsImgTypes::xli_Jpeg, test::kPng3x2, u"The picture is not a JPEG picture"},
      {"bitmap pixels cut short", TXlsImgTypes::xli_Bmp, head(dib, dib.size() - 5),
       u"The picture is a damaged bitmap: the pixels are cut short"},
      {"bitmap header cut short", TXlsImgTypes::xli_Bmp, head(dib, 20),
       u"The picture is a damaged bitmap: the header is cut short"},
      {"bitmap of 7 bits a pixel", TXlsImgTypes::xli_Bmp, bitsSeven,
       u"The picture is a damaged bitmap: its bits per pixel are impossible"},
      {"bitmap 0 pixels wide", TXlsImgTypes::xli_Bmp, noWidth,
       u"The picture is a damaged bitmap: its size or planes are impossible"},
      {"png as bitmap", TXlsImgTypes::xli_Bmp, test::kPng3x2, u"The picture is not a bitmap"},
      {"metafile header cut short", TXlsImgTypes::xli_Wmf, head(wmf, 30),
       u"The picture is a damaged Windows metafile: the metafile header is missing"},
      {"metafile records cut short", TXlsImgTypes::xli_Wmf, head(wmf, wmf.size() - 2),
       u"The picture is a damaged Windows metafile: the records are cut short"},
      {"metafile at 0 units per inch", TXlsImgTypes::xli_Wmf, noInch,
       u"The picture is a damaged Windows metafile: its units per inch are 0"},
      {"png as metafile", TXlsImgTypes::xli_Wmf, test::kPng3x2, u"The picture is not a Windows metafile"},
      {"enhanced metafile cut short", TXlsImgTypes::xli_Emf, head(emf, 100),
       u"The picture is a damaged enhanced metafile: the records are cut short"},
      {"wmf as enhanced metafile", TXlsImgTypes::xli_Emf, wmf, u"The picture is not an enhanced metafile"},
  };
}

TEST_F(PictureLoading, MalformedPictureDataAreRefusedAndTheSheetKeepsItsPictures) {
  // One good picture is on the sheet first, both as the target for AssignPicture and as the one
  // that must come through unchanged.
  fFile.AddImage(test::kPng3x2, TXlsImgTypes::xli_Png, BoxAtRow(1), TGxAnchorType::at_MoveAndResize);
  for (const TMalformed& c : MalformedPictures()) {
    // The same data go through three ways in: the check alone, adding a picture and replacing the
    // existing one. All three must give the same message.
    EXPECT_EQ(MessageOf([&] { CheckPictureData(c.data, c.kind); }).substr(0, c.message.size()), c.message) << c.what;
    const auto add = [&] { fFile.AddImage(c.data, c.kind, BoxAtRow(5), TGxAnchorType::at_MoveAndResize); };
    EXPECT_EQ(MessageOf(add).substr(0, c.message.size()),
              c.message)
        << c.what;
    EXPECT_EQ(MessageOf([&] { fFile.AssignPicture(0, 0, c.data, c.kind); }).substr(0, c.message.size()), c.message)
        << c.what;
  }
  // A refused AddImage must not leave an entry behind, so the row still has one picture.
  EXPECT_EQ(fFile.GetRowPictureCount(0), 1);
  TXlsImgTypes kind = TXlsImgTypes::xli_Unknown;
  // The bytes are still those of the good PNG, so AssignPicture refuses bad data before it gives
  // up the old picture.
  EXPECT_EQ(HandedOut(0, kind), test::kPng3x2);
  EXPECT_EQ(kind, TXlsImgTypes::xli_Png);
}

TEST(PictureFiles, FilesAreReadByTheirFirstBytesAndCheckedWhole) {
  test::TTempDir dir;
  TBytes bmp = {'B', 'M', 0x7E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
  const TBytes dib = test::Dib24(4, 3);
  // A .bmp file is a 14-byte file header followed by the bitmap proper. The expected data are the
  // bitmap alone, as that is the form AddImage takes.
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  struct TCase {
    std::string name;
    TBytes bytes;
    TXlsImgTypes kind;
    TBytes data;
  };
  const std::vector<TCase> cases = {
      {"a.png", test::kPng3x2, TXlsImgTypes::xli_Png, test::kPng3x2},
      {"a.jpg", test::kJpeg5x4, TXlsImgTypes::xli_Jpeg, test::kJpeg5x4},
      {"a.bmp", bmp, TXlsImgTypes::xli_Bmp, dib},
      {"a.wmf", test::WmfFile(0, 0, 10, 10, 1440), TXlsImgTypes::xli_Wmf, test::WmfFile(0, 0, 10, 10, 1440)},
      {"a.emf", test::EmfFile(3, 3), TXlsImgTypes::xli_Emf, test::EmfFile(3, 3)},
  };
  for (const TCase& c : cases) {
    test::WriteFile(dir.File(c.name), c.bytes);
    const TPictureFile file = ReadPictureFile(dir.File(c.name));
    EXPECT_EQ(file.Kind, c.kind) << c.name;
    EXPECT_EQ(file.Data, c.data) << c.name;
  }

  // The messages quote the full path. An empty name yields the folder with its separator, to which
  // the file names are joined below.
  const std::u16string folder = platform::Utf8ToUtf16(dir.File(""));
  test::WriteFile(dir.File("words.txt"), {'w', 'o', 'r', 'd', 's'});
  // The bytes match none of the known kinds, which gets another message than a file that cannot be
  // opened.
  EXPECT_EQ(MessageOf([&] { ReadPictureFile(dir.File("words.txt")); }),
            u"The picture file \"" + folder + u"words.txt\" is not a PNG, JPEG, bitmap or metafile picture");
  EXPECT_EQ(MessageOf([&] { ReadPictureFile(dir.File("none.png")); }),
            u"The picture file \"" + folder + u"none.png\" cannot be read");
  test::WriteFile(dir.File("cut.jpg"), TBytes(test::kJpeg5x4.begin(), test::kJpeg5x4.begin() + 200));
  // A recognised but damaged file is reported with its path and then the message of the data
  // check. The text is compared up to the point where the decoder's own words begin.
  const std::u16string cutJpeg =
      u"The picture file \"" + folder + u"cut.jpg\" cannot be used: The picture is a "
                                 u"damaged JPEG picture: ";
  EXPECT_EQ(MessageOf([&] { ReadPictureFile(dir.File("cut.jpg")); }).substr(0, cutJpeg.size()), cutJpeg);
}

// Damaged copies of whole pictures of every kind, as files and as a
// workbook hands them out: each is read or refused with the engine's
// message, and none crashes.
TEST(PictureBlips, DamagedCopiesOfPicturesAreReadOrRefused) {
  // Five samples are plain picture data; the sixth is a metafile in its stored form, with the
  // 34-byte header and a deflated body.
  const std::vector<std::pair<TXlsImgTypes, TBytes>> samples = {
      {TXlsImgTypes::xli_Png, test::kPng3x2},
      {TXlsImgTypes::xli_Jpeg, test::kJpeg5x4},
      {TXlsImgTypes::xli_Bmp, test::Dib24(5, 3)},
      {TXlsImgTypes::xli_Wmf, test::WmfFile(0, 0, 10, 10, 1440)},
      {TXlsImgTypes::xli_Emf, test::EmfFile(3, 3)},
      {TXlsImgTypes::xli_Emf, StoredMetafile(0, Deflated(test::EmfFile(3, 3)))},
  };
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 random(23);
  // Six samples with 150 copies each make 900, so the closing check asks for more than half to be
  // refused.
  int32_t refused = 0;
  for (const auto& [kind, sample] : samples)
    for (int32_t copy = 0; copy < 150; ++copy) {
      TBytes damaged = sample;
      // The bound is inclusive, hence size - 1. The size is read at each call, and it is never 0
      // here because the one shortening comes after the position is drawn.
      const auto at = [&] { return std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random); };
      switch (copy % 3) {
        case 0:
          // The new length lies between 0 and one less than the old, so the copy is always shorter
          // and may be empty.
          damaged.resize(at());
          break;
        case 1:
          // The mask is 1 to 255 and never 0, so each step really changes the byte it hits.
          for (int32_t k = 0; k < 3; ++k) damaged[at()] ^= static_cast<uint8_t>(1 + random() % 255);
          break;
        default:
          // These two writes can land on a byte that already has the value, so a few copies may
          // come out undamaged.
          damaged[at()] = 0xFF;
          damaged[at()] = 0x00;
          break;
      }
      // Looks at the sample and not at the damaged copy, whose marker byte may be changed or cut
      // off. The size test comes first so that byte 33 exists.
      const bool stored = sample.size() > 34 && sample[33] == 0xFE;
      const std::u16string message = MessageOf([&] {
        // Stored metafiles skip this check, which expects picture data in the form of a file. If
        // it throws, the loading below is not reached, and the copy counts as refused once.
        if (!stored) CheckPictureData(damaged, kind);
        platform::TMemoryStream source;
        // A workbook hands bitmaps out with a 14-byte file header in front, so one is supplied
        // here. The length is given because the text contains zero bytes.
        if (!stored && kind == TXlsImgTypes::xli_Bmp) source.Write("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14);
        source.Write(damaged.data(), damaged.size());
        source.Seek(0);
        TPicture picture;
        LoadPictureFromBlip(source, kind, picture);
      });
      // MessageOf returns this text when nothing was thrown, so any other text means the copy was
      // refused.
      if (message != u"<no exception>") ++refused;
    }
  // Most damage is found; what is not left a readable picture.
  EXPECT_GT(refused, 450);
}

}  // namespace
}  // namespace qm::gridxls
