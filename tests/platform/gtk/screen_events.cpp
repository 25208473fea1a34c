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
#include <vector>

#include "tests/platform/gtk/screen_properties.h"

namespace qm::platform::testing {

namespace {

// Each factory opens its own connection, asks the server for the events of one kind of wait, and
// ends with Sync, so the watch stands before the caller first looks at the screen. WaitUntil then
// empties XCB's queue through Awaited, and polls the connection's descriptor when nothing there
// counted. Awaited tells the kind of wait from fOwnerEvents and fDamage: both zero means a wait on
// windows. fLost, once set, stays set and makes further waits return false. ShownDialogs asks over
// the same connection, and events that come in meanwhile stay queued for the next wait.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

TScreenEvents::TScreenEvents(const std::string& display) {
  fConnection = Connect(display, fRoot);
  // xcb_connect gives back an object even when it fails, so fConnection is not null here and the
  // destructor still has to release it.
  if (xcb_connection_has_error(fConnection)) {
    fLost = true;
    return;
  }
}

// The source's connection becomes null so that its destructor does not end the one now held here.
// A moved-from object is fit only to be destroyed.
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
  events.fNetWmName = Atom(events.fConnection, "_NET_WM_NAME");
  // The root is watched before its children are listed: a window made in between may be watched
  // twice, which changes nothing, while the other order could miss it.
  events.WatchRoot(0);
  // The windows made before the root was watched; those made after come
  // as events.
  for (const unsigned child : ChildrenOf(events.fConnection, events.fRoot)) events.WatchWindow(child);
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
  // Base 0 takes decimal and hexadecimal alike: "26" and "0x1a" both give 26. Text that is no
  // number gives 0, which the server refuses as a window below.
  events.fWatched = window == "root" ? events.fRoot : static_cast<unsigned>(std::strtoul(window.c_str(), nullptr, 0));
  events.fDamage = xcb_generate_id(connection);
  // Its end ends the wait.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // A client has one event mask per window, and a later request replaces the earlier. For the
  // root, both wishes must therefore go in one call, or WatchRoot(0) would wipe out the structure
  // events.
  if (events.fWatched == events.fRoot) {
    events.WatchRoot(mask);
  } else {
    // Checked, so that a window that does not exist marks the wait lost at once. Unchecked, the
    // error would come as an event, which Awaited passes over, and the wait would run to its end.
    const xcb_void_cookie_t watched =
        xcb_change_window_attributes_checked(connection, events.fWatched, XCB_CW_EVENT_MASK, &mask);
    events.fLost = TReply<xcb_generic_error_t>(xcb_request_check(connection, watched), &std::free) != nullptr;
    events.WatchRoot(0);
  }
  events.fLost = events.fLost || damage == nullptr || !damage->present;
  if (events.fLost) return events;
  events.fDamageEvents = damage->first_event;
  // At this level the server reports once, when the damage goes from empty to not empty, then
  // keeps silent until Awaited subtracts it.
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
  // The length sent leaves out the closing null: sizeof is 10, the name 9 characters.
  const TReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kClipboard - 1, kClipboard), nullptr),
      &std::free);
  events.fLost = xfixes == nullptr || !xfixes->present || !atom;
  if (events.fLost) return events;
  events.fOwnerEvents = xfixes->first_event;
  events.WatchRoot(0);
  // Three ways for the clipboard to change hands: a new owner, the owner's window destroyed, or
  // the owner's connection closed.
  xcb_xfixes_select_selection_input(connection, events.fRoot, atom->atom,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  events.Sync();
  return events;
}

bool TScreenEvents::Lost() const { return fLost || xcb_connection_has_error(fConnection); }

