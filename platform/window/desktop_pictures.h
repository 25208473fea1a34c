// TDesktopPictures: what the desktop shows of the program's own windows,
// read from the screen itself, for the crash report's screenshot: the
// windows as the user saw them, with what the desktop draws (the toolkit's
// widgets, the frames, the desktop's own dialogs). A screen backend
// installs one; headless there is none, and the forms paint their own
// picture instead.
//
// Every call is safe from any thread and never touches the windows' own
// state: a report may be made while the thread that owns the windows
// stands still in the middle of anything. Places are in the layer's screen
// coordinates (the primary monitor's top-left corner at 0, 0).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/window/window_handles.h"

namespace qm::platform {

// Pixels row after row, each 0x00RRGGBB.
struct TScreenPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// The mouse pointer: where it is, its hot spot and its image, each pixel
// 0xAARRGGBB with the colour not multiplied by the alpha.
struct TPointerPicture {
  TPoint position;
  TPoint hotSpot;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

class TDesktopPictures {
public:
  virtual ~TDesktopPictures() = default;
  // The rectangle of the form's window on the screen, its frame included;
  // none when the form has no window shown.
  virtual std::optional<TRect> FormWindowRect(TWindowHandle form) = 0;
  // The area as the screen shows it, where the program's own windows are;
  // black elsewhere, so that no other program's window reaches the
  // picture. None when the screen cannot be read.
  virtual std::optional<TScreenPicture> Picture(const TRect& area) = 0;
  // None when the pointer cannot be told.
  virtual std::optional<TPointerPicture> Pointer() = 0;
};

// The installed one (nullptr: none); installing returns the previous one.
std::shared_ptr<TDesktopPictures> SetDesktopPictures(std::shared_ptr<TDesktopPictures> pictures);
std::shared_ptr<TDesktopPictures> DesktopPictures();

}  // namespace qm::platform
