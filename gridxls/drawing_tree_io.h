// Reading the root of a drawing tree from its first BIFF8 record, and
// writing a whole tree as BIFF8 records cut where its split plan says.
// The workbook's drawing group and each sheet's drawing share these.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/escher_record.h"

namespace qm::gridxls {

// BIFF8 records that carry drawing bytes.
inline constexpr uint16_t MsoDrawingGroupId = 0x00EB;
inline constexpr uint16_t MsoDrawingId = 0x00EC;

// The root container whose header starts aFirst; a root that is not a
// container raises "Error reading Excel records. File invalid".
std::unique_ptr<TEscherRecord> MakeDrawingRoot(const TBaseRecord*& aFirst, int32_t& aPos,
                                               TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache);
// True when no bytes are left at aPos in aRecord's chain (none counts as
// used up).
bool RecordUsedUp(const TBaseRecord* aRecord, int32_t aPos);

void SaveDrawingTree(TEscherRecord& aRoot, TOle2File& DataStream, int32_t aFirstRecordId);
// The bytes SaveDrawingTree writes, BIFF8 headers and client records
// included.
int64_t DrawingTreeSize(const TEscherRecord& aRoot, int32_t aFirstRecordId);

}  // namespace qm::gridxls
