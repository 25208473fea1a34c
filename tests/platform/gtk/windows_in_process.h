// The GTK windows of this process that in-process screen tests look at.
#pragma once

#include <gtk/gtk.h>

namespace qm::platform::testing {

// This process's mapped top-level window of that title; nullptr when none.
GtkWidget* MappedWindow(const char* title);

}  // namespace qm::platform::testing
