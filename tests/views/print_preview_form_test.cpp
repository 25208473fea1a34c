// The print-preview window: the zoom entries and typed zooms, header and
// footer switches, orientation, the commands it sends to the grid, the
// page drawn at the zoom, and the limits of dragging the page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rt/files.h"
#include "platform/rt/utf.h"
#include "platform/ui/print_dialog.h"
#include "platform/window/application.h"
#include "platform/window/auto_layout.h"
#include "platform/window/keys.h"
#include "platform/window/screen.h"
#include "tests/views/picture_pixels.h"
#include "views/place_beside.h"
#include "views/printing_images.h"

#include "views/print_preview_form.h"

namespace qm::views {
namespace {

class TRecordingHandler final : public TBaseHandler {
public:
  void HandleCommand(int32_t number) override { commands.push_back(number); }
  std::vector<int32_t> commands;
};

class PrintPreviewFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    TQMFormPrintPreview::SetZoom(50);
    TQMFormPrintPreview::LastBounds() = {};
  }
  void TearDown() override {
    TQMFormPrintPreview::SetZoom(50);
    TQMFormPrintPreview::LastBounds() = {};
    TQMFormPrintPreview::KeepPlaceIn({});
    platform::SetPrinterOrientation(platform::TPaperOrientation::Portrait);
  }

  std::unique_ptr<TQMFormPrintPreview> Shown() {
    auto form = std::make_unique<TQMFormPrintPreview>(rec, [this](const TQMPrinter_rec&) { ++changes; });
    form->CellHandler = &handler;
    form->FormShow();
    return form;
  }

  TQMPrinter_rec rec = DefaultPrinterRec();
  TRecordingHandler handler;
  int changes = 0;
};

TEST_F(PrintPreviewFormTest, TheZoomEntryChosenIsTheLastWithinFivePerCent) {
  struct Case {
    int32_t zoom;
    std::u16string entry;
  };
  for (const Case& c : {Case{50, u"50%"}, Case{57, u"60%"}, Case{12, u"100%"}, Case{150, u"150%"}}) {
    TQMFormPrintPreview::SetZoom(c.zoom);
    TQMFormPrintPreview form(rec, {});
    EXPECT_EQ(form.ComboBoxZoom.Text(), c.entry) << c.zoom;
    EXPECT_EQ(form.ComboBoxZoom.Items[0], u"Fit to page");
    EXPECT_EQ(form.ComboBoxZoom.Items.Count(), 15);
  }
}

TEST_F(PrintPreviewFormTest, ATypedZoomTakesItsPlaceAmongTheEntries) {
  auto form = Shown();
  form->ComboBoxZoom.SetText(u"75");
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), 75);
  const int at = form->ComboBoxZoom.Items.IndexOf(u"75%");
  ASSERT_GT(at, 0);
  EXPECT_EQ(form->ComboBoxZoom.Items[at - 1], u"70%");
  EXPECT_EQ(form->ComboBoxZoom.Items[at + 1], u"80%");

  form->ComboBoxZoom.SetText(u"200");
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), 200);
  EXPECT_EQ(form->ComboBoxZoom.Items.IndexOf(u"200%"), -1);

  form->ToolButtonFitToPageClick();
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), form->PageFitsScrollboxPercent());
  form->ToolButtonZoom100Click();
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), 100);
}

TEST_F(PrintPreviewFormTest, HeaderAndFooterAreShownOnlyWithText) {
  auto form = Shown();
  form->EditHeader.SetText(u"");
  form->CheckBoxHeader.SetChecked(true);  // its click stores the settings
  EXPECT_FALSE(rec.HeaderShown());

  form->EditHeader.SetText(u"Key words of <date>");
  uint16_t enter = platform::VK_RETURN;
  form->EditHeader.KeyDown(enter, {});
  EXPECT_TRUE(rec.HeaderShown());
  EXPECT_EQ(rec.HeaderText(), u"Key words of <date>");

  form->EditFooter.SetText(u"");
  enter = platform::VK_RETURN;
  form->EditFooter.KeyDown(enter, {});
  EXPECT_FALSE(rec.FooterShown());
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(handler.commands, (std::vector<int32_t>{kPreviewRedraw, kPreviewRedraw, kPreviewRedraw}));
}

