// The window layer's forms and pictures for the library (see
// window_layer_screen.h).
#include "crashreport/report/window_layer_screen.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/safety_objects.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/clipboard.h"
#include "platform/window/desktop_pictures.h"
#include "platform/window/form.h"
#include "platform/window/screen.h"
#include "platform/window/window_handles.h"

namespace qm::crashreport {

namespace {

// No form is ever given this handle.
constexpr TWindowHandle kDesktop = std::numeric_limits<TWindowHandle>::max();

// Presents the program's own forms to the library as windows, and takes the screenshot and cursor
// image for the report. Window handles are form handles, resolved afresh by FormOf on each call,
// so the handle of a form that is gone finds nothing; kDesktop stands for the primary monitor.
// Positions and pictures come from the desktop when DesktopPictures offers them, and otherwise
// from the forms' own bounds and painting. InstallWindowLayerScreen connects all this to the
// library.
platform::TForm* FormOf(TWindowHandle window) {
  for (platform::TForm* form : platform::Screen().Forms())
    if (TWindowHandle(form->Handle()) == window) return form;
  return nullptr;
}

// The class of a form or control without its namespace, as a class name
// reads in the report ("TEdit").
std::string ClassNameOf(const platform::TComponent& component) {
  const std::string name = SafeClassName(&component);
  // With "app::TEdit" the last "::" is at 3, and skipping its two characters leaves "TEdit".
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

// The form in front: the active one, else (without a screen no form is
// ever activated) the program's main form.
platform::TForm* FrontForm() {
  if (platform::TForm* active = platform::Screen().ActiveForm()) return active;
  const platform::TApplication* application = platform::Application();
  return application != nullptr ? application->MainForm() : nullptr;
}

// The active control of the form in front: its class, text and window.
void FocusedControlOfFrontForm(std::string& className, std::string& text, uintptr_t& window) {
  const platform::TForm* form = FrontForm();
  const platform::TControl* control = form != nullptr ? form->ActiveControl() : nullptr;
  // The three outputs keep the caller's values when there is no form in front or it has no active
  // control.
  if (control == nullptr) return;
  className = ClassNameOf(*control);
  text = platform::Utf16ToUtf8(control->Text());
  window = uintptr_t(control->Handle());
}

TWindowRect WindowRectOf(const platform::TRect& r) { return TWindowRect{r.Left, r.Top, r.Right, r.Bottom}; }

// The primary monitor, as the desktop window.
TWindowRect ScreenRect() { return WindowRectOf(platform::Screen().Monitors(0).BoundsRect); }

TWindowRect RectOf(const platform::TForm& form) {
  // The desktop's rectangle is preferred because it includes the window's frame, which ControlRect
  // relies on to work out the border and title bar.
  if (const auto pictures = platform::DesktopPictures())
    if (const auto shown = pictures->FormWindowRect(form.Handle())) return WindowRectOf(*shown);
  return TWindowRect{form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height()};
}

// Where a control of a form stands on the screen: its place in the form's
// client area, from the form's window. On a desktop that window has a frame:
// even borders, and a title bar above the client area.
std::optional<TWindowRect> ControlRect(const platform::TControl& control) {
  int32_t left = 0, top = 0;
  const platform::TControl* form = &control;
  // Adds up the offsets from the control upwards and stops at the topmost parent, whose own Left
  // and Top are left out because RectOf supplies its place on the screen.
  for (; form->Parent() != nullptr; form = form->Parent()) {
    left += form->Left();
    top += form->Top();
  }
  const auto* owner = dynamic_cast<const platform::TForm*>(form);
  // There is no rectangle when the topmost parent is not a form, when the control is itself that
  // form, or when the form is hidden.
  if (owner == nullptr || owner == &control || !owner->Visible) return std::nullopt;
  const TWindowRect window = RectOf(*owner);
  // A form of 800 by 600 in a window of 808 by 634 gives a border of 4 and a title bar of 634 -
  // 600 - 4 = 30. Without a frame both are 0, and the lower limit keeps a window smaller than the
  // form from giving negative offsets.
  const int32_t border = std::max(0, (window.Width() - owner->Width()) / 2);
  const int32_t title = std::max(0, window.Height() - owner->Height() - border);
  left += window.left + border;
  top += window.top + title;
  return TWindowRect{left, top, left + control.Width(), top + control.Height()};
}

// The shown forms, bottom to top: the active one last.
std::vector<platform::TForm*> ShownForms() {
  std::vector<platform::TForm*> shown;
  for (platform::TForm* form : platform::Screen().Forms())
    if (form->Visible) shown.push_back(form);
  platform::TForm* active = platform::Screen().ActiveForm();
  // Moves the active form to the end and keeps the order of the others, so that it is painted over
  // them. With no active form nothing moves.
  std::stable_partition(shown.begin(), shown.end(), [active](platform::TForm* form) { return form != active; });
  return shown;
}

// Copies the form's own picture to its place in the screenshot: where the
// desktop shows its window, else the form's own place.
void PaintForm(platform::TForm& form, const TWindowRect& area, TRgbImage& picture) {
  const TWindowRect place = RectOf(form);
  const std::unique_ptr<platform::TImage> image = form.PaintToImage();
  cairo_surface_t* surface = image->Surface();
  // Cairo may hold back drawing; flushing is required before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr) return;
  // Rows may be padded, so each one is located by the stride in bytes and not by the width.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < image->Height(); ++y) {
    // Converts from screen to picture coordinates. With the form's top at 100 and the area's at
    // 120, image rows 0 to 19 fall above the picture and are skipped, and row 20 lands on row 0.
    const int32_t row = place.top + y - area.top;
    if (row < 0 || uint32_t(row) >= picture.height) continue;
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int32_t x = 0; x < image->Width(); ++x) {
      const int32_t column = place.left + x - area.left;
      // Clipped to the area's width, so the picture must be at least as wide as the area.
      if (column < 0 || column >= area.Width()) continue;
      const uint32_t pixel = pixels[x];
      // Red, green and blue are taken from bits 16 to 23, 8 to 15 and 0 to 7; the top byte is
      // dropped.
      picture.At(uint32_t(column), uint32_t(row)) =
          TRgbColor{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
    }
  }
}

}  // namespace

std::vector<TWindowHandle> TWindowLayerSystem::TopLevelWindows() {
  std::vector<TWindowHandle> windows;
  for (platform::TForm* form : platform::Screen().Forms()) windows.push_back(TWindowHandle(form->Handle()));
  return windows;
}

uint32_t TWindowLayerSystem::WindowProcess(TWindowHandle window) {
  // Every form found belongs to this process; any other handle, the desktop's included, gives 0.
  return FormOf(window) != nullptr ? uint32_t(getpid()) : 0;
}

bool TWindowLayerSystem::IsVisible(TWindowHandle window) {
  const platform::TForm* form = FormOf(window);
  return form != nullptr && form->Visible;
}

std::optional<TWindowRect> TWindowLayerSystem::WindowRect(TWindowHandle window) {
  // The desktop is tested first because its handle matches no form. Forms come before the general
  // lookup so that they get their window's rectangle and not that of a control.
  if (window == kDesktop) return ScreenRect();
  if (const platform::TForm* form = FormOf(window)) return RectOf(*form);
  // A control of a form: the focus frame's window.
  if (const auto* control = dynamic_cast<const platform::TControl*>(platform::FindWindowTarget(platform::TWindowHandle(window))))
    return ControlRect(*control);
  return std::nullopt;
}

std::string TWindowLayerSystem::ClassName(TWindowHandle window) {
  const platform::TForm* form = FormOf(window);
  return form != nullptr ? ClassNameOf(*form) : std::string();
}

std::string TWindowLayerSystem::WindowText(TWindowHandle window) {
  const platform::TForm* form = FormOf(window);
  return form != nullptr ? platform::Utf16ToUtf8(form->Caption) : std::string();
}

TWindowHandle TWindowLayerSystem::DesktopWindow() { return kDesktop; }

TWindowHandle TWindowLayerSystem::ForegroundWindow() {
  // The result is 0 when there is neither an active form nor a main form.
  const platform::TForm* front = FrontForm();
  return front != nullptr ? TWindowHandle(front->Handle()) : 0;
}

void TWindowLayerSystem::SetWindowBounds(TWindowHandle window, const TWindowRect& rect) {
  platform::TForm* form = FormOf(window);
  if (form == nullptr) return;
  form->Position = platform::TPosition::poDesigned;
  // Only the left and top of rect are used; the form keeps its size.
  form->SetBounds(rect.left, rect.top, form->Width(), form->Height());
}

std::optional<TWindowRect> TWindowLayerSystem::MonitorWorkAreaOf(TWindowHandle window) {
  const std::optional<TWindowRect> rect = WindowRect(window);
  if (!rect) return PrimaryWorkArea();
  // The centre decides, so a window that spans two monitors belongs to the one holding its middle:
  // left 100 and width 800 give x = 500.
  const platform::TPoint middle{rect->left + rect->Width() / 2, rect->top + rect->Height() / 2};
  return WindowRectOf(platform::Screen().MonitorAt(middle).WorkareaRect);
}

std::optional<TWindowRect> TWindowLayerSystem::MonitorRectAt(TWindowPoint point) {
  return WindowRectOf(platform::Screen().MonitorAt(platform::TPoint{point.x, point.y}).BoundsRect);
}

TWindowRect TWindowLayerSystem::PrimaryWorkArea() { return WindowRectOf(platform::Screen().WorkAreaRect()); }

bool TWindowLayerSystem::SetClipboardText(const std::string& text) {
  platform::TClipboard& clipboard = platform::Clipboard();
  // A clipboard that cannot be opened is reported as false instead of as an exception.
  try {
    clipboard.Open();
  } catch (const platform::EClipboardError&) {
    return false;
  }
  clipboard.SetAsText(platform::Utf8ToUtf16(text));
  clipboard.Close();
  return true;
}

bool TWindowLayerScreenGrabber::Grab(const TWindowRect& area, TRgbImage& picture) {
  // The desktop's own picture is tried first; the forms are painted by hand only when there is
  // none.
  if (const auto pictures = platform::DesktopPictures())
    if (const auto shown = pictures->Picture(platform::TRect{area.left, area.top, area.right, area.bottom})) {
      // Limited by both sizes: where the desktop's picture is smaller than the requested one, the
      // remaining pixels keep what they held.
      for (uint32_t y = 0; y < picture.height && int32_t(y) < shown->height; ++y)
        for (uint32_t x = 0; x < picture.width && int32_t(x) < shown->width; ++x) {
          const uint32_t pixel = shown->pixels[std::size_t(y) * shown->width + x];
          picture.At(x, y) = TRgbColor{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
        }
      return true;
    }
  // Blackened first, so that places no form covers have a defined colour. The forms then go on top
  // from back to front.
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x) picture.At(x, y) = TRgbColor{0, 0, 0};
  for (platform::TForm* form : ShownForms()) PaintForm(*form, area, picture);
  return true;
}

std::optional<TWindowPoint> TWindowLayerScreenGrabber::CursorPosition() {
  // Without desktop pictures there is no pointer to ask for, and the position is reported as
  // unknown.
  const auto pictures = platform::DesktopPictures();
  const auto pointer = pictures ? pictures->Pointer() : std::nullopt;
  if (!pointer) return std::nullopt;
  return TWindowPoint{pointer->position.X, pointer->position.Y};
}

// The pointer's image drawn at the cursor size, as a cursor of another
// size is drawn.
std::optional<TCursorImage> TWindowLayerScreenGrabber::CurrentCursor() {
  const auto pictures = platform::DesktopPictures();
  const auto pointer = pictures ? pictures->Pointer() : std::nullopt;
  // Besides excluding an empty image, this protects the divisions by width and height below.
  if (!pointer || pointer->width <= 0 || pointer->height <= 0) return std::nullopt;
  TCursorImage cursor;
  // The hot spot is scaled like the image: for a pointer twice as wide as kCursorSize, an x of 10
  // becomes 5.
  cursor.hotSpot = {pointer->hotSpot.X * kCursorSize / pointer->width, pointer->hotSpot.Y * kCursorSize / pointer->height};
  for (int32_t y = 0; y < kCursorSize; ++y)
    for (int32_t x = 0; x < kCursorSize; ++x) {
      const uint32_t pixel =
          pointer->pixels[std::size_t(y * pointer->height / kCursorSize) * pointer->width + x * pointer->width / kCursorSize];
      // Unlike in the screenshot, the top byte is kept here, as the fourth value beside the
      // colour.
      cursor.pixels[std::size_t(y) * kCursorSize + x] = {
          TRgbColor{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)}, uint8_t(pixel >> 24)};
    }
  return cursor;
}

void InstallWindowLayerScreen() {
  // Both objects are handed over as shared pointers and no other reference is kept here. The
  // focused control is a plain function and goes through the handling hooks instead.
  InstallWindowSystem(std::make_shared<TWindowLayerSystem>());
  InstallScreenGrabber(std::make_shared<TWindowLayerScreenGrabber>());
  HandlingHooks().FocusedControl = FocusedControlOfFrontForm;
}

}  // namespace qm::crashreport
