// What says GTK's screen has settled (see the header).
#include "platform/gtk/screen_at_rest.h"

#include <gtk/gtk.h>

#include <vector>

namespace qm::platform::gtk {

namespace {

// A frame asked for comes within a refresh of the screen (a sixtieth of a
// second); the toolkit's other timers (a caret's blink, a scroll bar's wait
// before it fades, a tooltip's delay) run for hundreds of milliseconds.
constexpr gint kFrameComesWithinMs = 50;

// What GLib's loop has armed, as a pass of it that dispatches nothing sees
// it: a source ready now, or the time until the first timer is due (-1:
// none; only the outside, the server's events, can wake it).
struct TArmed {
  bool ready = false;
  gint due_in_ms = -1;
};

TArmed ArmedSources() {
  GMainContext* context = g_main_context_default();
  TArmed armed;
  if (!g_main_context_acquire(context)) return {true, 0};
  gint priority = 0;
  armed.ready = g_main_context_prepare(context, &priority);
  std::vector<GPollFD> descriptors(16);
  gint count = g_main_context_query(context, priority, &armed.due_in_ms, descriptors.data(),
                                    static_cast<gint>(descriptors.size()));
  if (count > static_cast<gint>(descriptors.size())) {
    descriptors.resize(static_cast<std::size_t>(count));
    count = g_main_context_query(context, priority, &armed.due_in_ms, descriptors.data(), count);
  }
  // Nothing polled: only what is ready without the descriptors counts.
  for (GPollFD& descriptor : descriptors) descriptor.revents = 0;
  armed.ready = g_main_context_check(context, priority, descriptors.data(), count) || armed.ready;
  g_main_context_release(context);
  return armed;
}

// An overlay scroll bar shows over a scrolled view after each scroll, then
// fades once its timer finds the pointer away: shown, it has not faded yet
// (one under the pointer stays, as it stays for a person).
bool ScrollBarToFade(GtkWidget* bar) {
  GtkStyleContext* style = gtk_widget_get_style_context(bar);
  return gtk_style_context_has_class(style, "overlay-indicator") && !gtk_style_context_has_class(style, "hovering") &&
         gtk_widget_get_child_visible(bar) && gtk_widget_get_opacity(bar) > 0;
}

void FindScrollBarToFade(GtkWidget* widget, gpointer found) {
  if (*static_cast<bool*>(found)) return;
  if (GTK_IS_SCROLLED_WINDOW(widget)) {
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
    for (GtkWidget* bar : {gtk_scrolled_window_get_vscrollbar(scrolled), gtk_scrolled_window_get_hscrollbar(scrolled)})
      if (bar != nullptr && ScrollBarToFade(bar)) *static_cast<bool*>(found) = true;
  }
  // The scroll bars are the scrolled window's own parts: forall, not foreach.
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindScrollBarToFade, found);
}

bool AScrollBarToFade() {
  bool found = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window != nullptr; window = window->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(window->data))) FindScrollBarToFade(GTK_WIDGET(window->data), &found);
  g_list_free(windows);
  return found;
}

}  // namespace

bool ScreenAtRest() {
  gdk_display_sync(gdk_display_get_default());
  const TArmed armed = ArmedSources();
  if (armed.ready) return false;
  // With nothing armed nothing on the screen can change by itself.
  if (armed.due_in_ms < 0) return true;
  return armed.due_in_ms > kFrameComesWithinMs && !AScrollBarToFade();
}

}  // namespace qm::platform::gtk
