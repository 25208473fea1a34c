// The GTK windows of this process that in-process screen tests look at.
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {

GtkWidget* MappedWindow(const char* title) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* window = windows; window != nullptr; window = window->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(window->data)) &&
        g_strcmp0(gtk_window_get_title(GTK_WINDOW(window->data)), title) == 0)
      found = GTK_WIDGET(window->data);
  g_list_free(windows);
  return found;
}

}  // namespace qm::platform::testing
