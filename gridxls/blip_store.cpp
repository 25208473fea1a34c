// The blip store and its BSE atoms: reference counts, lookup and hand-out.
#include "gridxls/blip_store.h"

#include <algorithm>
#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/escher_caches.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps pictures as BSE records inside a store and counts their users. Each BSE holds its header,
// the embedded blip header and the blip bytes in one data block, and its reference count is a
// field of that block. The store enters itself in the drawing group's cache when built and leaves
// it when destroyed; Release finds the store through that cache to remove a picture no longer
// used. Lookups go by 1-based position, and the positions are written into the BSE records just
// before saving.
constexpr int32_t DigestSize = 16;
constexpr int32_t BmpFileHeaderSize = 14;

// The inverse of KindOf in the blip conversion; numbers without a case, 1 among them, give
// xli_Unknown.
TXlsImgTypes TypeOfWinType(uint8_t t) {
  switch (t) {
    case 2:
      return TXlsImgTypes::xli_Emf;
    case 3:
      return TXlsImgTypes::xli_Wmf;
    case 5:
      return TXlsImgTypes::xli_Jpeg;
    case 6:
      return TXlsImgTypes::xli_Png;
    case 7:
      return TXlsImgTypes::xli_Bmp;
    default:
      return TXlsImgTypes::xli_Unknown;
  }
}

// Where the pixels start in a device-independent bitmap: after its info
// header, its colour masks and its palette. Fields that the bytes do not
// hold count as absent.
uint32_t PixelOffset(std::span<const uint8_t> Dib) {
  if (Dib.size() < 4) return 0;
  const uint32_t infoSize = GetCardinal(Dib, 0);
  // A header that claims more bytes than there are puts the pixels at the end, and lets the reads
  // below rely on infoSize alone.
  if (infoSize > Dib.size()) return static_cast<uint32_t>(Dib.size());
  const bool core = infoSize < 16;  // the old 12-byte header: 3-byte colours
  const uint32_t bitCountPos = core ? 10 : 14;
  const uint16_t bitCount = bitCountPos + 2 <= infoSize ? GetWord(Dib, static_cast<int32_t>(bitCountPos)) : 0;
  uint64_t colours = infoSize >= 36 ? GetCardinal(Dib, 32) : 0;
  // A zero count means a full palette at 8 bits per pixel or fewer, so 4 bits give 16 colours.
  if (colours == 0 && bitCount > 0 && bitCount <= 8) colours = uint64_t{1} << bitCount;
  uint64_t masks = 0;
  if (infoSize == 40 && GetCardinal(Dib, 16) == 3) masks = 12;  // bit fields after a plain info header
  // An 8-bit bitmap with a 40-byte header and no colour count gives 40 + 256 * 4 = 1064. The sum
  // is in 64 bits so that a huge colour count cannot wrap before it is limited to the data's size.
  const uint64_t offset = infoSize + masks + colours * (core ? 3 : 4);
  return static_cast<uint32_t>(std::min<uint64_t>(offset, Dib.size()));
}

}  // namespace

// ---- TEscherBSERecord ----

uint32_t TEscherBSERecord::References() const { return GetCardinal(Data, bse::RefCount); }

void TEscherBSERecord::AddRef() { SetCardinal(Data, bse::RefCount, References() + 1); }

void TEscherBSERecord::Release(TEscherBSERecord* aBSE) {
  if (aBSE == nullptr) return;
  const uint32_t count = aBSE->References();
  // A count already at zero stays there instead of wrapping to 0xFFFFFFFF.
  if (count > 0) SetCardinal(aBSE->Data, bse::RefCount, count - 1);
  // Tests the count from before the decrement: 2 leaves one user and the picture stays, while 1 or
  // 0 goes on to removal.
  if (count > 1) return;
  TEscherBStoreRecord* store = aBSE->DwgGroupCache != nullptr ? aBSE->DwgGroupCache->BStore : nullptr;
  if (store == nullptr) return;
  const int32_t index = store->ContainedRecords().IndexOf(aBSE);
  // Frees the record, so neither aBSE nor other pointers to it may be used afterwards.
  if (index >= 0) store->ContainedRecords().Delete(index);
}

