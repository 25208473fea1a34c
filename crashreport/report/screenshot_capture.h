// The screenshot of a report: captured before any dialog is shown, saved as
// a PNG file when the report is sent with a screenshot, released after the
// report. One screenshot exists at a time; the handling thread alone uses
// it, under the handler's lock.
//
// The picture shows the program's windows (or only the active window), a
// red frame two pixels wide around the control that had the keyboard focus,
// and the mouse cursor. Its buffer is as wide as the row stride (the width
// rounded up to a multiple of 4); the columns past the width are never drawn
// and never reach the file.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/report/facts_window_system.h"
#include "crashreport/report/png_image.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {

struct TScreenshotRequest {
  bool useOnlyActiveWindow = false;  // the send option of the report's options
  TWindowHandle focusWindow = 0;     // the focused window when the exception was caught
};

// ((width x 8 + 31) and not 31) / 8.
uint32_t ScreenshotStride(uint32_t width);

// The screen area the picture shows: the foreground window's rectangle
// (the desktop's when there is none) with useOnlyActiveWindow; otherwise
// the process's windows widened to whole monitors, or the desktop when the
// process has no visible window or the monitors cannot be told.
TWindowRect ScreenshotArea(bool useOnlyActiveWindow);

// Captures a new picture in place of any earlier one; false (and no
// picture) when the screen cannot be read.
bool CaptureScreenshot(const TScreenshotRequest& request);
// The same, with the send options of the exception being handled, or of
// this module (CurrentCrashLogOptions) when none is.
bool CaptureScreenshot(TWindowHandle focusWindow);
bool HasScreenshot();
// The captured picture, stride wide.
const TRgbImage& ScreenshotPicture();
uint32_t ScreenshotWidth();
uint32_t ScreenshotHeight();

// Encodes the picture as an indexed PNG; the first call replaces the
// picture by its 256-colour form, later calls reuse it. Throws EPngError
// when there is no picture or it cannot be encoded.
void WriteScreenshotPNG(platform::TStream& stream);
// Nothing for an empty name or when no picture was captured; an error
// while writing the file is ignored (there is then no file to attach).
void SaveScreenshotPNG(const std::string& fileName);
void ReleaseScreenshot();

}  // namespace qm::crashreport
