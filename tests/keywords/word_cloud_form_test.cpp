// The word-cloud window's work with real drawing: the picture size from
// the printer, a rendered cloud as PNG, its copy as a recording (written
// as SVG), printing to PDF, row details under the pointer, refreshing, and
// the choice of the weight column.
#include "keywords/word_cloud_form.h"

#include <gtest/gtest.h>

#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"
#include "platform/ui/drawing_error.h"
#include "tests/datamodel/fixture_list.h"
#include "tests/platform/ui/library_leak_hints.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::keywords {
namespace {

using platform::TPrinterInfoRec;
using platform::TTextSize;
using platform::testing::CountPixelsOtherThan;

// ---- Picture size ------------------------------------------------------------------

struct TPageCase {
  const char* what;
  // Zero here means the page cannot be converted to inches, so the size must come from the default
  // page and not from a division.
  int32_t units_per_inch;
  platform::TRect page;
  TTextSize pixels;
};

// The page's width and height are divided by the units per inch and multiplied by 96, then
// rounded: 4960 / 600 x 96 = 793.6 gives 794. With margins only the distance between the edges
// counts: (2450 - 100) / 300 x 96 = 752. The last three cases cannot give a usable picture and
// fall back to A4; 2000000 units at 1 per inch would be 192 million pixels wide.
TEST(PictureSizeTest, PrinterPageInScreenPixels) {
  const TTextSize a4{794, 1123};  // 4960 x 7016 at 600 per inch
  const TPageCase cases[] = {
      {"A4 at 600 per inch", 600, {0, 0, 4960, 7016}, a4},
      {"letter at 300 per inch", 300, {0, 0, 2550, 3300}, {816, 1056}},
      {"a page with margins", 300, {100, 100, 2450, 3200}, {752, 992}},
      {"no units per inch: the default printer", 0, {0, 0, 2550, 3300}, a4},
      {"an empty page: the default printer", 300, {0, 0, 0, 3300}, a4},
      {"too large to draw: the default printer", 1, {0, 0, 2000000, 3000}, a4},
  };
  for (const TPageCase& c : cases) {
    TPrinterInfoRec info;
    info.SetUnitsPerInch(c.units_per_inch);
    // The page rectangle is set one edge at a time, numbered 0 left, 1 top, 2 right, 3 bottom; the
    // fixture below uses the same numbers.
    for (int side = 0; side < 4; ++side)
      info.SetPageRect(side, side == 0   ? c.page.Left
                             : side == 1 ? c.page.Top
                             : side == 2 ? c.page.Right
                                         : c.page.Bottom);
    EXPECT_EQ(PictureSizeOfPrinterPage(info), c.pixels) << c.what;
  }
}

// ---- A list to draw ---------------------------------------------------------------

// The fixture list with its words shown in the details and handed to
// clouds, weighted by the "First" column.
class TCloudList : public datamodel::testing::TFixtureList {
public:
  TCloudList() : TFixtureList(true) {}
  // ARow is passed by reference, so the base class runs first and the row it leaves there is the
  // one the numbers and words are read from.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives kind,
                                               bool textOnly) override {
    datamodel::drawgrid_data_rec rec = TFixtureList::DrawgridDataRec(ACol, ARow, kind, textOnly);
    // Headings and cells outside the data keep what the base class gave them; reading an entry for
    // them would use a row that has none.
    if (!rec.in_data || rec.fixed_cell) return rec;
    if (rec.is_numeric) {
      rec.data_kind = rec.decimals ? datamodel::TDataKind::Decimal : datamodel::TDataKind::WholeNumber;
      rec.value = NumericalData(rec.cell_column, ARow);
    } else {
      rec.text = GetAWordAsString(ARow, rec.cell_column);
    }
    return rec;
  }
  // Hands out one row per call and moves the counter on, even past the end, where the empty record
  // tells the cloud to stop. The source number is row + 1, because the cloud keeps 0 for a word
  // without a row.
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override {
    const int32_t row = nextWordCloudNum++;
    if (row < 0 || row >= Count()) return {};
    return {MainWordAsString(row), static_cast<int32_t>(Entry(row).first), row + 1};
  }
};

// Listed from heaviest to lightest: the first gets 53 and each next one 3 less, so the 18th gets
// 53 - 17 x 3 = 2. List order and weight order are therefore the same.
constexpr const char16_t* kCloudWords[] = {u"economy", u"freedom", u"nation",  u"people", u"congress", u"war",
                                      u"peace",   u"tax",     u"america", u"world",  u"future",   u"jobs",
                                      u"health",  u"energy",  u"schools", u"trade",  u"security", u"budget"};

