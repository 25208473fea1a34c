// Holders, the list of texts, folder and note lines, and running totals of a
// set of chosen texts, with their sections of the chosen-texts file.
#include "textinput/chosen_files_lists.h"

#include <algorithm>

#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "textinput/chosen_text_lines.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// Records this system writes carry at least this version.
constexpr int32_t kSavedRecordVersion = 2;

// The stored folder index is always negative: -|index| - 1.
int32_t StoredFolderIndex(int32_t index) {
  // Widening comes before the negation because the magnitude of INT32_MIN does not fit in 32 bits.
  const int64_t magnitude = index < 0 ? -static_cast<int64_t>(index) : index;
  // Index 0 is stored as -1 and index 3 as -4. The cap at INT32_MAX makes INT32_MIN the lowest
  // result, so the cast cannot overflow.
  return static_cast<int32_t>(-std::min<int64_t>(magnitude, INT32_MAX) - 1);
}

}  // namespace

// ---- TChosenFileHolder ----

TChosenFileHolder::TChosenFileHolder(const TChosenFile_BaseRec& D) : data(D) {
  // SaveToStream and SortTheJumps dereference the list without a test, so it must exist from here
  // on.
  if (!data.jump_list) data.jump_list = std::make_shared<TQMLongintList>();
}

bool TChosenFileHolder::SaveToStream(TStream& s) {
  data.record_version = std::max(data.record_version, kSavedRecordVersion);
  // The folder index goes in as a separate argument, so data keeps its plain index. The order of
  // record, name and jumps must match ReadFromStream, and the first failed write ends the chain.
  return WriteChosenFileRecord(s, data, StoredFolderIndex(data.folder_index)) &&
         WriteAString(s, Utf8ToUtf16(data.short_name)) && data.jump_list->SaveToStream(s);
}

bool TChosenFileHolder::ReadFromStream(TStream& s) {
  TChosenFile_BaseRec read;
  int32_t stored_folder_index = 0;
  std::u16string name;
  auto jumps = std::make_shared<TQMLongintList>();
  if (!ReadChosenFileRecord(s, read, stored_folder_index) || stored_folder_index >= 0 ||
      !ReadAString(s, name) || !jumps->ReadFromStream(s))
    return false;
  // Adding 1 before negating turns -4 back into 3 and keeps INT32_MIN in range, where it gives
  // INT32_MAX.
  read.folder_index = -(stored_folder_index + 1);
  read.short_name = Utf16ToUtf8(name);
  read.jump_list = std::move(jumps);
  data = std::move(read);
  return true;
}

// ---- TChosenFilesList ----

int32_t TChosenFilesList::Add(std::unique_ptr<TChosenFileHolder> holder) {
  // The look-up stays valid here: the new entry lies at or beyond fPositionsKnown, and the next
  // WithSizeAndName takes it in.
  fItems.push_back(std::move(holder));
  return Count() - 1;
}

void TChosenFilesList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return;
  // Later entries move down by one, so their remembered positions no longer hold.
  fItems.erase(fItems.begin() + index);
  ForgetPositions();
}

void TChosenFilesList::Exchange(int32_t a, int32_t b) {
  // Only the pointers change places; the holders stay where they are in memory. Neither index is
  // checked, so both must be within the list.
  std::swap(fItems[static_cast<std::size_t>(a)], fItems[static_cast<std::size_t>(b)]);
  ForgetPositions();
}

void TChosenFilesList::Clear() {
  fItems.clear();
  ForgetPositions();
}

void TChosenFilesList::RemoveFlagged(const std::vector<bool>& flagged) {
  std::size_t kept = 0;
  // Kept entries slide down over dropped ones: flags false, true, false move entry 2 to place 1
  // and leave kept at 2. Entries beyond the end of flagged are kept.
  for (std::size_t i = 0; i < fItems.size(); ++i)
    if (i >= flagged.size() || !flagged[i]) fItems[kept++] = std::move(fItems[i]);
  fItems.resize(kept);
  ForgetPositions();
}

// The copy shares the entry's jump list through its pointer, so changes to that list show in both.
TChosenFile_BaseRec TChosenFilesList::GetFileRec(int32_t i) const {
  if (i < 0 || i >= Count()) return {};
  return (*this)[i].data;
}

namespace {

// A size has no "/", so the key parts unambiguously at its first one.
std::string SizeAndName(int64_t size, const std::string& short_name) {
  return std::to_string(size) + '/' + short_name;
}

}  // namespace

const std::vector<int32_t>& TChosenFilesList::WithSizeAndName(int64_t size, const std::string& short_name) {
  // Entries appended since the last look-up join it.
  for (; fPositionsKnown < fItems.size(); ++fPositionsKnown) {
    const TChosenFile_BaseRec& d = fItems[fPositionsKnown]->data;
    fPositions[SizeAndName(d.size, d.short_name)].push_back(static_cast<int32_t>(fPositionsKnown));
  }
  // A miss also needs something that outlives the call to refer to. A reference to a found list
  // lasts only until ForgetPositions clears the table, so finish with it before deleting or
  // exchanging entries.
  static const std::vector<int32_t> kNone;
  const auto found = fPositions.find(SizeAndName(size, short_name));
  return found == fPositions.end() ? kNone : found->second;
}

