// The window a dialog of the desktop stands over.
#pragma once

#include <gtk/gtk.h>

namespace qm::platform::gtk {

// The program's window with the focus, else the last one shown.
GtkWindow* TopWindow();

}  // namespace qm::platform::gtk
