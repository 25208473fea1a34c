// Whether what GTK shows has settled: nothing of the toolkit's own moving
// on the screen any more. A scroll that slides to its place and a scroll
// bar that fades each ask for a frame after another; a scroll bar shown
// over a list waits on a timer before it fades. At rest, GLib's loop has
// nothing ready and no frame to come, and no such scroll bar is left to
// fade.
#pragma once

namespace qm::platform::gtk {

// The events the server owes for what was asked so far are read first (a
// round trip): an exposure or a new size still to handle is not rest.
bool ScreenAtRest();

}  // namespace qm::platform::gtk
