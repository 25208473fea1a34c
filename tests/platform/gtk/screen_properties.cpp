// Reading top-level windows' properties over XCB (see screen_properties.h).
#include "tests/platform/gtk/screen_properties.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace qm::platform::testing {

namespace {

// Small blocking questions to the X server: each sends a request, waits for the reply and copies
// what it needs before the reply is freed. Windows may vanish between two questions, so a missing
// reply becomes an empty list, an empty title or atom 0 rather than an error. AMenuShown and
// TitleOf are built on the simpler calls.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

xcb_connection_t* Connect(const std::string& display, unsigned& root) {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(display.c_str(), &screen_number);
  // The failed connection is returned as it is, with root untouched; the caller checks it and
  // still has to disconnect it.
  if (xcb_connection_has_error(connection)) return connection;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // The display's name may choose the screen: ":0.1" gives 1, so one screen is skipped.
  for (int skipped = 0; skipped < screen_number; ++skipped) xcb_screen_next(&screens);
  root = screens.data->root;
  return connection;
}

std::vector<unsigned> ChildrenOf(xcb_connection_t* connection, unsigned window) {
  const TReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree.get());
  return {first, first + xcb_query_tree_children_length(tree.get())};
}

unsigned Atom(xcb_connection_t* connection, const std::string& name) {
  const TReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
      &std::free);
  return atom ? atom->atom : unsigned{XCB_ATOM_NONE};
}

std::vector<uint32_t> ValuesOf(xcb_connection_t* connection, unsigned window, unsigned property, unsigned type) {
  // Counted in 32-bit units: at most 64 values are read, and the rest are left out.
  constexpr uint32_t kMostValues = 64;
  const TReply<xcb_get_property_reply_t> value(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, kMostValues),
                             nullptr),
      &std::free);
  // A property that is not set comes back with format 0. One of another type comes with no bytes,
  // which gives an empty list below.
  if (!value || value->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
  // The length is in bytes: 8 bytes make 2 values.
  return {values, values + xcb_get_property_value_length(value.get()) / sizeof(uint32_t)};
}

std::string TitleOf(xcb_connection_t* connection, unsigned window) {
  // Also in 32-bit units, so a title is cut at 4096 bytes.
  constexpr uint32_t kLongestTitle = 1024;
  for (const unsigned name : {Atom(connection, "_NET_WM_NAME"), unsigned{XCB_ATOM_WM_NAME}}) {
    const TReply<xcb_get_property_reply_t> value(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongestTitle),
            nullptr),
        &std::free);
    // An empty UTF-8 name is passed over like a missing one, and the old name is tried.
    if (value && value->format == 8 && xcb_get_property_value_length(value.get()) > 0)
      return {static_cast<const char*>(xcb_get_property_value(value.get())),
              static_cast<std::size_t>(xcb_get_property_value_length(value.get()))};
  }
  return {};
}

bool AMenuShown(xcb_connection_t* connection, unsigned root) {
  const unsigned type = Atom(connection, "_NET_WM_WINDOW_TYPE");
  const unsigned menus[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
                            Atom(connection, "_NET_WM_WINDOW_TYPE_POPUP_MENU")};
  for (const unsigned window : ChildrenOf(connection, root)) {
    const TReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    // Override-redirect windows are kept here, unlike in ShownDialogs, because menus usually are
    // such windows.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    for (const uint32_t kind : ValuesOf(connection, window, type, XCB_ATOM_ATOM))
      if (std::find(std::begin(menus), std::end(menus), kind) != std::end(menus)) return true;
  }
  return false;
}

}  // namespace qm::platform::testing
