// A rich edit on the screen holding a paragraph far taller than its view,
// the line after it empty (a text's last line break), with the selection
// on the paragraph's last row: the view comes up scrolled to the
// selection and stays there, without a scroll once shown (which puts the
// scroll bar up for a while and draws the text again), the cursor at the
// selection's start and the text whole. Seen once the screen is at rest.
// A paragraph of many short runs (a text without blanks, every other
// character a key word) shows each run in its look, the selection in view.
// A selection far down a text stands where the control scrolls it,
// whether the view got its size before the text or after. A long text
// shown a step at a time says how far it has got, pauses and stops there.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

// Whether the line of the place stands wholly within the view's visible part.
bool InView(GtkTextView* view, const GtkTextIter& place) {
  GdkRectangle line, visible;
  gtk_text_view_get_iter_location(view, &place, &line);
  gtk_text_view_get_visible_rect(view, &visible);
  return line.y >= visible.y && line.y + line.height <= visible.y + visible.height;
}

// What body finds on this process's screen backend, on the virtual screen;
// what is wrong when there is none.
std::string OnTheScreen(const TVirtualScreen& screen, const std::function<std::string(gtk::TGtkBackend&)>& body) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  auto* backend = dynamic_cast<gtk::TGtkBackend*>(DisplayBackend());
  if (backend == nullptr) return "not the screen's backend";
  return body(*backend);
}

std::string ViewOfALongParagraph(gtk::TGtkBackend& backend) {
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
  ServeScreenUntil([&backend] { return MappedWindow(kTitle) != nullptr && backend.AtRest(); });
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
  if (!InView(view, cursor)) faults += "the selection is not in view; ";
  return faults;
}

constexpr char kRunsTitle[] = "Many runs";
constexpr TColor kKeyBackground = 0x0099FF;

// A rich edit filling the form, titled so, holding a paragraph of a text
// without blanks whose every other character is a key word in its look of
// its own (bold on orange).
TRichEdit& ManyKeyWordsIn(TForm& form, const char* title, int key_words) {
  form.Caption = Utf8ToUtf16(title);
  form.SetBounds(0, 0, 400, 300);
  auto& rich = Placed<TRichEdit>(form, 0, 0, 400, 300);
  TTextAttributes plain, key;
  key.Style = fsBold;
  key.BackColor = kKeyBackground;
  for (int k = 0; k < key_words; ++k) {
    rich.SelAttributes = key;
    rich.AppendText(u"\u6F22");
    rich.SelAttributes = plain;
    rich.AppendText(u"\u3001");
  }
  return rich;
}

// The buffer's text, UTF-8, without line breaks: the view may show a
// paragraph in rows of its own, its text as it is.
std::string UnbrokenText(GtkTextBuffer* buffer) {
  GtkTextIter start, stop;
  gtk_text_buffer_get_bounds(buffer, &start, &stop);
  gchar* held = gtk_text_buffer_get_text(buffer, &start, &stop, FALSE);
  std::string unbroken = held;
  g_free(held);
  std::erase(unbroken, '\n');
  return unbroken;
}

// Such a paragraph, the selection on a key word far down.
std::string ViewOfAParagraphOfManyRuns(gtk::TGtkBackend& backend) {
  constexpr int kKeyWords = 100000, kSelected = 75000;
  TForm form;
  TRichEdit& rich = ManyKeyWordsIn(form, kRunsTitle, kKeyWords);
  const std::u16string text = rich.Text();
  rich.Select(2 * kSelected, 1);
  form.Show();
  ServeScreenUntil([&backend] { return MappedWindow(kRunsTitle) != nullptr && backend.AtRest(); });
  GtkTextView* view = TextViewOf(kRunsTitle);
  if (view == nullptr) return "no text view in a window come up";

  std::string faults;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter start, stop;
  gtk_text_buffer_get_bounds(buffer, &start, &stop);
  if (UnbrokenText(buffer) != Utf16ToUtf8(text)) faults += "the view holds another text; ";
  // Each key word in its look, each other character in the plain one.
  for (GtkTextIter at = start; !gtk_text_iter_is_end(&at); gtk_text_iter_forward_chars(&at, 97)) {
    const gunichar c = gtk_text_iter_get_char(&at);
    if (c == '\n') continue;
    GSList* tags = gtk_text_iter_get_tags(&at);
    bool bold = false;
    for (GSList* t = tags; t != nullptr; t = t->next) {
      int weight = PANGO_WEIGHT_NORMAL;
      gboolean weight_set = FALSE;
      g_object_get(t->data, "weight", &weight, "weight-set", &weight_set, nullptr);
      bold = bold || (weight_set && weight == PANGO_WEIGHT_BOLD);
    }
    g_slist_free(tags);
    if (bold != (c == 0x6F22)) {
      faults += "character " + std::to_string(gtk_text_iter_get_offset(&at)) + " is not in its look; ";
      break;
    }
  }
  // The selection over the key word selected: as many before it.
  GtkTextTag* selection = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), "qm-selection");
  GtkTextIter from = start;
  if (selection == nullptr || !gtk_text_iter_forward_to_tag_toggle(&from, selection)) return faults + "no selection";
  GtkTextIter to = from;
  gtk_text_iter_forward_to_tag_toggle(&to, selection);
  gchar* selected = gtk_text_buffer_get_text(buffer, &from, &to, FALSE);
  if (std::string(selected) != "\u6F22") faults += "the selection holds \"" + std::string(selected) + "\"; ";
  g_free(selected);
  gchar* before = gtk_text_buffer_get_text(buffer, &start, &from, FALSE);
  if (g_utf8_strlen(before, -1) - std::count(before, before + std::strlen(before), '\n') != 2 * kSelected)
    faults += "the selection is not on the key word selected; ";
  g_free(before);
  if (!InView(view, from)) faults += "the selection is not in view; ";
  return faults;
}

