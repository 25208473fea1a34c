// Shape property tables, their picture references, and the split-menu atom.
#include "gridxls/escher_opt.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "gridxls/biff_fields.h"
#include "gridxls/blip_convert.h"
#include "gridxls/escher_caches.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Builds, reads, copies and saves the property table of a shape and keeps its picture references
// right. In memory a reference is a pointer to a record of the blip store; in the bytes it is a
// 1-based store position, which AfterCreate resolves and SaveToStream writes anew from BStorePos.
// References are counted: AddBlip, DoCopyTo and ChangeRef add one, while the destructor and
// ChangeRef release one. The functions that build new tables fill Data first and call AfterCreate
// last, so a new table is read the same way as a loaded one.
constexpr std::u16string_view NoBStore = u"BStore can't be nil";
// One entry is a 16-bit property word followed by a 32-bit value, so entry 2 has its word at byte
// 12 and its value at byte 14.
constexpr int32_t EntrySize = 6;
// The low 14 bits of a property word are the property id and the two bits above are flags: 0xC105
// is property 0x0105 with both fBid and fComplex set.
constexpr uint16_t PropertyIdMask = 0x3FFF;
constexpr uint16_t fBid = 0x4000;
constexpr uint16_t fComplex = 0x8000;
constexpr uint16_t ShapeNameProperty = 0x0380;

using TEntries = std::initializer_list<std::pair<uint16_t, uint32_t>>;

// Data must already have its full size, since the entries are written in place from byte 0 and
// nothing is appended.
void PutEntries(std::vector<uint8_t>& Data, TEntries Entries) {
  int32_t pos = 0;
  for (const auto& [word, value] : Entries) {
    SetWord(Data, pos, word);
    SetCardinal(Data, pos + 2, value);
    pos += EntrySize;
  }
}

// The entry count sits in the upper 12 bits of aPre and must agree with Entries and aSize: 0x0033
// goes with 3 entries and 18 bytes. AfterCreate trusts that count when it walks the table.
template <class TRec>
std::unique_ptr<TRec> FixedTable(uint16_t aPre, uint16_t aId, int32_t aSize, TEntries Entries,
                                 TEscherDwgGroupCache* g, TEscherDwgCache* d, TEscherContainerRecord* p) {
  auto record = std::make_unique<TRec>(TEscherRecordHeader{aPre, aId, aSize}, g, d, p);
  // Sizes Data and marks the record loaded; without it PutEntries would have no bytes to write to
  // and saving would be refused.
  record->ClearData();
  PutEntries(record->Data, Entries);
  record->AfterCreate();
  return record;
}

TEscherBStoreRecord& StoreOf(TEscherDwgGroupCache* aDwgGroupCache) {
  if (aDwgGroupCache == nullptr || aDwgGroupCache->BStore == nullptr) RaiseXls(NoBStore);
  return *aDwgGroupCache->BStore;
}

// The 0-based position of the picture in the store, inserted when new.
int32_t FindOrInsert(std::span<const uint8_t> aPict, TXlsImgTypes aPicType, TEscherDwgGroupCache* aDwgGroupCache,
                     TEscherDwgCache* aDwgCache) {
  TEscherBStoreRecord& store = StoreOf(aDwgGroupCache);
  std::unique_ptr<TEscherBSERecord> bse = ConvertGraphicToBSE(aPict, aPicType, aDwgGroupCache, aDwgCache);
  int32_t index = 0;
  // When nothing matches, Find leaves index at the place where the record belongs, so inserting
  // there keeps the store sorted. Later pictures move up by one, which does no harm to references
  // held as pointers.
  if (!store.ContainedRecords().Find(*bse, index)) store.ContainedRecords().Insert(index, std::move(bse));
  return index;
}

}  // namespace

int32_t AddBlip(std::span<const uint8_t> aPict, TXlsImgTypes aPicType, TEscherDwgGroupCache* aDwgGroupCache,
                TEscherDwgCache* aDwgCache) {
  const int32_t index = FindOrInsert(aPict, aPicType, aDwgGroupCache, aDwgCache);
  // AddRef counts positions from 1, as the file does, while the returned index counts from 0.
  StoreOf(aDwgGroupCache).AddRef(index + 1);
  return index;
}

// ---- TEscherOPTCache ----

