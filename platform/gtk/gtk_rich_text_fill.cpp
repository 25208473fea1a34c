// A rich edit's paragraphs written into a text buffer a few pieces a step.
#include "platform/gtk/gtk_rich_text_fill.h"

#include <algorithm>
#include <cstdio>

#include "platform/gtk/gtk_text_pieces.h"
#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::platform::gtk {

namespace {

// One tag per look, kept in the buffer's table under a name made of it.
GtkTextTag* TagOf(GtkTextBuffer* buffer, const TTextAttributes& look) {
  // Every field that shapes the tag below goes into its name; one used there but left out here
  // would bring back another look's tag.
  const std::string name = Utf16ToUtf8(look.Name) + '/' + std::to_string(look.Size) + '/' + std::to_string(look.Style) +
                           '/' + HexColour(look.Color) + '/' +
                           (look.BackColor == clNone ? std::string("none") : HexColour(look.BackColor));
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buffer);
  if (GtkTextTag* tag = gtk_text_tag_table_lookup(table, name.c_str())) return tag;
  GtkTextTag* tag = gtk_text_buffer_create_tag(
      buffer, name.c_str(), "foreground", HexColour(look.Color).c_str(), "size-points", double(look.Size), "weight",
      (look.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, "style",
      (look.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL, "underline",
      (look.Style & fsUnderline) ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE, "strikethrough",
      static_cast<gboolean>((look.Style & fsStrikeOut) != 0), nullptr);
  if (!look.Name.empty()) g_object_set(tag, "family", Utf16ToUtf8(look.Name).c_str(), nullptr);
  if (look.BackColor != clNone) g_object_set(tag, "background", HexColour(look.BackColor).c_str(), nullptr);
  return tag;
}

// A tag of no look, that ends the text library's runs where it starts and
// ends.
GtkTextTag* LaidOutPieceTag(GtkTextBuffer* buffer) {
  constexpr char kName[] = "qm-laid-out-piece";
  GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), kName);
  return tag != nullptr ? tag : gtk_text_buffer_create_tag(buffer, kName, nullptr);
}

// The paragraph's tab stops, in pixels.
GtkTextTag* TabsTagOf(GtkTextBuffer* buffer, const std::vector<int32_t>& stops) {
  // Stops of 48 and 96 give the name tabs/48/96, so paragraphs with the same stops share one tag.
  std::string name = "tabs";
  for (int32_t stop : stops) name += '/' + std::to_string(stop);
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(buffer);
  if (GtkTextTag* tag = gtk_text_tag_table_lookup(table, name.c_str())) return tag;
  PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(stops.size()), TRUE);
  for (size_t i = 0; i < stops.size(); ++i) pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT, stops[i]);
  GtkTextTag* tag = gtk_text_buffer_create_tag(buffer, name.c_str(), "tabs", tabs, nullptr);
  pango_tab_array_free(tabs);
  return tag;
}

}  // namespace

std::string HexColour(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  char text[8];
  // The lowest byte is red: 0xFF8000 gives #0080ff. The seven characters and the closing null fill
  // the array exactly.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return text;
}

// The filler takes the buffer's end as it is made, so fBuffer must stay declared before fFiller.
TRichTextFill::TRichTextFill(GtkTextTagTable* looks) : fBuffer(gtk_text_buffer_new(looks)), fFiller(fBuffer) {}

void LetGoOfBuffer(GtkTextBuffer* buffer) {
  // A count of one means the caller's reference is the last; while others hold the buffer its text
  // must stay.
  if (G_OBJECT(buffer)->ref_count == 1) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gtk_text_buffer_delete(buffer, &start, &end);
  }
  g_object_unref(buffer);
}

TRichTextFill::~TRichTextFill() { LetGoOfBuffer(fBuffer); }

// Each turn begins a paragraph, writes one piece or ends the paragraph, so one of two pieces takes
// four turns and an empty one two. The place reached is kept in fParagraph and fIn, which is why
// the next call must bring the same paragraphs.
bool TRichTextFill::Step(const std::vector<TRichParagraph>& paragraphs, std::size_t steps) {
  for (std::size_t done = 0; done < steps && fParagraph < paragraphs.size(); ++done) {
    const TRichParagraph& paragraph = paragraphs[fParagraph];
    if (!fIn) {
      BeginParagraph(paragraph);
    } else if (!AppendPiece(paragraph)) {
      EndParagraph(paragraph);
      ++fParagraph;
    }
  }
  return fParagraph == paragraphs.size();
}

// A paragraph under way still has its building lines joined and its tabs set, so the index reached
// must exist in the paragraphs given. Step then finds nothing left to write.
void TRichTextFill::Cut(const std::vector<TRichParagraph>& paragraphs) {
  if (fIn) EndParagraph(paragraphs[fParagraph]);
  fParagraph = paragraphs.size();
}

void TRichTextFill::BeginParagraph(const TRichParagraph& paragraph) {
  if (fParagraph > 0) {
    fFiller.EndParagraph();
    ++fWritten;
  }
  TInParagraph in;
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(fBuffer, &end);
  in.start = gtk_text_iter_get_offset(&end);
  std::u16string whole;
  for (const TRichRun& run : paragraph.Runs) whole += run.Text;
  // Cut over the joined runs, not run by run, so a piece may span several looks; its ends count
  // from the paragraph's start.
  in.piece_ends = LaidOutPieceEnds(whole);
  fIn = std::move(in);
}

// The paragraph's runs in their looks, every other piece the text library
// lays out at a time tagged as such.
bool TRichTextFill::AppendPiece(const TRichParagraph& paragraph) {
  TInParagraph& in = *fIn;
  const std::vector<TRichRun>& runs = paragraph.Runs;
  while (in.run < runs.size() && in.from == runs[in.run].Text.size()) {
    in.run_start += runs[in.run].Text.size();
    ++in.run;
    in.from = 0;
  }
  if (in.run == runs.size()) return false;
  const TRichRun& run = runs[in.run];
  while (in.piece_ends[in.piece] <= in.run_start + in.from) ++in.piece;
  // Runs of 200 and 100 letters, without blanks, have pieces ending at 250 and 300: the writes are
  // 0 to 200 of the first run, then 0 to 50 and 50 to 100 of the second, and only the last is
  // tagged.
  const std::size_t to = std::min(run.Text.size(), in.piece_ends[in.piece] - in.run_start);
  fFiller.Append(Utf16ToUtf8(run.Text.substr(in.from, to - in.from)), TagOf(fBuffer, run.Attributes),
                 in.piece % 2 == 1 ? LaidOutPieceTag(fBuffer) : nullptr);
  fWritten += static_cast<int64_t>(to - in.from);
  in.from = to;
  return true;
}

void TRichTextFill::EndParagraph(const TRichParagraph& paragraph) {
  // Joined first: the breaks between building lines would otherwise stay in the buffer as
  // paragraph ends the text does not have.
  fFiller.FinishParagraph();
  const int start = fIn->start;
  fIn.reset();
  if (paragraph.TabStops.empty()) return;
  GtkTextIter from, end;
  gtk_text_buffer_get_iter_at_offset(fBuffer, &from, start);
  // The next line feed is not written yet, so the buffer's end is this paragraph's.
  gtk_text_buffer_get_end_iter(fBuffer, &end);
  gtk_text_buffer_apply_tag(fBuffer, TabsTagOf(fBuffer, paragraph.TabStops), &from, &end);
}

}  // namespace qm::platform::gtk
