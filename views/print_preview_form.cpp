// The print-preview window.
#include "views/print_preview_form.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/rt/resources.h"
#include "platform/ui/print_dialog.h"
#include "platform/window/auto_layout.h"
#include "platform/window/keys.h"
#include "platform/window/screen.h"
#include "views/place_in_work_area.h"
#include "views/placed_control.h"
#include "views/printing_images.h"
#include "views/window_place_file.h"

namespace qm::views {

namespace {

constexpr int32_t kSmallestZoomEntry = 20;
constexpr int32_t kLargestZoomEntry = 150;
constexpr int32_t kZoomEntryStep = 10;
// Half a step, so that FillZoomBox picks the nearest entry; change it together with
// kZoomEntryStep.
constexpr int32_t kZoomEntryTolerance = 5;

// The row of buttons and the zoom box above the pages, each as wide as it
// needs; the pages fill the rest.
constexpr int32_t kRowTop = 6, kRowHeight = 28, kRowGap = 4, kMargin = 6;
// 6 + 28 + 4 = 38 pixels from the top of the form. LayOutControls and MinimumSize both count from
// here.
constexpr int32_t kPagesTop = kRowTop + kRowHeight + kRowGap;
// On the header and footer page: a group for each, an edit and its "Show".
constexpr int32_t kGroupHeight = 64, kGroupWidth = 420, kEditWidth = 300, kShowWidth = 80;
// Room for the group's caption above its edit. The edit starts 6 below it, at 28, and is 24 high,
// so it ends at 52 inside the group's 64.
constexpr int32_t kGroupTitle = 22;
// What shows around the page: the grey of a desk.
constexpr platform::TColor kDeskColour = 0x808080;

// A button of the row: its picture in the printing image list, its
// caption and its hint.
struct TButtonLook {
  int32_t image;
  const char16_t* caption;
  const char16_t* hint;
};
constexpr TButtonLook kZoom100 = {kImageZoom100, u"100%", u"100%"};
constexpr TButtonLook kFitToPage = {kImageFitToPage, u"Fit", u"fit to page"};
constexpr TButtonLook kBack = {kImageBack, u"Back", u"back 1 page"};
constexpr TButtonLook kForward = {kImageForward, u"Next", u"forward 1 page"};
constexpr TButtonLook kPrint = {kImagePrint, u"Print", u"print"};
constexpr TButtonLook kPortrait = {kImagePortrait, u"Portrait", u"portrait"};
constexpr TButtonLook kLandscape = {kImageLandscape, u"Landscape", u"landscape"};
constexpr TButtonLook kColour = {kImageColour, u"Colour", u"monochrome or colour"};
constexpr TButtonLook kHelp = {kImageHelp, u"Help", u"help"};

// Runs in the constructor's initialiser list, before the constructor body, so it may rely on the
// base form but not on members initialised later.
TGlowButton& RowButton(platform::TControl& form, const char* name, const TButtonLook& look) {
  TGlowButton& button = Named<TGlowButton>(form, name, look.caption);
  button.Images = &PrintingImages();
  button.ImageIndex = look.image;
  button.Hint = look.hint;
  button.ShowHint = true;
  return button;
}

// A sheet joins its page control through SetPageControl, which is why this does not go through
// Named and SetParent as the other controls do.
platform::TTabSheet& NamedPage(platform::TPageControl& pages, const char* name, std::u16string caption) {
  platform::TTabSheet& page = pages.Create<platform::TTabSheet>();
  page.SetPageControl(&pages);
  page.Name = name;
  page.Caption = std::move(caption);
  return page;
}

// One file name for all previews of the run, set through KeepPlaceIn and used by TakeRecordedPlace
// and RecordPlace.
std::string& PlaceFile() {
  static std::string file;
  return file;
}

constexpr const char16_t* kPlaceSection = u"PrintPreview";

// Shared by all preview windows and kept after one closes, so the next preview opens at the zoom
// last used.
int32_t zoom_percent = 50;

std::u16string PercentEntry(int32_t n) { return platform::IntToDecStr(n) + u"%"; }

// The number of an entry "n%"; -1 for any other entry.
int32_t PercentOfEntry(const std::u16string& entry) {
  // The fit-to-page text is meant to end here with -1. As -1 is not above a typed percentage, the
  // search for an insertion point in ComboBoxZoomChange passes over it.
  if (entry.size() < 2 || entry.back() != u'%') return -1;
  int32_t n = 0;
  for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
    if (entry[i] < u'0' || entry[i] > u'9') return -1;
    // "120%" builds up as 1, 12, 120; the loop stops before the percent sign.
    n = n * 10 + (entry[i] - u'0');
  }
  return n;
}

}  // namespace

