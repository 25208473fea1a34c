// TSST: the shared string table of a workbook. Every text cell (LABELSST)
// points at one entry; entries count the cells that use them, so that a
// string is stored once however many cells show it and is dropped when no
// cell uses it any more.
//
// The entries live one after the other in a single growing byte store and
// never move; the list holds their offsets in table order. An entry is
//   0  reference count (32 bits)
//   4  stream position of the string in the last save (32 bits)
//   8  offset of the string in its SST or CONTINUE record, header
//      included, in the last save (16 bits)
//  10  index of the entry in the last saved table (32 bits)
//  14  the string as stored in a file, with a 16-bit character count
// Entries order by their size, then by their string bytes.
//
// Saved, the table is an SST record cut into CONTINUE records of at most
// 8224 data bytes, followed by the EXTSST index.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/rich_string.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t EXTSST = 0x00FF;
}  // namespace xlr

class TSST {
 public:
  // Bytes before the string in an entry.
  static constexpr int32_t EntryHeaderSize = 14;

  // Appends the strings of an SST record, with its CONTINUE records, in
  // file order; a string the file holds twice becomes two entries.
  void Load(const TBaseRecord& aSSTRecord);
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }
  // The store offset of the entry at a table position.
  uint32_t EntryOffset(int32_t Index) const;

  // Finds or adds the entry for s with its runs and counts one more use of
  // it; the result is its table position.
  int32_t AddString(std::u16string_view s, const TRTFRunList& RTFRuns);
  // Searches the string bytes of an entry (from its character count on):
  // true with the position of an equal entry, else false with the first
  // position whose entry orders after it.
  bool Find(std::span<const uint8_t> StringBytes, int32_t& Index) const;
  void Sort();
  // Drops every entry nobody uses; run before sizes are computed.
  void FixRefs();

  // The string bytes of the entry at an offset.
  std::span<const uint8_t> GetEntry(uint32_t Offset) const;
  TRichString EntryValue(uint32_t Offset) const;
  int32_t RefCount(uint32_t Offset) const;
  void AddRef(uint32_t Offset);
  void Release(uint32_t Offset);
  // The entry's index in the table as last saved.
  uint32_t SavedIndex(uint32_t Offset) const;

  // Bytes SaveToStream writes: SST, CONTINUE and EXTSST records.
  int64_t TotalSize() const;
  void SaveToStream(TOle2File& DataStream);
  void WriteExtSST(TOle2File& DataStream) const;

 private:
  class TTableWriter;

  int32_t Compare(uint32_t Offset, std::span<const uint8_t> StringBytes) const;
  uint32_t AppendEntry(std::span<const uint8_t> StringBytes);
  void CheckOffset(uint32_t Offset) const;
  int32_t ExtSSTBucketSize() const;
  int32_t ExtSSTBuckets() const;

  std::vector<uint32_t> fEntries;
  std::vector<uint8_t> fStore;
};

// The layout of one stored string, as found in the string bytes of an
// entry (character count, option byte, run count, far-east size, the
// characters, the runs, the far-east bytes).
struct TSSTStringLayout {
  explicit TSSTStringLayout(std::span<const uint8_t> StringBytes);

  uint16_t CharCount = 0;
  uint8_t Options = 0;
  uint16_t RunCount = 0;
  uint32_t FarEastSize = 0;
  int32_t CharsPos = 0;
  int32_t RunsPos = 0;
  int32_t FarEastPos = 0;
  int32_t Size = 0;  // of all string bytes

  bool IsWide() const { return (Options & 0x01) != 0; }
  bool HasRuns() const { return (Options & 0x08) != 0; }
  bool HasFarEast() const { return (Options & 0x04) != 0; }
};

}  // namespace qm::gridxls
