// The concordance file-name list: rows, their stream block, finds, file
// checks and search-and-replace in file names.
#include "concordance/filename_list.h"

#include <algorithm>
#include <set>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "platform/text/code_pages.h"
#include "platform/text/case_mapping.h"
#include "platform/text/collation.h"
#include "platform/text/word_search.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

// Keeps the rows that name a concordance's texts and moves them to and from a stream. Each row
// reads the block form that its parent list's version calls for but writes the newest one, so the
// list raises its version before it saves. Sorting compares rows with a base name that SetBase has
// to store first. After a load the rows are checked against the disk, which replaces the statuses
// that were read. Row is the shared bounds and type check behind the by-index methods, whose
// indexes count from 0, while IndexOfAFilename answers from 1.
constexpr char16_t kPathDelimiter = u'/';
constexpr uint32_t kShortStringCodePage = 1252;

// Adds the delimiter only when it is missing, so "/a/b" and "/a/b/" both give "/a/b/" and a name
// can be appended without doubling it.
std::u16string WithTrailingDelimiter(std::u16string folder) {
  if (folder.empty() || folder.back() != kPathDelimiter) folder.push_back(kPathDelimiter);
  return folder;
}

// Folder (with its trailing delimiter) and name of a full file name.
std::pair<std::u16string, std::u16string> SplitFilename(const std::u16string& full) {
  // The two parts joined give the full name back: "/a/b.txt" splits after index 2 into "/a/" and
  // "b.txt". A name with no delimiter gets an empty folder, which CheckFilesInPlace looks up as
  // ".".
  const std::size_t slash = full.rfind(kPathDelimiter);
  if (slash == std::u16string::npos) return {std::u16string(), full};
  return {full.substr(0, slash + 1), full.substr(slash + 1)};
}

bool ReadAdditionalData(platform::TStream& s, TConcordFilenameEntryRecPlus& d) {
  uint8_t kind = 0;
  int32_t padding = 0;
  uint8_t pad3[3];
  if (!platform::ReadInt32(s, d.version) || !platform::ReadBool(s, d.IsUTF16)) return false;
  for (bool& spare : d.spares)
    if (!platform::ReadBool(s, spare)) return false;
  if (!platform::ReadByte(s, kind) || !s.Read(pad3, sizeof pad3) || !platform::ReadInt32(s, padding) ||
      !platform::ReadDouble(s, d.TextualDateAndTime) || !s.Read(d.spare.data(), d.spare.size()))
    return false;
  d.KindOfFile = static_cast<textinput::TFileContentsSet>(kind);
  return true;
}

bool WriteAdditionalData(platform::TStream& s, const TConcordFilenameEntryRecPlus& d) {
  // Seven zero bytes stand for the 3 and 4 bytes of padding that ReadAdditionalData reads and
  // drops, so the two functions have to change together. With them the block comes to 4 + 1 + 3 +
  // 1 + 7 + 8 + 88 = 112 bytes.
  static constexpr uint8_t kPadding[7] = {};
  bool ok = platform::WriteInt32(s, d.version) && platform::WriteBool(s, d.IsUTF16);
  for (bool spare : d.spares) ok = ok && platform::WriteBool(s, spare);
  return ok && platform::WriteByte(s, static_cast<uint8_t>(d.KindOfFile)) && s.Write(kPadding, sizeof kPadding) &&
         platform::WriteDouble(s, d.TextualDateAndTime) && s.Write(d.spare.data(), d.spare.size());
}

}  // namespace

// ---- Entry --------------------------------------------------------------------

TConcordFilenameEntry::TConcordFilenameEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TConcordFilenameEntry::TConcordFilenameEntry(datamodel::TQMBaseDataClass* AParent,
                                             const textinput::TChosenFileDetailsFullRec& d)
    : TQMBaseListObject(AParent, true) {
  fData.full_filename = WithTrailingDelimiter(platform::Utf8ToUtf16(d.folder)) + platform::Utf8ToUtf16(d.short_name);
  fData.TextualDateAndTime = d.textual_date;
  fData.status = TQMFilestatus::fs_exists;
  fData.words_in_source_file = -1;
  fData.version = d.record_version;
  fData.KindOfFile = d.contents;
}

std::unique_ptr<TConcordFilenameEntry> TConcordFilenameEntry::CreateCopy(datamodel::TQMBaseDataClass* AParent,
                                                                         const TConcordFilenameEntryRecPlus& e) {
  auto entry = std::make_unique<TConcordFilenameEntry>(AParent, true);
  entry->fData = e;
  return entry;
}

float TConcordFilenameEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0.0f;
}

std::u16string TConcordFilenameEntry::GetAWordAsString(int32_t, int32_t, bool) const { return fData.full_filename; }

void TConcordFilenameEntry::SetAWordAsString(int32_t, int32_t, const std::u16string& Value, bool) {
  fData.full_filename = Value;
}

