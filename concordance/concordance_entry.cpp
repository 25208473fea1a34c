// Concordance lines as list rows: cell texts, duplicates and the line block.
#include "concordance/concordance_entry.h"

#include <algorithm>

#include "concordance/concordance_error.h"
#include "concordance/concordance_list.h"
#include "platform/rt/log.h"
#include "platform/rt/strings.h"

namespace qm::concordance {

namespace {

// Gives a concordance line its cell texts, its duplicate test and its block in a file.
// SaveToStream and ReadNewLayout go through the parts in the same order, so they have to change
// together. Reading runs from ReadFromStream to ReadBlock, which looks at the first int32 to
// choose a layout, fills a local record and moves it into the line only when the whole block was
// read. The parent supplies the code page and file version, and the owning list the file names and
// settings, so a line without a parent falls back to defaults.
bool WriteWord(platform::TStream& s, const datamodel::TStoredWord& w, bool use_Unicode) {
  return use_Unicode ? platform::WriteUnknownLengthPointer(s, w.Wide()) : platform::WriteUnknownLengthPointer(s, w.Ansi());
}

// The block does not record its text width, so use_Unicode has to match the one used for writing.
// w changes only after a successful read.
bool ReadWord(platform::TStream& s, bool use_Unicode, datamodel::TStoredWord& w) {
  std::string word8;
  std::u16string word16;
  if (!platform::ReadUnknownLengthPointer(s, use_Unicode, word8, word16)) return false;
  w = use_Unicode ? datamodel::TStoredWord(std::move(word16)) : datamodel::TStoredWord(std::move(word8));
  return true;
}

}  // namespace

TConcordanceEntry::TConcordanceEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TConcordanceEntry::TConcordanceEntry(datamodel::TQMBaseDataClass* AParent, TConcordEntryRec d, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode), fData(std::move(d)) {}

// Null when the line has no parent or its parent is another kind of list, so callers test the
// result.
TConcordanceList* TConcordanceEntry::OwningList() const { return dynamic_cast<TConcordanceList*>(Parent()); }

// Texts that are already wide are skipped, so a second call does no harm; cp matters only for the
// 8-bit ones.
void TConcordanceEntry::ConvertToUnicode(uint32_t cp) {
  if (!fData.conc_line.IsUnicode()) fData.conc_line = BaseConvertedToUnicode(cp, fData.conc_line);
  if (!fData.tag_context.IsUnicode()) fData.tag_context = BaseConvertedToUnicode(cp, fData.tag_context);
  ChangeUnicode(true);
}

// In "the cat saw the cat" the hits at 4 and 16 give equal texts but different midpoints, so both
// lines stay. The source text is not compared: the same line from two files counts as a duplicate.
bool TConcordanceEntry::Duplicates(const datamodel::TQMBaseListObject& Another, bool) const {
  const auto* other = dynamic_cast<const TConcordanceEntry*>(&Another);
  return other != nullptr && other->fData.midpoint == fData.midpoint && other->fData.conc_line == fData.conc_line;
}

float TConcordanceEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  // NumericalData takes the column first and the row second, the reverse of this method.
  return Parent() != nullptr ? Parent()->NumericalData(ColNum, RowNum) : 0.0f;
}

std::u16string TConcordanceEntry::LineText() const {
  return DataPointerToString(fData.conc_line, Parent() != nullptr ? Parent()->Codepage : 0);
}

std::u16string TConcordanceEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  switch (ColNum) {
    case kLineColumn: return LineText();
    case kCategoryColumn: return GetCategory(kCategoryColumn).text;
    case kTagContextColumn: return DataPointerToString(fData.tag_context, Parent() != nullptr ? Parent()->Codepage : 0);
    case kFilenameColumn: {
      const TConcordanceList* list = OwningList();
      if (list == nullptr) return {};
      // filename_num counts from 1 and the file-name list from 0.
      const std::u16string full = FilenameEntryData(list->Filenames(), fData.filename_num - 1).full_filename;
      if (list->Settings().ShowFullFileNames()) return full;
      // Cuts after the last slash, so "a/b/c.txt" shows as "c.txt"; a name without a slash is
      // shown whole.
      const std::size_t slash = full.rfind(u'/');
      return slash == std::u16string::npos ? full : full.substr(slash + 1);
    }
    default: return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
  }
}

void TConcordanceEntry::SetAWordAsString(int32_t, int32_t ColNum, const std::u16string& Value, bool) {
  // The category is the only text of a line that can be edited; a value for another column is
  // dropped without a sign.
  if (ColNum == kCategoryColumn) SetCategoryString(Value, kCategoryColumn);
}

std::u16string TConcordanceEntry::ConcordanceCharactersAroundMidpoint(int32_t numchars) const {
  const std::u16string line = LineText();
  // With midpoint 30 and numchars 10 the piece is characters 25 to 34. With midpoint 3 the start
  // is held at 0, so ten characters still come back but the hit is no longer in the middle. A
  // piece reaching past the end of the line comes back shorter.
  const int64_t start = std::max<int64_t>(0, int64_t{fData.midpoint} - numchars / 2);
  if (start >= static_cast<int64_t>(line.size()) || numchars <= 0) return {};
  return line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(numchars));
}

// ---- The line block ---------------------------------------------------------------