constexpr char kStepsTitle[] = "Shown in steps";

// What the control was told of the text shown, in order.
struct TShowingSaid {
  std::vector<int64_t> done, total;
  std::size_t Count() const { return done.size(); }
};

// A text of many key words shown a step at a time: the control is told
// how far the view has got as it goes; paused, the view shows no more and
// the program rests; stopped, the text is what the view holds, in its
// looks, the selection within it.
std::string ALongTextShownInSteps(gtk::TGtkBackend& backend) {
  constexpr int kKeyWords = 100000, kSelected = 10;
  TForm form;
  TRichEdit& rich = ManyKeyWordsIn(form, kStepsTitle, kKeyWords);
  const auto whole = static_cast<int64_t>(rich.Text().size());
  rich.Select(2 * kSelected, 1);
  TShowingSaid said;
  rich.OnShowProgress = [&said](int64_t done, int64_t total) {
    said.done.push_back(done);
    said.total.push_back(total);
  };
  form.Show();
  std::string faults;
  if (!ServeScreenUntil([&] { return said.Count() >= 3; })) return "the view never said it was under way";
  const std::size_t said_when_paused = said.Count();
  rich.ShowingPaused = true;
  if (!ServeScreenUntil([&] { return backend.AtRest(); })) faults += "the program works on while the view is paused; ";
  if (said.Count() != said_when_paused) faults += "the view went on while paused; ";
  rich.ShowingPaused = false;
  if (!ServeScreenUntil([&] { return said.Count() >= said_when_paused + 2; })) return faults + "the view did not go on";
  const int64_t shown = said.done.back();
  if (shown >= whole) return faults + "the text was whole before it could be stopped";
  rich.StopShowing();
  if (!ServeScreenUntil([&] { return MappedWindow(kStepsTitle) != nullptr && backend.AtRest(); }))
    return faults + "the window did not come to rest";

  for (std::size_t i = 0; i + 1 < said.Count(); ++i) {
    if (said.total[i] != whole || said.done[i] >= whole) faults += "a step was said as whole; ";
    if (i > 0 && said.done[i] < said.done[i - 1]) faults += "the view went back; ";
  }
  if (said.done.back() != shown || said.total.back() != shown)
    faults += "the end said " + std::to_string(said.done.back()) + " of " + std::to_string(said.total.back()) +
              ", not the " + std::to_string(shown) + " shown; ";
  if (static_cast<int64_t>(rich.Text().size()) != shown) faults += "the text is not what was shown; ";
  GtkTextView* view = TextViewOf(kStepsTitle);
  if (view == nullptr) return faults + "no text view in a window come up";
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter start, stop;
  gtk_text_buffer_get_bounds(buffer, &start, &stop);
  if (UnbrokenText(buffer) != Utf16ToUtf8(rich.Text())) faults += "the view holds another text than the control; ";
  // The last character kept in its look, and the selection where it was.
  GtkTextIter last = stop;
  gtk_text_iter_backward_char(&last);
  const bool key_look = gtk_text_iter_get_char(&last) == 0x6F22;
  GSList* tags = gtk_text_iter_get_tags(&last);
  bool on_orange = false;
  for (GSList* t = tags; t != nullptr; t = t->next) {
    gboolean background_set = FALSE;
    g_object_get(t->data, "background-set", &background_set, nullptr);
    on_orange = on_orange || background_set;
  }
  g_slist_free(tags);
  if (on_orange != key_look) faults += "the last character kept is not in its look; ";
  GtkTextIter cursor;
  gtk_text_buffer_get_iter_at_mark(buffer, &cursor, gtk_text_buffer_get_insert(buffer));
  gchar* before = gtk_text_buffer_get_text(buffer, &start, &cursor, FALSE);
  if (g_utf8_strlen(before, -1) - std::count(before, before + std::strlen(before), '\n') != 2 * kSelected)
    faults += "the cursor is not at the selection; ";
  g_free(before);
  return faults;
}

