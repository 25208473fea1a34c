// Dropping the X errors about a window another client destroyed (see
// windows_destroyed_elsewhere.h).
#include "platform/gtk/windows_destroyed_elsewhere.h"

#include <array>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <gdk/gdkx.h>

#include <X11/Xlib.h>
// Last: it defines min and max as macros.
#include <X11/Xlibint.h>

namespace qm::platform::gtk {

namespace {

using TErrorFilter = Bool (*)(Display*, XErrorEvent*, xError*);
using TEventConverter = Bool (*)(Display*, XEvent*, xEvent*);

// The requests GTK sent while a watched window was gone from the server and
// GTK did not know it yet: those after the last request the server had done
// when it destroyed the window, up to the moment GTK heard of it (open
// until then). Each may have failed for want of the window or of what was
// made from it: a picture painted through a pixmap made for the window
// fails at each step.
struct TRequestsAfterDestruction {
  XID window = 0;
  unsigned long after = 0;
  unsigned long before = ULONG_MAX;
};

// Everything here is used on the thread that owns the windows, by Xlib as
// it reads the display's answers or by GTK's signals.
// The watched windows, each with its depth.
std::unordered_map<XID, int> gWatched;
std::vector<TRequestsAfterDestruction> gAfterDestruction;
Display* gFiltered = nullptr;
std::array<TErrorFilter, 256> gPreviousFilters{};
TEventConverter gPreviousDestroyConverter = nullptr;
int (*gPreviousAfterRequest)(Display*) = nullptr;
// A pixmap of each depth but the root window's, made on the root window,
// for graphics contexts of that depth: kept for the life of the display.
std::unordered_map<int, Pixmap> gStandIns;

bool AfterDestruction(unsigned long serial) {
  for (const TRequestsAfterDestruction& requests : gAfterDestruction)
    if (serial > requests.after && serial < requests.before) return true;
  return false;
}

// Xlib asks this of each error of a resource that is not there before any
// error handler sees it (GDK's, even while GDK traps errors of its own):
// false drops the error.
Bool PassesOn(Display* display, XErrorEvent* error, xError* wire) {
  if (gWatched.contains(error->resourceid) || AfterDestruction(error->serial)) return False;
  const TErrorFilter previous = gPreviousFilters[error->error_code];
  return previous == nullptr ? True : previous(display, error, wire);
}

// Xlib reads the display's answers in the order the server sent them, so
// the window's destruction is read before the errors of the requests done
// after it, though GTK handles it later.
Bool ConvertDestroyNotify(Display* display, XEvent* event, xEvent* wire) {
  const Bool converted = gPreviousDestroyConverter(display, event, wire);
  if (converted && event->type == DestroyNotify && gWatched.contains(event->xdestroywindow.window)) {
    // Closed ranges whose answers have all been read are done with.
    const unsigned long read = LastKnownRequestProcessed(display);
    std::erase_if(gAfterDestruction, [read](const auto& requests) { return requests.before <= read + 1; });
    gAfterDestruction.push_back({event->xdestroywindow.window, event->xany.serial});
  }
  return converted;
}

// A drawable that lives as long as the display, of the watched window's
// depth and on its screen.
Drawable StandInFor(Display* display, XID window) {
  const auto depth = gStandIns.find(gWatched.at(window));
  return depth == gStandIns.end() ? DefaultRootWindow(display) : depth->second;
}

// Xlib calls this after each request it builds, the request still the last
// in its buffer. A pixmap or graphics context needs the drawable it is made
// for only for its screen and depth, yet fails on the server if that is
// gone, and then so does each later use of it: cairo keeps a graphics
// context to paint other windows with. So those made for a watched window
// are made on a drawable of the same screen and depth that stays.
int AfterRequest(Display* display) {
  auto* request = reinterpret_cast<xReq*>(display->last_req);
  if (request->reqType == X_CreatePixmap) {
    auto* pixmap = reinterpret_cast<xCreatePixmapReq*>(request);
    if (gWatched.contains(pixmap->drawable)) pixmap->drawable = DefaultRootWindow(display);
  } else if (request->reqType == X_CreateGC) {
    auto* context = reinterpret_cast<xCreateGCReq*>(request);
    if (gWatched.contains(context->drawable)) context->drawable = StandInFor(display, context->drawable);
  }
  return gPreviousAfterRequest == nullptr ? 0 : gPreviousAfterRequest(display);
}

void FilterErrorsOf(Display* display) {
  if (gFiltered == display) return;
  gFiltered = display;
  std::vector<int> missing_resource = {BadWindow, BadPixmap, BadDrawable, BadGC};
  int opcode = 0, first_event = 0, first_error = 0;
  // The render extension's errors start with BadPictFormat, then BadPicture.
  if (XQueryExtension(display, "RENDER", &opcode, &first_event, &first_error))
    missing_resource.push_back(first_error + 1);
  for (const int code : missing_resource) gPreviousFilters[code] = XESetWireToError(display, code, PassesOn);
  gPreviousDestroyConverter = XESetWireToEvent(display, DestroyNotify, ConvertDestroyNotify);
  gPreviousAfterRequest = XSetAfterFunction(display, AfterRequest);
}

// Kept with the widget: GDK may forget the X window of a window destroyed
// elsewhere.
constexpr const char* kXWindowKey = "qm-x-window";

XID XWindowOf(GtkWidget* window) {
  return static_cast<XID>(reinterpret_cast<uintptr_t>(g_object_get_data(G_OBJECT(window), kXWindowKey)));
}

// GDK shows this the window's X events before it reads them itself. When
// it reads of the window's destruction by another client, it disposes of
// the window's frame clock at once, and the widgets then stop their
// pending layout and style work on a clock that is gone, with GTK's
// criticals. So the destruction is handled here first, while all is still
// in place: the window hears of it as from GDK (its owner closes it, or
// GTK destroys it), and, destroyed or not, the widget leaves the screen as
// it does for the program's own destruction. GDK then reads of a window
// it has already destroyed, and says nothing.
GdkFilterReturn OnXEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
  const XEvent* event = static_cast<XEvent*>(native);
  auto* window = static_cast<GtkWidget*>(data);
  const XID xid = XWindowOf(window);
  if (event->type != DestroyNotify || event->xdestroywindow.window != xid) return GDK_FILTER_CONTINUE;
  g_object_ref(window);
  if (GdkWindow* shown = gtk_widget_get_window(window); shown != nullptr && !gdk_window_is_destroyed(shown)) {
    GdkEvent* destroyed = gdk_event_new(GDK_DESTROY);
    destroyed->any.window = GDK_WINDOW(g_object_ref(shown));
    gtk_main_do_event(destroyed);
    gdk_event_free(destroyed);
  }
  if (gtk_widget_get_realized(window)) gtk_widget_unrealize(window);
  // What GTK sends from now on is not about the window.
  for (TRequestsAfterDestruction& requests : gAfterDestruction)
    if (requests.window == xid && requests.before == ULONG_MAX) requests.before = NextRequest(gFiltered);
  g_object_unref(window);
  return GDK_FILTER_CONTINUE;
}

void OnRealized(GtkWidget* window, gpointer) {
  GdkWindow* shown = gtk_widget_get_window(window);
  if (shown == nullptr || !GDK_IS_X11_WINDOW(shown)) return;
  const XID xid = gdk_x11_window_get_xid(shown);
  g_object_set_data(G_OBJECT(window), kXWindowKey, reinterpret_cast<gpointer>(static_cast<uintptr_t>(xid)));
  Display* display = GDK_WINDOW_XDISPLAY(shown);
  FilterErrorsOf(display);
  const int depth = gdk_visual_get_depth(gdk_window_get_visual(shown));
  if (depth != DefaultDepth(display, DefaultScreen(display)) && !gStandIns.contains(depth))
    gStandIns[depth] = XCreatePixmap(display, DefaultRootWindow(display), 1, 1, static_cast<unsigned>(depth));
  gWatched.emplace(xid, depth);
  gdk_window_add_filter(shown, OnXEvent, window);
}

void OnUnrealizing(GtkWidget* window, gpointer) {
  // Left on the X server: errors about it are the program's own from now
  // on. Destroyed there already (by another client, the destruction not
  // handled above), answers about it may still be on their way.
  if (GdkWindow* shown = gtk_widget_get_window(window); shown != nullptr && !gdk_window_is_destroyed(shown))
    gWatched.erase(XWindowOf(window));
}

}  // namespace

void WatchForDestructionElsewhere(GtkWidget* window) {
  g_signal_connect(window, "realize", G_CALLBACK(OnRealized), nullptr);
  g_signal_connect(window, "unrealize", G_CALLBACK(OnUnrealizing), nullptr);
  if (gtk_widget_get_realized(window)) OnRealized(window, nullptr);
}

}  // namespace qm::platform::gtk
