// The comment store of a sheet: finding, storing and deleting comments,
// and the one temporary comment of an unstored cell.
#include "xlswriter/xls_comments.h"

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

// The list takes each key from the comment's own row and column. Find and DeleteComment must build
// theirs with the same MakeKey, or stored comments would not be found.
TCellComments::TCellComments(TSheet* ASheet)
    : FSheet(ASheet), FItems(kCommentHashTableSize, [](const TCellComment& AComment) {
        return TCells::MakeKey(AComment.Row(), AComment.Column());
      }) {}

TCellComments::~TCellComments() = default;

TCellComments::TCommentHandle TCellComments::GetItem(int32_t ARow, int32_t AColumn) {
  // Checked before the casts to uint16_t, which would turn row 65536 into row 0.
  if (ARow < 0 || ARow > TCells::kMaxRow || AColumn < 0 || AColumn > TCells::kMaxColumn)
    throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return TCommentHandle(*this, TCellPosition{static_cast<uint16_t>(ARow), static_cast<uint16_t>(AColumn)});
}

TCellComment* TCellComments::Find(uint16_t ARow, uint16_t AColumn) const {
  return FItems.ItemByKey(TCells::MakeKey(ARow, AColumn));
}

TCellComment& TCellComments::ItemAt(TCellPosition APosition) {
  if (TCellComment* Stored = Find(APosition.Row, APosition.Col)) return *Stored;
  // Repeated requests for one unstored cell get the same object, so values set one after another
  // gather on it. A request for another unstored cell frees it, and references to it end there.
  if (!FTmpItem || FTmpItem->Row() != APosition.Row || FTmpItem->Column() != APosition.Col)
    FTmpItem.reset(new TCellComment(this, APosition.Row, APosition.Col));
  return *FTmpItem;
}

void TCellComments::Copy(TCommentHandle ASource, TCommentHandle ADest) {
  // Read whole before ADest is reached: reaching it may replace a
  // temporary source.
  const std::u16string Text = ASource->Text();
  const std::u16string Author = ASource->Author();
  const std::string RichFormat = ASource->RichFormat();
  const uint16_t WidthPx = ASource->WidthPx();
  const uint16_t HeightPx = ASource->HeightPx();
  ADest->SetText(Text);
  ADest->SetAuthor(Author);
  ADest->SetRichFormat(RichFormat);
  ADest->SetWidthPx(WidthPx);
  ADest->SetHeightPx(HeightPx);
}

void TCellComments::StoreComment(TCellComment& AComment) {
  // Only the current temporary comment can be taken over; one already stored, or any other object,
  // is ignored.
  if (AComment.FStored || FTmpItem.get() != &AComment) return;
  AComment.FStored = true;
  FItems.Add(std::move(FTmpItem));
}

void TCellComments::DeleteComment(TCellComment& AComment) {
  // Comparing addresses keeps a comment from removing a different one stored for the same cell.
  if (!AComment.FStored || Find(AComment.Row(), AComment.Column()) != &AComment) return;
  // This frees AComment, so the caller's reference must not be used afterwards.
  FItems.RemoveItemByKey(TCells::MakeKey(AComment.Row(), AComment.Column()));
}

}  // namespace qm::xlswriter
