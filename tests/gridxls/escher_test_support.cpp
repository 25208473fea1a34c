// Drawing trees for the drawing-record tests.
#include "escher_test_support.h"

#include <array>

#include "gridxls/escher_break_list.h"
#include "gridxls/escher_loader.h"
#include "gridxls/record_readers.h"
#include "gridxls/xls_messages.h"
#include "gx_record_stream.h"

namespace qm::gridxls::test {

// The size in the header counts the body without the 8 header bytes, so an empty body gives 8
// bytes with size 0.
TBytes EscherBytes(uint16_t pre, uint16_t id, const TBytes& body) {
  const auto header = EscherHeaderToBytes({pre, id, static_cast<int32_t>(body.size())});
  TBytes out(header.begin(), header.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TBytes Concat(const std::vector<TBytes>& parts) {
  TBytes out;
  for (const TBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::unique_ptr<TBaseRecord> BiffRecord(uint16_t id, const TBytes& data, const std::vector<TBytes>& continues) {
  auto record = std::make_unique<TBaseRecord>(id, data);
  TBaseRecord* last = record.get();
  for (const TBytes& piece : continues) {
    auto link = std::make_unique<TContinueRecord>(xlr::CONTINUE, piece);
    // Taken before the move below empties link. Each piece hangs on the one before it, not on the
    // first record, so the pieces read in order.
    TBaseRecord* next = link.get();
    last->AddContinue(std::move(link));
    last = next;
  }
  return record;
}

std::unique_ptr<TEscherRecord> LoadTree(const std::vector<std::unique_ptr<TBaseRecord>>& records,
                                        TDrawingCaches& caches) {
  const TBaseRecord* current = records.at(0).get();
  int32_t pos = 0;
  std::array<uint8_t, EscherHeaderSize> header{};
  // Reads through current and pos, so a root header split between the record and its CONTINUE is
  // joined, and Load carries on right behind it.
  ReadRecordData(current, pos, EscherHeaderSize, header.data());
  std::unique_ptr<TEscherRecord> root =
      MakeEscherRecord(EscherHeaderFromBytes(header), &caches.Group, &caches.Dwg, nullptr);
  std::size_t next = 1;
  for (;;) {
    root->Load(current, pos);
    // Tested before the next record is asked for, so a tree that ends with its last record does
    // not run out of input.
    if (root->Loaded()) break;
    if (next == records.size()) RaiseXls(msg::ErrorLoadingEscher);
    current = records[next++].get();
    pos = 0;
  }
  // Comes after the loop, when the whole tree is present.
  root->AfterCreate();
  return root;
}

TBytes SaveTree(TEscherRecord& root, int32_t firstId) {
  int32_t realSize = 0;
  const TBytes bytes = SavedBytes([&](TOle2File& file) {
    TBreakList plan(file.Position());
    int32_t nextPos = 0;
    int32_t nextDwg = firstId;
    // First pass: plans where records are cut and adds up the size without writing. The closing
    // entry must be in the plan before SaveToStream follows it.
    root.SplitRecords(nextPos, realSize, nextDwg, &plan);
    plan.Add(0, nextPos);
    root.SaveToStream(file, plan);
  });
  // The size includes the BIFF record headers, since it is compared with the whole stream.
  if (static_cast<std::size_t>(realSize) != bytes.size()) RaiseXls(u"measured size differs from the bytes written");
  return bytes;
}

std::vector<TBiffPiece> Pieces(const TBytes& stream) {
  std::vector<TBiffPiece> pieces;
  for (const TRecordSpan& span : RecordSpans(stream)) {
    const auto begin = stream.begin() + static_cast<std::ptrdiff_t>(span.DataPos);
    pieces.push_back({span.Id, TBytes(begin, begin + span.Size)});
  }
  return pieces;
}

// Drops the record headers, so the result does not depend on where the bytes were cut.
TBytes EscherStream(const TBytes& stream) {
  TBytes out;
  for (const TBiffPiece& piece : Pieces(stream)) out.insert(out.end(), piece.Data.begin(), piece.Data.end());
  return out;
}

}  // namespace qm::gridxls::test
