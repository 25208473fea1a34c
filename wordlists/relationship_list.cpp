// The relationship list: its entries, sort keys, numeric cells and stream.
#include "wordlists/relationship_list.h"

#include "datamodel/progress.h"
#include "platform/rt/strings.h"
#include "platform/text/code_pages.h"
#include "platform/text/collation.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_error.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// Lists this long say in a long message that they are being sorted.
constexpr int32_t kLongListEntries = 2048;

// Gives the sign the sort comparisons expect, so 3 against 7 is -1 and 7 against 3 is 1. It uses
// nothing but <, so one template serves the int32 counts and the float scores.
template <typename T>
int Compared(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The stream holds bytes or UTF-16 units as unicode says, but the record keeps its words in UTF-16
// either way, so 8-bit words are converted through codepage here. A failed read leaves word as it
// was.
bool ReadListWord(TStream& s, bool unicode, uint32_t codepage, std::u16string& word) {
  std::string w8;
  std::u16string w16;
  if (!ReadUnknownLengthPointer(s, unicode, w8, w16)) return false;
  word = unicode ? std::move(w16) : ConvertedToWideString(codepage, w8);
  return true;
}

// The reverse of ReadListWord: both must be given the same unicode flag and codepage, or a word
// comes back changed.
bool WriteListWord(TStream& s, bool unicode, uint32_t codepage, const std::u16string& word) {
  return unicode ? WriteUnknownLengthPointer(s, word) : WriteUnknownLengthPointer(s, ConvertedToAnsiString(codepage, word));
}

}  // namespace

// ---- Entries -----------------------------------------------------------------

TMutualInfoEntry::TMutualInfoEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {
  SetData({});
}

TMutualInfoEntry::TMutualInfoEntry(datamodel::TQMBaseDataClass* AParent, TMutualInfo_rec d, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {
  SetData(std::move(d));
}

// Every change of the record goes through here, so that fMainWord stays in step with word 1. The
// word is taken from fData.p1 because d has been moved from by then.
void TMutualInfoEntry::SetData(TMutualInfo_rec d) {
  fData = std::move(d);
  fMainWord = NewStoredWord(fData.p1);
}

// An entry without a parent, or whose parent has code page 0, falls back to 1252.
uint32_t TMutualInfoEntry::CodePage() const { return Parent() && Parent()->Codepage ? Parent()->Codepage : 1252; }

// The list works out the number, so a cell and its entry agree. NumericalData takes the column
// first, the reverse of the order here.
float TMutualInfoEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  return Parent() ? Parent()->NumericalData(ColNum, RowNum) : 0.0f;
}

std::u16string TMutualInfoEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  if (ColNum == 1) return fData.p1;
  if (ColNum == 3) return fData.p2;
  if (ColNum == 14) return GetCategory(14).text;
  return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
}

// Works on a copy and hands it to SetData, so that a new word 1 also renews the main word. A
// category goes to SetCategoryString and leaves the record's own fields alone.
void TMutualInfoEntry::SetAWordAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                        bool /*use_Unicode*/) {
  TMutualInfo_rec d = fData;
  if (ColNum == 1) d.p1 = Value;
  if (ColNum == 3) d.p2 = Value;
  if (ColNum == 14) SetCategoryString(Value, 14);
  SetData(std::move(d));
}

bool TMutualInfoEntry::ReadFromStream(TStream& Stream, bool use_Unicode) {
  // Without a parent the newest layout is assumed.
  const int32_t version = Parent() ? Parent()->VersionNumber() : TMutualInfoList::kMinimumListVersion;
  TMutualInfo_rec r;
  // These eight fields of four bytes are the 32-byte part that all versions share; the order of
  // the reads is the layout.
  if (!ReadInt32(Stream, r.n_files) || !ReadInt32(Stream, r.f1) || !ReadInt32(Stream, r.f2) ||
      !ReadInt32(Stream, r.joint) || !ReadInt32(Stream, r.commonest_gap_size) || !ReadFloat(Stream, r.spareMI) ||
      !ReadFloat(Stream, r.spareZ) || !ReadFloat(Stream, r.spareLL))
    return false;
  // Six more floats bring the fixed part to 56 bytes, in the order of TMutualInfoScore.
  if (version >= 3) {
    for (float& score : r.scores)
      if (!ReadFloat(Stream, score)) return false;
  } else {
    // The oldest entries kept MI, Z and log-likelihood where the spares are.
    r.scores[kMI] = r.spareMI;
    r.scores[kZ] = r.spareZ;
    r.scores[kLogLikelihood] = r.spareLL;
    // The three values now live in scores, so the spares are cleared. Dice, MI3 and T were not in
    // these entries and stay 0.
    r.spareMI = r.spareZ = r.spareLL = 0;
  }
  if (!ReadListWord(Stream, use_Unicode, CodePage(), r.p1) || !ReadListWord(Stream, use_Unicode, CodePage(), r.p2))
    return false;
  // Versions 3 to 13 have the six scores but no type numbers, so w1 and w2 stay 0 for them.
  if (version >= 14 && (!ReadUInt32(Stream, r.w1) || !ReadUInt32(Stream, r.w2))) return false;
  // The entry changes only once everything has been read; a short stream leaves its old data in
  // place.
  SetData(std::move(r));
  return true;
}