void TEscherOPTCache::Sort() {
  // The stable sort leaves shapes that start on the same row in their former relative order.
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const TEscherOPTRecord* a, const TEscherOPTRecord* b) { return a->Row() < b->Row(); });
  Sorted = true;
}

// Sorts on demand, then gives the first record of the row. With rows 2, 5, 5, asking for 5 gives
// Index 1 and true; asking for 3 gives Index 1 and false, the place where row 3 would go.
bool TEscherOPTCache::Find(int32_t aRow, int32_t& Index) {
  if (!Sorted) Sort();
  auto at = std::lower_bound(fItems.begin(), fItems.end(), aRow,
                             [](const TEscherOPTRecord* opt, int32_t row) { return opt->Row() < row; });
  Index = static_cast<int32_t>(at - fItems.begin());
  return at != fItems.end() && (*at)->Row() == aRow;
}

// ---- TEscherOPTRecord ----

TEscherOPTRecord::TEscherOPTRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  fShape.Attach(this, aParent);
}

TEscherOPTRecord::~TEscherOPTRecord() {
  // When the whole drawing is being destroyed, the picture counts and the Blip list are left
  // alone. The shape link is undone in either case, so that the container keeps no pointer to a
  // freed table.
  if (DwgCache != nullptr && !DwgCache->Destroying) {
    for (TEscherBSERecord* bse : BlipPtr) TEscherBSERecord::Release(bse);
    DwgCache->Blip.Remove(this);
  }
  fShape.Detach(this);
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataImg(std::span<const uint8_t> aPict,
                                                                      TXlsImgTypes aPicType,
                                                                      std::u16string_view PicName,
                                                                      TEscherDwgGroupCache* aDwgGroupCache,
                                                                      TEscherDwgCache* aDwgCache,
                                                                      TEscherContainerRecord* aParent) {
  // The picture has to be in the store before the table is read, because AfterCreate looks up
  // position + 1 there. This call also adds the reference that the destructor later releases.
  const int32_t position = AddBlip(aPict, aPicType, aDwgGroupCache, aDwgCache);
  const auto nameBytes = static_cast<int32_t>(2 * PicName.size());
  // The size is 4 entries of 6 bytes, the name in 16-bit units and a 2-byte terminator. For the
  // name "Pic", nameBytes is 6, the record takes 32 bytes and the name entry states a length of 8.
  auto opt = std::make_unique<TEscherOPTRecord>(TEscherRecordHeader{0x0043, escher::OPT, 26 + nameBytes},
                                                aDwgGroupCache, aDwgCache, aParent);
  opt->ClearData();
  PutEntries(opt->Data, {{0x4104, static_cast<uint32_t>(position + 1)},
                         {0xC105, static_cast<uint32_t>(nameBytes + 2)},
                         {0x01BF, 0x00010000},
                         {0x03BF, 0x00080000}});
  // The name starts right after the 24 bytes of entries; its terminator is the zero that ClearData
  // left.
  for (std::size_t i = 0; i < PicName.size(); ++i) SetWord(opt->Data, 24 + 2 * static_cast<int32_t>(i), PicName[i]);
  opt->AfterCreate();
  return opt;
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::GroupCreateFromData(TEscherDwgGroupCache* g, TEscherDwgCache* d,
                                                                        TEscherContainerRecord* p) {
  return FixedTable<TEscherOPTRecord>(0x0033, escher::OPT, 18,
                                      {{0x00BF, 0x00080008}, {0x0181, 0x08000009}, {0x01C0, 0x08000040}}, g, d, p);
}

// Nine entries of 6 bytes make the 54 bytes, and 0x0093 carries the 9. No entry has the fBid or
// fComplex flag, so AfterCreate finds no picture and no trailing data.
std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataNote(TEscherDwgGroupCache* g, TEscherDwgCache* d,
                                                                       TEscherContainerRecord* p) {
  return FixedTable<TEscherOPTRecord>(0x0093, escher::OPT, 54,
                                      {{0x0080, 0x00000000},
                                       {0x00BF, 0x00080008},
                                       {0x0158, 0x00000000},
                                       {0x0181, 0x08000050},
                                       {0x0183, 0x08000050},
                                       {0x01BF, 0x00110010},
                                       {0x0201, 0x00000000},
                                       {0x023F, 0x00030003},
                                       {0x03BF, 0x000A0002}},
                                      g, d, p);
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataAutoFilter(TEscherDwgGroupCache* g,
                                                                             TEscherDwgCache* d,
                                                                             TEscherContainerRecord* p) {
  return FixedTable<TEscherOPTRecord>(
      0x0043, escher::OPT, 24,
      {{0x007F, 0x01040104}, {0x00BF, 0x00080008}, {0x01FF, 0x00080000}, {0x03BF, 0x00020000}}, g, d, p);
}

// Only tables of a drawing are interpreted. One that belongs to the drawing group, or has no
// drawing cache, stays plain bytes, without picture pointers or a shape name.
bool TEscherOPTRecord::ReadsTable() const { return DwgCache != nullptr && !DwgCache->GroupCache; }

// Value counts from 1: in a store of 3 pictures, 1 to 3 are accepted and 3 gives element 2, while
// 0 and 4 are refused.
TEscherBSERecord* TEscherOPTRecord::ResolveBlip(uint32_t Value) const {
  // A reference that names no picture of the store cannot be kept right
  // when the store changes, so the drawing is refused.
  const TEscherBStoreRecord* store = DwgGroupCache != nullptr ? DwgGroupCache->BStore : nullptr;
  if (store == nullptr || Value < 1 || Value > static_cast<uint32_t>(store->ContainedRecords().Count()))
    RaiseXls(msg::ErrorLoadingEscher);
  auto* bse = dynamic_cast<TEscherBSERecord*>(store->ContainedRecords()[static_cast<int32_t>(Value) - 1]);
  if (bse == nullptr) RaiseXls(msg::ErrorLoadingEscher);
  return bse;
}

// Walks the fixed entries while adding up the lengths of the variable data that follows them in
// the same order. It appends to BlipPtr and BlipPos, so it must run once per record. It adds no
// reference to the pictures it finds; for a new picture AddBlip has already done so.
void TEscherOPTRecord::AfterCreate() {
  if (!ReadsTable()) return;
  const int32_t count = Instance();
  const auto size = static_cast<int64_t>(Data.size());
  int64_t complexOffset = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t pos = i * EntrySize;
    if (pos + EntrySize > size) RaiseXls(msg::ErrorLoadingEscher);
    const uint16_t word = GetWord(Data, pos);
    const uint32_t value = GetCardinal(Data, pos + 2);
    // With fComplex also set, the value is the length of trailing data and not a store position,
    // so such an entry is no reference.
    if ((word & fBid) != 0 && (word & fComplex) == 0) {
      BlipPtr.push_back(ResolveBlip(value));
      BlipPos.push_back(pos + 2);
      // Only the first picture registers the table, so a shape with several pictures is listed
      // once.
      if (BlipPtr.size() == 1) DwgCache->Blip.Add(this);
    }
    // The value is a byte length that includes the 2-byte terminator, so 8 means 3 characters.
    // Below 2 the unsigned subtraction that follows would wrap around.
    if ((word & PropertyIdMask) == ShapeNameProperty && value >= 2) {
      // With 2 entries and 10 bytes of trailing data belonging to the first, a name in the second
      // starts at 12 + 10 = 22.
      const int64_t start = int64_t{count} * EntrySize + complexOffset;
      const int64_t chars = value / 2 - 1;
      if (start < 0 || start + 2 * chars > size) RaiseXls(msg::ErrorLoadingEscher);
      FShapeName.clear();
      for (int64_t c = 0; c < chars; ++c)
        FShapeName.push_back(static_cast<char16_t>(GetWord(Data, static_cast<int32_t>(start + 2 * c))));
    }
    // Added after the name is read, so that the name's start counts only the data of earlier
    // entries.
    if ((word & fComplex) != 0) complexOffset += value;
  }
}

std::unique_ptr<TEscherRecord> TEscherOPTRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                                                          int32_t ColOfs, TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& opt = static_cast<TEscherOPTRecord&>(*copy);
  // The copy does not go through AfterCreate, so what was read from the table is carried over by
  // hand.
  opt.BlipPtr = BlipPtr;
  opt.BlipPos = BlipPos;
  opt.FShapeName = FShapeName;
  // The copy holds references of its own, which its destructor will release.
  for (TEscherBSERecord* bse : BlipPtr) bse->AddRef();
  if (opt.ReadsTable() && !BlipPtr.empty()) NewDwgCache->Blip.Add(&opt);
  // The base copy is constructed without a parent, so the link made in the constructor is empty.
  // It can be made only now that FParent is set.
  opt.fShape.Attach(&opt, opt.FParent);
  return copy;
}

// Store positions may have shifted since the table was read, so each reference is written again
// from its picture. BStorePos must therefore be current before a drawing is saved. Just 4 bytes
// are overwritten in place, which leaves the measured size valid.
void TEscherOPTRecord::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  if (BlipPtr.size() != BlipPos.size()) RaiseXls(msg::LogicalError);
  for (std::size_t i = 0; i < BlipPtr.size(); ++i)
    SetCardinal(Data, BlipPos[i], static_cast<uint32_t>(BlipPtr[i]->BStorePos));
  TEscherDataRecord::SaveToStream(DataStream, BreakList);
}

