// The X server's events a screen test waits on, on an XCB connection of
// its own: XCB hands a request's error back as an event, where Xlib would
// call the one handler of the whole process (GDK's, in a test that runs
// GTK).
#include "tests/platform/gtk/screen_events.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace qm::platform::testing {

namespace {

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

TScreenEvents::TScreenEvents(const std::string& display) {
  int screen_number = 0;
  fConnection = xcb_connect(display.c_str(), &screen_number);
  if (xcb_connection_has_error(fConnection)) {
    fLost = true;
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(fConnection));
  for (int skipped = 0; skipped < screen_number; ++skipped) xcb_screen_next(&screens);
  fRoot = screens.data->root;
}

TScreenEvents::TScreenEvents(TScreenEvents&& other) noexcept
    : fConnection(std::exchange(other.fConnection, nullptr)),
      fRoot(other.fRoot),
      fNetWmName(other.fNetWmName),
      fWatched(other.fWatched),
      fDamage(other.fDamage),
      fDamageEvents(other.fDamageEvents),
      fOwnerEvents(other.fOwnerEvents),
      fLost(other.fLost) {}

TScreenEvents::~TScreenEvents() {
  if (fConnection != nullptr) xcb_disconnect(fConnection);
}

TScreenEvents TScreenEvents::OfWindows(const std::string& display) {
  TScreenEvents events(display);
  if (events.fLost) return events;
  xcb_connection_t* connection = events.fConnection;
  constexpr char kNetWmName[] = "_NET_WM_NAME";
  const TReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kNetWmName - 1, kNetWmName), nullptr),
      &std::free);
  if (atom) events.fNetWmName = atom->atom;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, events.fRoot, XCB_CW_EVENT_MASK, &mask);
  // The windows made before the root was watched; those made after come
  // as events.
  const TReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, events.fRoot), nullptr), &std::free);
  if (tree) {
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    std::for_each(children, children + xcb_query_tree_children_length(tree.get()),
                  [&](xcb_window_t child) { events.WatchWindow(child); });
  }
  events.Sync();
  return events;
}

TScreenEvents TScreenEvents::OfDrawing(const std::string& display, const std::string& window) {
  TScreenEvents events(display);
  if (events.fLost) return events;
  xcb_connection_t* connection = events.fConnection;
  // The server speaks the extension only to a client that said its version.
  std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
  events.fWatched = window == "root" ? events.fRoot : static_cast<unsigned>(std::strtoul(window.c_str(), nullptr, 0));
  events.fDamage = xcb_generate_id(connection);
  // Its end ends the wait.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  const xcb_void_cookie_t watched = xcb_change_window_attributes_checked(connection, events.fWatched,
                                                                         XCB_CW_EVENT_MASK, &mask);
  events.fLost = damage == nullptr || !damage->present || TReply<xcb_generic_error_t>(xcb_request_check(connection, watched), &std::free);
  if (events.fLost) return events;
  events.fDamageEvents = damage->first_event;
  xcb_damage_create(connection, events.fDamage, events.fWatched, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  events.Sync();
  return events;
}

TScreenEvents TScreenEvents::OfClipboard(const std::string& display) {
  TScreenEvents events(display);
  if (events.fLost) return events;
  xcb_connection_t* connection = events.fConnection;
  std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
  constexpr char kClipboard[] = "CLIPBOARD";
  const TReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kClipboard - 1, kClipboard), nullptr),
      &std::free);
  events.fLost = xfixes == nullptr || !xfixes->present || !atom;
  if (events.fLost) return events;
  events.fOwnerEvents = xfixes->first_event;
  xcb_xfixes_select_selection_input(connection, events.fRoot, atom->atom,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  events.Sync();
  return events;
}

bool TScreenEvents::WaitUntil(TClock::time_point end) {
  for (;;) {
    if (fLost || xcb_connection_has_error(fConnection)) return false;
    bool awaited = false;
    while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(fConnection), &std::free})
      awaited |= Awaited(event.get());
    if (awaited) {
      // What the requests the events led to (a window watched, a drawing
      // taken off) change holds before the look that follows.
      Sync();
      return !fLost;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - TClock::now()).count();
    if (left <= 0) return false;
    pollfd readable{xcb_get_file_descriptor(fConnection), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
  }
}

bool TScreenEvents::Awaited(const void* bytes) {
  const auto* event = static_cast<const xcb_generic_event_t*>(bytes);
  const int type = event->response_type & ~0x80;
  if (fOwnerEvents != 0) return type == fOwnerEvents + XCB_XFIXES_SELECTION_NOTIFY;
  if (fDamage != 0) {
    if (type == fDamageEvents + XCB_DAMAGE_NOTIFY) {
      xcb_damage_subtract(fConnection, fDamage, XCB_NONE, XCB_NONE);
      return true;
    }
    if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == fWatched)
      fLost = true;
    return fLost;
  }
  switch (type) {
    case XCB_CREATE_NOTIFY:
      WatchWindow(reinterpret_cast<const xcb_create_notify_event_t*>(event)->window);
      return true;
    case XCB_REPARENT_NOTIFY:
      if (const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event); moved->parent == fRoot)
        WatchWindow(moved->window);
      return true;
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    // A top-level window (a frame, under a window manager) moved or
    // resized: where a framed window stands has changed.
    case XCB_CONFIGURE_NOTIFY:
      return true;
    case XCB_PROPERTY_NOTIFY: {
      const xcb_atom_t changed = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
      return changed == XCB_ATOM_WM_NAME || (fNetWmName != 0 && changed == fNetWmName);
    }
    default:
      // Errors: a window that went before it could be watched, say.
      return false;
  }
}

void TScreenEvents::WatchWindow(unsigned window) {
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(fConnection, window, XCB_CW_EVENT_MASK, &mask);
}

void TScreenEvents::Sync() {
  std::free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr));
}

}  // namespace qm::platform::testing