bool TConcordFilenameEntry::ReadFromStream(platform::TStream& Stream, bool) {
  const int32_t version = Parent() != nullptr ? Parent()->VersionNumber() : TConcordFilenamelist::kEntryVersion;
  // The block is read into a local record and moved into fData only at the end, so a failed read
  // leaves the row as it was. Fields that an older block lacks get their defaults.
  TConcordFilenameEntryRecPlus d;
  uint8_t status = 0;
  uint8_t pad3[3];
  if (!platform::ReadByte(Stream, status) || !Stream.Read(pad3, sizeof pad3) ||
      !platform::ReadInt32(Stream, d.words_in_source_file))
    return false;
  d.status = static_cast<TQMFilestatus>(status);
  // Version 10 and below hold the name as a short string in code page 1252, version 11 holds it in
  // the newer string form, and from version 12 the additional data follows.
  if (version <= 10) {
    std::string name1252;
    if (!platform::ReadShortString(Stream, name1252)) return false;
    d.full_filename = platform::ConvertedToWideString(kShortStringCodePage, name1252);
  } else if (!platform::ReadAString(Stream, d.full_filename)) {
    return false;
  }
  if (version >= 12 && !ReadAdditionalData(Stream, d)) return false;
  fData = std::move(d);
  return true;
}

// Writes the version 12 form whatever the parent's version says, and relies on the list's
// SaveToStream to raise that version first.
bool TConcordFilenameEntry::SaveToStream(platform::TStream& Stream, bool) const {
  static constexpr uint8_t kPadding[3] = {};
  return platform::WriteByte(Stream, static_cast<uint8_t>(fData.status)) && Stream.Write(kPadding, sizeof kPadding) &&
         platform::WriteInt32(Stream, fData.words_in_source_file) &&
         platform::WriteAString(Stream, fData.full_filename) && WriteAdditionalData(Stream, fData);
}

// ---- List ---------------------------------------------------------------------

TConcordFilenamelist::TConcordFilenamelist(int32_t ASignature, uint16_t codepg, uint32_t anLCID)
    : TQMBaseList(datamodel::EntriesClassOf<TConcordFilenameEntry>(), ASignature, true, codepg, anLCID,
                  platform::list_type::FileNames, /*grid kind*/ 9) {
  FindWordPosFunct = [this](datamodel::TQMBaseListObject* Item, bool at_start, bool at_end, bool is_number) {
    const auto* row = dynamic_cast<const TConcordFilenameEntry*>(Item);
    if (row == nullptr) return 1;
    return PosWordComparison(datamodel::TStoredWord(row->fData.full_filename), at_start, at_end, is_number);
  };
  SetSortToFNameSort();
}

void TConcordFilenamelist::SetSortToFNameSort() {
  // The comparison reads fBaseFilename when it runs, not when it is set up here, so SetBase
  // decides what each later comparison is made against.
  SortSettings.mainsorts[0] = [this](datamodel::TQMBaseListObject* Item) { return CompareFilenames(Item); };
  SortSettings.SortLevelsAvailable = 0;
}

int32_t TConcordFilenamelist::CompareFilenames(datamodel::TQMBaseListObject* Item) const {
  const auto* row = dynamic_cast<const TConcordFilenameEntry*>(Item);
  return platform::CompareText(row != nullptr ? row->fData.full_filename : std::u16string(), fBaseFilename);
}

// Copies the base name instead of keeping the row, so comparisons do not depend on where that row
// goes during a sort. An entry of another type counts as an empty name, as it does in
// CompareFilenames.
void TConcordFilenamelist::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel) {
  const auto* row = dynamic_cast<const TConcordFilenameEntry*>(p);
  fBaseFilename = row != nullptr ? row->fData.full_filename : std::u16string();
}

const TConcordFilenameEntry* TConcordFilenamelist::Row(int32_t i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return dynamic_cast<const TConcordFilenameEntry*>(CurrentList[static_cast<std::size_t>(i)].get());
}

uint8_t TConcordFilenamelist::GetEntryStatus(int32_t i) const {
  const TConcordFilenameEntry* row = Row(i);
  return row != nullptr ? static_cast<uint8_t>(row->fData.status) : 0;
}

void TConcordFilenamelist::SetEntryStatus(int32_t i, uint8_t value) {
  if (auto* row = const_cast<TConcordFilenameEntry*>(Row(i))) row->fData.status = static_cast<TQMFilestatus>(value);
}

void TConcordFilenamelist::SetWordCount(int32_t i, int32_t words) {
  if (auto* row = const_cast<TConcordFilenameEntry*>(Row(i))) row->fData.words_in_source_file = words;
}

int32_t TConcordFilenamelist::IndexOfAFilename(const std::u16string& fname) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TConcordFilenameEntry* row = Row(i);
    if (row != nullptr && row->fData.full_filename == fname) return i + 1;
  }
  return -1;
}

