// Filling a new text buffer with pieces of text in their looks, in time
// growing in step with the pieces. GTK's buffer keeps a paragraph as a
// list of its stretches of one set of tags, and walks the whole list of
// the paragraph it changes at every insertion or tag applied: a paragraph
// of many short runs (a key word highlighted every other character) filled
// piece by piece took time growing with the square of its runs. The text
// library, laying a paragraph out, looks up each run's colours from the
// paragraph's start, again in time growing with the square of its runs.
//
// So a paragraph of more runs than the library lays out in good time is
// shown as several lines, a line break (of the view's, not of the text's)
// after every so many runs; and each line is written in building lines of
// a few pieces each, joined pairwise, then again pairwise, once the line
// is whole. Nothing costs more than a line's worth of work at a time, so
// a text may be filled a few pieces at a time (gtk_rich_text_fill.h).
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qm::platform::gtk {

// The most pieces (runs of one look and tags) a paragraph the view shows
// holds: the text library takes some milliseconds for a paragraph of
// them, and would take seconds for ten times as many.
inline constexpr std::size_t kMostPiecesLaidOutTogether = 500;

class TTextBufferFiller {
public:
  explicit TTextBufferFiller(GtkTextBuffer* buffer);

  // The text (UTF-8) after what is there, under the tags (null for none).
  void Append(const std::string& text, GtkTextTag* look, GtkTextTag* more);
  // Ends the paragraph with a line feed of the text's.
  void EndParagraph();
  // Ends the paragraph being written: the building lines of its last
  // line joined.
  void FinishParagraph();

  // Where the view's line breaks stand, in characters of the text without
  // them, ascending.
  const std::vector<int>& ShownBreaks() const { return fShownBreaks; }

private:
  // Inserts a line break at the end: the view's, or a building line's.
  void InsertLineBreak();
  void DeleteEndOfLine(int line);

  GtkTextBuffer* fBuffer;
  GtkTextIter fEnd;
  // The characters of the text written so far, without the view's breaks.
  int fCharacters = 0;
  // The first building line of the line being written, and how many
  // building lines' breaks follow it.
  int fLine = 0;
  int fBuildingBreaks = 0;
  std::size_t fPiecesInShownLine = 0;
  std::size_t fPiecesInBuildingLine = 0;
  std::vector<int> fShownBreaks;
};

}  // namespace qm::platform::gtk
