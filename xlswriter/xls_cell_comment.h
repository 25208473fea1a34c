// TCellComment: the note on one cell of a sheet: its text, author, rich
// formatting (the entries of xls_rich_string.h) and the size of the box
// the reading application shows it in.
//
// A comment belongs to its sheet's TCellComments store, which keeps it
// once a non-empty text, author or rich format, or a box size, is set on
// it; until then it is the store's temporary comment. Callers reach
// comments through TCellComments::TCommentHandle, never by keeping one.
#pragma once

#include <cstdint>
#include <string>

namespace qm::xlswriter {

class TCellComments;

class TCellComment {
 public:
  TCellComment(const TCellComment&) = delete;
  TCellComment& operator=(const TCellComment&) = delete;

  uint16_t Row() const { return FRow; }
  uint16_t Column() const { return FColumn; }
  bool Stored() const { return FStored; }

  const std::u16string& Text() const { return FText; }
  const std::u16string& Author() const { return FAuthor; }
  const std::string& RichFormat() const { return FRichFormat; }  // 8-bit
  uint16_t WidthPx() const { return FWidthPx; }
  uint16_t HeightPx() const { return FHeightPx; }

  // A non-empty value stores the comment.
  void SetText(const std::u16string& Value);
  void SetAuthor(const std::u16string& Value);
  void SetRichFormat(const std::string& Value);
  // Always store the comment.
  void SetWidthPx(uint16_t Value);
  void SetHeightPx(uint16_t Value);

  // Sets text, author and rich format together. Without ARichFormat a text
  // is shown whole in Tahoma 8. With AddAuthorToText and an author, the
  // text starts with the author, a colon and a line feed in bold Tahoma 8,
  // and the runs of the rich format move behind them.
  void Assign(const std::u16string& AText, const std::u16string& AAuthor, const std::string& ARichFormat,
              bool AddAuthorToText);
  // Assign, then the box size.
  void AssignWithSize(const std::u16string& AText, const std::u16string& AAuthor, const std::string& ARichFormat,
                      uint16_t AWidthPx, uint16_t AHeightPx, bool AddAuthorToText);

  // Removes a stored comment from its store and frees it: the call must be
  // the last use of the comment. A temporary comment is left as it is.
  void Clear();

 private:
  friend class TCellComments;

  // Empty texts and the default box of the screen measures; not stored.
  TCellComment(TCellComments* AOwner, uint16_t ARow, uint16_t AColumn);

  void Store();

  TCellComments* FOwner;
  uint16_t FRow;
  uint16_t FColumn;
  bool FStored = false;
  std::u16string FText;
  std::u16string FAuthor;
  std::string FRichFormat;
  uint16_t FWidthPx;
  uint16_t FHeightPx;
};

}  // namespace qm::xlswriter
