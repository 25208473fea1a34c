// The word-cloud window.
#include "app/word_cloud_window.h"

#include <algorithm>

#include "platform/window/screen.h"

namespace qm::app {

namespace {

// At most this share of the work area, so that the window's edges stay
// within reach; the cloud's picture is a whole printed page.
constexpr int32_t kScreenPercent = 90;

}  // namespace

bool TCloudPicture::Take(platform::TImage& picture) {
  return platform::CopyCanvasRectToBitmap(picture.Canvas(), 0, 0, picture.Width(), picture.Height(), fPixels);
}

void TCloudPicture::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect(area);
  canvas.DrawBitmap(area, fPixels);
}

TWordCloudWindow::TWordCloudWindow() : Picture(Create<TCloudPicture>()) {
  Picture.SetParent(this);
  Caption = u"Word cloud";
  OnResize = [this] { Picture.SetBounds(0, 0, Width(), Height()); };
}

bool TWordCloudWindow::ShowCloud(platform::TImage& picture, const std::u16string& caption) {
  if (!Picture.Take(picture)) return false;
  Caption = caption;
  const platform::TRect work = platform::Screen().WorkAreaRect();
  const int32_t width = std::min(picture.Width(), work.Width() * kScreenPercent / 100);
  const int32_t height = std::min(picture.Height(), work.Height() * kScreenPercent / 100);
  SetBounds(work.Left + (work.Width() - width) / 2, work.Top + (work.Height() - height) / 2, width, height);
  Picture.SetBounds(0, 0, width, height);
  Show();
  return true;
}

}  // namespace qm::app
