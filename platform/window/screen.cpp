// The desktop's measures and the order of the shown forms.
#include "platform/window/screen.h"

#include <algorithm>
#include <limits>

#include "platform/ui/canvas.h"

namespace qm::platform {

namespace {

// How far the point lies outside the rectangle (0 inside it), squared.
int64_t DistanceSquared(const TRect& rect, const TPoint& point) {
  // Right and Bottom lie just outside the rectangle, hence the + 1: with Left 0 and Right 100, X
  // 99 is inside and X 100 is 1 away.
  const int64_t dx = point.X < rect.Left ? rect.Left - point.X : point.X >= rect.Right ? point.X - rect.Right + 1 : 0;
  const int64_t dy = point.Y < rect.Top ? rect.Top - point.Y : point.Y >= rect.Bottom ? point.Y - rect.Bottom + 1 : 0;
  return dx * dx + dy * dy;
}

}  // namespace

TScreen::TScreen() : fPixelsPerInch(kScreenPixelsPerInch) {}

void TScreen::SetSize(int32_t width, int32_t height) {
  fWidth = std::max(0, width);
  fHeight = std::max(0, height);
}

bool TScreen::SetWindowFrame(const TRect& widths) {
  const TRect frame{std::max(0, widths.Left), std::max(0, widths.Top), std::max(0, widths.Right),
                    std::max(0, widths.Bottom)};
  // Compared after the negatives are cut to 0, so a report that differs only in them is no change.
  if (frame == fWindowFrame) return false;
  fWindowFrame = frame;
  return true;
}

TRect TScreen::RoomForWindows() const {
  const TRect work = WorkAreaRect();
  // Worked out in 64 bits: two frame widths may each be as wide as an
  // int32_t reaches, and a frame wider than the work area leaves no room
  // rather than a room that ends before it begins.
  const auto end = [](int32_t begin, int32_t work_end, int32_t before, int32_t after) {
    const int64_t left = int64_t{work_end} - before - after;
    // The lower bound is the smaller of the two ends because std::clamp needs its bounds in order,
    // even for a work area that ends before it begins. From 0 to 1920, frame sides of 8 and 8 give
    // 1904; sides of 1000 and 1000 give -80, which becomes 0.
    return static_cast<int32_t>(std::clamp<int64_t>(left, std::min(begin, work_end), work_end));
  };
  // Left and Top stay as they are because a form's place already counts from its frame; both frame
  // sides come off the far end.
  return {work.Left, work.Top, end(work.Left, work.Right, fWindowFrame.Left, fWindowFrame.Right),
          end(work.Top, work.Bottom, fWindowFrame.Top, fWindowFrame.Bottom)};
}

int32_t FrameWidthOfCardinal(long item) {
  // Keeping the low 32 bits drops the copied sign bits: an item of -1 becomes 4294967295, which is
  // then capped at 2147483647.
  const uint32_t cardinal = static_cast<uint32_t>(static_cast<unsigned long>(item));
  return static_cast<int32_t>(std::min<uint32_t>(cardinal, std::numeric_limits<int32_t>::max()));
}

void TScreen::SetPixelsPerInch(int32_t pixels_per_inch) {
  fPixelsPerInch = pixels_per_inch >= 1 ? pixels_per_inch : kScreenPixelsPerInch;
}

void TScreen::SetMonitors(std::vector<TMonitor> monitors) {
  const bool has_primary = std::any_of(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; });
  if (!has_primary) monitors.clear();
  // Index 0 must be the primary, as Monitors falls back to it and MonitorAt starts from it. The
  // others keep their reported order.
  std::stable_partition(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; });
  fMonitors = std::move(monitors);
}

int32_t TScreen::MonitorCount() const { return fMonitors.empty() ? 1 : static_cast<int32_t>(fMonitors.size()); }

TMonitor TScreen::Monitors(int32_t index) const {
  // With no list there is still one monitor, made up from the current size and work area, to agree
  // with the count of 1.
  if (fMonitors.empty()) return {TRect{0, 0, fWidth, fHeight}, WorkAreaRect(), true};
  // Out of range: the primary.
  if (index < 0 || index >= MonitorCount()) index = 0;
  return fMonitors[static_cast<std::size_t>(index)];
}

TMonitor TScreen::MonitorAt(const TPoint& point) const {
  int32_t nearest = 0;
  // Only a strictly smaller distance wins, so on a tie the lower index stays and the primary is
  // preferred.
  for (int32_t i = 1; i < MonitorCount(); ++i)
    if (DistanceSquared(Monitors(i).BoundsRect, point) < DistanceSquared(Monitors(nearest).BoundsRect, point)) nearest = i;
  return Monitors(nearest);
}

// Only the address is kept, so a form must go through RemoveForm before it is destroyed.
void TScreen::AddForm(TForm& form) { fForms.push_back(&form); }

void TScreen::RemoveForm(TForm& form) {
  std::erase(fForms, &form);
  // Left in this list, a destroyed form could still come back from ActiveForm.
  std::erase(fShown, &form);
}

bool TScreen::BringToTop(TForm& form) {
  if (ActiveForm() == &form) return false;
  // Erased before it is added again so that a form is listed once: with A, B, C shown, raising A
  // gives B, C, A.
  std::erase(fShown, &form);
  fShown.push_back(&form);
  return true;
}

TForm* TScreen::TakeShown(TForm& form) {
  // Asked before the erase, which changes the answer. With A, B, C shown, hiding C returns B,
  // while hiding A returns nullptr, since C stays active.
  const bool was_active = ActiveForm() == &form;
  std::erase(fShown, &form);
  return was_active ? ActiveForm() : nullptr;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace qm::platform
