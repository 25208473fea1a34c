// TCustomXLSItems: the hashed store that cells, rows and columns live in.
//
// A store hands out an item for any position, but keeps it only once
// something worth writing has been set on it; until then the item is the
// store's single temporary item, which the next request for another
// unstored position replaces. Callers therefore never hold items: they hold
// a TItemHandle, a position that finds its item anew at every use (the
// stored one, else the temporary one, made again when needed), so a handle
// stays valid while items are stored, replaced or deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xlswriter/xls_cell_item.h"
#include "xlswriter/xls_hash_list.h"

namespace qm::xlswriter {

struct TCommonWorkbookCellData;
class TSheetItemStores;

class TCustomXLSItems {
public:
  // The hash-table size of every item store.
  static constexpr uint32_t kItemHashTableSize = 0x1FFFF;

  TCustomXLSItems(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData);
  // Frees every stored item and the temporary item.
  virtual ~TCustomXLSItems();
  TCustomXLSItems(const TCustomXLSItems&) = delete;
  TCustomXLSItems& operator=(const TCustomXLSItems&) = delete;

  TSheetItemStores* Owner() const { return FOwner; }
  TCommonWorkbookCellData* CommonWorkbookCellData() const { return FCommonWorkbookCellData; }

  // Stored items.
  int Count() const;
  // Keeps AItem (unless storing is prevented); a temporary item becomes a
  // stored one.
  virtual void StoreItem(TCustomXLSItem* AItem);
  // The key the hash list files an item under.
  virtual std::string GetItemKey(const TCustomXLSItem& AItem) const = 0;
  // The position of a stored item, or -1.
  virtual int IndexOfItem(const TCustomXLSItem& AItem) const;
  // The stored item at 0..Count-1, valid until the store changes; throws
  // EListError outside.
  TCustomXLSItem* GetItemByIndex(int Index) const;
  // Removes and frees a stored item; an item that is not stored is left
  // alone.
  void DeleteItem(TCustomXLSItem* AItem);

  // Storing is suppressed for the life of the guard.
  class TPreventStoreGuard {
  public:
    explicit TPreventStoreGuard(TCustomXLSItems& AItems) : FItems(AItems) {
      FItems.FPreventStoreItems = true;
    }
    ~TPreventStoreGuard() { FItems.FPreventStoreItems = false; }
    TPreventStoreGuard(const TPreventStoreGuard&) = delete;
    TPreventStoreGuard& operator=(const TPreventStoreGuard&) = delete;

  private:
    TCustomXLSItems& FItems;
  };

protected:
  // The stored item filed under Key, or nullptr.
  TCustomXLSItem* FindByKey(const std::string& Key) const;
  TCustomXLSItem* TmpItem() const { return FTmpItem.get(); }
  // AItem becomes the temporary item; the previous one is freed.
  TCustomXLSItem* ReplaceTmpItem(std::unique_ptr<TCustomXLSItem> AItem);
  // The stored item at Index is now filed under a new key.
  void ItemKeyChanged(int Index, const std::string& AOldKey);

private:
  TSheetItemStores* FOwner;
  std::unique_ptr<TCustomXLSItem> FTmpItem;
  THashedList<TCustomXLSItem> FItems;
  bool FPreventStoreItems = false;
  TCommonWorkbookCellData* FCommonWorkbookCellData;
};

// A position in a store. TStore gives the item type (TItem), the position
// type (TPosition) and ItemAt(position), which returns the item there,
// made temporary when none is stored.
template <class TStore>
class TItemHandle {
public:
  using TItem = typename TStore::TItem;
  using TPosition = typename TStore::TPosition;

  TItemHandle(TStore& AStore, TPosition APosition) : FStore(&AStore), FPosition(APosition) {}

  // The item for this one call; do not keep the pointer.
  TItem* operator->() const { return &FStore->ItemAt(FPosition); }

private:
  TStore* FStore;
  TPosition FPosition;
};

}  // namespace qm::xlswriter
