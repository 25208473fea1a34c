// The shared string table: loading, finding and adding strings, reference
// counts, and saving with CONTINUE splitting and the EXTSST index.
#include "gridxls/sst.h"

#include <algorithm>
#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/ole2_file.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps strings in one byte store, each entry a fixed header followed by the string's bytes, while
// fEntries lists the offsets of the entries. An offset stays valid until Clear, because sorting,
// adding and dropping move only the list. Find and AddString need the list in Compare order, but
// Load leaves it in record order, so Sort has to come between. Saving runs TTableWriter, which
// notes in each header where the entry went, and WriteExtSST builds the index from those notes.
constexpr int32_t kRefCountPos = 0;
// The stream position and record offset are filled in only when the table is written to a stream;
// counting the size leaves them alone.
constexpr int32_t kSavedStreamPos = 4;
constexpr int32_t kSavedOffsetPos = 8;
constexpr int32_t kSavedIndexPos = 10;
// Positions in the SST record's data, without its 4-byte header.
constexpr int32_t kUniqueCountPos = 4;
constexpr int32_t kFirstStringPos = 8;

// A record buffer: 4 header bytes and at most MaxRecordDataSize data bytes.
constexpr int32_t kRecordBufferSize = RecordHeaderSize + MaxRecordDataSize;
// An entry starts in a new record unless this many bytes are free.
constexpr int32_t kMinFreeForEntry = 32;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The string bytes of an entry made from text and runs.
std::vector<uint8_t> StringBytesOf(std::u16string_view s, const TRTFRunList& RTFRuns) {
  // Both counts are stored in 16 bits, so longer input raises instead of being cut.
  if (s.size() > UINT16_MAX || RTFRuns.size() > UINT16_MAX) RaiseXls(msg::InvalidStringRecord);
  const bool wide = IsWide(s);
  // "Ab" without runs becomes 02 00 00 41 62: the count, the option byte, then one byte per
  // character. A run would set 0x08, add a 2-byte run count before the characters and 4 bytes
  // after them.
  std::vector<uint8_t> bytes;
  Put16(bytes, static_cast<uint32_t>(s.size()));
  bytes.push_back(static_cast<uint8_t>((wide ? 0x01 : 0) | (RTFRuns.empty() ? 0 : 0x08)));
  if (!RTFRuns.empty()) Put16(bytes, static_cast<uint32_t>(RTFRuns.size()));
  for (char16_t c : s) {
    if (wide) Put16(bytes, c);
    else bytes.push_back(static_cast<uint8_t>(c));
  }
  for (const TRTFRun& run : RTFRuns) {
    Put16(bytes, run.FirstChar);
    Put16(bytes, run.FontIndex);
  }
  return bytes;
}

}  // namespace

// ---- TSSTStringLayout -------------------------------------------------------

TSSTStringLayout::TSSTStringLayout(std::span<const uint8_t> StringBytes) {
  CharCount = GetWord(StringBytes, 0);
  Options = GetByte(StringBytes, 2);
  int32_t pos = 3;
  if (HasRuns()) {
    RunCount = GetWord(StringBytes, pos);
    pos += 2;
  }
  if (HasFarEast()) {
    FarEastSize = GetCardinal(StringBytes, pos);
    pos += 4;
  }
  CharsPos = pos;
  // With 3 wide characters and 2 runs, CharsPos is 5, RunsPos 5 + 6 = 11 and FarEastPos 11 + 8 =
  // 19.
  RunsPos = CharsPos + CharCount * (IsWide() ? 2 : 1);
  FarEastPos = RunsPos + 4 * RunCount;
  // The far-east size is a 32-bit number taken from the data, so the sum is made in 64 bits; a
  // narrower one could wrap and pass the test.
  const int64_t size = int64_t{FarEastPos} + FarEastSize;
  if (size > static_cast<int64_t>(StringBytes.size())) RaiseXls(msg::ErrorReadingRecord);
  Size = static_cast<int32_t>(size);
}

