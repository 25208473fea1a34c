// Text and pictures between the program's clipboard and the desktop's.
#include "platform/gtk/gtk_clipboard.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gtk_pictures.h"
#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "platform/window/clipboard.h"

namespace qm::platform::gtk {

namespace {

enum TOfferedKind : guint { kOfferedText = 1, kOfferedImage = 2, kOfferedDrawing = 3 };

// What one copy offers the desktop; GTK owns it until another copy (of
// this program or another) takes the clipboard.
struct TOffer {
  std::string text;
  bool hasText = false;
  GdkPixbuf* image = nullptr;
  // The picture as drawn, sharp at any size.
  std::vector<uint8_t> svg;
  ~TOffer() {
    if (image != nullptr) g_object_unref(image);
  }
};

void GiveOffer(GtkClipboard*, GtkSelectionData* data, guint kind, gpointer offer_data) {
  const auto* offer = static_cast<const TOffer*>(offer_data);
  if (kind == kOfferedText)
    gtk_selection_data_set_text(data, offer->text.c_str(), static_cast<gint>(offer->text.size()));
  else if (kind == kOfferedImage)
    gtk_selection_data_set_pixbuf(data, offer->image);
  else if (kind == kOfferedDrawing)
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, offer->svg.data(),
                           static_cast<gint>(offer->svg.size()));
}

void DropOffer(GtkClipboard*, gpointer offer) { delete static_cast<TOffer*>(offer); }

}  // namespace

TGtkClipboard::TGtkClipboard()
    : fDesktop(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)), fChangesSeen(Clipboard().Changes()) {
  fOwnerChange = g_signal_connect(fDesktop, "owner-change", G_CALLBACK(OnOwnerChange), this);
}

TGtkClipboard::~TGtkClipboard() { g_signal_handler_disconnect(fDesktop, fOwnerChange); }

void TGtkClipboard::Update() {
  const TClipboard& ours = Clipboard();
  if (ours.IsOpen() || ours.Changes() == fChangesSeen) return;
  fChangesSeen = ours.Changes();
  auto offer = std::make_unique<TOffer>();
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  if (ours.HasText()) {
    offer->text = Utf16ToUtf8(ours.AsText());
    offer->hasText = true;
    gtk_target_list_add_text_targets(targets, kOfferedText);
  }
  if (ours.HasPicture()) {
    offer->image = PixbufOfPicture(*ours.Picture());
    TMemoryStream svg;
    if (ours.Picture()->Width() > 0 && ours.Picture()->Height() > 0 && ours.Picture()->WriteSvg(svg))
      offer->svg = std::move(svg.Bytes());
  }
  if (offer->image != nullptr) gtk_target_list_add_image_targets(targets, kOfferedImage, TRUE);
  if (!offer->svg.empty()) gtk_target_list_add(targets, gdk_atom_intern_static_string("image/svg+xml"), 0, kOfferedDrawing);
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(targets, &count);
  gtk_target_list_unref(targets);
  // An emptied clipboard: the desktop keeps what it has.
  if (count == 0) return;
  fShared = offer->hasText ? ours.AsText() : std::u16string();
  // Handed over, GTK owns the offer until the clipboard changes hands.
  if (gtk_clipboard_set_with_data(fDesktop, entries, static_cast<guint>(count), GiveOffer, DropOffer, offer.get())) {
    offer.release();
    gtk_clipboard_set_can_store(fDesktop, nullptr, 0);
    gtk_clipboard_store(fDesktop);
  }
  gtk_target_table_free(entries, count);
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
    joined->fChangesSeen = ours.Changes();
  } catch (const EClipboardError&) {
    // Held by a copy in progress: the desktop's text waits for the next one.
  }
}

}  // namespace qm::platform::gtk
