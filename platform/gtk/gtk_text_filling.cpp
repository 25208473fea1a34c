// A text buffer filled in building lines joined pairwise, long paragraphs
// shown as several.
#include "platform/gtk/gtk_text_filling.h"

namespace qm::platform::gtk {

namespace {

// Pieces a building line holds: few enough that each insertion walks a
// short list, and the lines few enough that joining them costs little.
constexpr std::size_t kPiecesInABuildingLine = 8;

}  // namespace

TTextBufferFiller::TTextBufferFiller(GtkTextBuffer* buffer) : fBuffer(buffer) {
  gtk_text_buffer_get_end_iter(fBuffer, &fEnd);
  fLine = gtk_text_buffer_get_line_count(fBuffer) - 1;
}

void TTextBufferFiller::Append(const std::string& text, GtkTextTag* look, GtkTextTag* more) {
  if (text.empty()) return;
  if (fPiecesInShownLine == kMostPiecesLaidOutTogether) {
    // The line the view's break ends is whole.
    FinishParagraph();
    fShownBreaks.push_back(fCharacters);
    InsertLineBreak();
    ++fLine;
    fPiecesInShownLine = 0;
  } else if (fPiecesInBuildingLine == kPiecesInABuildingLine) {
    InsertLineBreak();
    ++fBuildingBreaks;
  }
  gtk_text_buffer_insert_with_tags(fBuffer, &fEnd, text.c_str(), static_cast<gint>(text.size()), look, more, nullptr);
  fCharacters += static_cast<int>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
  ++fPiecesInShownLine;
  ++fPiecesInBuildingLine;
}

void TTextBufferFiller::EndParagraph() {
  FinishParagraph();
  // What was done to the buffer since (a tag applied) moved its end.
  gtk_text_buffer_get_end_iter(fBuffer, &fEnd);
  InsertLineBreak();
  ++fCharacters;
  ++fLine;
  fPiecesInShownLine = 0;
}

// Each round joins every other building line to the one after it, so that
// a line is joined with one of about its length, and a piece is walked
// over once a round: the rounds grow with the logarithm of the lines.
void TTextBufferFiller::FinishParagraph() {
  if (fBuildingBreaks == 0) return;
  for (int breaks = fBuildingBreaks; breaks > 0; breaks /= 2)
    // From the last line up, so that the lines above keep their numbers.
    for (int line = fLine + breaks - 1; line >= fLine; line -= 2) DeleteEndOfLine(line);
  fBuildingBreaks = 0;
  gtk_text_buffer_get_end_iter(fBuffer, &fEnd);
}

void TTextBufferFiller::InsertLineBreak() {
  gtk_text_buffer_insert(fBuffer, &fEnd, "\n", 1);
  fPiecesInBuildingLine = 0;
}

void TTextBufferFiller::DeleteEndOfLine(int line) {
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_line(fBuffer, &start, line);
  if (!gtk_text_iter_ends_line(&start)) gtk_text_iter_forward_to_line_end(&start);
  end = start;
  gtk_text_iter_forward_char(&end);
  gtk_text_buffer_delete(fBuffer, &start, &end);
}

}  // namespace qm::platform::gtk
