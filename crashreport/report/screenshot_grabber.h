// Where the screenshot's pixels come from: a window layer that can copy an
// area of the screen and tell where the mouse cursor is and what it looks
// like. Only this process's own windows may reach the picture: a grabber
// leaves the pixels of every other program's windows black, since the
// picture is sent away with the report.
//
// The headless grabber, the default, has nothing to capture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "crashreport/report/facts_window_system.h"
#include "crashreport/report/png_image.h"

namespace qm::crashreport {

inline constexpr int32_t kCursorSize = 32;

struct TCursorImage {
  TWindowPoint hotSpot;
  // kCursorSize x kCursorSize pixels, row after row; alpha 0 is transparent.
  struct TPixel {
    TRgbColor color;
    uint8_t alpha = 0;
  };
  std::array<TPixel, kCursorSize * kCursorSize> pixels{};
};

class TScreenGrabber {
public:
  virtual ~TScreenGrabber() = default;
  // Copies the area (screen coordinates, its size that of the picture's
  // first area.Width() columns and area.Height() rows) into the picture.
  // False when nothing could be read.
  virtual bool Grab(const TWindowRect& area, TRgbImage& picture) = 0;
  virtual std::optional<TWindowPoint> CursorPosition() = 0;
  virtual std::optional<TCursorImage> CurrentCursor() = 0;
};

class THeadlessScreenGrabber final : public TScreenGrabber {
public:
  bool Grab(const TWindowRect&, TRgbImage&) override { return false; }
  std::optional<TWindowPoint> CursorPosition() override { return std::nullopt; }
  std::optional<TCursorImage> CurrentCursor() override { return std::nullopt; }
};

// Installing nullptr puts the headless grabber back.
std::shared_ptr<TScreenGrabber> CurrentScreenGrabber();
void InstallScreenGrabber(std::shared_ptr<TScreenGrabber> grabber);

}  // namespace qm::crashreport