// Looks at the top-level ancestor, not at the nearest shape. For a shape inside a group that
// ancestor is the group container, so the result is null, as it is when the drawing has no
// patriarch.
TEscherClientAnchorRecord* TEscherOPTRecord::ShapeAnchor() const {
  if (Patriarch() == nullptr) return nullptr;
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(const_cast<TEscherOPTRecord*>(this)->FindRoot());
  return shape != nullptr ? shape->ClientAnchor : nullptr;
}

int32_t TEscherOPTRecord::Row() const { return GetAnchor().Row1; }
int32_t TEscherOPTRecord::Col() const { return GetAnchor().Col1; }

// Without an anchor this gives a default TClientAnchor, so Row, Col and the sorting of the cache
// still have a value to work with.
TClientAnchor TEscherOPTRecord::GetAnchor() const {
  const TEscherClientAnchorRecord* anchor = ShapeAnchor();
  return anchor != nullptr ? anchor->GetAnchor() : TClientAnchor{};
}

void TEscherOPTRecord::SetAnchor(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  if (TEscherClientAnchorRecord* anchor = ShapeAnchor()) anchor->SetAnchor(aAnchor, sSheet);
}

void TEscherOPTRecord::GetImageFromStream(platform::TStream& Data, TXlsImgTypes& DataType) const {
  if (BlipPtr.size() != 1) RaiseXls(msg::ErrorProcessingEscher);
  BlipPtr[0]->SaveGraphicToStream(Data, DataType);
}

