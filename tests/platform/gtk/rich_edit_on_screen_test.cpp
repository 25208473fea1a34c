// A rich edit on the screen holding a paragraph far taller than its view,
// the line after it empty (a text's last line break), with the selection
// on the paragraph's last row: the view comes up scrolled to the
// selection and stays there, without a scroll once shown (which puts the
// scroll bar up for a while and draws the text again), the cursor at the
// selection's start and the text whole. Seen once the screen is at rest.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/screen_display.h"
#include "platform/rt/utf.h"
#include "platform/window/display_backend.h"
#include "platform/window/form.h"
#include "platform/window/rich_edit.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/virtual_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

constexpr char kTitle[] = "Long paragraph";

// A scroll position changed, and whether the window stood on the screen.
struct TMove {
  GtkAdjustment* adjustment;
  bool shown;
};

void FindTextView(GtkWidget* widget, gpointer found) {
  if (GTK_IS_TEXT_VIEW(widget)) *static_cast<GtkWidget**>(found) = widget;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindTextView, found);
}

// The text view in the window, once the window is mapped.
GtkTextView* TextViewOf(const char* title) {
  GtkWidget* found = nullptr;
  if (GtkWidget* window = MappedWindow(title)) FindTextView(window, &found);
  return found != nullptr ? GTK_TEXT_VIEW(found) : nullptr;
}

std::string ViewOfALongParagraph(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  auto* backend = dynamic_cast<gtk::TGtkBackend*>(DisplayBackend());
  if (backend == nullptr) return "not the screen's backend";
  std::vector<TMove> moves;
  // The signal is made with the class.
  gpointer adjustments = g_type_class_ref(GTK_TYPE_ADJUSTMENT);
  const guint value_changed = g_signal_lookup("value-changed", GTK_TYPE_ADJUSTMENT);
  const gulong hook = g_signal_add_emission_hook(
      value_changed, 0,
      +[](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
        auto* moved = GTK_ADJUSTMENT(g_value_get_object(values));
        static_cast<std::vector<TMove>*>(data)->push_back({moved, MappedWindow(kTitle) != nullptr});
        return TRUE;
      },
      &moves, nullptr);

  const std::u16string text = u"start " + std::u16string(40000, u'q') + u" end start end\n";
  TForm form;
  form.Caption = Utf8ToUtf16(kTitle);
  form.SetBounds(0, 0, 400, 300);
  auto& rich = Placed<TRichEdit>(form, 0, 0, 400, 300);
  rich.SetText(text);
  const auto end = static_cast<int32_t>(text.find(u" end")) + 1;
  rich.Select(end, 3);
  form.Show();
  ServeScreenUntil([backend] { return MappedWindow(kTitle) != nullptr && backend->AtRest(); });
  g_signal_remove_emission_hook(value_changed, hook);
  g_type_class_unref(adjustments);
  GtkTextView* view = TextViewOf(kTitle);
  if (view == nullptr) return "no text view in a window come up";

  std::string faults;
  const GtkAdjustment* position = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
  int moves_shown = 0, moves_before = 0;
  for (const TMove& move : moves)
    if (move.adjustment == position) ++(move.shown ? moves_shown : moves_before);
  if (moves_before == 0) faults += "the view was never scrolled to the selection; ";
  if (moves_shown > 0) faults += "the view scrolled once shown (" + std::to_string(moves_shown) + " times); ";

  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter start, stop, cursor;
  gtk_text_buffer_get_bounds(buffer, &start, &stop);
  gchar* shown_text = gtk_text_buffer_get_text(buffer, &start, &stop, FALSE);
  if (shown_text != Utf16ToUtf8(text)) faults += "the view holds another text; ";
  g_free(shown_text);
  gtk_text_buffer_get_iter_at_mark(buffer, &cursor, gtk_text_buffer_get_insert(buffer));
  if (gtk_text_iter_get_offset(&cursor) != end)
    faults += "the cursor stands at " + std::to_string(gtk_text_iter_get_offset(&cursor)) + ", not at the selection; ";
  GdkRectangle place, visible;
  gtk_text_view_get_iter_location(view, &cursor, &place);
  gtk_text_view_get_visible_rect(view, &visible);
  if (place.y < visible.y || place.y + place.height > visible.y + visible.height)
    faults += "the selection is not in view; ";
  return faults;
}

TEST(RichEditOnScreen, ALongParagraphsViewOpensOnItsSelectionAndStaysThere) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return ViewOfALongParagraph(screen); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
