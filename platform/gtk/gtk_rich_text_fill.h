// A rich edit's text written into a text buffer of its own a bounded step
// at a time, so that the program's loop answers the person between steps:
// a long text (hundreds of thousands of runs) took the loop seconds in one
// go. The steps write what one go would, in the same order, so the buffer
// is the same whatever their size. The fill reads the paragraphs it is
// given at each step and keeps none: the caller gives the same ones each
// time, or abandons the fill.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gtk_text_filling.h"
#include "platform/window/rich_edit.h"

namespace qm::platform::gtk {

// The colour as GTK's tags take it (#rrggbb).
std::string HexColour(TColor colour);

// Lets go of a buffer. The last holder of a long text's buffer empties it
// first: GTK, freeing a buffer, takes each tag of its table off the whole
// text one tag at a time, seconds for a text of hundreds of thousands of
// runs, while emptying it takes the runs off in one pass.
void LetGoOfBuffer(GtkTextBuffer* buffer);

class TRichTextFill {
public:
  // A new buffer on the table of looks, which it shares with the view.
  explicit TRichTextFill(GtkTextTagTable* looks);
  ~TRichTextFill();
  TRichTextFill(const TRichTextFill&) = delete;
  TRichTextFill& operator=(const TRichTextFill&) = delete;

  // Writes at most `steps` more of the paragraphs' pieces (a piece being
  // a part of a run the text library lays out at a time; a paragraph's
  // start and end count one each). True once the text is whole.
  bool Step(const std::vector<TRichParagraph>& paragraphs, std::size_t steps);
  // How much of the text is written: UTF-16 units of the runs, and one for
  // the line feed before each paragraph after the first.
  int64_t Written() const { return fWritten; }
  // The paragraph being written ended where it stands: the buffer holds
  // the text written so far, as the paragraphs (cut there) are.
  void Cut(const std::vector<TRichParagraph>& paragraphs);

  // The buffer, whole or not; the fill keeps its own reference.
  GtkTextBuffer* Buffer() const { return fBuffer; }
  // Where the view's line breaks stand (TTextBufferFiller::ShownBreaks).
  const std::vector<int>& ShownBreaks() const { return fFiller.ShownBreaks(); }

private:
  // Where the fill stands in the paragraph it writes.
  struct TInParagraph {
    // The first character of the paragraph in the buffer.
    int start = 0;
    std::vector<std::size_t> piece_ends;
    std::size_t run = 0, from = 0, piece = 0, run_start = 0;
  };

  void BeginParagraph(const TRichParagraph& paragraph);
  // Writes the next piece of the paragraph; false when none is left.
  bool AppendPiece(const TRichParagraph& paragraph);
  void EndParagraph(const TRichParagraph& paragraph);

  GtkTextBuffer* fBuffer;
  TTextBufferFiller fFiller;
  // The paragraph being written, and whether it has been begun.
  std::size_t fParagraph = 0;
  std::optional<TInParagraph> fIn;
  int64_t fWritten = 0;
};

}  // namespace qm::platform::gtk
