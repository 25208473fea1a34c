// A cell comment's setters, which store it once it holds something, and
// the assignment of a text with its author and formatting.
#include "xlswriter/xls_cell_comment.h"

#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_rich_string.h"

namespace qm::xlswriter {

namespace {

// The typeface comments are shown in when no other is asked for.
constexpr const char* kCommentFont = "font:Tahoma;size:8";

// Ranges count from 1 and include their end: a length of 5 with the comment font gives
// "1-5(font:Tahoma;size:8);".
std::string WholeRange(size_t ALength, const std::string& AStyle) {
  return "1-" + std::to_string(ALength) + "(" + AStyle + ");";
}

}  // namespace

TCellComment::TCellComment(TCellComments* AOwner, uint16_t ARow, uint16_t AColumn)
    : FOwner(AOwner),
      FRow(ARow),
      FColumn(AColumn),
      FWidthPx(static_cast<uint16_t>(ScreenMeasures().DefaultCommentWidthPx)),
      FHeightPx(static_cast<uint16_t>(ScreenMeasures().DefaultCommentHeightPx)) {}

void TCellComment::Store() {
  // Does nothing once the comment is stored, so the setters can call it on each change.
  if (!FStored) FOwner->StoreComment(*this);
}

void TCellComment::SetText(const std::u16string& Value) {
  if (Value != FText) FText = Value;
  // An empty value does not store a new comment, and it does not remove a stored one.
  if (!Value.empty()) Store();
}

void TCellComment::SetAuthor(const std::u16string& Value) {
  if (Value != FAuthor) FAuthor = Value;
  if (!Value.empty()) Store();
}

void TCellComment::SetRichFormat(const std::string& Value) {
  if (Value != FRichFormat) FRichFormat = Value;
  if (!Value.empty()) Store();
}

void TCellComment::SetWidthPx(uint16_t Value) {
  FWidthPx = Value;
  // Unlike the text setters, a size stores the comment whatever its value, even if it has no text.
  Store();
}

void TCellComment::SetHeightPx(uint16_t Value) {
  FHeightPx = Value;
  Store();
}

void TCellComment::Assign(const std::u16string& AText, const std::u16string& AAuthor,
                          const std::string& ARichFormat, bool AddAuthorToText) {
  std::string Rich = ARichFormat;
  // A text without formatting gets the default font over its whole length. An empty text gets no
  // range, as there is nothing to cover.
  if (Rich.empty() && !AText.empty()) Rich = WholeRange(AText.size(), kCommentFont);
  SetAuthor(AAuthor);
  if (AddAuthorToText && !AAuthor.empty()) {
    // The author, ":" and the line feed.
    const size_t Heading = AAuthor.size() + 2;
    SetText(AAuthor + u":\n" + AText);
    // With the author AB the heading is 4 characters long, so the bold range is "1-4". The
    // formatting of AText counts from 1 within that text alone and has to move by the same 4.
    Rich = WholeRange(Heading, std::string("style:b;") + kCommentFont) +
           ShiftRichText(Rich, static_cast<int>(Heading));
  } else {
    SetText(AText);
  }
  // Called even when Rich is empty, so that ranges made for an earlier text do not stay on the new
  // one.
  SetRichFormat(Rich);
}

void TCellComment::AssignWithSize(const std::u16string& AText, const std::u16string& AAuthor,
                                  const std::string& ARichFormat, uint16_t AWidthPx, uint16_t AHeightPx,
                                  bool AddAuthorToText) {
  Assign(AText, AAuthor, ARichFormat, AddAuthorToText);
  // The size setters store the comment, so this call does so even when text and author are both
  // empty, which Assign alone would not.
  SetWidthPx(AWidthPx);
  SetHeightPx(AHeightPx);
}

void TCellComment::Clear() { FOwner->DeleteComment(*this); }

}  // namespace qm::xlswriter