// A small printer page (640 x 480 pixels) and a list of 18 words weighing
// 2 to 53.
class WordCloudFormTest : public ::testing::Test {
protected:
  // The settings go to memory before the printer is changed, and the form is made last because its
  // picture takes its size from the printer stored by then. At 96 units per inch one page unit is
  // one pixel, so 640 x 480 units give 640 x 480 pixels.
  WordCloudFormTest() {
    platform::UseSettingsInMemory();
    TPrinterInfoRec info;
    platform::GetPrinterInfo(info);
    info.SetUnitsPerInch(96);
    info.SetPageRect(2, 640);
    info.SetPageRect(3, 480);
    platform::SetPrinterInfo(info);
    int32_t weight = 53;
    for (const char16_t* w : kCloudWords) {
      list.AddRow(w, static_cast<float>(weight));
      weight -= 3;
    }
    form = std::make_unique<TFormWordCloud>();
  }
  ~WordCloudFormTest() override { platform::UseSettingsInMemory(); }

  void ComputeFromTheList() {
    // Set before each computation, since the form turns it off again once the words are loaded.
    form->ResortAfterLoading = true;
    form->ComputeTheCloud(
        &list, u"Word cloud of test", [this] { return list.GetNextCloudDatum(); }, 2, 53, list.Count());
  }
  // The tests compare with the colour from the stock settings rather than a fixed value, so a
  // change of the defaults needs no change here.
  platform::TColor Background() {
    platform::TColoursAndTypefacesRec colours;
    platform::GetDefaultColoursAndTypefaces(colours);
    return colours.CloudColour(1);
  }

  platform::testing::TScratchFolder folder;
  TCloudList list;
  std::unique_ptr<TFormWordCloud> form;
};

TEST_F(WordCloudFormTest, PictureHasThePrinterPageSize) {
  EXPECT_EQ(form->Image().Width(), 640);
  EXPECT_EQ(form->Image().Height(), 480);
  // Blocks are 4 pixels wide: 640 / 4 = 160.
  EXPECT_EQ(form->cloud().blocks_horiz(), 160);
  EXPECT_EQ(form->cloud().min_freq(), 2);
}

TEST_F(WordCloudFormTest, RenderedCloudIsWrittenAsPng) {
  ComputeFromTheList();
  EXPECT_EQ(form->cloud().WordsPlaced(), 18);
  EXPECT_FALSE(form->ResortAfterLoading);
  EXPECT_EQ(form->Caption, u"Word cloud of test");
  const std::string path = folder.File("cloud.png");
  ASSERT_TRUE(form->Image().SaveToPng(path));
  const platform::TBitmap back = platform::testing::ReadPng(path);
  ASSERT_EQ(back.Width(), 640);
  ASSERT_EQ(back.Height(), 480);
  // The threshold is loose, under 2% of the 307200 pixels, so that it does not depend on the font
  // used to draw the words.
  EXPECT_GT(CountPixelsOtherThan(back, Background()), 5000) << "words drawn on the background";
}

TEST_F(WordCloudFormTest, SameWordsGiveTheSamePicture) {
  ComputeFromTheList();
  platform::TBitmap first;
  // The first picture is copied out before the second computation, which draws on the same image.
  ASSERT_TRUE(CopyCanvasRectToBitmap(form->Image().Canvas(), 0, 0, 640, 480, first));
  ComputeFromTheList();
  platform::TBitmap second;
  ASSERT_TRUE(CopyCanvasRectToBitmap(form->Image().Canvas(), 0, 0, 640, 480, second));
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(first.Pixel(x, y), second.Pixel(x, y)) << x << "," << y;
}

TEST_F(WordCloudFormTest, SettingsChooseShapeOrientationAndColours) {
  // The form already exists when these settings are stored, so the test also shows that they are
  // read when the cloud is computed and not only when the form is made.
  platform::TWordCloudSettingsRec settings;
  settings.SetBackgroundShape(2);
  settings.SetAlternateVertical(true);
  platform::SetWordCloudSettings(settings);
  ComputeFromTheList();
  EXPECT_EQ(form->cloud().background, TCloudShape::rounded_rectangle);
  EXPECT_TRUE(form->cloud().words_alternately_vertical);
  EXPECT_EQ(form->cloud().scrollbox_background_colour, Background());
  EXPECT_GT(form->cloud().WordsPlaced(), 0);
}

