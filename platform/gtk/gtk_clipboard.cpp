// Text between the program's clipboard and the desktop's.
#include "platform/gtk/gtk_clipboard.h"

#include "platform/rt/utf.h"
#include "platform/window/clipboard.h"

namespace qm::platform::gtk {

TGtkClipboard::TGtkClipboard() : fDesktop(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)) {
  fOwnerChange = g_signal_connect(fDesktop, "owner-change", G_CALLBACK(OnOwnerChange), this);
}

TGtkClipboard::~TGtkClipboard() { g_signal_handler_disconnect(fDesktop, fOwnerChange); }

void TGtkClipboard::Update() {
  const TClipboard& ours = Clipboard();
  if (ours.IsOpen() || !ours.HasText() || ours.AsText() == fShared) return;
  fShared = ours.AsText();
  const std::string text = Utf16ToUtf8(fShared);
  gtk_clipboard_set_text(fDesktop, text.c_str(), static_cast<gint>(text.size()));
  gtk_clipboard_store(fDesktop);
}

void TGtkClipboard::OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer self) {
  gtk_clipboard_request_text(clipboard, OnTextReceived, self);
}

void TGtkClipboard::OnTextReceived(GtkClipboard*, const gchar* text, gpointer self) {
  auto* joined = static_cast<TGtkClipboard*>(self);
  if (text == nullptr) return;
  const std::u16string received = Utf8ToUtf16(text);
  TClipboard& ours = Clipboard();
  if (received == joined->fShared || ours.IsOpen()) return;
  try {
    ours.Open();
    ours.SetAsText(received);
    ours.Close();
    joined->fShared = received;
  } catch (const EClipboardError&) {
    // Held by a copy in progress: the desktop's text waits for the next one.
  }
}

}  // namespace qm::platform::gtk