int32_t TConcordFilenamelist::DoAFilenameSearchAndReplace(const std::u16string& search, const std::u16string& replace,
                                                          bool within_path_only) {
  const std::u16string upper_search = platform::WideUpperCase(search);
  int32_t changed = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    auto* row = const_cast<TConcordFilenameEntry*>(Row(i));
    if (row == nullptr) continue;
    auto [folder, name] = SplitFilename(row->fData.full_filename);
    std::u16string& part = within_path_only ? folder : name;
    // At most one match per row is replaced. The position counts from 1 and 0 or less means none,
    // hence the at - 1 below. part refers to folder or name itself, so the change lands in the
    // local that is joined again.
    const int32_t at = platform::CaseInsensitiveUpperedPos(upper_search, part, LCID());
    if (at <= 0) continue;
    part.replace(static_cast<std::size_t>(at - 1), search.size(), replace);
    // The delimiter is put back if the replacement took it out: replacing "b/" with "c" in the
    // folder "/a/b/" gives "/a/c", which becomes "/a/c/" before the name follows. The row's status
    // is not looked at again here; CheckFilesInPlace does that.
    row->fData.full_filename = WithTrailingDelimiter(folder) + name;
    ++changed;
  }
  return changed;
}

void TConcordFilenamelist::CheckFilesInPlace() {
  // 1 means that no file was found, also for an empty list, and a single file found below makes it
  // 2.
  fTextFilesStillInPlace = 1;
  std::set<std::u16string> missing_folders;
  for (int32_t i = 0; i < Count(); ++i) {
    // The product is taken in 64 bits, since i * 100 passes the 32-bit limit from index 21474837
    // on. The loop body runs only with rows present, so the divisor is not 0.
    ProgressPercent(static_cast<int32_t>(int64_t{i} * 100 / Count()));
    platform::MyYieldProcess();
    auto* row = const_cast<TConcordFilenameEntry*>(Row(i));
    if (row == nullptr) continue;
    const std::u16string folder = SplitFilename(row->fData.full_filename).first;
    if (missing_folders.contains(folder)) {
      row->fData.status = TQMFilestatus::fs_moved;
    } else if (!platform::DriveAndFolderExist(platform::Utf16ToUtf8(folder.empty() ? u"." : folder))) {
      row->fData.status = TQMFilestatus::fs_moved;
      missing_folders.insert(folder);
    } else if (platform::DriveAndFileExist(platform::Utf16ToUtf8(row->fData.full_filename))) {
      row->fData.status = TQMFilestatus::fs_exists;
      fTextFilesStillInPlace = 2;
    } else {
      row->fData.status = TQMFilestatus::fs_moved;
    }
  }
}

datamodel::drawgrid_data_rec TConcordFilenamelist::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                                   datamodel::grid_alternatives aGridKind,
                                                                   bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell) return rec;
  // The base call takes ARow by reference and may change it, so the row is looked up afterwards.
  const TConcordFilenameEntry* row = Row(ARow);
  if (row == nullptr) return rec;
  rec.data_kind = datamodel::TDataKind::Text;
  rec.text = row->fData.full_filename;
  // The disk is asked again for each data cell, and the row's stored status is neither used nor
  // updated.
  rec.file_missing = !platform::DriveAndFileExist(platform::Utf16ToUtf8(row->fData.full_filename));
  return rec;
}

bool TConcordFilenamelist::SaveToStream(platform::TStream& s) {
  // Has to come before the base call. A list read as version 10 is written as 12; with the old
  // number, a later read would expect the short-string form in blocks that hold the newer one.
  SetVersionNumber(std::max(VersionNumber(), kEntryVersion));
  return TQMBaseList::SaveToStream(s);
}

bool TConcordFilenamelist::ReadFromStream(platform::TStream& s) {
  const bool ok = TQMBaseList::ReadFromStream(s);
  // Runs also when the base read failed, on whatever rows the list then holds; only the base
  // result is returned.
  CheckFilesInPlace();
  platform::SetNewChoiceOfTextFiles(true, true);
  return ok;
}

TConcordFilenameEntryRecPlus FilenameEntryData(const TConcordFilenamelist& list, int32_t i) {
  if (i < 0 || i >= list.Count()) return {};
  const auto* row = dynamic_cast<const TConcordFilenameEntry*>(list.GetItem(i));
  return row != nullptr ? row->fData : TConcordFilenameEntryRecPlus{};
}

int32_t FilenameWordCount(const TConcordFilenamelist& list, int32_t i) {
  if (i < 0 || i >= list.Count()) return -1;
  const auto* row = dynamic_cast<const TConcordFilenameEntry*>(list.GetItem(i));
  return row != nullptr ? row->fData.words_in_source_file : -1;
}

}  // namespace qm::concordance