bool TConcordanceEntry::SaveToStream(platform::TStream& Stream, bool use_Unicode) const {
  // Works on a copy, because the sentinel and the extras number must be right in the file while
  // this const method leaves the line's own record alone.
  TConcordEntryRec d = fData;
  d.sentinel = TConcordEntryRec::kSentinel;
  d.ExtraConcordEntryDatNum = TConcordEntryRec::kExtraDataNumber;
  if (!WriteConcordEntryFixedPart(Stream, d) || !WriteWord(Stream, d.conc_line, use_Unicode) ||
      !WriteWord(Stream, d.tag_context, use_Unicode))
    return false;
  if (!platform::WriteInt32(Stream, d.other_context_words.Count()) || !d.other_context_words.SaveToStream(Stream))
    return false;
  // The count of tag positions is stored negated, 3 as -3. The block itself is left out when there
  // are none, since its 64-byte head would otherwise be taken for the counts that follow.
  if (!platform::WriteInt32(Stream, -d.tag_positions_in_line.Count())) return false;
  if (d.tag_positions_in_line.Count() > 0 && !d.tag_positions_in_line.SaveToStream(Stream)) return false;
  return platform::WriteInt32(Stream, d.other_left_collocs.Count()) && d.other_left_collocs.SaveToStream(Stream) &&
         platform::WriteInt32(Stream, d.other_right_collocs.Count()) && d.other_right_collocs.SaveToStream(Stream);
}

// Turns the two faults that have a text of their own into a log entry and false; a plain failed
// read gives false without a log entry, and exceptions of other types pass through.
bool TConcordanceEntry::ReadFromStream(platform::TStream& Stream, bool use_Unicode) {
  try {
    return ReadBlock(Stream, use_Unicode);
  } catch (const EConcordanceError& e) {
    platform::AddToLogFile(std::string_view(e.what()));
    return false;
  }
}

bool TConcordanceEntry::ReadBlock(platform::TStream& Stream, bool use_Unicode) {
  const TConcordanceList* list = OwningList();
  // Without a parent the block counts as version 22, so the character count stored in it is kept.
  const int32_t version = Parent() != nullptr ? Parent()->VersionNumber() : 22;
  int32_t first = 0;
  const int64_t start = Stream.Position();
  if (!platform::ReadInt32(Stream, first)) throw EConcordanceError("concordance entry read problem!");
  // Goes back to the start because both layouts read this int32 again, as the sentinel or as the
  // hit length.
  Stream.Seek(start);
  if (first == 0) throw EConcordanceError("concordance entry sentinel problem!");

  TConcordEntryRec d;
  // The sentinel is accepted with either sign; other non-zero values are taken as the hit length
  // of an old line.
  const bool read = (first == TConcordEntryRec::kSentinel || first == -TConcordEntryRec::kSentinel)
                        ? ReadNewLayout(Stream, use_Unicode, d)
                        : ReadOldConcordEntry(Stream, use_Unicode, version, d);
  if (!read) return false;
  // When the search words carry no tag marks of their own, the flag comes from the list's read
  // context. A search-word number outside the flags leaves the value from the block.
  if (list != nullptr && !list->FileReadContext.SearchWordsTagMarked && d.sw_number >= 0 &&
      d.sw_number < static_cast<int32_t>(list->FileReadContext.TagInSearchWordFlags.size()))
    d.sw_contains_a_tag = list->FileReadContext.TagInSearchWordFlags[static_cast<std::size_t>(d.sw_number)];
  // Older lists get the count from the text, whatever the block held.
  if (version < 22) d.conc_line_chars = d.conc_line.Length();
  if (d.tag_positions_in_line.Count() > 0) {
    // One line with tag positions is enough to set this for the whole list, and lines without them
    // do not clear it.
    if (auto* owner = OwningList()) owner->fHasTagFileData = true;
  }
  // Nothing above touches fData, so a failed read leaves the line as it was.
  fData = std::move(d);
  return true;
}

bool TConcordanceEntry::ReadNewLayout(platform::TStream& Stream, bool use_Unicode, TConcordEntryRec& d) const {
  if (!ReadConcordEntryFixedPart(Stream, d) || !ReadWord(Stream, use_Unicode, d.conc_line) ||
      !ReadWord(Stream, use_Unicode, d.tag_context))
    return false;
  // Needs only the fixed part, since the hit position lies in the record's own array. A midpoint
  // of 120 and a start_position of 2 give 122.
  d.tag_positions_in_line.extrainfo.centre_sw_position = d.midpoint + SortInfoAtPosition(d, kHitPosition).start_position;
  int32_t n = 0;
  if (!platform::ReadInt32(Stream, n) || (n > 0 && !d.other_context_words.ReadFromStream(n, Stream))) return false;
  // Tests for non-zero, unlike its neighbours, because the count is negative when a tag block
  // follows; the sign is passed on to the list.
  if (!platform::ReadInt32(Stream, n) || (n != 0 && !d.tag_positions_in_line.ReadFromStream(n, Stream))) return false;
  if (!platform::ReadInt32(Stream, n) || (n > 0 && !d.other_left_collocs.ReadFromStream(n, Stream))) return false;
  return platform::ReadInt32(Stream, n) && (n <= 0 || d.other_right_collocs.ReadFromStream(n, Stream));
}

}  // namespace qm::concordance
