// Reading the program's windows and the pointer from an X screen.
#include "platform/gtk/x11_desktop_pictures.h"

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace qm::platform::gtk {

namespace {

// Tops of a window tree searched for the window that names its process:
// a frame of the window manager holds the program's window one or two
// levels down.
constexpr int kDeepestClient = 3;

// Run by unique_ptr only for a connection that was opened, so a failed open needs no closing and
// each early return in the readers below still ends its connection.
struct TDisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using TConnection = std::unique_ptr<Display, TDisplayCloser>;

TConnection Connect(const std::string& name) { return TConnection(XOpenDisplay(name.c_str())); }

// Frees the child lists XQueryTree allocates. A window without children gives a null list, for
// which unique_ptr never calls this.
template <typename T>
struct TXFree {
  void operator()(T* data) const { XFree(data); }
};

// MarkFormWindow writes this property and FormWindowRect searches for it through a connection of
// its own, so both must use the same name.
constexpr const char* kFormAtom = "_QM_FORM_HANDLE";

// Whether the window, or one a few levels below it, has the property with
// that one value.
bool CarriesValue(Display* display, Window window, Atom property, unsigned long value, int depth) {
  // Asks for one 32-bit unit from the property's start. A window without the property still
  // answers Success, with type None, so the type, format and count are checked before the value
  // counts.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    // Values of format 32 come as longs.
    const bool carries = type == XA_CARDINAL && format == 32 && count == 1 &&
                         (*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul) == (value & 0xFFFFFFFFul);
    // Freed whether or not the value matched, before the search goes further down.
    XFree(data);
    if (carries) return true;
  }
  // The callers start at depth 0 with a top-level window, so windows at depths 0, 1, 2 and 3 are
  // looked at, and those at 3 are not asked for their children.
  if (depth >= kDeepestClient) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n)) return false;
  const std::unique_ptr<Window, TXFree<Window>> owned(children);
  for (unsigned int i = 0; i < n; ++i)
    if (CarriesValue(display, children[i], property, value, depth + 1)) return true;
  return false;
}

// The screen's top-level windows, bottom to top.
std::vector<Window> TopLevelWindows(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) return {};
  const std::unique_ptr<Window, TXFree<Window>> owned(children);
  // The ids are copied out before the list is freed. XQueryTree gives children in stacking order,
  // lowest first, which Picture relies on to let upper windows overwrite lower ones.
  return std::vector<Window>(children, children + n);
}

// Where a window shown on the screen stands, in X screen coordinates.
std::optional<TRect> ShownRect(Display* display, Window window) {
  // A top-level window's parent is the root window, so its position relative to the parent is
  // already in screen coordinates. Unmapped windows and input-only ones, which have no pixels,
  // count as not shown.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.c_class != InputOutput || attributes.width <= 0 || attributes.height <= 0)
    return std::nullopt;
  // X gives the outer corner of the border but a width and height without it, so the border is
  // added twice: a window at x 10, 100 wide with a border of 2, ends at 114.
  const int border = attributes.border_width;
  return TRect{attributes.x, attributes.y, attributes.x + attributes.width + 2 * border,
               attributes.y + attributes.height + 2 * border};
}

