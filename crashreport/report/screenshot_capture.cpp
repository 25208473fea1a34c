// Capture, encoding and release of the one screenshot of a report.
#include "crashreport/report/screenshot_capture.h"

#include <unistd.h>

#include <optional>

#include "crashreport/capture/events_record.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/report/facts_windows.h"
#include "crashreport/report/png_octree.h"
#include "crashreport/report/png_writer.h"
#include "crashreport/report/screenshot_grabber.h"

namespace qm::crashreport {
namespace {

// Keeps a single picture in a function-local static and takes it from screen to PNG.
// CaptureScreenshot clears the old state, works out the area, lets the installed grabber fill a
// buffer as wide as the stride and draws the focus frame and the cursor over it; only then is
// captured set. WriteScreenshotPNG requires that flag and keeps the colour-reduced image in the
// same state, so all drawing has to be done before the first write.
const TRgbColor kFocusFrameColor{255, 0, 0};

// width is the visible width; the picture is wider when width is not a multiple of 4. The reduced
// image lives beside its source so that both are dropped together.
struct TScreenshotState {
  bool captured = false;
  uint32_t width = 0, height = 0;
  TRgbImage picture;                    // stride x height
  std::optional<TIndexedImage> reduced;  // width x height, once encoded
};

// ReleaseScreenshot assigns a fresh value to this object and does not replace it, so a reference
// taken earlier stays valid.
TScreenshotState& State() {
  static TScreenshotState state;
  return state;
}

TWindowRect DesktopRect(TWindowSystem& system) {
  return system.WindowRect(system.DesktopWindow()).value_or(TWindowRect{});
}

// Clips against the visible width, not the buffer's, so the padding columns stay undrawn.
void PutPixel(TRgbImage& picture, uint32_t width, int32_t x, int32_t y, TRgbColor color) {
  if (x >= 0 && y >= 0 && uint32_t(x) < width && uint32_t(y) < picture.height)
    picture.At(uint32_t(x), uint32_t(y)) = color;
}

// FrameRect: the one-pixel border just inside the rectangle.
void FrameRectangle(TRgbImage& picture, uint32_t width, const TWindowRect& r, TRgbColor color) {
  // The inner ring of a very small window ends here: left 10 and right 12 shrink to 11 and 11,
  // which leaves nothing to draw.
  if (r.right <= r.left || r.bottom <= r.top)
    return;
  // right and bottom are exclusive, so the last column drawn is right - 1.
  for (int32_t x = r.left; x < r.right; ++x) {
    PutPixel(picture, width, x, r.top, color);
    PutPixel(picture, width, x, r.bottom - 1, color);
  }
  for (int32_t y = r.top; y < r.bottom; ++y) {
    PutPixel(picture, width, r.left, y, color);
    PutPixel(picture, width, r.right - 1, y, color);
  }
}

void DrawFocusFrame(TScreenshotState& state, const TWindowRect& area, TWindowHandle focusWindow) {
  if (focusWindow == 0)
    return;
  const auto rect = CurrentWindowSystem()->WindowRect(focusWindow);
  if (!rect)
    return;
  // From screen to picture coordinates: a window at 130 in an area starting at 100 begins at
  // column 30. Negative results are clipped by PutPixel.
  TWindowRect frame{rect->left - area.left, rect->top - area.top, rect->right - area.left, rect->bottom - area.top};
  FrameRectangle(state.picture, state.width, frame, kFocusFrameColor);
  frame = TWindowRect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  FrameRectangle(state.picture, state.width, frame, kFocusFrameColor);
}

TRgbColor Blend(TRgbColor under, TRgbColor over, uint8_t alpha) {
  // The products are computed as int, so they do not wrap at 255. For example, 200 over 100 with
  // alpha 128 gives (25600 + 12700) / 255 = 150.
  auto mix = [alpha](uint8_t u, uint8_t o) { return uint8_t((o * alpha + u * (255 - alpha)) / 255); };
  return TRgbColor{mix(under.red, over.red), mix(under.green, over.green), mix(under.blue, over.blue)};
}

// Drawn even when it lies outside the area; what falls outside is clipped.
void DrawCursor(TScreenshotState& state, const TWindowRect& area, TScreenGrabber& grabber) {
  const auto position = grabber.CursorPosition();
  const auto cursor = grabber.CurrentCursor();
  if (!position || !cursor)
    return;
  // The hot spot, not the image corner, lies at the cursor position: position 500, area left 100
  // and hot spot 4 put the image at column 396.
  const int32_t left = position->x - area.left - cursor->hotSpot.x;
  const int32_t top = position->y - area.top - cursor->hotSpot.y;
  for (int32_t row = 0; row < kCursorSize; ++row) {
    for (int32_t column = 0; column < kCursorSize; ++column) {
      const auto& pixel = cursor->pixels[std::size_t(row) * kCursorSize + column];
      const int32_t x = left + column, y = top + row;
      if (pixel.alpha == 0 || x < 0 || y < 0 || uint32_t(x) >= state.width || uint32_t(y) >= state.height)
        continue;
      TRgbColor& target = state.picture.At(uint32_t(x), uint32_t(y));
      target = Blend(target, pixel.color, pixel.alpha);
    }
  }
}

// The options that govern the screenshot; null when the library is not
// started.
const TCrashModuleOptions* GoverningOptions() {
  // A record without options is passed over, and the module's own options are tried next.
  if (const TCrashExceptionRecord* record = ActiveExceptionRecord(); record && record->CurrentModuleOptions)
    return record->CurrentModuleOptions;
  try {
    return &CurrentCrashLogOptions();
  } catch (const ECrashLogAssertion&) {
    return nullptr;
  }
}

// The picture without its stride padding.
TRgbImage VisiblePart(const TScreenshotState& state) {
  TRgbImage visible(state.width, state.height);
  for (uint32_t y = 0; y < state.height; ++y)
    for (uint32_t x = 0; x < state.width; ++x)
      visible.At(x, y) = state.picture.At(x, y);
  return visible;
}

}  // namespace

// Width 5 gives 40 + 31 = 71, cut to 64 bits, so 8 bytes. The 64-bit arithmetic keeps width * 8
// from overflowing.
uint32_t ScreenshotStride(uint32_t width) { return uint32_t(((uint64_t(width) * 8 + 31) & ~uint64_t(31)) / 8); }

TWindowRect ScreenshotArea(bool useOnlyActiveWindow) {
  const auto system = CurrentWindowSystem();
  if (useOnlyActiveWindow) {
    TWindowHandle window = system->ForegroundWindow();
    if (window == 0)
      window = system->DesktopWindow();
    // The argument of value_or is evaluated first, so the desktop is queried even when the window
    // has a rectangle.
    return system->WindowRect(window).value_or(DesktopRect(*system));
  }
  TWindowRect bounds = ProcessWindowsBounds(uint32_t(getpid()));
  // The all -1 rectangle means that no window was found; it is tested first so that it never
  // reaches MonitorBoundsOfCorners.
  if (bounds == TWindowRect{-1, -1, -1, -1} || !MonitorBoundsOfCorners(bounds))
    return DesktopRect(*system);
  return bounds;
}

bool CaptureScreenshot(const TScreenshotRequest& request) {
  // Released first, so that a failed grab leaves no earlier picture and an old reduced image is
  // never written for a new one.
  ReleaseScreenshot();
  const TWindowRect area = ScreenshotArea(request.useOnlyActiveWindow);
  TScreenshotState& state = State();
  // An empty area still gets a picture of at least 1 x 1.
  state.width = uint32_t(area.Width() > 0 ? area.Width() : 1);
  state.height = uint32_t(area.Height() > 0 ? area.Height() : 1);
  state.picture = TRgbImage(ScreenshotStride(state.width), state.height);
  const auto grabber = CurrentScreenGrabber();
  if (!grabber->Grab(area, state.picture)) {
    ReleaseScreenshot();
    return false;
  }
  DrawFocusFrame(state, area, request.focusWindow);
  // Drawn after the frame, so the cursor lies on top of it.
  DrawCursor(state, area, *grabber);
  state.captured = true;
  return true;
}

bool CaptureScreenshot(TWindowHandle focusWindow) {
  const TCrashModuleOptions* options = GoverningOptions();
  TScreenshotRequest request;
  // Without options the picture covers the process's windows.
  request.useOnlyActiveWindow =
      options != nullptr && options->CommonSendOptions().Contains(TCommonSendOption::sndUseOnlyActiveWindow);
  request.focusWindow = focusWindow;
  return CaptureScreenshot(request);
}

bool HasScreenshot() { return State().captured; }
const TRgbImage& ScreenshotPicture() { return State().picture; }
uint32_t ScreenshotWidth() { return State().width; }
uint32_t ScreenshotHeight() { return State().height; }

void WriteScreenshotPNG(platform::TStream& stream) {
  TScreenshotState& state = State();
  if (!state.captured)
    throw EPngError("No screenshot has been captured.");
  if (!state.reduced)
    state.reduced = ReduceTo256Colors(VisiblePart(state));
  WritePng(stream, *state.reduced);
}

void SaveScreenshotPNG(const std::string& fileName) {
  if (fileName.empty() || !HasScreenshot())
    return;
  // Encoding into memory first means that an encoding error is thrown before the file is touched.
  platform::TMemoryStream stream;
  WriteScreenshotPNG(stream);
  stream.SaveToFile(fileName);
}

void ReleaseScreenshot() { State() = TScreenshotState{}; }

}  // namespace qm::crashreport