void TChosenFilesList::ForgetPositions() {
  // Clearing costs the table's size even when it is empty, and a sort
  // exchanges entries many times over.
  if (fPositionsKnown == 0) return;
  // The table and the counter are reset together; with the counter left standing, the next look-up
  // would skip the entries below it.
  fPositions.clear();
  fPositionsKnown = 0;
}

void TChosenFilesList::SortTheJumps() {
  for (auto& holder : fItems) {
    holder->data.jump_list->Sort();
    MyYieldProcess();
  }
}

bool TChosenFilesList::SaveToStream(TStream& s) {
  if (!WriteInt32(s, Count())) return false;
  return std::all_of(fItems.begin(), fItems.end(), [&s](auto& holder) { return holder->SaveToStream(s); });
}

bool TChosenFilesList::LoadFromStream(TStream& s) {
  // The smallest stored entry: the record, an empty name and an empty list.
  constexpr int64_t kSmallestEntry = TChosenFile_BaseRec::kStoredSize + 4 + 4;
  int32_t count = 0;
  // The count is tested against the bytes left before memory is reserved. With 64-byte records an
  // entry takes at least 72 bytes, so 143 remaining bytes allow a count of 1 but not 2.
  if (!ReadInt32(s, count) || count < 0 || count > s.Remaining() / kSmallestEntry) return false;
  std::vector<std::unique_ptr<TChosenFileHolder>> read;
  read.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto holder = std::make_unique<TChosenFileHolder>(TChosenFile_BaseRec{});
    if (!holder->ReadFromStream(s)) return false;
    read.push_back(std::move(holder));
  }
  // Appending leaves earlier positions as they were, so the look-up needs no reset.
  for (auto& holder : read) fItems.push_back(std::move(holder));
  return true;
}

// ---- TChosenLines ----

std::u16string TChosenLines::Text() const {
  std::u16string text;
  for (const std::u16string& line : fLines) text += line + u"\r\n";
  return text;
}

bool TChosenLines::SaveToStream(TStream& s) const {
  const std::u16string text = Text();
  // The length is stored as an int32, so a longer text is refused before anything is written.
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  if (!WriteInt32(s, static_cast<int32_t>(text.size()))) return false;
  for (char16_t unit : text)
    if (!WriteUInt16(s, unit)) return false;
  return true;
}

bool TChosenLines::ReadFromStream(TStream& s, bool sixteen_bit) {
  int32_t n = 0;
  if (!ReadInt32(s, n)) return false;
  if (n <= 0) return true;
  // The product is formed in 64 bits: 1,500,000,000 units make 3,000,000,000 bytes, too many for
  // an int32.
  const int64_t bytes = sixteen_bit ? int64_t{n} * 2 : int64_t{n};
  if (bytes > s.Remaining()) return false;
  std::u16string text;
  if (sixteen_bit) {
    text.resize(static_cast<std::size_t>(n));
    for (char16_t& unit : text) {
      uint16_t v = 0;
      if (!ReadUInt16(s, v)) return false;
      unit = v;
    }
  } else {
    std::string bytes8(static_cast<std::size_t>(n), '\0');
    if (!s.Read(bytes8.data(), bytes8.size())) return false;
    text = ConvertedToWideString(kSystemDefaultCodePage, bytes8);
  }
  // Trimming also removes the CR LF that Text puts after the last line.
  fLines = LinesOf(TrimmedOfBlanks(text));
  return true;
}

// ---- TChosenFoldersList ----

int32_t TChosenFoldersList::IndexOf(std::string_view folder) const {
  const std::u16string wanted = Utf8ToUtf16(folder);
  for (int32_t i = 0; i < Count(); ++i)
    if (fLines[static_cast<std::size_t>(i)] == wanted) return i;
  return -1;
}

std::string TChosenFoldersList::Folder(int32_t index) const {
  if (index < 0 || index >= Count()) return {};
  return Utf16ToUtf8(fLines[static_cast<std::size_t>(index)]);
}

int32_t TChosenFoldersList::AddFolder(std::string_view folder) {
  // No search for an equal line is made here. A folder added twice would have two indexes, of
  // which IndexOf finds only the first.
  fLines.push_back(Utf8ToUtf16(folder));
  return Count() - 1;
}

// ---- TExtraStats ----

bool TExtraStats::SaveToStream(TStream& s) {
  data.version = std::max(data.version, kSavedRecordVersion);
  return WriteExtraStatsRecord(s, data);
}

}  // namespace qm::textinput
