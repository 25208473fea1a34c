// TGtkClipboard: the program's clipboard joined to the desktop's. What the
// program copies goes to the desktop's clipboard: its text, and its
// picture as an image (PNG and the other image types GTK offers) drawn at
// the recording's own size and as an SVG drawing; text another program
// copies comes into the
// program's, so that a paste finds it. No part of the program pastes a
// picture, so the desktop's images stay the desktop's.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>


namespace qm::platform::gtk {

class TGtkClipboard {
public:
  TGtkClipboard();
  ~TGtkClipboard();
  TGtkClipboard(const TGtkClipboard&) = delete;
  TGtkClipboard& operator=(const TGtkClipboard&) = delete;

  // Hands what the program copied to the desktop when it changed since.
  void Update();

private:
  static void OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer self);
  static void OnTextReceived(GtkClipboard*, const gchar* text, gpointer self);

  GtkClipboard* fDesktop;
  gulong fOwnerChange = 0;
  // The program's clipboard as last handed over or taken in.
  uint64_t fChangesSeen = 0;
  // The text both clipboards hold, as far as this program knows.
  std::u16string fShared;
};

}  // namespace qm::platform::gtk
