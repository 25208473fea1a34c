// A rich edit's text written into a text buffer a step at a time: whatever
// the steps' sizes, the buffer ends with the same text, tags and view's
// line breaks as the text written in one go, and holds the paragraphs'
// text once the view's breaks are taken out.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/gtk/gtk_rich_text_fill.h"
#include "platform/gtk/gtk_text_filling.h"
#include "platform/rt/utf.h"

namespace qm::platform::gtk {
namespace {

// Paragraphs of runs in three looks: short runs (many to a paragraph, so
// that the view breaks it), runs longer than the text library lays out at
// a time, with and without blanks, characters beyond the 16-bit plane and
// letters with marks, empty runs and paragraphs, some with tab stops.
std::vector<TRichParagraph> RandomParagraphs(std::mt19937& random) {
  static const std::vector<std::u16string> words{u"a", u",", u"cat ", u"\t", u"\U0001F600", u"e\u0301", u"",
                                                 std::u16string(300, u'x'), u"dog and cat "};
  std::vector<TTextAttributes> looks(3);
  looks[1].Style = fsBold;
  looks[1].BackColor = 0x0099FF;
  looks[2].Name = u"Serif";
  looks[2].Size = 14;
  std::uniform_int_distribution<std::size_t> word(0, words.size() - 1), look(0, looks.size() - 1);
  std::uniform_int_distribution<int> paragraphs(0, 4), runs(0, 1500), words_in_a_run(0, 3), tabbed(0, 3);
  std::vector<TRichParagraph> text(static_cast<std::size_t>(paragraphs(random)));
  for (TRichParagraph& paragraph : text) {
    for (int n = runs(random) * runs(random) / 1500; n > 0; --n) {
      TRichRun run{{}, looks[look(random)]};
      for (int w = words_in_a_run(random); w > 0; --w) run.Text += words[word(random)];
      paragraph.Runs.push_back(run);
    }
    if (tabbed(random) == 0) paragraph.TabStops = {40, 120};
  }
  return text;
}

// The buffer as the view shows it: its text, each place a tag starts or
// ends, and where the view breaks the paragraphs.
struct TFilled {
  std::string text;
  std::vector<std::string> toggles;
  std::vector<int> shown_breaks;
  bool operator==(const TFilled&) const = default;
};

TFilled Filled(const std::vector<TRichParagraph>& paragraphs, std::size_t step) {
  GtkTextTagTable* looks = gtk_text_tag_table_new();
  TFilled filled;
  {
    TRichTextFill fill(looks);
    while (!fill.Step(paragraphs, step)) {
    }
    GtkTextBuffer* buffer = fill.Buffer();
    GtkTextIter at, end;
    gtk_text_buffer_get_bounds(buffer, &at, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &at, &end, TRUE);
    filled.text = text;
    g_free(text);
    do {
      for (const gboolean on : {gboolean{FALSE}, gboolean{TRUE}}) {
        GSList* tags = gtk_text_iter_get_toggled_tags(&at, on);
        for (GSList* tag = tags; tag != nullptr; tag = tag->next) {
          gchar* name = nullptr;
          g_object_get(tag->data, "name", &name, nullptr);
          filled.toggles.push_back(std::to_string(gtk_text_iter_get_offset(&at)) + (on ? " +" : " -") + name);
          g_free(name);
        }
        g_slist_free(tags);
      }
    } while (gtk_text_iter_forward_to_tag_toggle(&at, nullptr));
    filled.shown_breaks = fill.ShownBreaks();
  }
  g_object_unref(looks);
  return filled;
}

// The paragraphs' text in UTF-8, a line feed between two.
std::string TextOf(const std::vector<TRichParagraph>& paragraphs) {
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) text += (i > 0 ? "\n" : "") + Utf16ToUtf8(paragraphs[i].Text());
  return text;
}

// The buffer's text without the view's breaks.
std::string WithoutShownBreaks(const TFilled& filled) {
  std::string text;
  const char* at = filled.text.c_str();
  std::size_t breaks = 0;
  for (int character = 0; *at != '\0'; ++character) {
    const char* next = g_utf8_next_char(at);
    // A view's break stands before the character of the text at its place.
    if (breaks < filled.shown_breaks.size() && filled.shown_breaks[breaks] + static_cast<int>(breaks) == character)
      ++breaks;
    else
      text.append(at, next);
    at = next;
  }
  return text;
}

TEST(RichTextFill, TheBufferIsTheSameWhateverTheSteps) {
  // A tag's class names the colour type of old among its properties'
  // types; without a display GTK is not set up, and nothing else would
  // make that type before the class.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  g_type_ensure(GDK_TYPE_COLOR);
  G_GNUC_END_IGNORE_DEPRECATIONS
  std::mt19937 random(20261217);
  bool broken = false;
  for (int round = 0; round < 12; ++round) {
    const std::vector<TRichParagraph> paragraphs = RandomParagraphs(random);
    const TFilled whole = Filled(paragraphs, std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(WithoutShownBreaks(whole), TextOf(paragraphs)) << "round " << round;
    broken = broken || !whole.shown_breaks.empty();
    for (const std::size_t step : {1, 2, 3, 7, 500})
      EXPECT_TRUE(Filled(paragraphs, step) == whole) << "round " << round << ", steps of " << step;
  }
  // The rounds reach paragraphs the view breaks.
  EXPECT_TRUE(broken);
}

}  // namespace
}  // namespace qm::platform::gtk
