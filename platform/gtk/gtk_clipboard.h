// TGtkClipboard: the program's clipboard joined to the desktop's. Text the
// program copies goes to the desktop's clipboard; text another program
// copies comes into the program's, so that a paste finds it. Pictures stay
// the program's own.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace qm::platform::gtk {

class TGtkClipboard {
public:
  TGtkClipboard();
  ~TGtkClipboard();
  TGtkClipboard(const TGtkClipboard&) = delete;
  TGtkClipboard& operator=(const TGtkClipboard&) = delete;

  // Hands the program's text to the desktop when it changed since.
  void Update();

private:
  static void OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer self);
  static void OnTextReceived(GtkClipboard*, const gchar* text, gpointer self);

  GtkClipboard* fDesktop;
  gulong fOwnerChange = 0;
  // The text both clipboards hold, as far as this program knows.
  std::u16string fShared;
};

}  // namespace qm::platform::gtk
