// TCustomXLSItems: storing, finding and deleting items, and the temporary
// item.
#include "xlswriter/xls_item_store.h"

namespace qm::xlswriter {

TCustomXLSItems::TCustomXLSItems(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData)
    : FOwner(AOwner),
      FItems(kItemHashTableSize, [this](const TCustomXLSItem& AItem) { return GetItemKey(AItem); }),
      FCommonWorkbookCellData(ACommonWorkbookCellData) {}

TCustomXLSItems::~TCustomXLSItems() = default;

int TCustomXLSItems::Count() const { return FItems.Count(); }

void TCustomXLSItems::StoreItem(TCustomXLSItem* AItem) {
  // Every item is made as the temporary item, so an item not yet stored is
  // the temporary one; the store takes it over from there.
  if (FPreventStoreItems || AItem->FStored || AItem != FTmpItem.get()) return;
  AItem->FStored = true;
  FItems.Add(std::move(FTmpItem));
}

int TCustomXLSItems::IndexOfItem(const TCustomXLSItem& AItem) const {
  return FItems.IndexByKey(GetItemKey(AItem));
}

TCustomXLSItem* TCustomXLSItems::GetItemByIndex(int Index) const { return FItems.GetItem(Index); }

void TCustomXLSItems::DeleteItem(TCustomXLSItem* AItem) {
  if (AItem && AItem->FStored) FItems.RemoveItemByKey(GetItemKey(*AItem));
}

TCustomXLSItem* TCustomXLSItems::FindByKey(const std::string& Key) const { return FItems.ItemByKey(Key); }

TCustomXLSItem* TCustomXLSItems::ReplaceTmpItem(std::unique_ptr<TCustomXLSItem> AItem) {
  FTmpItem = std::move(AItem);
  return FTmpItem.get();
}

void TCustomXLSItems::ItemKeyChanged(int Index, const std::string& AOldKey) {
  FItems.ItemKeyChanged(Index, AOldKey);
}

}  // namespace qm::xlswriter