// Writes the newest layout whatever the list's version, which is why the list raises its version
// before saving. The order must match ReadFromStream.
bool TMutualInfoEntry::SaveToStream(TStream& Stream, bool use_Unicode) const {
  const TMutualInfo_rec& r = fData;
  bool ok = WriteInt32(Stream, r.n_files) && WriteInt32(Stream, r.f1) && WriteInt32(Stream, r.f2) &&
            WriteInt32(Stream, r.joint) && WriteInt32(Stream, r.commonest_gap_size) && WriteFloat(Stream, r.spareMI) &&
            WriteFloat(Stream, r.spareZ) && WriteFloat(Stream, r.spareLL);
  // Once a write has failed, ok stops the later ones from being tried.
  for (float score : r.scores) ok = ok && WriteFloat(Stream, score);
  return ok && WriteListWord(Stream, use_Unicode, CodePage(), r.p1) &&
         WriteListWord(Stream, use_Unicode, CodePage(), r.p2) && WriteUInt32(Stream, r.w1) && WriteUInt32(Stream, r.w2);
}

// ---- The list ------------------------------------------------------------------

TMutualInfoList::TMutualInfoList(const std::u16string& aSourceIndexFilename, const TMutual_info_settings32& aSettings,
                                 uint16_t aCodepage, uint32_t anLCID, int32_t signature, list_type ListType)
    : TQMBaseList(datamodel::EntriesClassOf<TMutualInfoEntry>(), signature, false, aCodepage, anLCID, ListType,
                  kGridKind),
      fSourceIndexFilename(aSourceIndexFilename), fSettings(aSettings) {
  // Sorts by word 1, then by joint frequency, then by the frequency of word 2, until other columns
  // are chosen.
  SetThreeSorts({0, 7, 4});
}

// The list passes itself as the parent, from which the entry takes its code page, its stream
// version and its numeric cells.
void TMutualInfoList::AddPair(TMutualInfo_rec r) {
  Add(std::make_unique<TMutualInfoEntry>(this, std::move(r), OperatingInUnicode()));
}

// Throws for a bad index and also for an item of another class, so a caller never gets an empty
// record. The reference points into the entry and must not outlive it.
const TMutualInfo_rec& TMutualInfoList::MIData(int32_t index) const {
  if (index < 0 || index >= Count()) throw EIndexError("MutualInfoList index out of range");
  const auto* entry = dynamic_cast<const TMutualInfoEntry*>(GetItem(index));
  if (!entry) throw EIndexError("MutualInfoList index out of range");
  return entry->Data();
}

// The table is indexed by grid column, whose order differs from the enum's: column 2 is
// MI_by_freq1, column 3 MI_by_word2. Column 0, the row number, sorts by word 1, as does any column
// outside 0 to 14.
TMISort_system TMutualInfoList::IntegerToSort(int32_t column) {
  static constexpr TMISort_system kByColumn[] = {
      TMISort_system::MI_by_word1,      TMISort_system::MI_by_word1,     TMISort_system::MI_by_freq1,
      TMISort_system::MI_by_word2,      TMISort_system::MI_by_freq2,     TMISort_system::MI_by_n_files,
      TMISort_system::MI_by_gap,        TMISort_system::MI_by_joint,     TMISort_system::MI_by_MI_score,
      TMISort_system::MI_by_Z_score,    TMISort_system::MI_by_MI3_score, TMISort_system::MI_by_LogL_score,
      TMISort_system::MI_by_T_score,    TMISort_system::MI_by_Dice,      TMISort_system::MI_by_category,
  };
  if (column < 0 || column >= static_cast<int32_t>(std::size(kByColumn))) return TMISort_system::MI_by_word1;
  return kByColumn[column];
}

int TMutualInfoList::CompareWords(const std::u16string& a, const std::u16string& b) const {
  return ComparePWidechar(a, b, LCID());
}