int32_t TEscherBSERecord::CompareRec(const TEscherRecord& aRecord) const {
  if (TotalDataSize != aRecord.TotalDataSize) return TotalDataSize < aRecord.TotalDataSize ? -1 : 1;
  const auto* other = dynamic_cast<const TEscherBSERecord*>(&aRecord);
  // A record of another class with the same size compares as equal.
  if (other == nullptr) return 0;
  for (int32_t i = bse::Uid; i < bse::Uid + DigestSize; ++i) {
    // A byte that the data does not hold counts as -1 and sorts before any real byte, so
    // incomplete records compare without reading past their end.
    const int32_t a = i < static_cast<int32_t>(Data.size()) ? Data[static_cast<std::size_t>(i)] : -1;
    const int32_t b = i < static_cast<int32_t>(other->Data.size()) ? other->Data[static_cast<std::size_t>(i)] : -1;
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

void TEscherBSERecord::CopyFromData(std::span<const uint8_t, bse::HeaderSize> BSEHeader,
                                    const TEscherRecordHeader& BlipHeader, std::span<const uint8_t> BlipData) {
  // Checked before Data changes. The 44 bytes are the 36 of the BSE header and the 8 of the blip
  // header.
  if (static_cast<int64_t>(BlipData.size()) + bse::BlipData != TotalDataSize) RaiseXls(msg::LogicalError);
  const auto blipHeader = EscherHeaderToBytes(BlipHeader);
  Data.assign(BSEHeader.begin(), BSEHeader.end());
  Data.insert(Data.end(), blipHeader.begin(), blipHeader.end());
  Data.insert(Data.end(), BlipData.begin(), BlipData.end());
  LoadedDataSize = TotalDataSize;
}

void TEscherBSERecord::SaveGraphicToStream(platform::TStream& aData, TXlsImgTypes& aDataType) const {
  aDataType = TypeOfWinType(GetByte(Data, bse::WinType));
  const bool bitmap = aDataType == TXlsImgTypes::xli_Jpeg || aDataType == TXlsImgTypes::xli_Png ||
                      aDataType == TXlsImgTypes::xli_Bmp;
  // The picture starts at 44 + 16 = 60, or at 61 for bitmaps, which have a marker byte after the
  // digest.
  const std::size_t start = bse::BlipData + DigestSize + (bitmap ? 1 : 0);
  if (Data.size() < start) RaiseXls(msg::ErrorProcessingEscher);
  const std::span<const uint8_t> picture(Data.data() + start, Data.size() - start);
  if (aDataType == TXlsImgTypes::xli_Bmp) {
    // A whole file header, so that what is handed out opens as a bitmap.
    std::array<uint8_t, BmpFileHeaderSize> header{'B', 'M'};
    SetCardinal(header, 2, static_cast<uint32_t>(BmpFileHeaderSize + picture.size()));
    // The offset counts from the start of the file, hence the added 14: pixels at 1064 in the
    // bitmap lie at 1078 in the file.
    SetCardinal(header, 10, BmpFileHeaderSize + PixelOffset(picture));
    if (!aData.Write(header.data(), header.size())) RaiseXls(msg::NewStreamIOError);
  }
  if (!picture.empty() && !aData.Write(picture.data(), picture.size())) RaiseXls(msg::NewStreamIOError);
}

// ---- TEscherBStoreRecord ----

TEscherBStoreRecord::TEscherBStoreRecord(const TEscherRecordHeader& aEscherHeader,
                                         TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                         TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgGroupCache == nullptr) return;
  // A group has one store. Raising from the constructor means this destructor does not run, so the
  // first store stays registered.
  if (DwgGroupCache->BStore != nullptr) RaiseXls(msg::DuplicatedBStore);
  DwgGroupCache->BStore = this;
}

TEscherBStoreRecord::~TEscherBStoreRecord() {
  // The children go first, while the cache still points to this store.
  FreeChildren();
  if (DwgGroupCache != nullptr && DwgGroupCache->BStore == this) DwgGroupCache->BStore = nullptr;
}

TEscherBSERecord* TEscherBStoreRecord::BSE(int32_t BlipPos) const {
  // Position 0 raises too, as positions start at 1.
  if (BlipPos < 1 || BlipPos > ContainedRecords().Count()) RaiseXls(msg::ExcelFileInvalid);
  auto* bse = dynamic_cast<TEscherBSERecord*>(ContainedRecords()[BlipPos - 1]);
  if (bse == nullptr) RaiseXls(msg::ExcelFileInvalid);
  return bse;
}

void TEscherBStoreRecord::AddRef(int32_t BlipPos) { BSE(BlipPos)->AddRef(); }

void TEscherBStoreRecord::Release(int32_t BlipPos) { TEscherBSERecord::Release(BSE(BlipPos)); }

void TEscherBStoreRecord::SaveToStream(TOle2File& DataStream, TBreakList& BreakList) {
  // Must run before the base class writes the records. Children of other classes are passed over
  // but still take up a number, which keeps BStorePos in step with BSE().
  for (int32_t i = 0; i < ContainedRecords().Count(); ++i)
    if (auto* bse = dynamic_cast<TEscherBSERecord*>(ContainedRecords()[i])) bse->BStorePos = i + 1;
  TEscherContainerRecord::SaveToStream(DataStream, BreakList);
}

}  // namespace qm::gridxls
