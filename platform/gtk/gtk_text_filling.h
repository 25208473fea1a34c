// Filling a new text buffer with pieces of text in their looks, in time
// growing in step with the pieces. GTK's buffer keeps a paragraph as a
// list of its stretches of one set of tags, and walks the whole list of
// the paragraph it changes at every insertion or tag applied: a paragraph
// of many short runs (a key word highlighted every other character) filled
// piece by piece took time growing with the square of its runs. The text
// library, laying a paragraph out, looks up each run's colours from the
// paragraph's start, again in time growing with the square of its runs.
//
// So a paragraph is written in building lines of a few pieces each, joined
// pairwise, then again pairwise, once it is whole; and a paragraph of more
// runs than the library lays out in good time is shown as several, a line
// break (of the view's, not of the text's) after every so many runs.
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
  // Ends the paragraph being written: its building lines joined.
  void FinishParagraph();

  // Where the view's line breaks stand, in characters of the text without
  // them, ascending.
  const std::vector<int>& ShownBreaks() const { return fShownBreaks; }

private:
  void InsertLineBreak(bool building);
  void JoinBuildingLines();
  void DeleteEndOfLine(int line);

  GtkTextBuffer* fBuffer;
  GtkTextIter fEnd;
  // The characters of the text written so far, without the view's breaks.
  int fCharacters = 0;
  // The first line of the paragraph being written, and whether each line
  // break written in it since is a building line's (to be joined) or the
  // view's.
  int fParagraphLine = 0;
  std::vector<bool> fBuildingBreaks;
  std::size_t fPiecesInShownLine = 0;
  std::size_t fPiecesInBuildingLine = 0;
  std::vector<int> fShownBreaks;
};

}  // namespace qm::platform::gtk
