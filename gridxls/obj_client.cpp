// Loading, saving and making the OBJ records of drawing objects.
#include "gridxls/obj_client.h"

#include <array>
#include <optional>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/record_factory.h"
#include "gridxls/record_readers.h"
#include "gridxls/sst.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The id follows the four-byte subrecord header and the two-byte object type, 4 + 2 = 6, which
// holds only while the common object data is the first subrecord.
constexpr int32_t kObjectIdPos = 6;
constexpr uint16_t kFtCmo = 0x15;
constexpr uint16_t kFtEnd = 0x00;
constexpr uint16_t kFtPictFmla = 0x09;
constexpr uint16_t kObjTypeChart = 5;
constexpr uint16_t kObjTypePicture = 8;
constexpr uint16_t kObjTypeNote = 0x19;
constexpr int32_t kSubrecordHeaderSize = 4;

// The object ids below (01 00 at offset 6) are replaced by ArrangeId.
constexpr std::array<uint8_t, 38> kEmptyImgObj = {
    0x15, 0x00, 0x12, 0x00, 0x08, 0x00, 0x01, 0x00, 0x11, 0x60, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // ftCmo: a picture
    0x07, 0x00, 0x02, 0x00, 0xFF, 0xFF,              // ftCf
    0x08, 0x00, 0x02, 0x00, 0x01, 0x00,              // ftPioGrbit
    0x00, 0x00, 0x00, 0x00};                         // ftEnd

constexpr std::array<uint8_t, 52> kEmptyNoteObj = {
    0x15, 0x00, 0x12, 0x00, 0x19, 0x00, 0x01, 0x00, 0x11, 0x40, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // ftCmo: a comment
    0x0D, 0x00, 0x16, 0x00, 0xBF, 0x4A, 0x2B, 0xDC, 0x62, 0x44, 0x7F, 0x98, 0xE0, 0xA4,
    0x5E, 0x89, 0xA8, 0xAC, 0x27, 0xFA, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,  // ftNts
    0x00, 0x00, 0x00, 0x00};                                                 // ftEnd

// The list data's stated length runs past the record; no ftEnd follows.
constexpr std::array<uint8_t, 70> kEmptyAutoFilterObj = {
    0x15, 0x00, 0x12, 0x00, 0x14, 0x00, 0x01, 0x00, 0x01, 0x21, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // ftCmo: a drop-down list
    0x0C, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00,
    0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0x00,  // ftSbs
    0x13, 0x00, 0xEE, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x03, 0x00, 0x00,
    0x02, 0x00, 0x08, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00};  // ftLbsData

// Makes a fresh copy, so that ArrangeId can patch the id without touching the constant array.
template <std::size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& aBytes) {
  return std::vector<uint8_t>(aBytes.begin(), aBytes.end());
}

// The object type of an OBJ whose first subrecord is the common object data.
std::optional<uint16_t> CmoType(const TBaseRecord& aObj) {
  // The size test comes first, so that neither word is read past a short record. Six bytes are
  // needed: the header's four and the type's two.
  if (aObj.DataSize() < kSubrecordHeaderSize + 2 || GetWord(aObj.Data(), 0) != kFtCmo) return std::nullopt;
  return GetWord(aObj.Data(), kSubrecordHeaderSize);
}

}  // namespace

// The bytes become the OBJ record, then ArrangeId overwrites the id they carry and raises MaxId
// for the caller, so calls that share one MaxId get distinct ids. The subrecords are not scanned,
// so HasPictFmla stays false; none of the built-in arrays holds a picture formula.
std::unique_ptr<TMsObj> TMsObj::CreateFromBytes(std::vector<uint8_t> aObjData, uint16_t& MaxId) {
  auto obj = std::make_unique<TMsObj>();
  obj->FObjRecord = std::make_unique<TObjRecord>(xlr::OBJ, std::move(aObjData));
  obj->ArrangeId(MaxId);
  return obj;
}

