// TGtkBackend: the window layer's screen on GTK 3. The message loop waits
// in GLib's main loop through it, so that the screen's events are handled
// while the program has nothing else to do; before each wait the windows
// are brought in step with the forms (a window for each shown form, its
// widgets following its controls), and the desktop's clipboard with the
// program's. The yield routine pumps the screen's events too, so long work
// keeps its windows painting, with the busy cursor over them. Keys and
// clicks aimed at a window that an input gate shuts out (input_gate.h) are
// dropped with a beep before GTK sees them.
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/gtk/gtk_clipboard.h"
#include "platform/gtk/gtk_form_window.h"
#include "platform/window/display_backend.h"

namespace qm::platform::gtk {

class TGtkBackend final : public TDisplayBackend {
public:
  // GTK must be initialised. The deadlines the loop hands over are read on
  // the system clock, the one the program's loop runs on.
  TGtkBackend();
  ~TGtkBackend() override;

  void Pump() override;
  void Wait(std::optional<int64_t> deadline_ms) override;
  void Wake() override;
  bool AtRest() override;

  // Brings the windows in step with the forms now: what a dialog does
  // before it stands over them. everything repaints all the program draws
  // (work went on meanwhile); a user's action since the last update does
  // too, and a wake what does not keep track of its invalidation.
  void UpdateWindows(bool everything);

private:
  // Every event of the screen passes here on its way to GTK.
  static void OnScreenEvent(GdkEvent* event, gpointer backend);
  // Whether the input gate lets through a key or click on this widget.
  bool InputReaches(GtkWidget* widget) const;
  // The window a modal form stands over: the main form's.
  GtkWindow* OwnerFor(const TForm& form) const;
  void SetBusy(bool busy);

  std::unordered_map<TWindowHandle, std::unique_ptr<TGtkFormWindow>> fWindows;
  TGtkClipboard fClipboard;
  std::atomic<bool> fWoken = false;
  bool fBusy = false;
  int64_t fLastBusyRedraw = 0;
  int64_t fLastPump = 0;
  GdkCursor* fBusyCursor = nullptr;
};

}  // namespace qm::platform::gtk