TEST_F(PrintPreviewFormTest, NothingIsSentBeforeTheFirstShowing) {
  TQMFormPrintPreview form(rec, {});
  form.CellHandler = &handler;
  form.ToolButtonPortraitOrLandscapeClick(true);
  EXPECT_TRUE(handler.commands.empty());
  form.FormShow();
  form.ToolButtonNextPageClick();
  form.ToolButtonLastPageClick();
  form.ToolButtonPrintClick();
  EXPECT_EQ(handler.commands, (std::vector<int32_t>{kPreviewNextPage, kPreviewPreviousPage, kPreviewPrint}));
}

TEST_F(PrintPreviewFormTest, LandscapeTurnsThePageAndNamesItInTheCaption) {
  auto form = Shown();
  form->PrinterName = u"PDF";
  form->ToolButtonPortraitOrLandscapeClick(true);
  EXPECT_EQ(rec.PageWidthMm(), 297);
  EXPECT_EQ(rec.PageHeightMm(), 210);
  EXPECT_EQ(form->PrinterAndOrientation(), u"PDF, Landscape");
  form->PrinterName.clear();
  EXPECT_EQ(form->PrinterAndOrientation(), u"Landscape") << "no printer's name: no comma before the orientation";
  form->ToolButtonMonochromeClick();
  EXPECT_FALSE(rec.InColour());
}

TEST_F(PrintPreviewFormTest, ThePageIsDrawnAtTheZoomAndDraggedOnlyWithinTheScrollBox) {
  auto form = Shown();
  EXPECT_EQ(form->ShowTheMetafile(), nullptr);
  form->KeepPage(BlankPreviewPage(rec));
  ASSERT_TRUE(form->AnythingToShow());
  TQMFormPrintPreview::SetZoom(200);
  const auto image = form->ShowTheMetafile();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 2 * BlankPreviewPage(rec)->Width());
  const int32_t LX = form->ScrollBox.Width() - image->Width();

  form->MMouseDown(100, 100);
  form->MMouseMove(true, 150, 130);  // right and down: nothing
  EXPECT_EQ(form->ImageLeft(), 0);
  EXPECT_EQ(form->ImageTop(), 0);
  form->MMouseMove(true, 40, 100);
  EXPECT_EQ(form->ImageLeft(), -60);
  form->MMouseMove(false, 0, 100);  // no button held
  EXPECT_EQ(form->ImageLeft(), -60);
  form->MMouseDown(0, 0);
  form->MMouseMove(true, LX + 60, 0);  // exactly to the far edge: refused
  EXPECT_EQ(form->ImageLeft(), -60);
  form->MMouseMove(true, LX + 61, 0);
  EXPECT_EQ(form->ImageLeft(), LX + 1);
}

// The page view's mouse is from its own top left, which stays where it is
// while the page under it moves: each step of a drag moves the page by as
// much as the mouse, and only while the left button is held.
TEST_F(PrintPreviewFormTest, ThePageFollowsTheMouseDraggingItInThePageView) {
  auto form = Shown();
  form->KeepPage(BlankPreviewPage(rec));
  TQMFormPrintPreview::SetZoom(200);
  ASSERT_NE(form->ShowTheMetafile(), nullptr);
  using platform::TMouseButton;
  form->PageView.MouseDown(TMouseButton::mbLeft, 0, 200, 200);
  for (const int32_t x : {190, 180, 150}) {
    form->PageView.MouseMove(0, x, 200);
    EXPECT_EQ(form->ImageLeft(), x - 200);
  }
  form->PageView.MouseMove(0, 150, 170);
  EXPECT_EQ(form->ImageTop(), -30);
  form->PageView.MouseUp(TMouseButton::mbLeft, 0, 150, 170);
  form->PageView.MouseMove(0, 100, 100);
  EXPECT_EQ(form->ImageLeft(), -50) << "moved without the button held";
  form->PageView.MouseDown(TMouseButton::mbRight, 0, 100, 100);
  form->PageView.MouseMove(0, 50, 100);
  EXPECT_EQ(form->ImageLeft(), -50) << "moved by the right button";
}