std::unique_ptr<TMsObj> TMsObj::CreateEmptyImg(uint16_t& MaxId) { return CreateFromBytes(Bytes(kEmptyImgObj), MaxId); }

std::unique_ptr<TMsObj> TMsObj::CreateEmptyNote(uint16_t& MaxId) {
  return CreateFromBytes(Bytes(kEmptyNoteObj), MaxId);
}

std::unique_ptr<TMsObj> TMsObj::CreateEmptyAutoFilter(uint16_t& MaxId) {
  return CreateFromBytes(Bytes(kEmptyAutoFilterObj), MaxId);
}

// Constructor and destructor are defined here because the header only declares TGxChart, and
// unique_ptr needs the complete type to delete it.
TMsObj::TMsObj() = default;
TMsObj::~TMsObj() = default;

// A missing or too short OBJ record reads as id 0; SetId leaves such an object unchanged.
uint16_t TMsObj::Id() const {
  if (!FObjRecord || FObjRecord->DataSize() < kObjectIdPos + 2) return 0;
  return GetWord(FObjRecord->Data(), kObjectIdPos);
}

void TMsObj::SetId(uint16_t Value) {
  if (FObjRecord && FObjRecord->DataSize() >= kObjectIdPos + 2) SetWord(FObjRecord->Data(), kObjectIdPos, Value);
}

void TMsObj::ArrangeId(uint16_t& MaxId) {
  // Object ids are 16-bit: past the last one there is no free id to take.
  if (MaxId == 0xFFFF) RaiseXls(msg::TooManyEntries, {int64_t{MaxId} + 1, int64_t{0xFFFF}});
  // MaxId moves only after the check, so a refused call leaves it as it was. With MaxId 7 the
  // object gets id 8, and the caller sees 8.
  ++MaxId;
  SetId(MaxId);
}

void TMsObj::Clear() {
  FObjRecord.reset();
  FChart.reset();
  FImData.reset();
  RemainingData.reset();
  FHasPictFmla = false;
}

// No new id is assigned here; that takes a separate ArrangeId call. FHasPictFmla needs no copying,
// because an object that has it set is refused first.
std::unique_ptr<TBaseClientData> TMsObj::CopyTo() const {
  if (FHasPictFmla) RaiseXls(msg::CantCopyOleObjects);
  auto copy = std::make_unique<TMsObj>();
  if (FObjRecord) copy->FObjRecord = FObjRecord->CopyTo();
  // The cast is unchecked and relies on a chart copying to a chart. The released pointer goes
  // straight to FChart, which then owns it.
  if (FChart) copy->FChart.reset(static_cast<TGxChart*>(FChart->CopyTo().release()));
  if (FImData) copy->FImData = FImData->CopyTo();
  return copy;
}

void TMsObj::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                            TSST* SST) {
  // FChart and FImData are set below only for some object types, so without this a second load
  // could keep parts of the first.
  Clear();
  FObjRecord = std::move(First);
  // First must not be null, as it is dereferenced here. An OBJ without leading common object data
  // gives nullopt, which matches neither type below, so only its OBJ record is kept.
  const std::optional<uint16_t> type = CmoType(*FObjRecord);
  if (type == kObjTypeChart) {
    LoadChart(DataStream, RecordHeader, SST);
  } else if (type == kObjTypePicture && RecordHeader.Id == xlr::IMDATA) {
    FImData = LoadRecord(DataStream, RecordHeader);
  }
  ScanSubrecords();
  // Runs after the scan, so that drawing bytes found behind the OBJ itself take precedence over
  // those the chart collected.
  if (FChart && !RemainingData) RemainingData = FChart->TakeRemainingData();
}

