// Reading single types of an index and writing the type file whole.
#include "wordlists/index_type_stream.h"

#include <cstdint>
#include <vector>

#include "platform/rt/globals.h"
#include "platform/rt/stream.h"

namespace qm::wordlists {

using namespace qm::platform;

// Reads single type records through a table of 32-bit offsets indexed by type number, and writes
// the file whole as count, table, records, headings and notes. The field fGridHeadingsStart
// remembers where the records end, so headings and notes can be rewritten alone once a read or a
// full write has set it.
TTypeFileStream::TTypeFileStream() : fGridHeadings(list_type::WordListIndex) {}

bool TTypeFileStream::OpenTypes(const std::string& filename, TIndexOpenMode Mode) {
  fNotes.Clear();
  if (Mode == TIndexOpenMode::Create) fGridHeadings.LoadStandardSet(list_type::WordListIndex);
  return Open(filename, Mode);
}

TTypeFileStream::TTypeRead TTypeFileStream::ReadType(uint32_t t, TIndexTypeRec& rec) {
  if (t >= static_cast<uint32_t>(fTypeEntries)) return TTypeRead::Absent;
  int32_t offset = 0;
  // Each table slot takes 4 bytes after the header.
  if (!fFile.Seek(kIndexHeaderSize + 4 * int64_t{t}) || !ReadInt32(fFile, offset)) return TTypeRead::Failed;
  const int64_t tableEnd = kIndexHeaderSize + 4 * int64_t{fTypeEntries};
  // Zero marks a number without a record; an offset that points into the table, or too near the
  // file's end for 24 bytes, counts as damage instead.
  if (offset == 0) return TTypeRead::Absent;
  if (offset < tableEnd || offset + int64_t{TIndexTypeRec::kDiskSize} > fFile.Size()) return TTypeRead::Failed;
  TIndexTypeRec r;
  if (!fFile.Seek(offset) || !ReadIndexTypeRecFixed(fFile, r)) return TTypeRead::Failed;
  if (r.word_type_num != t) return TTypeRead::Absent;
  if (!ReadWord(r.w)) return TTypeRead::Failed;
  rec = std::move(r);
  return TTypeRead::Read;
}

bool TTypeFileStream::ReadHeadingsAndNotes() {
  // The caller must have left the file just after the last record, because the current position is
  // taken as the start of the headings.
  fGridHeadingsStart = fFile.Position();
  return fGridHeadings.ReadFromStream(fFile) && fNotes.ReadFromStream(fFile);
}

bool TTypeFileStream::WriteAllData(const TTypesByNumber& ATree) {
  // The records are laid out in memory first so that the table can be
  // written in one pass, before them.
  std::vector<int32_t> offsets(static_cast<std::size_t>(fTypeEntries), 0);
  TMemoryStream records;
  const int64_t recordsStart = kIndexHeaderSize + 4 * int64_t{fTypeEntries};
  for (const auto& [t, rec] : ATree) {
    if (t >= static_cast<uint32_t>(fTypeEntries)) continue;
    const int64_t at = recordsStart + records.Position();
    // Table slots are signed 32-bit, so a record starting beyond 2,147,483,647 cannot be
    // addressed. Nothing has been written to the file at this point.
    if (at > INT32_MAX) return false;
    // Numbers missing from the tree keep offset 0, which ReadType reports as absent.
    offsets[t] = static_cast<int32_t>(at);
    if (!WriteIndexTypeRecFixed(records, rec) || !WriteWordTo(records, rec.w)) return false;
    MyYieldProcess();
  }
  if (!WriteNEntries(fTypeEntries)) return false;
  for (int32_t o : offsets)
    if (!WriteInt32(fFile, o)) return false;
  if (!records.Bytes().empty() && !fFile.Write(records.Bytes().data(), records.Bytes().size())) return false;
  fGridHeadingsStart = fFile.Position();
  return WriteHeadingsAndNotes();
}

bool TTypeFileStream::WriteHeadingsAndNotes() {
  if (!fFile.Seek(fGridHeadingsStart) || !fGridHeadings.SaveToStream(fFile) || !fNotes.SaveToStream(fFile))
    return false;
  // Shorter headings or notes would otherwise leave the tail of the previous ones behind them.
  return TruncateAt(fFile.Position());
}

}  // namespace qm::wordlists