// Negative when a comes before b in ascending order. Words follow the list's language, counts and
// scores their value. The category gives 0 here because SetThreeSorts binds CategoryComparison for
// it instead.
int TMutualInfoList::CompareAt(TMISort_system key, const TMutualInfo_rec& a, const TMutualInfo_rec& b) const {
  switch (key) {
    case TMISort_system::MI_by_word1: return CompareWords(a.p1, b.p1);
    case TMISort_system::MI_by_word2: return CompareWords(a.p2, b.p2);
    case TMISort_system::MI_by_freq1: return Compared(a.f1, b.f1);
    case TMISort_system::MI_by_freq2: return Compared(a.f2, b.f2);
    case TMISort_system::MI_by_n_files: return Compared(a.n_files, b.n_files);
    case TMISort_system::MI_by_gap: return Compared(a.commonest_gap_size, b.commonest_gap_size);
    case TMISort_system::MI_by_joint: return Compared(a.joint, b.joint);
    case TMISort_system::MI_by_MI_score: return Compared(a.scores[kMI], b.scores[kMI]);
    case TMISort_system::MI_by_Z_score: return Compared(a.scores[kZ], b.scores[kZ]);
    case TMISort_system::MI_by_MI3_score: return Compared(a.scores[kMI3], b.scores[kMI3]);
    case TMISort_system::MI_by_LogL_score: return Compared(a.scores[kLogLikelihood], b.scores[kLogLikelihood]);
    case TMISort_system::MI_by_T_score: return Compared(a.scores[kT], b.scores[kT]);
    case TMISort_system::MI_by_Dice: return Compared(a.scores[kDice], b.scores[kDice]);
    case TMISort_system::MI_by_category: return 0;
  }
  return 0;
}

void TMutualInfoList::SetThreeSorts(const std::array<int32_t, 3>& columns) {
  for (std::size_t level = 0; level < columns.size(); ++level) {
    const TMISort_system key = IntegerToSort(columns[level]);
    fsort_system[level] = key;
    SetThreeWaySortItemIndex(static_cast<datamodel::TSortLevel>(level), columns[level]);
    if (key == TMISort_system::MI_by_category) {
      SortSettings.mainsorts[level] = [this](datamodel::TQMBaseListObject* Item) { return CategoryComparison(Item); };
      continue;
    }
    // Compares an item with the base of its own level, which SetBase must have filled first. Key
    // and level are captured by value, as both change with the loop; an item of another class
    // counts as equal.
    SortSettings.mainsorts[level] = [this, key, level](datamodel::TQMBaseListObject* Item) {
      const auto* entry = dynamic_cast<const TMutualInfoEntry*>(Item);
      return entry ? CompareAt(key, entry->Data(), fBase[level]) : 0;
    };
  }
  // Level 0 alone decides which word finds compare and whether the main sort is alphabetical:
  // columns {3, 7, 4} give word 2 and true, {7, 3, 4} give word 1 and false.
  SetCompareFunct(fsort_system[0]);
  SetMainSortAlphabetical(fsort_system[0] == TMISort_system::MI_by_word1 ||
                          fsort_system[0] == TMISort_system::MI_by_word2);
}

void TMutualInfoList::SetCompareFunct(TMISort_system aSort) {
  const bool second = aSort == TMISort_system::MI_by_word2;
  // fFindBase is read at each call, not captured, so a new search needs only a new fFindBase and
  // no new binding.
  CompareWordsFunct = [this, second](datamodel::TQMBaseListObject* Item) {
    const auto* entry = dynamic_cast<const TMutualInfoEntry*>(Item);
    if (!entry) return -1;
    return CompareWords(second ? entry->Data().p2 : entry->Data().p1, fFindBase);
  };
}

// The word sought is put into UTF-16, through the list's code page if it is 8-bit, before the base
// search runs, since CompareWordsFunct compares entries with fFindBase.
int32_t TMutualInfoList::Find_Word(const datamodel::TStoredWord& w, const datamodel::TStoredWord& suffix,
                                   const datamodel::TStoredWord& prefix, int32_t upto) {
  fFindBase = w.IsUnicode() ? w.Wide() : w.ToWide(Codepage);
  return TQMBaseList::Find_Word(w, suffix, prefix, upto);
}

void TMutualInfoList::DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) {
  // With levels {0, 7, 4}, a sort on column 8 makes them {8, 7, 4}. A negative ACol skips this and
  // leaves the bindings as they are.
  if (ACol >= 0)
    SetThreeSorts({ACol, GetThreeWaySortItemIndex(1), GetThreeWaySortItemIndex(2)});
  TQMBaseList::DoASort(ACol, start, finish, with_undo);
}