// The nine buttons and the zoom box stand in one row above the pages, each
// as wide as it needs; the page fills the preview page.
TEST_F(PrintPreviewFormTest, ItsButtonsStandInARowAboveThePagesThatFillTheRest) {
  auto form = Shown();
  const std::vector<const platform::TControl*> row = {
      &form->ToolButtonZoom100,  &form->ToolButtonFitToPage, &form->ComboBoxZoom,
      &form->ToolButtonLastPage, &form->ToolButtonNextPage,  &form->ToolButtonPrint,
      &form->ToolButtonPortrait, &form->ToolButtonLandscape, &form->ToolButtonMonochrome,
      &form->ToolButtonHelp};
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_GE(row[i]->Width(), platform::NaturalSize(const_cast<platform::TControl&>(*row[i])).cx) << i;
    EXPECT_LE(row[i]->Top() + row[i]->Height(), form->GvPageControl1.Top()) << i;
    if (i > 0) {
      EXPECT_GE(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width()) << i;
    }
  }
  EXPECT_LE(row.back()->Left() + row.back()->Width(), form->Width());
  form->SetBounds(0, 0, 700, 500);
  EXPECT_EQ(form->GvPageControl1.Width(), 700);
  EXPECT_EQ(form->GvPageControl1.Top() + form->GvPageControl1.Height(), 500);
  EXPECT_EQ(form->ScrollBox.Width(), form->PagePreview.Width());
  EXPECT_EQ(form->ScrollBox.Height(), form->PagePreview.Height());
  EXPECT_EQ(form->PageView.Width(), form->ScrollBox.Width());
  EXPECT_EQ(form->PageView.Height(), form->ScrollBox.Height());
  // The header and footer each in their group, beside their "Show".
  for (const platform::TPanel* group : {&form->GroupHeader, &form->GroupFooter}) {
    EXPECT_EQ(group->Parent(), &form->PageHeaderFooter);
    EXPECT_LE(group->Left() + group->Width(), 700);
  }
  EXPECT_EQ(form->GroupHeader.Caption, u"Header");
  EXPECT_EQ(form->GroupFooter.Caption, u"Footer");
  EXPECT_EQ(form->PageHeaderFooter.Caption, u"header && footer");
}

// Each button has its hint and its picture of the printing image list,
// and a click does what its hint says.
TEST_F(PrintPreviewFormTest, EachButtonDoesWhatItsHintSays) {
  auto form = Shown();
  form->KeepPage(BlankPreviewPage(rec));
  struct TButtonCase {
    TGlowButton* button;
    const char16_t* hint;
    std::vector<int32_t> commands;
  };
  const std::vector<TButtonCase> cases = {
      {&form->ToolButtonNextPage, u"forward 1 page", {kPreviewNextPage}},
      {&form->ToolButtonLastPage, u"back 1 page", {kPreviewPreviousPage}},
      {&form->ToolButtonPrint, u"print", {kPreviewPrint}},
      {&form->ToolButtonHelp, u"help", {kPrintPreviewHelpContext}},
      {&form->ToolButtonLandscape, u"landscape", {kPreviewRedraw}},
      {&form->ToolButtonPortrait, u"portrait", {kPreviewRedraw}},
      {&form->ToolButtonMonochrome, u"monochrome or colour", {kPreviewRedraw}},
      {&form->ToolButtonZoom100, u"100%", {}},
      {&form->ToolButtonFitToPage, u"fit to page", {}},
  };
  std::vector<int32_t> images;
  for (const TButtonCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.hint));
    handler.commands.clear();
    EXPECT_EQ(c.button->Hint, c.hint);
    EXPECT_TRUE(c.button->ShowHint);
    EXPECT_FALSE(c.button->Name.empty());
    images.push_back(c.button->ImageIndex);
    c.button->Click();
    EXPECT_EQ(handler.commands, c.commands);
  }
  std::sort(images.begin(), images.end());
  EXPECT_EQ(std::adjacent_find(images.begin(), images.end()), images.end()) << "two buttons show one picture";
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), form->PageFitsScrollboxPercent()) << "fit to page, clicked last";
  form->ToolButtonZoom100.Click();
  EXPECT_EQ(TQMFormPrintPreview::Zoom(), 100);
}

TEST_F(PrintPreviewFormTest, TheColourButtonShowsWhetherThePageIsPrintedInColour) {
  rec.SetInColour(true);
  auto form = Shown();
  EXPECT_EQ(form->ToolButtonMonochrome.ImageIndex, TQMFormPrintPreview::kColourImage);
  form->ToolButtonMonochrome.Click();
  EXPECT_FALSE(rec.InColour());
  EXPECT_EQ(form->ToolButtonMonochrome.ImageIndex, TQMFormPrintPreview::kMonochromeImage);
  EXPECT_EQ(changes, 1);
}