// Kept for the run and shared by all previews. known stays false until a place has been read,
// taken or recorded, which tells a real place from the initial rectangle.
TQMFormPrintPreview::TRecordedBounds& TQMFormPrintPreview::LastBounds() {
  static TRecordedBounds bounds;
  return bounds;
}

int32_t TQMFormPrintPreview::Zoom() { return zoom_percent; }
void TQMFormPrintPreview::SetZoom(int32_t percent) { zoom_percent = percent; }

// Controls are made here in the order the class declares its members, whatever the order written.
// A parent must therefore be declared before what stands on it: GvPageControl1, PagePreview,
// ScrollBox, PageView, and likewise each group before its edit and box.
TQMFormPrintPreview::TQMFormPrintPreview(TQMPrinter_rec& aPrintInfo, TPrinterInfoChangeEvent aOnPrintInfoChanged)
    : ToolButtonZoom100(RowButton(*this, "ToolButtonZoom100", kZoom100)),
      ToolButtonFitToPage(RowButton(*this, "ToolButtonFitToPage", kFitToPage)),
      ComboBoxZoom(Named<platform::TComboBox>(*this, "ComboBoxZoom")),
      ToolButtonLastPage(RowButton(*this, "ToolButtonLastPage", kBack)),
      ToolButtonNextPage(RowButton(*this, "ToolButtonNextPage", kForward)),
      ToolButtonPrint(RowButton(*this, "ToolButtonPrint", kPrint)),
      ToolButtonPortrait(RowButton(*this, "ToolButtonPortrait", kPortrait)),
      ToolButtonLandscape(RowButton(*this, "ToolButtonLandscape", kLandscape)),
      ToolButtonMonochrome(RowButton(*this, "ToolButtonMonochrome", kColour)),
      ToolButtonHelp(RowButton(*this, "ToolButtonHelp", kHelp)),
      GvPageControl1(Named<platform::TPageControl>(*this, "GvPageControl1")),
      PagePreview(NamedPage(GvPageControl1, "PagePreview", u"preview")),
      ScrollBox(Named<platform::TPanel>(PagePreview, "ScrollBox")),
      PageView(Named<TPreviewPageView>(ScrollBox, "PageView")),
      PageHeaderFooter(NamedPage(GvPageControl1, "PageHeaderFooter", u"header && footer")),
      GroupHeader(Named<platform::TPanel>(PageHeaderFooter, "GroupHeader", u"Header")),
      EditHeader(Named<platform::TEdit>(GroupHeader, "EditHeader")),
      CheckBoxHeader(Named<platform::TCheckBox>(GroupHeader, "CheckBoxHeader", u"Show")),
      GroupFooter(Named<platform::TPanel>(PageHeaderFooter, "GroupFooter", u"Footer")),
      EditFooter(Named<platform::TEdit>(GroupFooter, "EditFooter")),
      CheckBoxFooter(Named<platform::TCheckBox>(GroupFooter, "CheckBoxFooter", u"Show")),
      fPrintInfo(aPrintInfo),
      fPrintSettingsChanged(std::move(aOnPrintInfoChanged)) {
  Caption = u"Print Preview";
  // It stands where it was left (or beside the main window), not centred.
  Position = platform::TPosition::poDesigned;
  // The page below a row of controls: the form's size is what shows them
  // on a screen.
  ScrollBox.Hint = u"drag the image";
  PageView.OnPaint = [this](platform::TCanvas& canvas, const platform::TRect& area) { PaintPage(canvas, area); };
  // Mouse positions are handed on relative to the page's top left corner, not the view's.
  // MMouseMove adds the current offset back, so both handlers have to subtract it in the same way.
  PageView.OnLeftDown = [this](int32_t X, int32_t Y) { MMouseDown(X - fImageLeft, Y - fImageTop); };
  PageView.OnMove = [this](bool left_button_down, int32_t X, int32_t Y) {
    MMouseMove(left_button_down, X - fImageLeft, Y - fImageTop);
  };
  OnResize = [this] { FormResize(); };
  PlaceButtonRow();
  // Needs PlaceButtonRow first: the Help button is the last of the row, and its right edge decides
  // whether 600 pixels are wide enough.
  SetBounds(0, 0, std::max(600, ToolButtonHelp.Left() + ToolButtonHelp.Width() + kMargin), 840);
  ToolButtonZoom100.OnClick = [this] { ToolButtonZoom100Click(); };
  ToolButtonFitToPage.OnClick = [this] { ToolButtonFitToPageClick(); };
  ToolButtonLastPage.OnClick = [this] { ToolButtonLastPageClick(); };
  ToolButtonNextPage.OnClick = [this] { ToolButtonNextPageClick(); };
  ToolButtonPrint.OnClick = [this] { ToolButtonPrintClick(); };
  ToolButtonPortrait.OnClick = [this] { ToolButtonPortraitOrLandscapeClick(false); };
  ToolButtonLandscape.OnClick = [this] { ToolButtonPortraitOrLandscapeClick(true); };
  ToolButtonMonochrome.OnClick = [this] { ToolButtonMonochromeClick(); };
  ToolButtonHelp.OnClick = [this] { ToolButtonHelpClick(); };
  KeyPreview = true;
  OnKeyDown = [this](uint16_t& key, platform::TShiftState shift) { FormKeyDown(key, shift); };
  GvPageControl1.OnChanging = [this](bool& allow) { GvPageControl1Changing(allow); };
  // A stand-by value until FormResize has measured the box the page is shown in.
  page_fits_scrollbox_percent = zoom_percent;
  ApplyPageSizes();
  FillZoomBox();
  // Connected after FillZoomBox, so that choosing the first entry there is not taken for a choice
  // of the user's.
  ComboBoxZoom.OnChange = [this] { ComboBoxZoomChange(); };
  // Makes one handler for each edit. header is captured by value because the handler outlives this
  // call. Enter stores the text; other keys pass untouched.
  const auto on_enter = [this](bool header) {
    return [this, header](uint16_t& key, platform::TShiftState) {
      if (key == platform::VK_RETURN) EditFooterOrHeaderChanged(header);
    };
  };
  EditHeader.OnKeyDown = on_enter(true);
  EditFooter.OnKeyDown = on_enter(false);
  CheckBoxHeader.OnClick = [this] { CheckBoxHeaderOrFooterVisibleClick(); };
  CheckBoxFooter.OnClick = [this] { CheckBoxHeaderOrFooterVisibleClick(); };
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnClose = [this](platform::TCloseAction&) { FormClose(); };
}