// ---- Entries ----------------------------------------------------------------

void TSST::Clear() {
  fEntries.clear();
  fStore.clear();
}

void TSST::CheckOffset(uint32_t Offset) const {
  if (int64_t{Offset} + EntryHeaderSize > static_cast<int64_t>(fStore.size())) RaiseXls(msg::LogicalError);
}

uint32_t TSST::EntryOffset(int32_t Index) const {
  if (Index < 0 || Index >= Count()) RaiseXls(msg::ListIndexOutOfBounds, {int64_t{Index}});
  return fEntries[static_cast<std::size_t>(Index)];
}

std::span<const uint8_t> TSST::GetEntry(uint32_t Offset) const {
  CheckOffset(Offset);
  // No length is stored with an entry: the rest of the store is parsed, and the layout's Size
  // tells where the entry ends. The returned span points into fStore, so it must not be kept
  // across AppendEntry or Clear.
  std::span<const uint8_t> rest = std::span<const uint8_t>(fStore).subspan(Offset + EntryHeaderSize);
  return rest.first(static_cast<std::size_t>(TSSTStringLayout(rest).Size));
}

uint32_t TSST::AppendEntry(std::span<const uint8_t> StringBytes) {
  if (fStore.size() + EntryHeaderSize + StringBytes.size() > UINT32_MAX)
    RaiseXls(msg::TooManyEntries, {static_cast<int64_t>(fEntries.size()), int64_t{UINT32_MAX}});
  const auto offset = static_cast<uint32_t>(fStore.size());
  // The zero fill starts the reference count at 0. AddString then adds the first reference; Load
  // adds none.
  fStore.resize(fStore.size() + EntryHeaderSize, 0);
  fStore.insert(fStore.end(), StringBytes.begin(), StringBytes.end());
  return offset;
}

int32_t TSST::RefCount(uint32_t Offset) const {
  CheckOffset(Offset);
  return static_cast<int32_t>(GetCardinal(fStore, static_cast<int32_t>(Offset) + kRefCountPos));
}

void TSST::AddRef(uint32_t Offset) {
  SetCardinal(fStore, static_cast<int32_t>(Offset) + kRefCountPos, static_cast<uint32_t>(RefCount(Offset) + 1));
}

void TSST::Release(uint32_t Offset) {
  // Called from destructors: an entry of a table emptied since is ignored.
  if (int64_t{Offset} + EntryHeaderSize > static_cast<int64_t>(fStore.size())) return;
  // An entry whose count drops to 0 stays in the list until FixRefs.
  SetCardinal(fStore, static_cast<int32_t>(Offset) + kRefCountPos, static_cast<uint32_t>(RefCount(Offset) - 1));
}

// The index is the one noted by the last save, so it holds only until the list changes.
uint32_t TSST::SavedIndex(uint32_t Offset) const {
  CheckOffset(Offset);
  return GetCardinal(fStore, static_cast<int32_t>(Offset) + kSavedIndexPos);
}

TRichString TSST::EntryValue(uint32_t Offset) const {
  const std::span<const uint8_t> bytes = GetEntry(Offset);
  const TSSTStringLayout layout(bytes);
  // Characters are widened to 16 bits where needed, and far-east data is left out of the result.
  TRichString result;
  result.Value.resize(layout.CharCount);
  for (int32_t i = 0; i < layout.CharCount; ++i)
    result.Value[static_cast<std::size_t>(i)] =
        layout.IsWide() ? GetWord(bytes, layout.CharsPos + 2 * i) : GetByte(bytes, layout.CharsPos + i);
  for (int32_t i = 0; i < layout.RunCount; ++i)
    result.RTFRuns.push_back({GetWord(bytes, layout.RunsPos + 4 * i), GetWord(bytes, layout.RunsPos + 4 * i + 2)});
  return result;
}

// ---- Order ------------------------------------------------------------------