// Rectangles that do not meet give an empty one, not a negative size: 0 to 10 against 20 to 30
// gives Left 20 and Right 10, and Right is then raised to 20. The callers test for a width or
// height of exactly 0.
TRect Intersection(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// The colour of one pixel of an image read from the screen.
uint32_t RgbOf(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  const auto channel = [pixel](unsigned long mask) -> uint32_t {
    // Without this the search for the mask's lowest set bit would find none and not end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    // Stretches a channel of any depth to 0 to 255. With the mask 0xF800 the shift is 11 and top
    // is 31, so 31 becomes 255 and 16 becomes 131; an 8-bit channel keeps its value.
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}

// XFIXES gives cursor colours already multiplied by their alpha; this divides it out again. With
// alpha 128 a channel of 64 becomes 127. Alpha 0 returns early, as it would divide by zero, and a
// channel greater than its alpha is held at 255.
uint32_t Unpremultiplied(unsigned long argb) {
  const uint32_t alpha = (argb >> 24) & 0xFF;
  if (alpha == 0) return 0;
  const auto channel = [alpha](uint32_t c) { return std::min<uint32_t>(255, c * 255 / alpha); };
  return alpha << 24 | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

}  // namespace

// The reader keeps the display's name, not GDK's connection. Its origin is fixed for life, so a
// moved primary monitor needs a new reader, which TakeScreenMeasures makes at each screen change.
std::shared_ptr<TDesktopPictures> MakeScreenReader(TPoint origin) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return std::make_shared<TX11DesktopPictures>(gdk_display_get_name(display), origin);
}

bool MarkFormWindow(GtkWidget* window, TWindowHandle form) {
  GdkWindow* shown = gtk_widget_get_window(window);
  if (shown == nullptr || !GDK_IS_X11_WINDOW(shown)) return false;
  Display* display = GDK_WINDOW_XDISPLAY(shown);
  // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the value
  // must be an unsigned long. CarriesValue masks both sides to the same 32 bits when it compares.
  const unsigned long value = static_cast<unsigned long>(form) & 0xFFFFFFFFul;
  XChangeProperty(display, GDK_WINDOW_XID(shown), XInternAtom(display, kFormAtom, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
  return true;
}

TX11DesktopPictures::TX11DesktopPictures(std::string display, TPoint origin)
    : fDisplay(std::move(display)), fOrigin(origin) {}

std::optional<TRect> TX11DesktopPictures::FormWindowRect(TWindowHandle form) {
  const TConnection connection = Connect(fDisplay);
  if (!connection) return std::nullopt;
  Display* display = connection.get();
  const Atom form_atom = XInternAtom(display, kFormAtom, False);
  for (const Window window : TopLevelWindows(display)) {
    if (!CarriesValue(display, window, form_atom, static_cast<unsigned long>(form), 0)) continue;
    // The first top-level window that carries the handle settles the answer: if it is not shown,
    // the search ends with nothing. The rectangle is that top-level window's, so it takes in the
    // window manager's frame when the form's window lies inside one.
    const std::optional<TRect> shown = ShownRect(display, window);
    if (!shown) return std::nullopt;
    return TRect{shown->Left - fOrigin.X, shown->Top - fOrigin.Y, shown->Right - fOrigin.X, shown->Bottom - fOrigin.Y};
  }
  return std::nullopt;
}

std::optional<TScreenPicture> TX11DesktopPictures::Picture(const TRect& area) {
  if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
  const TConnection connection = Connect(fDisplay);
  if (!connection) return std::nullopt;
  Display* display = connection.get();
  // The area is relative to the primary monitor's corner; from here on, rectangles are in X screen
  // coordinates.
  const TRect wanted{area.Left + fOrigin.X, area.Top + fOrigin.Y, area.Right + fOrigin.X, area.Bottom + fOrigin.Y};
  const TRect screen{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  // Reading outside the screen is an error: only the part on it is read.
  const TRect readable = Intersection(wanted, screen);

  TScreenPicture picture{area.Width(), area.Height(), {}};
  // Starts all black at the full size asked for, so parts off the screen or under no window need
  // no further work.
  picture.pixels.assign(static_cast<std::size_t>(area.Width()) * area.Height(), 0);
  if (readable.Width() == 0 || readable.Height() == 0) return picture;
  // The screen is read once, before the windows are looked at; the loop below only decides which
  // of these pixels are copied.
  XImage* image = XGetImage(display, DefaultRootWindow(display), readable.Left, readable.Top, static_cast<unsigned>(readable.Width()),
                            static_cast<unsigned>(readable.Height()), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;

  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  const auto pid = static_cast<unsigned long>(getpid());
  // Bottom to top: a window above another covers it, in black when it is
  // another program's.
  for (const Window window : TopLevelWindows(display)) {
    const std::optional<TRect> shown = ShownRect(display, window);
    if (!shown) continue;
    const TRect part = Intersection(*shown, readable);
    if (part.Width() == 0 || part.Height() == 0) continue;
    // A window manager's frame counts as ours through the program's window inside it, so its title
    // bar and borders are kept as well.
    const bool ours = CarriesValue(display, window, pid_atom, pid, 0);
    // The picture is indexed from wanted and the image from readable, which differ when the area
    // hangs off the screen: with wanted.Left at -10 and readable.Left at 0, screen column 5 is
    // read from image column 5 and written to picture column 15.
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x)
        picture.pixels[static_cast<std::size_t>(y - wanted.Top) * picture.width + (x - wanted.Left)] =
            ours ? RgbOf(image, x - readable.Left, y - readable.Top) : 0;
  }
  // Nothing owns the image but this function, so a return added between reading it and here must
  // destroy it too.
  XDestroyImage(image);
  return picture;
}

std::optional<TPointerPicture> TX11DesktopPictures::Pointer() {
  const TConnection connection = Connect(fDisplay);
  if (!connection) return std::nullopt;
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(connection.get(), &event_base, &error_base)) return std::nullopt;
  XFixesCursorImage* cursor = XFixesGetCursorImage(connection.get());
  if (cursor == nullptr) return std::nullopt;
  TPointerPicture pointer;
  // Moved to the primary monitor's corner like the other readings; the hot spot is an offset
  // within the cursor's picture and stays as it is.
  pointer.position = {cursor->x - fOrigin.X, cursor->y - fOrigin.Y};
  pointer.hotSpot = {cursor->xhot, cursor->yhot};
  pointer.width = cursor->width;
  pointer.height = cursor->height;
  pointer.pixels.reserve(static_cast<std::size_t>(cursor->width) * cursor->height);
  // XFIXES stores each pixel in an unsigned long, which may be wider than 32 bits, so they are
  // converted one by one and not copied as a block.
  for (std::size_t i = 0; i < static_cast<std::size_t>(cursor->width) * cursor->height; ++i)
    pointer.pixels.push_back(Unpremultiplied(cursor->pixels[i]));
  XFree(cursor);
  return pointer;
}

}  // namespace qm::platform::gtk