void TMutualInfoList::CompleteResort(uint32_t newLCID, int32_t ACol, int32_t start, int32_t finish,
                                     bool with_undo) {
  // Must come before the sort, because CompareWords asks for LCID() at each comparison.
  SetLCID(newLCID);
  // A list of exactly 2048 entries still sorts without the message.
  if (Count() > kLongListEntries) {
    textsett_rec32 shared;
    GetTextSettings(shared);
    datamodel::GlobalProgress().ProgressLongMessage(u"sort (" + shared.LanguageName() + u")");
  }
  DoASort(ACol, start, finish, with_undo);
  datamodel::GlobalProgress().ClearBarsOnly();
}

datamodel::drawgrid_data_rec TMutualInfoList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                              datamodel::grid_alternatives aGridKind, bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  // Checked after the base call, which gets ARow by reference. Headings, fixed cells and rows
  // outside the list keep what the base class gave them.
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  if (rec.is_numeric) {
    rec.data_kind = rec.decimals != 0 ? datamodel::TDataKind::Decimal : datamodel::TDataKind::WholeNumber;
    // The cell is looked up by rec.cell_column, as the base class set it, rather than by ACol.
    rec.value = NumericalData(rec.cell_column, ARow);
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  rec.text = GetItem(ARow)->GetAWordAsString(ARow, rec.cell_column, OperatingInUnicode());
  return rec;
}

// Keeps a copy of the record, so the base of a level stays the same even if its entry is moved or
// changed. Another class of item or a level past the third changes nothing.
void TMutualInfoList::SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) {
  const auto* entry = dynamic_cast<const TMutualInfoEntry*>(P);
  if (entry && SortStage < fBase.size()) fBase[SortStage] = entry->Data();
}

// A bad row, like a column without a number (1, 3 or 14), gives 1 rather than an error. Row
// numbers count from 1, so row 0 shows 1 in column 0.
float TMutualInfoList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 1;
  const auto* entry = dynamic_cast<const TMutualInfoEntry*>(GetItem(ARow));
  if (!entry) return 1;
  const TMutualInfo_rec& r = entry->Data();
  switch (ACol) {
    case 0: return static_cast<float>(ARow + 1);
    case 2: return static_cast<float>(r.f1);
    case 4: return static_cast<float>(r.f2);
    case 5: return static_cast<float>(r.n_files);
    case 6: return static_cast<float>(r.commonest_gap_size);
    case 7: return static_cast<float>(r.joint);
    case 8: return r.scores[kMI];
    case 9: return r.scores[kZ];
    case 10: return r.scores[kMI3];
    case 11: return r.scores[kLogLikelihood];
    case 12: return r.scores[kT];
    case 13: return r.scores[kDice];
    default: return 1;
  }
}

bool TMutualInfoList::SaveToStream(TStream& s) {
  try {
    // Entries are saved in the newest layout, so a list read at version 2 has to go out as 15;
    // otherwise its entries would be read back with the 32-byte part and their scores taken for
    // words.
    SetVersionNumber(std::max(VersionNumber(), kMinimumListVersion));
    return WriteUInt32(s, kStreamMarker) && WriteAString(s, fSourceIndexFilename) && TQMBaseList::SaveToStream(s);
  } catch (const std::exception&) {
    return false;
  }
}

bool TMutualInfoList::ReadFromStream(TStream& s) {
  // Kept because streams without a marker begin with the name itself: the four bytes tested below
  // belong to it and must be read again.
  const int64_t start = s.Position();
  uint8_t first[4];
  if (!s.Read(first, 4)) return false;
  // Put together low byte first, so the marker stands in the stream as DC FE CD AB.
  const uint32_t marker = uint32_t{first[0]} | uint32_t{first[1]} << 8 | uint32_t{first[2]} << 16 |
                          uint32_t{first[3]} << 24;
  std::u16string name;
  if (marker == kStreamMarker) {
    if (!ReadAString(s, name)) return false;
  } else if ((first[2] == ':' || first[2] == '\\') && first[3] == '\\') {
    // The first byte is the length, so a name such as C:\a starts with 4, C, a colon and a
    // backslash. It is decoded as 1252, whatever the list's code page.
    std::string short_name;
    if (!s.Seek(start) || !ReadShortString(s, short_name)) return false;
    name = ConvertedToWideString(1252, short_name);
  } else if (first[2] == 0 && first[3] == 0) {
    if (!s.Seek(start) || !ReadAString(s, name)) return false;
  } else {
    throw EIndexError("MutualInfoList.readfromstream");
  }
  // An exception from the base class becomes false here, while the one for an unknown marker is
  // thrown outside this block and reaches the caller.
  try {
    if (!TQMBaseList::ReadFromStream(s)) return false;
  } catch (const std::exception&) {
    return false;
  }
  // Set last, so a failed read keeps the former name.
  fSourceIndexFilename = name;
  return true;
}

}  // namespace qm::wordlists
