// Reading the screen's top-level windows over an XCB connection: their
// stacking, names and the properties their programs set on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace qm::platform::testing {

// A connection of its own to the display, and the root window of its
// screen (set only when the connection holds). Ended by xcb_disconnect.
xcb_connection_t* Connect(const std::string& display, unsigned& root);
// The window's children, from the bottom up.
std::vector<unsigned> ChildrenOf(xcb_connection_t* connection, unsigned window);
// The atom of the name, made when the server has none yet.
unsigned Atom(xcb_connection_t* connection, const std::string& name);
// The 32-bit values a property of the window holds as the type (none when
// it has none).
std::vector<uint32_t> ValuesOf(xcb_connection_t* connection, unsigned window, unsigned property, unsigned type);
// The window's title: its UTF-8 name, or its name of the old kind.
std::string TitleOf(xcb_connection_t* connection, unsigned window);
// Whether a menu stands open on the screen: a top-level window shown that
// its program marks as a menu (dropped down from a bar, or popped up).
bool AMenuShown(xcb_connection_t* connection, unsigned root);

}  // namespace qm::platform::testing
