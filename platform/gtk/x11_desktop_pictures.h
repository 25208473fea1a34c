// TX11DesktopPictures: the program's windows read from an X screen through
// a connection of their own, opened for each reading: the windows' own
// connection (GDK's) may be in the middle of anything when a crash report
// asks, and is never touched. The program's windows are those whose
// process (_NET_WM_PID) is this one, with their frames; the screen's
// pixels elsewhere stay black. The pointer comes from the XFIXES
// extension, when the server has it.
//
// A form's window carries the form's handle (MarkFormWindow), so that a
// reading finds it without asking the window thread.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/window/desktop_pictures.h"

namespace qm::platform::gtk {

// What reads the default display's screen, origin being the primary
// monitor's top-left corner on it: nullptr unless it is an X screen
// (elsewhere the forms paint their own pictures).
std::shared_ptr<TDesktopPictures> MakeScreenReader(TPoint origin);

// Marks the top-level window as the form's, once it is realized on an X
// screen; false until then (and on any other display).
bool MarkFormWindow(GtkWidget* window, TWindowHandle form);

class TX11DesktopPictures final : public TDesktopPictures {
public:
  // display: the X display's name; origin: the primary monitor's top-left
  // corner on the X screen.
  TX11DesktopPictures(std::string display, TPoint origin);

  std::optional<TRect> FormWindowRect(TWindowHandle form) override;
  std::optional<TScreenPicture> Picture(const TRect& area) override;
  std::optional<TPointerPicture> Pointer() override;

private:
  const std::string fDisplay;
  const TPoint fOrigin;
};

}  // namespace qm::platform::gtk