// Takes the new reference before giving up the old one. BlipPos stays as it is, since saving turns
// the new pointer into a position. A table with no picture, or with several, is refused because it
// would be unclear which one to change.
void TEscherOPTRecord::ChangeRef(TEscherBSERecord* aBSE) {
  if (BlipPtr.size() != 1) RaiseXls(msg::ErrorProcessingEscher);
  if (aBSE == BlipPtr[0]) return;
  aBSE->AddRef();
  TEscherBSERecord::Release(BlipPtr[0]);
  BlipPtr[0] = aBSE;
}

void TEscherOPTRecord::ReplaceImg(std::span<const uint8_t> Data, TXlsImgTypes DataType) {
  // FindOrInsert adds no reference, since ChangeRef does that; AddBlip here would count the
  // picture twice. If the same picture is set again, the store's existing entry is found and
  // ChangeRef changes nothing.
  const int32_t index = FindOrInsert(Data, DataType, DwgGroupCache, DwgCache);
  ChangeRef(StoreOf(DwgGroupCache).BSE(index + 1));
}

// ---- TEscherSplitMenuRecord ----

std::unique_ptr<TEscherSplitMenuRecord> TEscherSplitMenuRecord::CreateFromData(TEscherDwgGroupCache* g,
                                                                               TEscherDwgCache* d,
                                                                               TEscherContainerRecord* p) {
  // The 4 in the upper bits of 0x0040 is the number of colours, and 4 colours of 4 bytes make the
  // 16.
  auto record = std::make_unique<TEscherSplitMenuRecord>(TEscherRecordHeader{0x0040, escher::SplitMenu, 16}, g, d, p);
  record->ClearData();
  const uint32_t colours[] = {0x0800000D, 0x0800000C, 0x08000017, 0x100000F7};
  for (int32_t i = 0; i < 4; ++i) SetCardinal(record->Data, 4 * i, colours[i]);
  record->AfterCreate();
  return record;
}

}  // namespace qm::gridxls