int32_t TSST::Compare(uint32_t Offset, std::span<const uint8_t> StringBytes) const {
  const std::span<const uint8_t> entry = GetEntry(Offset);
  // Length decides first, so the order is not alphabetical: "b" sorts before "aa". The bytes
  // include the option byte and the runs, so the same text with other formatting is a separate
  // entry.
  if (entry.size() != StringBytes.size()) return entry.size() < StringBytes.size() ? -1 : 1;
  for (std::size_t i = 0; i < entry.size(); ++i)
    if (entry[i] != StringBytes[i]) return entry[i] < StringBytes[i] ? -1 : 1;
  return 0;
}

bool TSST::Find(std::span<const uint8_t> StringBytes, int32_t& Index) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const int32_t order = Compare(fEntries[static_cast<std::size_t>(middle)], StringBytes);
    if (order < 0) {
      low = middle + 1;
    } else if (order == 0) {
      Index = middle;
      return true;
    } else {
      high = middle - 1;
    }
  }
  // low is now where an insert keeps the order. For a string between the first and second of three
  // entries, middle 1 is larger, so high becomes 0; middle 0 is smaller, so low becomes 1.
  Index = low;
  return false;
}

void TSST::Sort() {
  // Equal strings are not merged; they stay in their earlier order, each with its own offset and
  // count.
  std::stable_sort(fEntries.begin(), fEntries.end(),
                   [this](uint32_t a, uint32_t b) { return Compare(a, GetEntry(b)) < 0; });
}

int32_t TSST::AddString(std::u16string_view s, const TRTFRunList& RTFRuns) {
  const std::vector<uint8_t> bytes = StringBytesOf(s, RTFRuns);
  int32_t index = 0;
  if (Find(bytes, index)) {
    AddRef(fEntries[static_cast<std::size_t>(index)]);
    return index;
  }
  const uint32_t offset = AppendEntry(bytes);
  // The position comes from the failed Find, so the list stays sorted. Indexes from here on shift
  // by one, which is why references go by offset.
  fEntries.insert(fEntries.begin() + index, offset);
  AddRef(offset);
  return index;
}