// The form's OnDestroy comes from the base's destructor, when this part of
// the object is gone already: the place is kept here instead.
TQMFormPrintPreview::~TQMFormPrintPreview() { FormDestroy(); }

// Call it before the first preview is shown: TakeRecordedPlace reads the file just while no place
// is known in this run. A later call changes where places are written, not where the next window
// opens.
void TQMFormPrintPreview::KeepPlaceIn(std::string file_name) { PlaceFile() = std::move(file_name); }

// The two groups end at 6 + 2 * (64 + 6) = 146 below the tabs. The width is the larger of the
// button row and a group, 6 + 420, plus a margin. The row must have been placed already.
platform::TTextSize TQMFormPrintPreview::MinimumSize() const {
  const int32_t groups_bottom = kMargin + 2 * (kGroupHeight + kMargin);
  return {std::max(ToolButtonHelp.Left() + ToolButtonHelp.Width(), kMargin + kGroupWidth) + kMargin,
          kPagesTop + platform::TPageControl::kTabHeight + groups_bottom};
}

void TQMFormPrintPreview::TakeRecordedPlace() {
  // The place is looked for in three steps: the one last used in this run, then the one in the
  // file, then beside the main window.
  TRecordedBounds& last = LastBounds();
  if (!last.known) {
    if (const auto kept = ReadWindowPlace(PlaceFile(), kPlaceSection, platform::Screen().WorkAreaRect()))
      last = {*kept, true};
  }
  const platform::TRect room = platform::Screen().RoomForWindows();
  // Reads the form's current bounds at each call, so it can be used before and after the form is
  // moved.
  const auto fit = [this, &room] {
    const platform::TRect place = PlaceInWorkArea(BoundsRect(), room, MinimumSize());
    SetBounds(place.Left, place.Top, place.Width(), place.Height());
  };
  if (last.known) {
    SetBounds(last.rect.Left, last.rect.Top, last.rect.Width(), last.rect.Height());
  } else {
    // Sized for the screen first, so that it is placed beside the main
    // window at the size it will have.
    fit();
    PlaceBesideMainForm();
  }
  // Recorded bounds may come from a larger screen, and placing beside the main window may reach
  // past the room, so the result is fitted in either case.
  fit();
  // Recorded at once, so a second preview opened while this one still stands starts from the same
  // place.
  last = {BoundsRect(), true};
}

