// Waiting in GLib's loop, pumping it for the yield routine, and keeping the
// windows in step with the forms.
#include "platform/gtk/gtk_backend.h"

#include <vector>

#include "platform/gtk/gtk_events.h"
#include "platform/gtk/lost_display.h"
#include "platform/gtk/screen_at_rest.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/input_gate.h"
#include "platform/window/screen.h"

namespace qm::platform::gtk {

namespace {

// How often long work repaints what the program draws, at most.
constexpr int64_t kBusyRedrawMs = 200;
// Events handled in one pump at most, so that a flood of them never keeps
// the work from going on.
constexpr int kMostEventsPerPump = 200;
// Long work yields for every item it handles; the screen is looked at no
// more often than this, still far more often than a person acts.
constexpr int64_t kLeastPumpIntervalMs = 10;

gboolean OnDeadline(gpointer reached) {
  *static_cast<bool*>(reached) = true;
  return G_SOURCE_REMOVE;
}

bool IsKeyOrClick(GdkEventType type) {
  switch (type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
      return true;
    default:
      return false;
  }
}

// The top-level window a widget's input belongs to: a menu or a list that
// drops down stands in a pop-up window of its own, which belongs to the
// window it was opened from. The desktop's own dialogs (a message box, a
// file chooser) are windows of their own.
GtkWidget* InputWindowOf(GtkWidget* widget) {
  // Menus nest no deeper than this.
  constexpr int kDeepestPopup = 16;
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  for (int depth = 0; depth < kDeepestPopup && GTK_IS_WINDOW(top); ++depth) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(top));
    GtkWidget* opener = GTK_IS_MENU(child) ? gtk_menu_get_attach_widget(GTK_MENU(child)) : nullptr;
    if (opener == nullptr && gtk_window_get_window_type(GTK_WINDOW(top)) == GTK_WINDOW_POPUP)
      opener = GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(top)));
    if (opener == nullptr) break;
    top = gtk_widget_get_toplevel(opener);
  }
  return top;
}

// GTK's own handling, as it was before the backend put itself in front.
void HandleAsGtkDoes(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

}  // namespace

TGtkBackend::TGtkBackend() : fBusyCursor(gdk_cursor_new_from_name(gdk_display_get_default(), "wait")) {
  gdk_event_handler_set(OnScreenEvent, this, nullptr);
}

TGtkBackend::~TGtkBackend() {
  gdk_event_handler_set(HandleAsGtkDoes, nullptr, nullptr);
  fWindows.clear();
  if (fBusyCursor != nullptr) g_object_unref(fBusyCursor);
}

void TGtkBackend::Pump() {
  // Without the display the work goes on to its end.
  if (DisplayLost()) return;
  // Long work pumps once per item: a full read of the clock would cost
  // more than the item's work.
  const int64_t now = CoarseNowMs();
  if (fBusy && now - fLastPump < kLeastPumpIntervalMs) return;
  fLastPump = now;
  const TEventsDuringWork handling;
  SetBusy(true);
  const bool redraw = now - fLastBusyRedraw >= kBusyRedrawMs;
  if (redraw) fLastBusyRedraw = now;
  UpdateWindows(redraw);
  for (int i = 0; i < kMostEventsPerPump && !DisplayLost() && g_main_context_pending(nullptr); ++i)
    g_main_context_iteration(nullptr, FALSE);
}

void TGtkBackend::OnScreenEvent(GdkEvent* event, gpointer backend) {
  GtkWidget* widget = IsKeyOrClick(event->type) ? gtk_get_event_widget(event) : nullptr;
  if (widget != nullptr && !static_cast<const TGtkBackend*>(backend)->InputReaches(widget)) {
    // Once for a key or a click, not again for its release.
    if (event->type == GDK_KEY_PRESS || event->type == GDK_BUTTON_PRESS) gdk_display_beep(gdk_window_get_display(event->any.window));
    return;
  }
  gtk_main_do_event(event);
}

bool TGtkBackend::InputReaches(GtkWidget* widget) const {
  const GtkWidget* window = InputWindowOf(widget);
  for (const auto& [handle, shown] : fWindows)
    if (GTK_WIDGET(shown->Window()) == window) return platform::InputReaches(handle);
  return true;
}

void TGtkBackend::Wait(std::optional<int64_t> deadline_ms) {
  // Waiting is the moment the program holds nothing half-done: a display
  // lost before or during it ends the program.
  const TWaitingForTheUser waiting;
  // Work that has just ended may have changed anything since its last
  // busy repaint: what the program draws shows its end state.
  const bool work_ended = fBusy;
  SetBusy(false);
  UpdateWindows(work_ended);
  bool reached = false;
  guint deadline_source = 0;
  if (deadline_ms) {
    const int64_t left = *deadline_ms - SystemClock().NowMs();
    if (left <= 0) {
      g_main_context_iteration(nullptr, FALSE);
      fWoken = true;
      return;
    }
    deadline_source = g_timeout_add(static_cast<guint>(left), OnDeadline, &reached);
  }
  g_main_context_iteration(nullptr, TRUE);
  if (deadline_source != 0 && !reached) g_source_remove(deadline_source);
  // A timer's tick comes next: what it changes is shown after it.
  if (reached) fWoken = true;
}

void TGtkBackend::Wake() {
  fWoken = true;
  g_main_context_wakeup(nullptr);
}

bool TGtkBackend::AtRest() {
  // A lost display shows nothing that could move.
  if (DisplayLost()) return true;
  UpdateWindows(false);
  return ScreenAtRest();
}

void TGtkBackend::UpdateWindows(bool everything) {
  const bool woken = fWoken.exchange(false);
  TRedraw redraw = TRedraw::Invalidated;
  if (TakeUserActionNote() || everything)
    redraw = TRedraw::Everything;
  else if (woken)
    redraw = TRedraw::Woken;
  // A copy: an update may run the form's handlers, which may make forms.
  const std::vector<TForm*> forms = Screen().Forms();
  for (TForm* form : forms) {
    auto found = fWindows.find(form->Handle());
    if (found != fWindows.end() && found->second->Lost()) {
      fWindows.erase(found);
      found = fWindows.end();
    }
    if (!form->Visible) {
      if (found != fWindows.end()) found->second->Hide();
      continue;
    }
    if (found == fWindows.end()) found = fWindows.emplace(form->Handle(), std::make_unique<TGtkFormWindow>(*form)).first;
    found->second->Update(*form, OwnerFor(*form), redraw);
  }
  std::erase_if(fWindows, [](const auto& entry) { return entry.second->Form() == nullptr; });
  fClipboard.Update();
}

GtkWindow* TGtkBackend::OwnerFor(const TForm& form) const {
  const TApplication* application = Application();
  if ((!form.Modal() && !form.BelongsToMainForm) || application == nullptr || application->MainForm() == &form)
    return nullptr;
  const TForm* main_form = application->MainForm();
  if (main_form == nullptr) return nullptr;
  const auto found = fWindows.find(main_form->Handle());
  return found == fWindows.end() ? nullptr : found->second->Window();
}

void TGtkBackend::SetBusy(bool busy) {
  if (busy == fBusy) return;
  fBusy = busy;
  for (const auto& [handle, window] : fWindows)
    if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window->Window())))
      gdk_window_set_cursor(shown, busy ? fBusyCursor : nullptr);
  gdk_display_flush(gdk_display_get_default());
}

}  // namespace qm::platform::gtk