void TSST::FixRefs() {
  // Goes from the back, so an erase does not move the positions still to be visited. Only the list
  // loses the entry; its bytes stay in fStore.
  for (std::size_t i = fEntries.size(); i-- > 0;)
    if (RefCount(fEntries[i]) <= 0) fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---- Loading ----------------------------------------------------------------

void TSST::Load(const TBaseRecord& aSSTRecord) {
  const uint32_t unique = GetCardinal(aSSTRecord.Data(), kUniqueCountPos);
  const TBaseRecord* record = &aSSTRecord;
  int32_t ofs = kFirstStringPos;
  for (uint32_t i = 0; i < unique; ++i) {
    // record and ofs carry over from one string to the next, since a string may end in a later
    // CONTINUE record.
    const TExcelString text(2, record, ofs);
    // Entries start without references, so FixRefs would drop those that have had no AddRef since.
    fEntries.push_back(AppendEntry(text.Bytes()));
  }
}

// ---- Saving -----------------------------------------------------------------

// Lays the table out in records. Given a stream, it writes them and
// records in the table where each entry went; without one it only counts
// bytes.
class TSST::TTableWriter {
 public:
  explicit TTableWriter(const TSST& aTable) : fTable(aTable) {}
  TTableWriter(TSST& aTable, TOle2File& aStream) : fTable(aTable), fSaved(&aTable), fStream(&aStream) {
    fRecordStart = aStream.Position();
  }

  int64_t Run() {
    uint32_t total = 0;
    for (std::size_t i = 0; i < fTable.fEntries.size(); ++i) {
      const uint32_t offset = fTable.fEntries[i];
      if (fSaved != nullptr) SetCardinal(fSaved->fStore, static_cast<int32_t>(offset) + kSavedIndexPos, i);
      // The total counts references, not entries: a string used three times adds 3.
      total += static_cast<uint32_t>(fTable.RefCount(offset));
    }
    SetWord(fBuffer, 0, xlr::SST);
    SetCardinal(fBuffer, 4, total);
    SetCardinal(fBuffer, 8, static_cast<uint32_t>(fTable.fEntries.size()));
    // 4 header bytes and two 4-byte counts are in place, so the first entry starts at 12.
    fUsed = 12;
    for (uint32_t offset : fTable.fEntries) WriteEntry(offset);
    FinishRecord();
    return fWritten;
  }

 private:
  int32_t Free() const { return kRecordBufferSize - fUsed; }

  void FinishRecord() {
    // The length leaves out the header and is known only now, when the record is full or the table
    // ends.
    SetWord(fBuffer, 2, fUsed - RecordHeaderSize);
    if (fStream != nullptr) fStream->WriteMem(fBuffer.data(), fUsed);
    fWritten += fUsed;
    fRecordStart += fUsed;
  }

  void Flush() {
    FinishRecord();
    SetWord(fBuffer, 0, xlr::CONTINUE);
    fUsed = RecordHeaderSize;
  }

  void Put(std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), fBuffer.begin() + fUsed);
    fUsed += static_cast<int32_t>(bytes.size());
  }

  void WriteEntry(uint32_t offset) {
    // Put does not split, so the fields before the characters, at most 2 + 1 + 2 + 4 = 9 bytes,
    // must fit in one record. 32 free bytes hold them and leave at least 23 for characters.
    if (Free() < kMinFreeForEntry) Flush();
    if (fSaved != nullptr) {
      // Taken after the Flush above, which changes both values. For a record starting at stream
      // position 1000, an entry at buffer offset 12 is noted as 1012 and 12.
      SetCardinal(fSaved->fStore, static_cast<int32_t>(offset) + kSavedStreamPos,
                  static_cast<uint32_t>(fRecordStart + fUsed));
      SetWord(fSaved->fStore, static_cast<int32_t>(offset) + kSavedOffsetPos, fUsed);
    }
    const std::span<const uint8_t> bytes = fTable.GetEntry(offset);
    const TSSTStringLayout layout(bytes);
    // The option byte follows the 2-byte count. WriteCharacters sets its width bit later, once it
    // has chosen the width of the first piece.
    fOptionPos = fUsed + 2;
    Put(bytes.first(static_cast<std::size_t>(layout.CharsPos)));
    WriteCharacters(bytes, layout);
    WriteInPieces(bytes.subspan(static_cast<std::size_t>(layout.RunsPos), 4 * std::size_t{layout.RunCount}));
    WriteInPieces(bytes.subspan(static_cast<std::size_t>(layout.FarEastPos), layout.FarEastSize));
  }

  // Each piece of characters goes 8-bit unless more of them fit 16-bit;
  // every record the characters continue in starts with an option byte.
  void WriteCharacters(std::span<const uint8_t> bytes, const TSSTStringLayout& layout) {
    const int32_t charSize = layout.IsWide() ? 2 : 1;
    auto charAt = [&](int32_t i) -> char16_t {
      return layout.IsWide() ? GetWord(bytes, layout.CharsPos + 2 * i) : GetByte(bytes, layout.CharsPos + i);
    };
    int32_t next = 0;
    while (next < layout.CharCount) {
      const int32_t remaining = layout.CharCount - next;
      int32_t fit8 = std::min(remaining, Free());
      const int32_t fit16 = std::min(remaining, Free() / 2);
      if (charSize == 2) {
        int32_t narrow = 0;
        while (narrow < fit8 && charAt(next + narrow) <= 0xFF) ++narrow;
        fit8 = narrow;
      }
      // With 23 bytes free and 100 characters left, 11 fit as 16-bit. If only the first 5 are
      // narrow, the piece goes 16-bit and takes 11; if the first 15 are, it goes 8-bit and takes
      // 15. A tie goes 8-bit.
      const bool wide = fit8 < fit16;
      const int32_t taken = wide ? fit16 : fit8;
      fBuffer[static_cast<std::size_t>(fOptionPos)] =
          static_cast<uint8_t>(wide ? fBuffer[fOptionPos] | 0x01 : fBuffer[fOptionPos] & ~0x01);
      for (int32_t i = 0; i < taken; ++i) {
        const char16_t c = charAt(next + i);
        fBuffer[fUsed++] = static_cast<uint8_t>(c);
        if (wide) fBuffer[fUsed++] = static_cast<uint8_t>(c >> 8);
      }
      next += taken;
      // One option byte covers all of a string's characters in a record, so a change of width
      // needs a new record even when bytes are still free.
      if (next < layout.CharCount) {
        Flush();
        fOptionPos = fUsed;
        fBuffer[fUsed++] = 0;
      }
    }
  }

  // Runs and far-east bytes continue without an option byte, cut at
  // multiples of 4 bytes.
  void WriteInPieces(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      // With 10 bytes free the piece is at most 8 bytes; with 3 free it is 0, and the loop starts
      // a new record and tries again.
      const auto piece = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(Free() / 4 * 4));
      if (piece == 0) {
        Flush();
        continue;
      }
      Put(bytes.first(piece));
      bytes = bytes.subspan(piece);
      if (!bytes.empty()) Flush();
    }
  }

  const TSST& fTable;
  TSST* fSaved = nullptr;
  TOle2File* fStream = nullptr;
  std::array<uint8_t, kRecordBufferSize> fBuffer{};
  // Counts the 4 header bytes too, so it is also the offset of the next byte from the start of the
  // record.
  int32_t fUsed = 0;
  int32_t fOptionPos = 0;
  // Stream position of the record being filled; it matters only when there is a stream.
  int64_t fRecordStart = 0;
  int64_t fWritten = 0;
};

