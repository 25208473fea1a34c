// Drawing trees for the drawing-record tests: record bytes built by hand,
// a tree loaded from BIFF8 records the way a drawing loads it, and the
// records a tree writes.
#pragma once

#include <memory>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_record.h"
#include "gx_test_support.h"

namespace qm::gridxls::test {

inline constexpr uint16_t MsoDrawing = 0x00EC;

// One Escher record: header then body.
TBytes EscherBytes(uint16_t pre, uint16_t id, const TBytes& body);
TBytes Concat(const std::vector<TBytes>& parts);

// A BIFF8 record of id with data, followed by CONTINUE links of the given
// pieces.
std::unique_ptr<TBaseRecord> BiffRecord(uint16_t id, const TBytes& data, const std::vector<TBytes>& continues = {});

// The caches of one drawing and of its workbook's drawing group.
struct TDrawingCaches {
  TEscherDwgGroupCache Group;
  TEscherDwgCache Dwg;
};

// Loads a tree from records, handing over the next one whenever the
// current chain is used up, as a drawing does.
std::unique_ptr<TEscherRecord> LoadTree(const std::vector<std::unique_ptr<TBaseRecord>>& records,
                                        TDrawingCaches& caches);
// The Workbook bytes a tree writes, starting a record of firstId.
TBytes SaveTree(TEscherRecord& root, int32_t firstId = MsoDrawing);
// The data of each record of a stream, in order, with its id.
struct TBiffPiece {
  uint16_t Id;
  TBytes Data;
};
std::vector<TBiffPiece> Pieces(const TBytes& stream);
// The Escher bytes of a stream: every record's data joined.
TBytes EscherStream(const TBytes& stream);

}  // namespace qm::gridxls::test