bool TScreenEvents::WaitUntil(TClock::time_point end, std::initializer_list<int> others) {
  std::vector<pollfd> readable;
  for (;;) {
    if (Lost()) return false;
    bool awaited = false;
    // The queue is emptied before each poll, since waiting for a reply may already have read
    // events off the socket, where poll no longer sees them. The loop does not stop at the first
    // match: each event goes through Awaited for its side effects, and a burst makes one wake-up.
    while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(fConnection), &std::free})
      awaited |= Awaited(event.get());
    if (awaited) {
      // What the requests the events led to (a window watched, a drawing
      // taken off) change holds before the look that follows.
      Sync();
      // The watched window's destruction counts as awaited but also sets fLost, so it ends the
      // wait with false.
      return !fLost;
    }
    // Rounded up: 0.3 ms left polls for 1 ms rather than giving up early. The time is checked
    // after the queue, so an event already here counts even when end has passed.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - TClock::now()).count();
    if (left <= 0) return false;
    readable.assign({{xcb_get_file_descriptor(fConnection), POLLIN, 0}});
    for (const int other : others)
      if (other >= 0) readable.push_back({other, POLLIN, 0});
    // poll takes an int, so a longer wait is cut to INT_MAX milliseconds and the loop goes round
    // again.
    poll(readable.data(), readable.size(), static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
    // The first entry is the connection, whose events the next turn reads and judges. For the
    // others any result counts, a hang-up or error included.
    if (std::any_of(readable.begin() + 1, readable.end(), [](const pollfd& file) { return file.revents != 0; }))
      return true;
  }
}

bool TScreenEvents::Awaited(const void* bytes) {
  const auto* event = static_cast<const xcb_generic_event_t*>(bytes);
  // The top bit marks an event sent by another client: 0x93 becomes 0x13, which is 19, MapNotify.
  const int type = event->response_type & ~0x80;
  // Whatever the wait, a window shown may be a dialog that holds it up.
  if (type == XCB_MAP_NOTIFY) return true;
  if (fOwnerEvents != 0) return type == fOwnerEvents + XCB_XFIXES_SELECTION_NOTIFY;
  if (fDamage != 0) {
    if (type == fDamageEvents + XCB_DAMAGE_NOTIFY) {
      // With no region given, the whole damage is emptied, so the next drawing is reported anew.
      xcb_damage_subtract(fConnection, fDamage, XCB_NONE, XCB_NONE);
      return true;
    }
    if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == fWatched)
      fLost = true;
    return fLost;
  }
  switch (type) {
    case XCB_CREATE_NOTIFY:
      // The root's events do not tell of property changes in its children, so a new window must be
      // watched itself for its renaming to be seen.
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

void TScreenEvents::WatchRoot(unsigned mask) {
  const uint32_t root_mask = mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(fConnection, fRoot, XCB_CW_EVENT_MASK, &root_mask);
}

std::vector<TShownDialog> TScreenEvents::ShownDialogs() {
  const auto atoms_of = [this](unsigned window, unsigned property) {
    return ValuesOf(fConnection, window, property, XCB_ATOM_ATOM);
  };
  std::vector<TShownDialog> dialogs;
  if (Lost()) return dialogs;
  const unsigned type = Atom(fConnection, "_NET_WM_WINDOW_TYPE");
  const unsigned dialog = Atom(fConnection, "_NET_WM_WINDOW_TYPE_DIALOG");
  const unsigned state = Atom(fConnection, "_NET_WM_STATE"), modal = Atom(fConnection, "_NET_WM_STATE_MODAL");
  for (const xcb_window_t top : ChildrenOf(fConnection, fRoot)) {
    const TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(fConnection, xcb_get_window_attributes(fConnection, top), nullptr), &std::free);
    // No attributes means the window went after it was listed. Override-redirect windows, such as
    // menus and tooltips, bypass the window manager and are not taken for dialogs.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect) continue;
    // A window manager's frame holds the program's window, which says
    // what kind of window it is.
    xcb_window_t client = top;
    // Only one level down is searched. If several children have a type, the topmost wins; if none
    // has, the top window itself is judged.
    if (atoms_of(top, type).empty())
      for (const xcb_window_t inner : ChildrenOf(fConnection, top))
        if (!atoms_of(inner, type).empty()) client = inner;
    const std::vector<unsigned> types = atoms_of(client, type), states = atoms_of(client, state);
    const bool typed = std::find(types.begin(), types.end(), dialog) != types.end();
    // A window marked both dialog and modal is listed once, with modal_form false.
    if (typed || std::find(states.begin(), states.end(), modal) != states.end())
      dialogs.push_back({std::to_string(client), TitleOf(fConnection, client), !typed});
  }
  return dialogs;
}

// The server handles a connection's requests in order, so this reply means that those before it
// are done. Waiting for it also sends what XCB still held in its buffer.
void TScreenEvents::Sync() {
  std::free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr));
}

}  // namespace qm::platform::testing
