// The pictures of a sheet: placement of each way of adding one, the kind
// found from the first bytes, saving with the kind's extension, and
// pictures copied from part of a stream.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_images.h"

namespace qm::xlswriter {
namespace {

using testing::PngHeader;

// TXLSImages keeps a list of pictures that come either from a file name or from bytes copied out
// of a stream, and the tests read the entries back as TXLSImage. A file picture keeps just its
// name until its type is asked for, so a missing file shows up at that point and not when it is
// added. A stream picture owns its bytes from the start. The fixture puts a PNG header on disk,
// and Source wraps a picture in extra bytes so that a wrong start or count shows.
class DrawImages : public testing::TWriterFolderTest {
 protected:
  void SetUp() override {
    TWriterFolderTest::SetUp();
    WriteFile(PathOf("p.png"), PngHeader(300, 200));
  }
  // A source stream with AFront bytes before the picture and two after it.
  static platform::TMemoryStream Source(const std::string& APicture, size_t AFront) {
    const std::string Bytes = std::string(AFront, 'x') + APicture + "yy";
    return platform::TMemoryStream(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
  }

  TXLSImages Images{nullptr};
};

TEST_F(DrawImages, EachWayOfAddingPlacesThePicture) {
  const std::string Png = PngHeader(1, 1);
  platform::TMemoryStream Stream = Source(Png, 0);
  Images.Add("a.png", 1, 2);
  Images.AddStretch("b.png", 1, 2, 3, 4);
  Images.AddPx("c.png", 1, 2, 5, 6);
  Images.AddStretchPx("d.png", 1, 2, 5, 6, 70, 80);
  // Start 0 with count 0 copies the whole stream, including the two bytes after the picture. The
  // same stream serves four calls and each must get everything, so the position left by an earlier
  // copy must not matter.
  Images.AddFromStream(Stream, 0, 0, 1, 2);
  Images.AddStretchFromStream(Stream, 0, 0, 1, 2, 3, 4);
  Images.AddFromStreamPx(Stream, 0, 0, 1, 2, 5, 6);
  Images.AddStretchFromStreamPx(Stream, 0, 0, 1, 2, 5, 6, 70, 80);
  // A Right or Bottom of -1 means that no end cell was given, and a Width and Height of 0 that no
  // pixel size was given. An empty File marks the entries made from a stream.
  const struct {
    const char* File;
    int32_t Right, Bottom, OffsetX, OffsetY, Width, Height;
  } Expected[] = {
      {"a.png", -1, -1, 0, 0, 0, 0}, {"b.png", 3, 4, 0, 0, 0, 0}, {"c.png", -1, -1, 5, 6, 0, 0},
      {"d.png", -1, -1, 5, 6, 70, 80}, {"", -1, -1, 0, 0, 0, 0},  {"", 3, 4, 0, 0, 0, 0},
      {"", -1, -1, 5, 6, 0, 0},        {"", -1, -1, 5, 6, 70, 80},
  };
  ASSERT_EQ(Images.Count(), 8);
  for (int I = 0; I < Images.Count(); ++I) {
    SCOPED_TRACE(I);
    const TXLSImage& Image = Images.Item(I);
    const auto& E = Expected[I];
    EXPECT_EQ(Image.FileName(), E.File);
    EXPECT_EQ(Image.LeftColumn(), 1);
    EXPECT_EQ(Image.TopRow(), 2);
    EXPECT_EQ(Image.RightColumn(), E.Right);
    EXPECT_EQ(Image.BottomRow(), E.Bottom);
    EXPECT_EQ(Image.LeftColumnOffsetPx(), E.OffsetX);
    EXPECT_EQ(Image.TopRowOffsetPx(), E.OffsetY);
    EXPECT_EQ(Image.StretchToWidthPx(), E.Width);
    EXPECT_EQ(Image.StretchToHeightPx(), E.Height);
    // Exactly one source is set: an entry with a file name has no ImageData, and one with an empty
    // name must have it.
    EXPECT_EQ(Image.ImageData() != nullptr, E.File[0] == '\0');
    if (Image.ImageData() != nullptr) {
      EXPECT_EQ(testing::BytesOf(*Image.ImageData()), Png + "yy");
    }
  }
  Images.Delete(0);
  EXPECT_EQ(Images.Item(0).FileName(), "b.png");
  // Seven entries with indexes 0-6 remain after the first deletion, so 7 is just past the end and
  // must raise EListError.
  EXPECT_THROW(Images.Delete(7), EListError);
}

TEST_F(DrawImages, FilePictureKnowsItsTypeAndSavesWithItsExtension) {
  Images.Add(PathOf("p.png"), 0, 0);
  TXLSImage& Image = Images.Item(0);
  // The order of these three checks matters: BLIPType stays at 1 until ImageType has looked at the
  // first bytes of the file, and then becomes 6.
  EXPECT_EQ(Image.BLIPType(), 1);
  EXPECT_EQ(Image.ImageType(), TXLSImageType::xlimgPNG);
  EXPECT_EQ(Image.BLIPType(), 6);
  Image.SaveAs(PathOf("copy"), true);
  EXPECT_EQ(ReadFile(PathOf("copy.png")), PngHeader(300, 200));
}

TEST_F(DrawImages, UnknownBytesHaveNoTypeAndMissingFilesSaySo) {
  platform::TMemoryStream Stream = Source("not a picture at all", 0);
  Images.AddFromStream(Stream, 0, 0, 0, 0);
  EXPECT_EQ(Images.Item(0).ImageType(), TXLSImageType::xlimgNone);
  // With no type found there is no extension to add, so the file gets the plain name even though
  // true is passed; the bytes are saved unchanged.
  Images.Item(0).SaveAs(PathOf("unknown"), true);
  EXPECT_EQ(ReadFile(PathOf("unknown")), "not a picture at allyy");

  // Adding a file that does not exist succeeds; the exception comes from ImageType, which has to
  // open it.
  Images.Add(PathOf("missing.png"), 0, 0);
  try {
    Images.Item(1).ImageType();
    ADD_FAILURE() << "a missing file has a type";
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.what()), "Cannot open file \"" + PathOf("missing.png") + "\"");
  }
}

TEST_F(DrawImages, StreamPicturesCopyTheirPartOfTheSource) {
  const std::string Png = PngHeader(4, 4);
  platform::TMemoryStream Stream = Source(Png, 5);
  // Starting at 5 skips the bytes in front, and the exact count leaves out the two behind, so the
  // copy equals the picture alone.
  Images.AddFromStream(Stream, 5, static_cast<int32_t>(Png.size()), 0, 0);
  EXPECT_EQ(testing::BytesOf(*Images.Item(0).ImageData()), Png);
  EXPECT_EQ(Images.Item(0).ImageType(), TXLSImageType::xlimgPNG);

  // One request wants more bytes than the stream holds, one starts before it and one has a
  // negative count. Each must raise the same read error and, as the count afterwards shows, leave
  // no half-made entry in the list.
  const struct {
    int32_t From, Count;
  } Beyond[] = {{5, 1000}, {-1, 4}, {0, -3}};
  for (const auto& Case : Beyond) {
    try {
      Images.AddFromStream(Stream, Case.From, Case.Count, 0, 0);
      ADD_FAILURE() << Case.From << " " << Case.Count << ": copied";
    } catch (const Exception& E) {
      EXPECT_STREQ(E.what(), "Stream read error");
    }
  }
  EXPECT_EQ(Images.Count(), 1);
}

}  // namespace
}  // namespace qm::xlswriter