// The shared record serves the next preview of this run, the file the next run.
void TQMFormPrintPreview::RecordPlace() {
  LastBounds() = {BoundsRect(), true};
  KeepWindowPlace(PlaceFile(), kPlaceSection, BoundsRect());
}

void TQMFormPrintPreview::FormClose() { RecordPlace(); }

void TQMFormPrintPreview::FormDestroy() {
  // A preview never shown has no place of the user's to keep.
  if (!PPBusy) RecordPlace();
}

// The left button's state is remembered here, since MouseMove gets its own shift state but passes
// on fLeftDown. A drag thus has to begin with a press on the page view.
void TPreviewPageView::MouseDown(platform::TMouseButton button, platform::TShiftState, int32_t x, int32_t y) {
  if (button != platform::TMouseButton::mbLeft) return;
  fLeftDown = true;
  if (OnLeftDown) OnLeftDown(x, y);
}

void TPreviewPageView::MouseMove(platform::TShiftState, int32_t x, int32_t y) {
  if (OnMove) OnMove(fLeftDown, x, y);
}

void TPreviewPageView::MouseUp(platform::TMouseButton button, platform::TShiftState, int32_t, int32_t) {
  if (button == platform::TMouseButton::mbLeft) fLeftDown = false;
}

void TPreviewPageView::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  if (OnPaint)
    OnPaint(canvas, area);
  else
    TControl::Paint(canvas, area);
}

// Each control starts where the one before it ended plus the gap. The colour button is measured
// with the caption "Colour"; ShowColourImage may change it to "Mono" later without moving the row.
void TQMFormPrintPreview::PlaceButtonRow() {
  int32_t left = kMargin;
  const auto place = [&left](platform::TControl& control, int32_t width) {
    control.SetBounds(left, kRowTop, width, kRowHeight);
    left += width + kRowGap;
  };
  place(ToolButtonZoom100, platform::NaturalSize(ToolButtonZoom100).cx);
  place(ToolButtonFitToPage, platform::NaturalSize(ToolButtonFitToPage).cx);
  place(ComboBoxZoom, platform::NaturalSize(ComboBoxZoom).cx);
  for (TGlowButton* button : {&ToolButtonLastPage, &ToolButtonNextPage, &ToolButtonPrint, &ToolButtonPortrait,
                              &ToolButtonLandscape, &ToolButtonMonochrome, &ToolButtonHelp})
    place(*button, platform::NaturalSize(*button).cx);
}