void TMsObj::LoadChart(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST* SST) {
  if (RecordHeader.Id != xlr::BOF) RaiseXls(msg::ExcelFileInvalid);
  std::unique_ptr<TBaseRecord> bof = LoadRecord(DataStream, RecordHeader);
  auto chart = std::make_unique<TGxChart>();
  // Without a string table a shared-string label in the chart is refused,
  // as it is in a sheet.
  TSST noStrings;
  chart->LoadFromStream(DataStream, RecordHeader, std::move(bof), SST != nullptr ? *SST : noStrings);
  // Set only once the load has succeeded, so a chart that raises halfway is never attached.
  FChart = std::move(chart);
}

// Steps from header to header until the end subrecord. For the built-in picture, data positions
// run 4, 26, 32 and 38, and the walk ends exactly at the record's 38 bytes.
void TMsObj::ScanSubrecords() {
  const TBaseRecord* link = FObjRecord.get();
  int32_t pos = 0;
  try {
    for (;;) {
      uint8_t header[kSubrecordHeaderSize];
      ReadRecordData(link, pos, kSubrecordHeaderSize, header);
      const uint16_t type = GetWord(header, 0);
      const uint16_t size = GetWord(header, 2);
      if (type == kFtPictFmla) FHasPictFmla = true;
      // A stated length that runs past the record also ends the walk. In the built-in autofilter
      // the last subrecord's data starts at 50 and claims 0x1FEE (8174) bytes in a record of 70.
      if (pos + size > link->DataSize()) break;
      pos += size;
      if (type == kFtEnd) break;
    }
  } catch (const Exception&) {
    // The OBJ ends without its end subrecord: no drawing bytes follow it.
    return;
  }
  // link is the record in which the walk stopped; what is chained behind it belongs to the
  // drawing, not to the OBJ.
  RemainingData = DetachChainAfter(FObjRecord, link);
}

// The order mirrors LoadFromStream, which expects the image or chart straight after the OBJ.
// RemainingData is not written here.
void TMsObj::SaveToStream(TOle2File& DataStream) {
  if (!FObjRecord) RaiseXls(msg::ExcelFileInvalid);
  FObjRecord->SaveToStream(DataStream);
  if (FImData) FImData->SaveToStream(DataStream);
  if (FChart) FChart->SaveToStream(DataStream);
}

// Must count the same parts that SaveToStream writes, so a part added to one has to be added to
// the other.
int64_t TMsObj::TotalSize() const {
  if (!FObjRecord) RaiseXls(msg::ExcelFileInvalid);
  int64_t size = FObjRecord->TotalSize();
  if (FImData) size += FImData->TotalSize();
  if (FChart) size += FChart->TotalSize();
  return size;
}

void TMsObj::ArrangeCopyRowsAndCols(int32_t RowOfs, int32_t ColOfs) {
  if (FChart) FChart->ArrangeCopyRowsAndCols(RowOfs, ColOfs);
}

void TMsObj::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                      const TSheetInfo& SheetInfo) {
  if (FChart) FChart->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TMsObj::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  if (FChart) FChart->ArrangeCopySheet(SheetInfo);
}

void TMsObj::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  if (FChart) FChart->ArrangeDeletedNames(DeletedNames);
}

uint16_t TMsObj::ObjRecord() const { return xlr::OBJ; }

bool TMsObj::IsAutoFilter() const {
  // The exact size comes first, which also keeps the fixed indexes below within the data.
  if (!FObjRecord || FObjRecord->DataSize() != kEmptyAutoFilterObj.size()) return false;
  const auto data = FObjRecord->Data();
  // Compares the types of the three subrecords, at 0, 22 and 46, and two bytes inside the last
  // one. The object id is left out, since ArrangeId changes it.
  return data[0] == 0x15 && data[22] == 0x0C && data[46] == 0x13 && data[56] == 1 && data[57] == 3;
}

bool TMsObj::IsNote() const { return FObjRecord && CmoType(*FObjRecord) == kObjTypeNote; }

}  // namespace qm::gridxls
