// Appending, patching and reading the token records of an index.
#include "wordlists/index_token_stream.h"

#include "platform/rt/globals.h"
#include "wordlists/index_error.h"

namespace qm::wordlists {

using namespace qm::platform;

// Reads, appends and patches 16-byte token records at offsets computed from their index, with
// fTokenEntries marking where tokens end and the settings block begins. The two patching methods
// load a record into the shared fTokenFileRec, change one field and write it back, so they replace
// whatever that field held before.
bool TTokenFileStream::ReadTextOrderRec(int32_t index) {
  MyYieldProcess();
  if (index < 0 || index >= fTokenEntries || !fFile.Seek(RecordOffset(index))) return false;
  return ReadTokensFileRec(fFile, fTokenFileRec);
}

TTokensFileRec TTokenFileStream::ReadTokenRec(int32_t index) {
  TTokensFileRec r;
  if (index < 0 || index >= fTokenEntries || !fFile.Seek(RecordOffset(index)) || !ReadTokensFileRec(fFile, r))
    throw EIndexError("Index Seek problem");
  return r;
}

bool TTokenFileStream::ReadSeveralTextOrderRecs(int32_t index, int32_t how_many, TTokensFileRecArray& into) {
  // Slots that are not reached keep the 0xFF pattern, so a batch cut short never shows records
  // from an earlier call.
  into.fill(UnreadTokensFileRec());
  if (how_many < 0 || how_many > kMaxTokensReadAtOnce || index < 0) return false;
  if (!fFile.Seek(RecordOffset(index))) return false;
  for (int32_t i = 0; i < how_many; ++i) {
    // The settings block may follow the last token, and without this test its bytes would be read
    // as tokens.
    if (index + i >= fTokenEntries) return false;
    TTokensFileRec r;
    if (!ReadTokensFileRec(fFile, r)) return false;
    into[static_cast<std::size_t>(i)] = r;
  }
  return true;
}

bool TTokenFileStream::WriteAtEnd(const TTokensFileRec& data) {
  if (!fFile.Seek(RecordOffset(fTokenEntries)) || !WriteTokensFileRec(fFile, data)) return false;
  // The count grows after the write has succeeded, so a failed append is not counted and the next
  // one starts at the same offset.
  ++fTokenEntries;
  return true;
}

bool TTokenFileStream::UpdateNextKnownToken(int32_t old_index, int32_t new_next_known_position) {
  if (!ReadTextOrderRec(old_index)) return false;
  fTokenFileRec.next_known_token = new_next_known_position;
  // Reading moved the file past the record, so it has to seek back before writing.
  return fFile.Seek(RecordOffset(old_index)) && WriteTokensFileRec(fFile, fTokenFileRec);
}

bool TTokenFileStream::MakeLastEntryEOT() {
  const int32_t last = fTokenEntries - 1;
  if (!ReadTextOrderRec(last)) return false;
  // Earlier flags are replaced, not added to: 0x30000005 becomes 0x80000005. An empty index gives
  // last = -1 and has already returned false.
  fTokenFileRec.word_type_number = WithTextFeature(fTokenFileRec.word_type_number, kEndsText);
  return fFile.Seek(RecordOffset(last)) && WriteTokensFileRec(fFile, fTokenFileRec);
}

bool TTokenFileStream::WriteSettingsBlock(const TWordlistIndexSettingsRec& block) {
  return fFile.Seek(RecordOffset(fTokenEntries)) && fFile.Write(block.bytes.data(), block.bytes.size());
}

bool TTokenFileStream::ReadSettingsBlock(TWordlistIndexSettingsRec& block) {
  TWordlistIndexSettingsRec read;
  if (!fFile.Seek(RecordOffset(fTokenEntries)) || !fFile.Read(read.bytes.data(), read.bytes.size())) return false;
  // Only the current layout (a negative mark in a header whose width check
  // is negative) is known; older text-settings layouts are refused.
  if (read.LayoutMark() >= 0 || CheckSaveWidth() >= 0) return false;
  block = read;
  return true;
}

}  // namespace qm::wordlists