void TQMFormPrintPreview::LayOutControls() {
  // From the outside in: ScrollBox takes its size from PagePreview, which depends on the page
  // control, and PageView takes its size from ScrollBox.
  GvPageControl1.SetBounds(0, kPagesTop, Width(), std::max(0, Height() - kPagesTop));
  ScrollBox.SetBounds(0, 0, PagePreview.Width(), PagePreview.Height());
  PageView.SetBounds(0, 0, ScrollBox.Width(), ScrollBox.Height());
  int32_t top = kMargin;
  // The header group stands at top 6 and the footer group at 6 + 64 + 6 = 76. Edit and box are
  // placed relative to their own group.
  for (auto [group, edit, show] : {std::tuple{&GroupHeader, &EditHeader, &CheckBoxHeader},
                                   std::tuple{&GroupFooter, &EditFooter, &CheckBoxFooter}}) {
    group->SetBounds(kMargin, top, kGroupWidth, kGroupHeight);
    edit->SetBounds(kMargin, kGroupTitle + 6, kEditWidth, kRowHeight - 4);
    show->SetBounds(kMargin + kEditWidth + 8, kGroupTitle + 6, kShowWidth, kRowHeight - 4);
    top += kGroupHeight + kMargin;
  }
}

void TQMFormPrintPreview::ShowColourImage() {
  ToolButtonMonochrome.ImageIndex = fPrintInfo.InColour() ? kColourImage : kMonochromeImage;
  ToolButtonMonochrome.Caption = fPrintInfo.InColour() ? u"Colour" : u"Mono";
}

void TQMFormPrintPreview::FillZoomBox() {
  ComboBoxZoom.Items.Clear();
  ComboBoxZoom.Items.Add(platform::ResourceText("_QMFitToPage"));
  int32_t chosen = -1;
  for (int32_t p = kSmallestZoomEntry; p <= kLargestZoomEntry; p += kZoomEntryStep) {
    const int index = ComboBoxZoom.Items.Add(PercentEntry(p));
    // The last entry that passes wins: a zoom of 67 allows up to 72 and picks 70%, while 200 picks
    // 150%. Below 15 none passes and the box shows 100%, though zoom_percent keeps its value.
    if (p <= zoom_percent + kZoomEntryTolerance) chosen = index;
  }
  ComboBoxZoom.SetItemIndex(chosen >= 0 ? chosen : ComboBoxZoom.Items.IndexOf(u"100%"));
}

// Run after a change of orientation or colour and before SettingsChanged, so that the listener and
// the redraw get a record whose sizes are already worked out.
void TQMFormPrintPreview::ApplyPageSizes() {
  SetPrinterSizesToMargins(fPrintInfo.MarginLeft(), fPrintInfo.MarginRight(), fPrintInfo.MarginTop(),
                           fPrintInfo.MarginBottom(), fPrintInfo.Units(), fPrintInfo);
}

platform::TTextSize TQMFormPrintPreview::PagePixels() const {
  // Pixels per inch times inches per millimetre gives pixels per millimetre, by which both sides
  // of the page are multiplied.
  const double ppi = fPrintInfo.PreviewPixelsPerInch() * mm_to_inch;
  return {static_cast<int32_t>(std::lround(fPrintInfo.PageWidthMm() * ppi)),
          static_cast<int32_t>(std::lround(fPrintInfo.PageHeightMm() * ppi))};
}

std::u16string TQMFormPrintPreview::PrinterAndOrientation() const {
  std::u16string orientation = platform::ResourceText(fPrintInfo.Landscape() ? "_QMLandscape" : "_QMPortrait");
  // Without a printer's name the title is the orientation alone, not ", Portrait".
  if (PrinterName.empty()) return orientation;
  return platform::FormatResource("_QMPrinternameAndPortraitOrLandScape", {PrinterName, std::move(orientation)});
}

