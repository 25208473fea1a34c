// What the drawing layer writes: PNG pictures, recordings as SVG, and
// printed pages as PDF, each read back by an outside reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/drawing_error.h"
#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/ui/printer.h"
#include "tests/platform/ui/library_leak_hints.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform {
namespace {

using testing::CountPixelsOtherThan;
using testing::ReadPng;
using testing::TScratchFolder;

// The tests write a picture, a recording or a print job and then read the result back, either as
// pixels or through a separate program. Most start from the same picture, white with one blue
// block, which ImageToMetafile can turn into a recording that plays onto another canvas or a
// printed page. A print job runs from BeginDoc through drawing to EndDoc or Abort, and its results
// and errors are checked after it ends.
constexpr TColor kBlue = 0xFF0000;

// The string is cut to the bytes actually read, so a short file gives fewer than n and a missing
// one gives an empty string. The comparison then fails cleanly.
std::string FileStart(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

class OutputTest : public ::testing::Test {
protected:
  OutputTest() {
    image.Canvas().Brush.Color = kBlue;
    // The block covers columns 10 to 29 and rows 10 to 19. The pixel positions and the count of 20
    // x 10 in the tests come from this.
    image.Canvas().FillRect({10, 10, 30, 20});
  }
  // What the recording draws into a new picture of width x height.
  static TBitmap Replayed(const TMetafile& wmf, int32_t width, int32_t height) {
    TImage replay(width, height);
    PlayEnhMetaFile(replay.Canvas(), wmf, {0, 0, width, height});
    TBitmap back;
    EXPECT_TRUE(CopyCanvasRectToBitmap(replay.Canvas(), 0, 0, width, height, back));
    return back;
  }
  TScratchFolder folder;
  TImage image{64, 48};
};

TEST_F(OutputTest, PngReadsBackPixelForPixel) {
  const std::string path = folder.File("picture.png");
  ASSERT_TRUE(image.SaveToPng(path));
  const TBitmap back = ReadPng(path);
  ASSERT_EQ(back.Width(), 64);
  ASSERT_EQ(back.Height(), 48);
  EXPECT_EQ(back.Pixel(10, 10), kBlue);
  EXPECT_EQ(back.Pixel(30, 20), clWhite);
  EXPECT_EQ(CountPixelsOtherThan(back, clWhite), 20 * 10);
}

TEST_F(OutputTest, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(image.SaveToPng(folder.File("missing/folder/picture.png")));
  // The recording is a temporary, which lives until the end of this whole statement and so through
  // the save.
  EXPECT_FALSE(ImageToMetafile(image)->SaveToSvg(folder.File("missing/folder/picture.svg")));
}

TEST_F(OutputTest, RecordingKeepsThePictureAsItWas) {
  const std::unique_ptr<TMetafile> wmf = ImageToMetafile(image);
  image.Canvas().Brush.Color = clRed;
  // The picture is painted over after it was recorded. The blue block can still be replayed only
  // if the recording doesn't refer to the live picture.
  image.Canvas().FillRect({0, 0, 64, 48});
  const TBitmap back = Replayed(*wmf, 64, 48);
  EXPECT_EQ(back.Pixel(15, 15), kBlue);
  EXPECT_EQ(back.Pixel(40, 40), clWhite);
}

TEST_F(OutputTest, RecordingPlaysScaledIntoTheRectangle) {
  // Twice the size puts the block at columns 20 to 59 and rows 20 to 39. The points checked lie a
  // little away from its edges, where scaling may blend colours.
  const TBitmap back = Replayed(*ImageToMetafile(image), 128, 96);
  EXPECT_EQ(back.Pixel(22, 22), kBlue);
  EXPECT_EQ(back.Pixel(58, 38), kBlue);
  EXPECT_EQ(back.Pixel(64, 44), clWhite);
}

TEST_F(OutputTest, SvgOfARecordingParses) {
  TMetafile wmf(200, 100);
  wmf.Canvas().Font.Size = 20;
  wmf.Canvas().Brush.Style = TBrushStyle::bsClear;
  wmf.Canvas().TextOut(10, 10, u" cloud ");
  wmf.Canvas().Ellipse({5, 5, 195, 95});
  const std::string path = folder.File("recording.svg");
  ASSERT_TRUE(wmf.SaveToSvg(path));
  const testing::TCommandResult parsed = testing::ParseSvg(path);
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  // The recording's 200 x 100 units come out as the same number of points.
  EXPECT_EQ(parsed.output, "svg 200pt 100pt\n");
}

TEST_F(OutputTest, PrintedRecordingIsAPdfPageOfThePrinterSize) {
  const std::string path = folder.File("printed.pdf");
  TPrinter printer;
  printer.SetFileName(path);
  printer.SetPage(600, {0, 0, 4960, 7016});
  printer.BeginDoc();
  EXPECT_EQ(GetDeviceCaps(printer.Canvas(), TDeviceCap::LOGPIXELSX), 600);
  // The 64 x 48 picture is stretched over the whole page, as the page rectangle is the target.
  PlayEnhMetaFile(printer.Canvas(), *ImageToMetafile(image), printer.PageRect());
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(FileStart(path, 5), "%PDF-");
  // Skipping returns from the test here, but the checks above have already run and would still be
  // reported if they failed.
  if (!testing::ToolAvailable("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const testing::TCommandResult info = testing::RunCommand("pdfinfo '" + path + "'");
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages: +1\n"))) << info.output;
  // 4960 x 7016 at 600 per inch is A4: 595.2 x 841.92 points.
  EXPECT_NE(info.output.find("595.2 x 841.92 pts"), std::string::npos) << info.output;
}

TEST_F(OutputTest, AbortedPrintWritesNothing) {
  const std::string path = folder.File("aborted.pdf");
  TPrinter printer;
  printer.SetFileName(path);
  printer.BeginDoc();
  // The second start is refused without ending the first job, whose canvas is still drawn on
  // below.
  EXPECT_THROW(printer.BeginDoc(), EDrawingError);
  printer.Canvas().Rectangle({0, 0, 10, 10});
  printer.Abort();
  EXPECT_FALSE(std::filesystem::exists(path));
  // With the job gone there is no page to draw on and nothing to end, so both calls throw.
  EXPECT_THROW(printer.Canvas(), EDrawingError);
  EXPECT_THROW(printer.EndDoc(), EDrawingError);
}

// A print dialog that prints the pages itself takes the next job's pages
// in place of the file, once; a destination that fails fails the job.
TEST_F(OutputTest, ADestinationTakesTheNextJobsPagesInPlaceOfTheFile) {
  const std::string path = folder.File("not-written.pdf");
  TPrinter printer;
  printer.SetFileName(path);
  printer.SetPage(600, {0, 0, 4960, 7016});
  // Declared before the destination that captures it by reference, and filled with one width and
  // height for each page.
  std::vector<std::pair<double, double>> taken;
  printer.SetPagesDestination([&](const std::vector<cairo_surface_t*>& pages, double width, double height,
                                  std::string&) {
    for (cairo_surface_t* page : pages) {
      double x, y, w, h;
      // A recording surface reports the area its drawing covers, which has no width if nothing was
      // drawn.
      cairo_recording_surface_ink_extents(page, &x, &y, &w, &h);
      EXPECT_GT(w, 0) << "a page with nothing drawn";
    }
    taken.assign(pages.size(), {width, height});
    return true;
  });
  printer.BeginDoc();
  printer.Canvas().Rectangle({0, 0, 600, 600});
  printer.NewPage();
  printer.Canvas().Rectangle({0, 0, 1200, 600});
  printer.EndDoc();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_NEAR(taken[0].first, 595.2, 0.01);
  EXPECT_NEAR(taken[0].second, 841.92, 0.01);
  EXPECT_FALSE(std::filesystem::exists(path));

  // No destination is set again, so this job shows that the first one was used up. A job without
  // any drawing still writes a file.
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_EQ(FileStart(path, 5), "%PDF-") << "the next job goes to the file again";

  printer.SetPagesDestination([](const std::vector<cairo_surface_t*>&, double, double, std::string& error) {
    error = "the printer is offline";
    return false;
  });
  printer.BeginDoc();
  try {
    // EndDoc has to throw with the destination's own text. The catch is written out because
    // EXPECT_THROW would check only the type.
    printer.EndDoc();
    ADD_FAILURE() << "a failed destination was taken as printed";
  } catch (const EDrawingError& e) {
    EXPECT_STREQ(e.what(), "the printer is offline");
  }
  // A failed job is over as well, and the printer doesn't stay in the printing state.
  EXPECT_FALSE(printer.Printing());
}

TEST(PrinterPageTest, RefusesAnUnusablePage) {
  TPrinter printer;
  // A resolution of zero is refused here, and so is a page without width in the next line.
  EXPECT_THROW(printer.SetPage(0, {0, 0, 10, 10}), EDrawingError);
  EXPECT_THROW(printer.SetPage(600, {0, 0, 0, 10}), EDrawingError);
}

TEST(PrinterPageTest, UnwritableFileFailsAtEndDoc) {
  TPrinter printer;
  printer.SetFileName("/nonexistent-folder/printed.pdf");
  // Starting the job doesn't touch the file, so a path that can't be written shows up only when
  // EndDoc writes the pages.
  printer.BeginDoc();
  EXPECT_THROW(printer.EndDoc(), EDrawingError);
  EXPECT_FALSE(printer.Printing());
}

}  // namespace
}  // namespace qm::platform
