// The custom caption's geometry and colours, and the client area it leaves.
#include "crashreport/report/dialog_caption.h"

#include <algorithm>
#include <cmath>

#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

namespace {

// Works out where the parts of a self-drawn caption go and which colours they take, without
// painting or keeping state. ComputeCaptionRects derives the rectangles from the window's size and
// frame metrics, ClientArea picks the remaining space from them, and FrameMargins runs both on a
// sample window. The gradient shrinks and darkens a caption rectangle step by step.
uint8_t Darker(uint8_t channel) {
  return static_cast<uint8_t>(std::min(255L, std::lround(channel * 0.96)));
}

}  // namespace

bool PaintsOwnCaption(const TCrashModuleOptions& options) {
  return options.ExceptionDialogOptions().Contains(
      TExceptionDialogOption::edoUseCrashLogLookAndFeel);
}

TCaptionRects ComputeCaptionRects(int32_t windowWidth, int32_t windowHeight, int32_t cxFrame,
                                  int32_t cyFrame, int32_t captionHeight) {
  // For a 300 by 200 window with frames of 4 and a caption height of 19, Inner is (3, 3, 297,
  // 197), Caption (4, 4, 296, 22) and Band ends at 23.
  const int32_t fx = cxFrame - 1;
  const int32_t fy = cyFrame - 1;
  TCaptionRects r;
  r.Window = {0, 0, windowWidth, windowHeight};
  r.Inner = {fx, fy, windowWidth - fx, windowHeight - fy};
  r.Caption.left = fx + 1;
  r.Caption.right = windowWidth - fx - 1;
  r.Caption.top = fy + 1;
  r.Caption.bottom = r.Caption.top + captionHeight - 1;
  r.Band = r.Inner;
  r.Band.bottom = r.Caption.bottom + 1;
  return r;
}

TCaptionColours CaptionColours(bool active) {
  if (active) {
    return {{130, 155, 194}, {64, 64, 64}, {128, 128, 128}, {255, 255, 255}, {34, 34, 34}, true};
  }
  return {{151, 151, 151}, {48, 48, 48}, {96, 96, 96}, {224, 224, 224}, {}, false};
}

std::vector<TGradientStep> CaptionGradient(const TWindowRect& caption, TRgb start) {
  std::vector<TGradientStep> steps;
  // A caption 18 pixels high gets 3 steps. Each step takes off 4 pixels for every 5 counted, so no
  // rectangle becomes empty.
  const int32_t count = std::max(0, caption.Height() / 5);
  TWindowRect rect = caption;
  TRgb colour = start;
  for (int32_t i = 0; i < count; ++i) {
    // Darkened before it is stored, so the start colour itself is not among the steps: 130, 155,
    // 194 begins as 125, 149, 186.
    colour = {Darker(colour.r), Darker(colour.g), Darker(colour.b)};
    steps.push_back({rect, colour});
    rect.top += 2;
    rect.bottom -= 2;
  }
  return steps;
}

int32_t CaptionTextTop(const TWindowRect& caption, int32_t textHeight) {
  const int32_t top = caption.top - 1;
  return top + (caption.bottom - top - textHeight) / 2;
}

TWindowRect ClientArea(const TCaptionRects& rects, bool sizingBorder) {
  const TWindowRect& inner = rects.Inner;
  if (sizingBorder) return {inner.left + 1, rects.Band.bottom, inner.right - 1, inner.bottom - 1};
  return {inner.left, rects.Band.bottom - 1, inner.right, inner.bottom};
}

TWindowRect FrameMargins(int32_t cxFrame, int32_t cyFrame, int32_t captionHeight, bool sizingBorder) {
  // Any window large enough for its frame shows the same margins.
  constexpr int32_t kSide = 1000;
  const TWindowRect client =
      ClientArea(ComputeCaptionRects(kSide, kSide, cxFrame, cyFrame, captionHeight), sizingBorder);
  // The sample side cancels out: with frames of 4, a caption height of 19 and a sizing border the
  // margins are 4, 23, 4 and 4.
  return {client.left, client.top, kSide - client.right, kSide - client.bottom};
}

}  // namespace qm::crashreport
