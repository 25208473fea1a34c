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
  fParagraphLine = gtk_text_buffer_get_line_count(fBuffer) - 1;
}

void TTextBufferFiller::Append(const std::string& text, GtkTextTag* look, GtkTextTag* more) {
  if (text.empty()) return;
  if (fPiecesInShownLine == kMostPiecesLaidOutTogether) {
    fShownBreaks.push_back(fCharacters);
    InsertLineBreak(false);
  } else if (fPiecesInBuildingLine == kPiecesInABuildingLine) {
    InsertLineBreak(true);
  }
  gtk_text_buffer_insert_with_tags(fBuffer, &fEnd, text.c_str(), static_cast<gint>(text.size()), look, more, nullptr);
  fCharacters += static_cast<int>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
  ++fPiecesInShownLine;
  ++fPiecesInBuildingLine;
}

void TTextBufferFiller::EndParagraph() {
  FinishParagraph();
  gtk_text_buffer_insert(fBuffer, &fEnd, "\n", 1);
  ++fCharacters;
  ++fParagraphLine;
  fPiecesInShownLine = fPiecesInBuildingLine = 0;
}

void TTextBufferFiller::FinishParagraph() {
  if (fBuildingBreaks.empty()) return;
  JoinBuildingLines();
  // What is left are the view's breaks.
  fParagraphLine += static_cast<int>(fBuildingBreaks.size());
  fBuildingBreaks.clear();
  gtk_text_buffer_get_end_iter(fBuffer, &fEnd);
}

void TTextBufferFiller::InsertLineBreak(bool building) {
  gtk_text_buffer_insert(fBuffer, &fEnd, "\n", 1);
  fBuildingBreaks.push_back(building);
  fPiecesInBuildingLine = 0;
  if (!building) fPiecesInShownLine = 0;
}

// Each round joins every other building line to the one after it, so that
// a line is joined with one of about its length, and a piece is walked
// over once a round: the rounds grow with the logarithm of the lines.
void TTextBufferFiller::JoinBuildingLines() {
  for (bool joined = true; joined;) {
    joined = false;
    std::vector<bool> left;
    // From the last line up, so that the lines above keep their numbers.
    bool join = true;
    for (std::size_t i = fBuildingBreaks.size(); i-- > 0;) {
      if (fBuildingBreaks[i] && join) {
        DeleteEndOfLine(fParagraphLine + static_cast<int>(i));
        joined = true;
        join = false;
        continue;
      }
      left.push_back(fBuildingBreaks[i]);
      join = true;
    }
    fBuildingBreaks.assign(left.rbegin(), left.rend());
  }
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