constexpr char kPlacedTitle[] = "Placed";

// When a view of a text of many lines, its selection far down, is sized
// and given the text.
struct TPlacingOrder {
  const char* order;
  // The window shown, and at rest, before the text comes.
  bool shown_first;
  // The window shown at a third of its height, and grown once the text is
  // placed.
  bool grown_after;
};

// Where the view stands scrolled, against where the control puts the
// selection (TRichEdit::Select): from the text's top, the least way that
// brings its row a quarter of the view clear of the view's bottom.
std::string PlaceOfASelectionFarDown(gtk::TGtkBackend& backend, const TPlacingOrder& order) {
  constexpr int32_t kWidth = 400, kHeight = 300;
  constexpr int kLines = 200, kSelectedLine = 120;
  TForm form;
  form.Caption = Utf8ToUtf16(kPlacedTitle);
  const int32_t first_height = order.grown_after ? kHeight / 3 : kHeight;
  form.SetBounds(0, 0, kWidth, first_height);
  auto& rich = Placed<TRichEdit>(form, 0, 0, kWidth, first_height);
  std::u16string text;
  int32_t selected = 0;
  for (int line = 0; line < kLines; ++line) {
    if (line == kSelectedLine) selected = static_cast<int32_t>(text.size());
    text += u"line " + Utf8ToUtf16(std::to_string(line)) + u"\n";
  }
  const auto give_text = [&] {
    rich.SetText(text);
    rich.Select(selected, 4);
  };
  const auto at_rest = [&backend] { return MappedWindow(kPlacedTitle) != nullptr && backend.AtRest(); };
  if (!order.shown_first) give_text();
  form.Show();
  ServeScreenUntil(at_rest);
  if (order.shown_first) {
    give_text();
    ServeScreenUntil(at_rest);
  }
  if (order.grown_after) {
    form.SetBounds(0, 0, kWidth, kHeight);
    rich.SetBounds(0, 0, kWidth, kHeight);
    ServeScreenUntil(
        [&] { return at_rest() && gtk_widget_get_allocated_height(MappedWindow(kPlacedTitle)) >= kHeight; });
  }
  GtkTextView* view = TextViewOf(kPlacedTitle);
  if (view == nullptr) return "no text view in a window come up";
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(buffer, &at, kSelectedLine);
  GdkRectangle row;
  gtk_text_view_get_iter_location(view, &at, &row);
  GtkAdjustment* position = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
  const double page = gtk_adjustment_get_page_size(position);
  const double placed =
      std::clamp(row.y + row.height - (page - std::floor(page / 4)), 0.0, gtk_adjustment_get_upper(position) - page);
  const double scrolled = gtk_adjustment_get_value(position);
  if (std::abs(scrolled - placed) > 1)
    return "the selection's row stands " + std::to_string(static_cast<int>(row.y + row.height - scrolled)) +
           " pixels down a view of " + std::to_string(static_cast<int>(page)) + ", not " +
           std::to_string(static_cast<int>(row.y + row.height - placed));
  return "";
}

TEST(RichEditOnScreen, ASelectionFarDownIsPlacedTheSameWhenTheViewIsSizedBeforeOrAfter) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const TPlacingOrder orders[] = {
      {"the text given before the window is shown", false, false},
      {"the text given to a window shown", true, false},
      {"the window grown once the text is placed", false, true},
  };
  for (const TPlacingOrder& order : orders)
    EXPECT_EQ(RunInChild(
                  [&] {
                    return OnTheScreen(
                        screen, [&](gtk::TGtkBackend& backend) { return PlaceOfASelectionFarDown(backend, order); });
                  },
                  kWindowMs * 3),
              "")
        << order.order;
}

TEST(RichEditOnScreen, ALongParagraphsViewOpensOnItsSelectionAndStaysThere) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return OnTheScreen(screen, ViewOfALongParagraph); }, kWindowMs * 3), "");
}

// A text of many key words, without blanks: the view comes up with the
// selected one in view, in good time (the text library laid such a
// paragraph out in time growing with the square of its runs, for minutes).
TEST(RichEditOnScreen, AParagraphOfManyRunsShowsEachInItsLookAndTheSelectionInView) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return OnTheScreen(screen, ViewOfAParagraphOfManyRuns); }, kWindowMs * 3), "");
}

// The text shown a step at a time, with the person's clicks and keys
// answered between (a text of hundreds of thousands of runs took the loop
// seconds in one go), can be followed, paused and stopped where it stands.
TEST(RichEditOnScreen, ALongTextShownInStepsSaysHowFarAndStopsWhereItStands) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return OnTheScreen(screen, ALongTextShownInSteps); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
