// Drawing trees read from and written to BIFF8 drawing records.
#include "gridxls/drawing_tree_io.h"

#include <array>

#include "gridxls/escher_break_list.h"
#include "gridxls/escher_loader.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_readers.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// Only the header is read here. aFirst and aPos are left just past it, where the caller's Load
// goes on, and the null parent makes the record a root.
std::unique_ptr<TEscherRecord> MakeDrawingRoot(const TBaseRecord*& aFirst, int32_t& aPos,
                                               TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache) {
  std::array<uint8_t, EscherHeaderSize> bytes{};
  ReadRecordData(aFirst, aPos, EscherHeaderSize, bytes.data());
  const TEscherRecordHeader header = EscherHeaderFromBytes(bytes);
  if (!IsContainer(header.Pre)) RaiseXls(msg::ExcelFileInvalid);
  return MakeEscherRecord(header, aDwgGroupCache, aDwgCache, nullptr);
}

bool RecordUsedUp(const TBaseRecord* aRecord, int32_t aPos) {
  return aRecord == nullptr || aRecord->TotalSizeNoHeaders() <= aPos;
}

// Two passes: SplitRecords plans where the BIFF8 records are cut, then SaveToStream writes by that
// plan. The plan counts from the stream's position now, so nothing may be written in between.
void SaveDrawingTree(TEscherRecord& aRoot, TOle2File& DataStream, int32_t aFirstRecordId) {
  TBreakList breakList(DataStream.Position());
  int32_t nextPos = 0;
  int32_t realSize = 0;
  int32_t nextDwg = aFirstRecordId;
  aRoot.SplitRecords(nextPos, realSize, nextDwg, &breakList);
  // The end is known only after the split, so the closing entry is added here.
  breakList.Add(0, nextPos);
  aRoot.SaveToStream(DataStream, breakList);
}

int64_t DrawingTreeSize(const TEscherRecord& aRoot, int32_t aFirstRecordId) {
  int32_t nextPos = 0;
  int32_t realSize = 0;
  int32_t nextDwg = aFirstRecordId;
  // The same split as in SaveDrawingTree from the same starting values, but with no list to fill;
  // the two must stay alike for the size to match what is written.
  aRoot.SplitRecords(nextPos, realSize, nextDwg, nullptr);
  return realSize;
}

}  // namespace qm::gridxls