// How many pixels of the area are of a strong hue (red, green or blue
// well above the others), as the colour picture's inks are and no grey is.
int32_t ColouredPixels(platform::TImage& image, const platform::TRect& area) {
  const platform::TBitmap pixels = testing::PixelsOf(image);
  int32_t coloured = 0;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x) {
      const platform::TColor c = pixels.Pixel(x, y);
      const int32_t high = std::max({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
      const int32_t low = std::min({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
      coloured += high - low > 80;
    }
  return coloured;
}

// The buttons show their pictures, not their captions: each its own, and
// the colour button's in colour only while the page is printed in colour.
TEST_F(PrintPreviewFormTest, TheButtonsShowTheirPicturesAndTheColourButtonTheColourState) {
  std::vector<std::vector<platform::TColor>> drawn;
  for (int32_t index = 0; index < PrintingImages().Count(); ++index) {
    platform::TImage image(kPrintingImageSize, kPrintingImageSize);
    image.Canvas().PlayMetafile(*PrintingImages().Picture(index), {0, 0, kPrintingImageSize, kPrintingImageSize});
    const platform::TBitmap pixels = testing::PixelsOf(image);
    drawn.emplace_back();
    for (int32_t y = 0; y < kPrintingImageSize; ++y)
      for (int32_t x = 0; x < kPrintingImageSize; ++x) drawn.back().push_back(pixels.Pixel(x, y));
  }
  ASSERT_EQ(drawn.size(), 10u);
  for (std::size_t a = 0; a < drawn.size(); ++a)
    for (std::size_t b = a + 1; b < drawn.size(); ++b) EXPECT_NE(drawn[a], drawn[b]) << a << " and " << b;

  rec.SetInColour(true);
  auto form = Shown();
  for (const TGlowButton* button : {&form->ToolButtonZoom100, &form->ToolButtonFitToPage, &form->ToolButtonLastPage,
                                    &form->ToolButtonNextPage, &form->ToolButtonPrint, &form->ToolButtonPortrait,
                                    &form->ToolButtonLandscape, &form->ToolButtonMonochrome, &form->ToolButtonHelp})
    EXPECT_EQ(button->Glyph(), PrintingImages().Picture(button->ImageIndex)) << button->Name;
  const platform::TRect colour_button = form->ToolButtonMonochrome.BoundsRect();
  EXPECT_GT(ColouredPixels(*form->PaintToImage(), colour_button), 20) << "no inks in colour";
  form->ToolButtonMonochrome.Click();
  EXPECT_EQ(ColouredPixels(*form->PaintToImage(), colour_button), 0) << "inks in colour while printing in grey";
}

// The orientation chosen is the printer's too, so that its dialog starts
// with the paper turned as the pages are cut.
TEST_F(PrintPreviewFormTest, TheOrientationChosenReachesThePrinter) {
  auto form = Shown();
  form->ToolButtonLandscape.Click();
  EXPECT_EQ(platform::PrinterOrientation(), platform::TPaperOrientation::Landscape);
  EXPECT_TRUE(rec.Landscape());
  form->ToolButtonPortrait.Click();
  EXPECT_EQ(platform::PrinterOrientation(), platform::TPaperOrientation::Portrait);
  EXPECT_FALSE(rec.Landscape());
}

// Page Down and Page Up turn the page, Ctrl+P prints and Escape closes;
// on the header and footer page the keys are the edits'.
TEST_F(PrintPreviewFormTest, ItsKeysTurnThePagePrintAndClose) {
  platform::TApplication application;
  auto form = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  form->CellHandler = &handler;
  form->Show();
  handler.commands.clear();  // the page drawn on showing
  for (const uint16_t key : {platform::VK_NEXT, platform::VK_NEXT, platform::VK_PRIOR})
    EXPECT_TRUE(form->DispatchKeyDown(key, 0));
  EXPECT_TRUE(form->DispatchKeyDown('P', platform::ssCtrl));
  EXPECT_EQ(handler.commands, (std::vector<int32_t>{kPreviewNextPage, kPreviewNextPage, kPreviewPreviousPage,
                                                    kPreviewPrint}));
  handler.commands.clear();
  form->GvPageControl1.ClickTab(form->PageHeaderFooter.PageIndex());
  form->EditHeader.SetFocus();
  form->DispatchKeyDown(platform::VK_NEXT, 0);
  EXPECT_TRUE(handler.commands.empty());
  form->GvPageControl1.ClickTab(form->PagePreview.PageIndex());
  EXPECT_TRUE(form->DispatchKeyDown(platform::VK_ESCAPE, 0));
  EXPECT_FALSE(form->Visible);
}

// Leaving the header and footer page stores what it shows.
TEST_F(PrintPreviewFormTest, LeavingTheHeaderAndFooterPageStoresThem) {
  SetFooter(u"", rec);
  rec.SetFooterShown(false);
  auto form = Shown();
  form->GvPageControl1.ClickTab(form->PageHeaderFooter.PageIndex());
  form->CheckBoxFooter.SetChecked(true);
  form->EditFooter.SetText(u"page <page number>");
  EXPECT_FALSE(rec.FooterShown()) << "shown without its text";
  handler.commands.clear();
  form->GvPageControl1.ClickTab(form->PagePreview.PageIndex());
  EXPECT_TRUE(rec.FooterShown());
  EXPECT_EQ(rec.FooterText(), u"page <page number>");
  EXPECT_FALSE(handler.commands.empty());
}

// The first preview shown stands beside the main window; every later one
// where the last stood when it was closed or destroyed.
TEST_F(PrintPreviewFormTest, FirstBesideTheMainWindowThenWhereTheLastOneWasLeft) {
  platform::TApplication application;
  platform::TForm& main_window = application.CreateForm<platform::TForm>();
  main_window.SetBounds(1520, 200, 400, 300);
  main_window.Show();

  auto first = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  const TFormPlace beside =
      PlaceBeside(main_window.BoundsRect(), platform::Screen().WorkAreaRect(), first->Width(), first->Height());
  first->Show();
  EXPECT_EQ(first->Position, platform::TPosition::poDesigned) << "a screen would centre it";
  EXPECT_EQ(first->Left(), beside.Left);
  EXPECT_EQ(first->Top(), beside.Top);
  first->SetBounds(40, 50, 640, 400);
  first->Close();

  auto second = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  second->Show();
  EXPECT_EQ(second->BoundsRect(), (platform::TRect{40, 50, 680, 450}));
  second->SetBounds(60, 70, 660, 410);
  second.reset();
  auto third = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  third->Show();
  EXPECT_EQ(third->BoundsRect(), (platform::TRect{60, 70, 720, 480}));
  third->Hide();
  main_window.Hide();
}

// The place is kept in the settings file too: the next run's first
// preview stands where this run's last was left, unless that place is off
// the screen, when it stands beside the main window as at first.
TEST_F(PrintPreviewFormTest, ThePlaceLeftIsTakenUpAgainInTheNextRun) {
  const std::string file = platform::PrivateTempFolder() + "/print_preview_place_" + std::to_string(getpid()) + ".ini";
  std::filesystem::remove(file);
  TQMFormPrintPreview::KeepPlaceIn(file);
  platform::TApplication application;
  platform::TForm& main_window = application.CreateForm<platform::TForm>();
  main_window.SetBounds(300, 200, 400, 300);
  main_window.Show();
  {
    TQMFormPrintPreview first(rec, nullptr);
    first.Show();
    first.SetBounds(40, 50, 640, 400);
    first.Close();
  }
  TQMFormPrintPreview::LastBounds() = {};  // the program started again
  {
    TQMFormPrintPreview again(rec, nullptr);
    again.Show();
    EXPECT_EQ(again.BoundsRect(), (platform::TRect{40, 50, 680, 450}));
    again.SetBounds(-5000, -5000, 640, 400);
    again.Close();
  }
  TQMFormPrintPreview::LastBounds() = {};
  TQMFormPrintPreview off_screen(rec, nullptr);
  const TFormPlace beside = PlaceBeside(main_window.BoundsRect(), platform::Screen().WorkAreaRect(),
                                        off_screen.Width(), off_screen.Height());
  off_screen.Show();
  EXPECT_EQ(off_screen.Left(), beside.Left);
  EXPECT_EQ(off_screen.Top(), beside.Top);
  off_screen.Hide();
  main_window.Hide();
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace qm::views