void TQMFormPrintPreview::FormShow() {
  TakeRecordedPlace();
  Caption = PrinterAndOrientation();
  // Filling the boxes is no click of the user's.
  fFillingControls = true;
  // The edits are filled further down. Without the flag, a click event from here would make
  // CheckBoxHeaderOrFooterVisibleClick store their old texts over those of fPrintInfo.
  CheckBoxHeader.SetChecked(fPrintInfo.HeaderShown());
  CheckBoxFooter.SetChecked(fPrintInfo.FooterShown());
  fFillingControls = false;
  EditHeader.SetText(fPrintInfo.HeaderText());
  EditFooter.SetText(fPrintInfo.FooterText());
  ShowColourImage();
  FormResize();
  GvPageControl1.SetActivePage(&PagePreview);
  fImageLeft = fImageTop = 0;
  // Cleared last: until now zoom changes were ignored, no redraw was sent, and destroying the form
  // would have recorded no place.
  PPBusy = false;
}

void TQMFormPrintPreview::FormResize() {
  LayOutControls();
  const int32_t page_height = PagePixels().cy;
  // Fitting goes by height alone: a box 600 high and a page of 1200 give 50. A page without height
  // keeps the former value and avoids dividing by zero. The zoom in use does not change here.
  if (page_height > 0)
    page_fits_scrollbox_percent =
        static_cast<int32_t>(std::lround(ScrollBox.Height() * 100.0 / page_height));
}

void TQMFormPrintPreview::KeepPage(std::unique_ptr<platform::TMetafile> page) {
  fPage = std::move(page);
  // The guard for every use of fPage below: a null or empty metafile leaves the bare desk. A new
  // page keeps the current offset, so a redraw does not jump back to the corner.
  fAnythingToShow = fPage != nullptr && fPage->Width() > 0 && fPage->Height() > 0;
}

void TQMFormPrintPreview::KeepPage(std::unique_ptr<platform::TMetafile> page, const std::u16string& empty_caption) {
  KeepPage(std::move(page));
  SetPageCaption(empty_caption);
}

void TQMFormPrintPreview::SetPageCaption(const std::u16string& empty_caption) {
  Caption = empty_caption.empty() ? PrinterAndOrientation() : empty_caption;
}

// Needs a page, so callers test fAnythingToShow first. It also sets LX and LY, the limits for
// dragging: a box 500 wide and a page of 1000 at 80% give a width of 800 and LX -300. Even a zoom
// of 0 yields one pixel each way.
platform::TTextSize TQMFormPrintPreview::ZoomedPageSize() {
  const int32_t width = std::max<int32_t>(1, std::lround(zoom_percent * fPage->Width() / 100.0));
  const int32_t height = std::max<int32_t>(1, std::lround(zoom_percent * fPage->Height() / 100.0));
  LX = ScrollBox.Width() - width;
  LY = ScrollBox.Height() - height;
  return {width, height};
}

// Draws the page at the current zoom into an image of its own, without the drag offset or the desk
// around it. The caller owns the image; null means there is no page.
std::unique_ptr<platform::TImage> TQMFormPrintPreview::ShowTheMetafile() {
  if (!fAnythingToShow) return nullptr;
  const platform::TTextSize size = ZoomedPageSize();
  auto image = std::make_unique<platform::TImage>(size.cx, size.cy);
  image->Canvas().PlayMetafile(*fPage, {0, 0, size.cx, size.cy});
  return image;
}

