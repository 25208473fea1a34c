// The word-cloud window.
#include "app/word_cloud_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/clipboard_copy.h"
#include "platform/ui/canvas.h"
#include "platform/window/screen.h"
#include "platform/window/widget_painting.h"

namespace qm::app {

namespace {

// At most this share of the work area, so that the window's edges stay
// within reach; the cloud's picture is a whole printed page.
constexpr int32_t kScreenPercent = 90;
// The side panel: its buttons one under the other, the row's details
// below them.
constexpr int32_t kPanelWidth = 180;
constexpr int32_t kMargin = 6;
constexpr int32_t kButtonWidth = 90;
constexpr int32_t kButtonHeight = 26;

}  // namespace

bool TCloudPicture::Take(const platform::TImage& picture) {
  // A picture without width or height leaves the earlier recording in place. It also keeps zero
  // out of the divisions in Scale.
  if (picture.Width() <= 0 || picture.Height() <= 0) return false;
  fPicture = platform::ImageToMetafile(picture);
  return true;
}

double TCloudPicture::Scale() const {
  if (fPicture == nullptr) return 1;
  // The tighter of the two directions decides, and 1.0 keeps a small picture from being enlarged.
  // A 1200 by 1600 picture in a 600 by 400 control gives 0.5 and 0.25, so 0.25 is used.
  return std::min({1.0, static_cast<double>(Width()) / fPicture->Width(),
                   static_cast<double>(Height()) / fPicture->Height()});
}

platform::TRect TCloudPicture::Shown() const {
  if (fPicture == nullptr) return {};
  const double scale = Scale();
  const auto width = static_cast<int32_t>(fPicture->Width() * scale);
  const auto height = static_cast<int32_t>(fPicture->Height() * scale);
  // Half of the unused space goes on either side. The picture above is shown 300 by 400, with its
  // left edge at 150 and its top at 0.
  const int32_t left = (Width() - width) / 2;
  const int32_t top = (Height() - height) / 2;
  return {left, top, left + width, top + height};
}

platform::TPoint TCloudPicture::PicturePoint(int32_t x, int32_t y) const {
  const platform::TRect shown = Shown();
  // This comes before the division because a control with no width or height has a scale of 0.
  if (shown.IsEmpty()) return {-1, -1};
  // Undoes the offset first and the scaling second: with left 150 and scale 0.25, x = 250 gives
  // (250 - 150) / 0.25 = 400. Points beside the picture are not clamped, so they come out negative
  // or past its size.
  const double scale = Scale();
  return {static_cast<int32_t>(std::floor((x - shown.Left) / scale)),
          static_cast<int32_t>(std::floor((y - shown.Top) / scale))};
}

void TCloudPicture::MouseMove(platform::TShiftState, int32_t x, int32_t y) {
  const platform::TPoint at = PicturePoint(x, y);
  // Called for moves over the blank border too, so the receiver must expect points outside the
  // picture.
  if (OnPointerAt) OnPointerAt(at.X, at.Y);
}

void TCloudPicture::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect(area);
  if (fPicture == nullptr) return;
  const platform::TRect shown = Shown();
  // Shown counts from the control's own corner, so the area's corner is added to reach canvas
  // coordinates.
  canvas.PlayMetafile(*fPicture, {area.Left + shown.Left, area.Top + shown.Top, area.Left + shown.Right,
                                  area.Top + shown.Bottom});
}

void TCloudRowDetails::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  TControl::Paint(canvas, area);
  platform::PaintLines(canvas, area, Lines, Font);
}

TWordCloudWindow::TWordCloudWindow()
    : CopyButton(Create<platform::TButton>()),
      PrintButton(Create<platform::TButton>()),
      RefreshButton(Create<platform::TButton>()),
      Picture(Create<TCloudPicture>()),
      RowDetails(Create<TCloudRowDetails>()) {
  // The handler is passed as a pointer to member and looked up at each click. The window's owner
  // can therefore set or replace OnCopy, OnPrint and OnRefresh after construction, and a button
  // without a handler does nothing.
  const auto button = [this](platform::TButton& b, const char* name, const char16_t* caption,
                             std::function<void()> TWordCloudWindow::*handler) {
    b.SetParent(this);
    b.Name = name;
    b.Caption = caption;
    b.OnClick = [this, handler] {
      if (this->*handler) (this->*handler)();
    };
  };
  button(CopyButton, "Copy", u"&Copy", &TWordCloudWindow::OnCopy);
  button(PrintButton, "Print", u"&Print", &TWordCloudWindow::OnPrint);
  button(RefreshButton, "Refresh", u"&Refresh", &TWordCloudWindow::OnRefresh);
  Picture.SetParent(this);
  RowDetails.Name = "RowDetails";
  RowDetails.SetParent(this);
  Caption = u"Word cloud";
  OnResize = [this] { LayOut(); };
}

void TWordCloudWindow::LayOut() {
  // The panel keeps its full width and the picture takes the rest, down to 0 in a window narrower
  // than the panel.
  const int32_t picture_width = std::max(0, Width() - kPanelWidth);
  Picture.SetBounds(0, 0, picture_width, Height());
  int32_t y = kMargin;
  for (platform::TButton* b : {&CopyButton, &PrintButton, &RefreshButton}) {
    b->SetBounds(picture_width + kMargin, y, kButtonWidth, kButtonHeight);
    // With a margin of 6 and a height of 26, the buttons start at 6, 38 and 70, and the row
    // details at 102.
    y += kButtonHeight + kMargin;
  }
  RowDetails.SetBounds(picture_width + kMargin, y, kPanelWidth - 2 * kMargin, std::max(0, Height() - y - kMargin));
}

bool TWordCloudWindow::ShowCloud(platform::TImage& picture, const std::u16string& caption) {
  Caption = caption;
  const platform::TRect work = platform::Screen().WorkAreaRect();
  // The panel's width is added before the limit is applied. On a work area 1920 wide the limit is
  // 1728, so a picture 1000 wide gets a window of 1180. A larger one is scaled down by
  // TCloudPicture.
  const int32_t width = std::min(picture.Width() + kPanelWidth, work.Width() * kScreenPercent / 100);
  const int32_t height = std::min(picture.Height(), work.Height() * kScreenPercent / 100);
  SetBounds(work.Left + (work.Width() - width) / 2, work.Top + (work.Height() - height) / 2, width, height);
  LayOut();
  // Lines left from an earlier cloud would describe a row that has nothing to do with the new
  // picture.
  RowDetails.Lines.clear();
  // On failure Show is not called, though the caption, bounds and details have already changed.
  if (!Picture.Take(picture)) return false;
  Show();
  return true;
}

// Caption, bounds and row details stay as they are, unlike in ShowCloud.
bool TWordCloudWindow::RedrawCloud(platform::TImage& picture) { return Picture.Take(picture); }

bool PutPictureOnClipboard(const platform::TMetafile& picture) {
  auto copy = std::make_unique<platform::TMetafile>(picture.Width(), picture.Height());
  platform::PlayEnhMetaFile(copy->Canvas(), picture, {0, 0, picture.Width(), picture.Height()});
  // The copy is captured by reference and handed over only when the callback runs; otherwise it is
  // freed on return. The caller's recording is only read, so the window can go on showing it.
  return CopyToClipboard(u"picture", [&copy](platform::TClipboard& clipboard) { clipboard.SetPicture(std::move(copy)); });
}

}  // namespace qm::app
