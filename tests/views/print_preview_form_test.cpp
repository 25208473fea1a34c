// The print-preview window: the zoom entries and typed zooms, header and
// footer switches, orientation, the commands it sends to the grid, the
// page drawn at the zoom, and the limits of dragging the page.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/application.h"
#include "platform/window/screen.h"
#include "views/place_beside.h"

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

TEST_F(PrintPreviewFormTest, ItsControlsStandInARowAboveThePageThatFillsTheRest) {
  auto form = Shown();
  const std::vector<const platform::TControl*> row = {&form->ComboBoxZoom, &form->EditHeader, &form->CheckBoxHeader,
                                                      &form->EditFooter, &form->CheckBoxFooter};
  for (std::size_t i = 0; i < row.size(); ++i) {
    EXPECT_GT(row[i]->Width(), 0) << i;
    EXPECT_LE(row[i]->Top() + row[i]->Height(), form->ScrollBox.Top()) << i;
    if (i > 0) {
      EXPECT_GE(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width()) << i;
    }
  }
  EXPECT_LE(row.back()->Left() + row.back()->Width(), form->Width());
  form->SetBounds(0, 0, 700, 500);
  EXPECT_EQ(form->ScrollBox.Width(), 700);
  EXPECT_EQ(form->ScrollBox.Top() + form->ScrollBox.Height(), 500);
  EXPECT_EQ(form->PageView.Width(), form->ScrollBox.Width());
  EXPECT_EQ(form->PageView.Height(), form->ScrollBox.Height());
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
  EXPECT_EQ(first->Left(), beside.Left);
  EXPECT_EQ(first->Top(), beside.Top);
  first->SetBounds(40, 50, 500, 400);
  first->Close();

  auto second = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  second->Show();
  EXPECT_EQ(second->BoundsRect(), (platform::TRect{40, 50, 540, 450}));
  second->SetBounds(60, 70, 520, 410);
  second.reset();
  auto third = std::make_unique<TQMFormPrintPreview>(rec, nullptr);
  third->Show();
  EXPECT_EQ(third->BoundsRect(), (platform::TRect{60, 70, 580, 480}));
  third->Hide();
  main_window.Hide();
}

}  // namespace
}  // namespace qm::views