// The size grows with the table to keep the index at 128 buckets or fewer: 1000 strings give
// buckets of 8, and 2000 give 2000 / 128 + 1 = 16, both making 125 buckets.
int32_t TSST::ExtSSTBucketSize() const { return std::max(8, Count() / 128 + 1); }

int32_t TSST::ExtSSTBuckets() const { return Count() == 0 ? 0 : (Count() - 1) / ExtSSTBucketSize() + 1; }

int64_t TSST::TotalSize() const {
  // Runs the same layout code as saving, so the two sizes agree as long as the table does not
  // change in between.
  const int64_t table = TTableWriter(*this).Run();
  return table + RecordHeaderSize + 2 + 8 * int64_t{ExtSSTBuckets()};
}

void TSST::SaveToStream(TOle2File& DataStream) {
  // Has to run first, because WriteExtSST reads the positions it notes in the entries.
  TTableWriter(*this, DataStream).Run();
  WriteExtSST(DataStream);
}

void TSST::WriteExtSST(TOle2File& DataStream) const {
  const int32_t bucketSize = ExtSSTBucketSize();
  const int32_t buckets = ExtSSTBuckets();
  std::vector<uint8_t> data(static_cast<std::size_t>(2 + 8 * buckets), 0);
  SetWord(data, 0, bucketSize);
  for (int32_t b = 0; b < buckets; ++b) {
    // Each bucket is represented by its first entry: with a bucket size of 8, entries 0, 8, 16 and
    // so on.
    const uint32_t offset = fEntries[static_cast<std::size_t>(b * bucketSize)];
    SetCardinal(data, 2 + 8 * b, GetCardinal(fStore, static_cast<int32_t>(offset) + kSavedStreamPos));
    // A bucket takes 8 bytes: 4 for the stream position, 2 for the offset in the record, and 2
    // that keep the zero from the fill above.
    SetWord(data, 6 + 8 * b, GetWord(fStore, static_cast<int32_t>(offset) + kSavedOffsetPos));
  }
  DataStream.WriteHeader(xlr::EXTSST, static_cast<uint16_t>(data.size()));
  DataStream.WriteMem(data.data(), static_cast<int32_t>(data.size()));
}

}  // namespace qm::gridxls