// Out of the box a cloud reads as dark words on white, and a highlighted
// word stands out from the background.
TEST_F(WordCloudFormTest, DefaultColoursAreDarkWordsOnWhite) {
  // Perceived brightness from 0 to 255 with the usual weights for red, green and blue. White is
  // 255, so a difference above 150 means that the words are darker than 105.
  const auto luminance = [](platform::TColor c) {
    return 0.299 * platform::RedOf(c) + 0.587 * platform::GreenOf(c) + 0.114 * platform::BlueOf(c);
  };
  ComputeFromTheList();
  const TWordCloud& cloud = form->cloud();
  EXPECT_EQ(cloud.scrollbox_background_colour, platform::clWhite);
  EXPECT_GT(luminance(cloud.scrollbox_background_colour) - luminance(cloud.wordcolour), 150.0);
  EXPECT_NE(cloud.shapefillcolour, cloud.scrollbox_background_colour);
  platform::TBitmap corner;
  ASSERT_TRUE(CopyCanvasRectToBitmap(form->Image().Canvas(), 8, 8, 1, 1, corner));
  EXPECT_EQ(corner.Pixel(0, 0), platform::clWhite);
}

TEST_F(WordCloudFormTest, PointerShowsTheDetailsOfTheWordsRow) {
  ComputeFromTheList();
  // The heaviest word is placed first and takes the centre of the 640 x 480 picture, which is why
  // this point belongs to "economy".
  form->GvScrollBox1MouseMove(320, 240);  // the heaviest word, in the middle
  ASSERT_FALSE(form->DetailLines.empty());
  EXPECT_EQ(form->DetailLines[0], u"Word: economy");
  EXPECT_EQ(form->DetailLines[1], u"First: 53");
  // A point without a word must empty the details, or those of the last word would stay on show.
  form->GvScrollBox1MouseMove(2, 2);
  EXPECT_TRUE(form->DetailLines.empty());
}

TEST_F(WordCloudFormTest, RefreshDrawsTheSameWordsInListOrder) {
  ComputeFromTheList();
  // Sorting is off again after the first computation, so this pass takes the words as the list
  // gives them. They come in falling weight already, and the range stays 2 to 53.
  form->GvGlowButtonRefreshClick();
  EXPECT_EQ(form->cloud().WordsPlaced(), 18);
  EXPECT_EQ(form->cloud().min_freq(), 2);
  EXPECT_EQ(form->cloud().max_freq(), 53);
}

TEST_F(WordCloudFormTest, CopyIsARecordingThatWritesAsSvg) {
  ComputeFromTheList();
  // Highlights a word first, so that the copy has something to remove; without this step the check
  // of saved_rect would prove nothing.
  form->GvScrollBox1MouseMove(320, 240);
  const std::string path = folder.File("cloud.svg");
  bool copied = false;
  // Takes the place of the clipboard. The flag stays false both when the handler is not called and
  // when the SVG cannot be written.
  form->OnCopyToClipboard = [&](const platform::TMetafile& wmf) {
    EXPECT_EQ(wmf.Width(), 640);
    copied = wmf.SaveToSvg(path);
  };
  form->GvGlowButtonCopyClick();
  ASSERT_TRUE(copied);
  EXPECT_EQ(form->cloud().saved_rect().Left, TWordCloud::kNothingHighlighted) << "copied without the highlight";
  const platform::testing::TCommandResult parsed = platform::testing::ParseSvg(path);
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  EXPECT_EQ(parsed.output, "svg 640pt 480pt\n");
}

TEST_F(WordCloudFormTest, PrintFillsAPdfPage) {
  ComputeFromTheList();
  const std::string path = folder.File("cloud.pdf");
  platform::TPrinter printer;
  printer.SetFileName(path);
  form->GvGlowButtonPrintClick(printer);
  // The document must be closed before pdfinfo opens it. This check stands before the skip, so it
  // also runs where the tool is not installed.
  EXPECT_FALSE(printer.Printing());
  if (!platform::testing::ToolAvailable("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const platform::testing::TCommandResult info = platform::testing::RunCommand("pdfinfo '" + path + "'");
  ASSERT_EQ(info.status, 0) << info.output;
  // PDF sizes are in points, 72 per inch: 640 / 96 x 72 = 480 and 480 / 96 x 72 = 360.
  EXPECT_NE(info.output.find("480 x 360 pts"), std::string::npos) << info.output;
}

TEST_F(WordCloudFormTest, FailedPrintIsAbortedAndRaised) {
  ComputeFromTheList();
  platform::TPrinter printer;
  // The folder "missing" is never created, so the file cannot be opened. The error has to reach
  // the caller, and the print job has to be ended first, or Printing() would stay true.
  printer.SetFileName(folder.File("missing/cloud.pdf"));
  EXPECT_THROW(form->GvGlowButtonPrintClick(printer), platform::EDrawingError);
  EXPECT_FALSE(printer.Printing());
}
}  // namespace
}  // namespace qm::keywords