void TQMFormPrintPreview::PaintPage(platform::TCanvas& canvas, const platform::TRect& area) {
  canvas.Brush.Color = kDeskColour;
  canvas.FillRect(area);
  if (!fAnythingToShow) return;
  const platform::TTextSize size = ZoomedPageSize();
  const platform::TRect page = {area.Left + fImageLeft, area.Top + fImageTop, area.Left + fImageLeft + size.cx,
                                area.Top + fImageTop + size.cy};
  // A zoomed or dragged page can be larger than the view, so drawing is held to area. The clip is
  // cleared at the end, or it would still bind whatever is drawn on this canvas next.
  canvas.SetClipRect(area);
  // The page's paper, then what the grid printed on it.
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect(page);
  canvas.PlayMetafile(*fPage, page);
  canvas.ClearClipRect();
}

void TQMFormPrintPreview::ApplyZoom(int32_t percent) {
  zoom_percent = percent;
  // The old offset was held to the limits of the old page size; at a smaller zoom it could leave
  // the page partly or wholly out of view.
  fImageLeft = fImageTop = 0;
}

void TQMFormPrintPreview::ComboBoxZoomChange() {
  if (PPBusy) return;
  std::u16string digits;
  for (char16_t ch : ComboBoxZoom.Text())
    if (ch >= u'0' && ch <= u'9') digits += ch;
  // Having no digits is how the fit-to-page entry is recognised. More than six digits are treated
  // alike, which keeps the number at 999999 or below, within what stoi can return.
  if (digits.empty() || digits.size() > 6) {
    ApplyZoom(page_fits_scrollbox_percent);
    return;
  }
  const int32_t n = std::stoi(std::string(digits.begin(), digits.end()));
  const std::u16string entry = PercentEntry(n);
  if (ComboBoxZoom.Items.IndexOf(entry) < 0) {
    for (int i = 0; i < ComboBoxZoom.Items.Count(); ++i) {
      // Keeps the entries rising: 75 goes in before 80%. A number above all entries, such as 200,
      // finds no place and is not added, but is applied all the same.
      if (PercentOfEntry(ComboBoxZoom.Items[i]) > n) {
        ComboBoxZoom.Items.Insert(i, entry);
        break;
      }
    }
  }
  ApplyZoom(n);
}

void TQMFormPrintPreview::ToolButtonFitToPageClick() {
  // Looked up by the same resource text FillZoomBox added, then handled as if picked from the box,
  // so button and box share one path.
  ComboBoxZoom.SetItemIndex(ComboBoxZoom.Items.IndexOf(platform::ResourceText("_QMFitToPage")));
  ComboBoxZoomChange();
}

void TQMFormPrintPreview::ToolButtonZoom100Click() {
  // Found because 100 is one of the steps from 20 to 150; a change of those constants must keep
  // it.
  ComboBoxZoom.SetItemIndex(ComboBoxZoom.Items.IndexOf(u"100%"));
  ComboBoxZoomChange();
}

void TQMFormPrintPreview::SettingsChanged() {
  // The listener hears of the new settings before the grid is asked to draw with them. The redraw
  // waits until the form has been shown.
  if (fPrintSettingsChanged) fPrintSettingsChanged(fPrintInfo);
  if (!PPBusy) Send(kPreviewRedraw);
}

// The record and the printer are both turned before the sizes are worked out. The title is set
// last, so it names the new orientation whatever caption the redraw set.
void TQMFormPrintPreview::ToolButtonPortraitOrLandscapeClick(bool landscape) {
  fPrintInfo.SetLandscape(landscape);
  platform::SetPrinterOrientation(landscape ? platform::TPaperOrientation::Landscape
                                            : platform::TPaperOrientation::Portrait);
  ApplyPageSizes();
  SettingsChanged();
  Caption = PrinterAndOrientation();
}

void TQMFormPrintPreview::ToolButtonMonochromeClick() {
  fPrintInfo.SetInColour(!fPrintInfo.InColour());
  ShowColourImage();
  ApplyPageSizes();
  SettingsChanged();
}

void TQMFormPrintPreview::FormKeyDown(uint16_t& Key, platform::TShiftState Shift) {
  // Keys typed into the header and footer are the edits' own.
  if (GvPageControl1.ActivePage() != &PagePreview) return;
  const bool ctrl = (Shift & platform::ssCtrl) != 0;
  if (Key == platform::VK_NEXT) {
    ToolButtonNextPageClick();
  } else if (Key == platform::VK_PRIOR) {
    // "Last" here means the page before: this is the button hinted "back 1 page".
    ToolButtonLastPageClick();
  } else if (ctrl && Key == 'P') {
    ToolButtonPrintClick();
  } else if (Key == platform::VK_ESCAPE) {
    Close();
  } else {
    return;
  }
  // Reached when one of the keys above was handled; zero keeps it from the focused control, which
  // comes after the form because KeyPreview is on. Other keys returned earlier, unchanged.
  Key = 0;
}

void TQMFormPrintPreview::GvPageControl1Changing(bool&) {
  // Leaving the header and footer page stores what was typed without Enter. The active page is
  // still the one being left at this point, and allow is not touched, so the change goes ahead.
  if (GvPageControl1.ActivePage() == &PageHeaderFooter) CheckBoxHeaderOrFooterVisibleClick();
}

void TQMFormPrintPreview::EditFooterOrHeaderChanged(bool header) {
  const std::u16string text = header ? EditHeader.Text() : EditFooter.Text();
  // Enter stores the one edit it was pressed in and shows that line if it has text; an empty text
  // hides it.
  if (header) {
    SetHeader(text, fPrintInfo);
    fPrintInfo.SetHeaderShown(!text.empty());
  } else {
    SetFooter(text, fPrintInfo);
    fPrintInfo.SetFooterShown(!text.empty());
  }
  SettingsChanged();
}

void TQMFormPrintPreview::CheckBoxHeaderOrFooterVisibleClick() {
  if (fFillingControls) return;
  // Both lines are stored together, whichever box was clicked, so text typed but not yet confirmed
  // in the other edit is taken along. A ticked box with an empty text counts as not shown.
  SetHeader(EditHeader.Text(), fPrintInfo);
  SetFooter(EditFooter.Text(), fPrintInfo);
  fPrintInfo.SetHeaderShown(CheckBoxHeader.Checked() && !EditHeader.Text().empty());
  fPrintInfo.SetFooterShown(CheckBoxFooter.Checked() && !EditFooter.Text().empty());
  ApplyPageSizes();
  SettingsChanged();
}

void TQMFormPrintPreview::FormActivate() {
  ActivateVizorer();
  // Asks for the page afresh each time the window comes to the front, but not before FormShow has
  // finished.
  if (!PPBusy) Send(kPreviewRedraw);
}

void TQMFormPrintPreview::Send(int32_t command) {
  // The grid yields while it paints a page: an activation of the window
  // meanwhile must not start another page inside this one.
  if (CellHandler == nullptr || fSending) return;
  fSending = true;
  try {
    CellHandler->HandleCommand(command);
  } catch (...) {
    // Without this reset a failed drawing would leave fSending set, and later commands would be
    // dropped. The exception itself goes on to the caller.
    fSending = false;
    throw;
  }
  fSending = false;
}

void TQMFormPrintPreview::MMouseDown(int32_t X, int32_t Y) {
  // The point of the page that was grabbed, which the drag keeps under the pointer.
  SX = X;
  SY = Y;
}

void TQMFormPrintPreview::MMouseMove(bool left_button_down, int32_t X, int32_t Y) {
  if (!left_button_down) return;
  // With the offset at -50, a press at 100 stores SX 150. Moving to 90 gives X 140, so left is 140
  // - 50 - 150 = -60: the page follows by the same 10 pixels.
  const int32_t left = X + fImageLeft - SX;
  const int32_t top = Y + fImageTop - SY;
  // Each axis is judged alone. With LX -300 the offset may run from -299 to -1, and a step beyond
  // is dropped, not cut to the limit. When the page is no wider than the box, LX is not negative
  // and nothing moves sideways.
  if (left < 0 && left > LX) fImageLeft = left;
  if (top < 0 && top > LY) fImageTop = top;
}

}  // namespace qm::views
