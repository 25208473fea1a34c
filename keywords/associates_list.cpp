// The associates of a key-words database entry; see associates_list.h.
#include "keywords/associates_list.h"

#include "concordance/grid_cells.h"
#include "keywords/kw_database.h"
#include "keywords/main_word_finds.h"
#include "platform/rt/globals.h"
#include "platform/rt/read_problem.h"
#include "platform/text/collation.h"

namespace qm::keywords {
using datamodel::TQMBaseListObject;

namespace {

// A 12-byte head, the count and at least nothing more.

const TKWDBAssociate_rec& AssociateRecOf(const datamodel::TQMBaseListObject* item) {
  // The cast is unchecked; it relies on the list holding only TKWDBAssociateEntry items, the entry
  // class its constructor names.
  return static_cast<const TKWDBAssociateEntry*>(item)->data;
}

// Takes the pointer as an argument because the list's constructor needs the value for its base
// class, before fpatrao is set. A null database gives 0.
uint32_t LCIDOf(const TKWDBList* database) { return database != nullptr ? database->LCID() : 0; }
int32_t SignatureOf(const TKWDBList* database) { return database != nullptr ? database->Signature() : 0; }

}  // namespace

// ---- Entries ------------------------------------------------------------------------

TKWDBAssociateEntry::TKWDBAssociateEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode) {}

TKWDBAssociateEntry::TKWDBAssociateEntry(datamodel::TQMBaseDataClass* AParent, TKWDBAssociate_rec d)
    : TQMBaseListObject(AParent, true), data(std::move(d)) {}

// Gives null when the entry has no parent, when the parent is another kind of list, or when the
// list has no database. Callers must test for it.
TKWDBList* TKWDBAssociateEntry::Database() const {
  const auto* list = dynamic_cast<const TKWDBAssociateList*>(Parent());
  return list != nullptr ? list->Database() : nullptr;
}

// The list takes the column first and the row second, the reverse of this method's order.
float TKWDBAssociateEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  auto* list = dynamic_cast<TKWDBAssociateList*>(Parent());
  return list != nullptr ? list->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TKWDBAssociateEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  if (ColNum == TKWDBAssociateList::kWordColumn) return ThisListsMainWord().Wide();
  return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
}

void TKWDBAssociateEntry::SetAWordAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                           bool /*use_Unicode*/) {
  // The entry stores only the index of its word, so an edit renames the word in the database
  // itself. Only the word and category columns can be edited; other columns are ignored.
  if (ColNum == TKWDBAssociateList::kWordColumn) {
    if (TKWDBList* db = Database()) db->RenameWord(data.parent_base_word_entry_number, Value);
  } else if (ColNum == TKWDBAssociateList::kCategoryColumn) {
    SetCategoryString(Value, ColNum);
  }
}

const datamodel::TStoredWord& TKWDBAssociateEntry::ThisListsMainWord() const {
  // Static, so that the returned reference stays valid when there is no database to take a word
  // from.
  static const datamodel::TStoredWord kNoWord;
  TKWDBList* db = Database();
  return db != nullptr ? db->Words().Word(data.parent_base_word_entry_number) : kNoWord;
}

bool TKWDBAssociateEntry::WorthyOfDisplay() const {
  const TKWDBList* db = Database();
  if (db == nullptr) return false;
  // The text count may equal its minimum, but the strength must exceed its own. With minimums of 3
  // and 5.0, an associate with 3 texts and strength 5.0 is not shown.
  return data.n_text_files >= db->Settings().min_associate_texts() &&
         data.association_strength > db->Settings().min_association_strength();
}

bool TKWDBAssociateEntry::SaveToStream(platform::TStream& Stream, bool /*use_Unicode*/) const {
  // The order of fields must match ReadFromStream. Three shared text numbers take 16 bytes for the
  // four leading fields and 12 for the numbers, 28 in all.
  if (!platform::WriteInt32(Stream, data.parent_base_word_entry_number) ||
      !platform::WriteInt32(Stream, data.n_text_files) || !platform::WriteFloat(Stream, data.association_strength) ||
      !platform::WriteInt32(Stream, static_cast<int32_t>(data.linked_numbers.size())))
    return false;
  for (int32_t n : data.linked_numbers)
    if (!platform::WriteInt32(Stream, n)) return false;
  return true;
}

bool TKWDBAssociateEntry::ReadFromStream(platform::TStream& Stream, bool /*use_Unicode*/) {
  // Read into a local record and moved into data only at the end, so a failed read leaves the
  // entry as it was.
  TKWDBAssociate_rec rec;
  int32_t n = 0;
  if (!platform::ReadInt32(Stream, rec.parent_base_word_entry_number) ||
      !platform::ReadInt32(Stream, rec.n_text_files) || !platform::ReadFloat(Stream, rec.association_strength) ||
      !platform::ReadInt32(Stream, n) || !platform::CountFits(Stream, n, kIntBytes, u"shared text numbers"))
    return false;
  // Must come after the CountFits check above, so that a count from a damaged stream is not used
  // as a size.
  rec.linked_numbers.resize(static_cast<std::size_t>(n));
  for (int32_t& v : rec.linked_numbers)
    if (!platform::ReadInt32(Stream, v)) return false;
  data = std::move(rec);
  return true;
}

// ---- The list ---------------------------------------------------------------------------

TKWDBAssociateList::TKWDBAssociateList(TKWDBList* database)
    : TKWEntryRowsList(datamodel::EntriesClassOf<TKWDBAssociateEntry>(), SignatureOf(database), false, 0,
                  LCIDOf(database), platform::list_type::Associates, kAssociatesGridKind),
      fpatrao(database) {
  // The callback captures this, so it is valid only while this very list object exists.
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  FindPartsOfMainWords(*this);
  SetSort(KWDB_ass_by_word);
}

// Replaces only the pointer; the signature and LCID handed to the base class at construction are
// not set again here.
void TKWDBAssociateList::SetDatabase(TKWDBList* database) { fpatrao = database; }

// Does not check the row itself; callers in this class test it against Count() first or take it
// from a row they were given.
TKWDBAssociateEntry* TKWDBAssociateList::Entry(int32_t row) const {
  return static_cast<TKWDBAssociateEntry*>(GetItem(row));
}

TKWDBAssociate_rec TKWDBAssociateList::AssociateData(int32_t ARow) const {
  if (ARow < 0 || ARow >= Count()) return {};
  return Entry(ARow)->data;
}

TArray_of_integer TKWDBAssociateList::RelevantFilenumbers(int32_t ARow) const {
  return AssociateData(ARow).linked_numbers;
}

// ---- Sorting --------------------------------------------------------------------------

void TKWDBAssociateList::SetSort(KWDB_associate_sort_system to_) {
  // An unknown key leaves the current sort untouched.
  if (to_ >= kAssociateSortKeys) return;
  fcurrentsort[0] = to_;
  // Depends on the order of the enum: keys from KWDB_ass_by_texts upward get the word as a second
  // level, so that associates with equal values stand in word order. Keys below it use one level
  // and a null second routine.
  const bool two_levels = to_ >= KWDB_ass_by_texts;
  SortSettings.mainsorts[0] = RoutineFor(to_);
  SortSettings.mainsorts[1] = two_levels ? RoutineFor(KWDB_ass_by_word) : nullptr;
  if (two_levels) fcurrentsort[1] = KWDB_ass_by_word;
  SetSortLevelsAvailable(two_levels ? 1 : 0);
  SetMainSortAlphabetical(to_ == KWDB_ass_by_word);
}

// Each routine compares an item with the base values that SetBase stored, not with a second item,
// so SetBase must run for that level first.
datamodel::TQMBaseListSortCompare TKWDBAssociateList::RoutineFor(KWDB_associate_sort_system key) {
  switch (key) {
    case KWDB_ass_by_word:
      return [this](TQMBaseListObject* item) {
        return platform::CompareText(item->ThisListsMainWord().Wide(), base_compare_widestring);
      };
    case kwdb_ass_reverse_alphabetical:
      return [this](TQMBaseListObject* item) { return ReverseWordComparison(item->ThisListsMainWord()); };
    case KWDB_ass_by_texts:
      return [this](TQMBaseListObject* item) { return IntegerComparison(AssociateRecOf(item).n_text_files); };
    case KWDB_ass_by_strength:
      return [this](TQMBaseListObject* item) { return FloatComparison(AssociateRecOf(item).association_strength); };
    case KWDB_ass_by_category: return [this](TQMBaseListObject* item) { return CategoryComparison(item); };
  }
  return nullptr;
}

void TKWDBAssociateList::SetBase(TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  if (SortStage >= datamodel::kSortLevels) return;
  // Stored for every key, which is why sorting by word needs nothing more below. The category key
  // overwrites it, so a word level that follows needs its own SetBase call.
  base_compare_widestring = p->ThisListsMainWord().Wide();
  switch (fcurrentsort[SortStage]) {
    case KWDB_ass_by_word: break;
    case kwdb_ass_reverse_alphabetical: SetReverseWordBase(p->ThisListsMainWord()); break;
    case KWDB_ass_by_texts: base_compare_int = AssociateRecOf(p).n_text_files; break;
    case KWDB_ass_by_strength: base_compare_float = AssociateRecOf(p).association_strength; break;
    case KWDB_ass_by_category: base_compare_widestring = CategoryKeyOf(compare_ID_base); break;
  }
}

int32_t TKWDBAssociateList::Find_Word(const datamodel::TStoredWord& w) {
  // A word that is not Unicode is converted with the list's code page, because the comparison
  // below works on wide text.
  const std::u16string wanted = w.IsUnicode() ? w.Wide() : w.ToWide(Codepage);
  // A plain scan from the top, as the list may be sorted by something other than the word; the
  // first match wins.
  for (int32_t i = 0; i < Count(); ++i)
    if (platform::CompareText(Entry(i)->ThisListsMainWord().Wide(), wanted) == 0) return i;
  return -1;
}

// ---- Display --------------------------------------------------------------------------

float TKWDBAssociateList::NumericalData(int32_t ACol, int32_t ARow) {
  if (ARow < 0 || ARow >= Count()) return 0;
  const TKWDBAssociate_rec& rec = Entry(ARow)->data;
  switch (ACol) {
    case kRowColumn: return static_cast<float>(ARow + 1);
    case kStrengthColumn: return rec.association_strength;
    case kTextsColumn: return static_cast<float>(rec.n_text_files);
    case kTextsPercentColumn:
      // The product is computed in 64 bits so that a large text count can't overflow, and the
      // division drops the fraction: 2 of 3 texts gives 66. An entry without files gives 0 instead
      // of dividing by zero.
      return Base_KWDB_entry_rec.n_files > 0
                 ? static_cast<float>(int64_t{rec.n_text_files} * 100 / Base_KWDB_entry_rec.n_files)
                 : 0;
    case kWordColumn:
    // The two text columns have no number of their own and give a constant 1.
    case kCategoryColumn: return 1;
    default:
      return concordance::ComputedColumnValue(*this, platform::list_type::Associates, ACol, ARow);
  }
}

void TKWDBAssociateList::FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) {
  const int32_t c = rec.cell_column;
  if (c == kWordColumn)
    rec.text = Entry(row)->ThisListsMainWord().Wide();
  else if (c >= kCategoryColumn)
    rec.text = GetACategoryString(row, c);
}

datamodel::TWordFreqAndSourceNum TKWDBAssociateList::GetNextCloudDatum() {
  datamodel::TWordFreqAndSourceNum datum;
  const int32_t row = NextCloudRow();
  // A negative row means that the rows have run out, and the default datum is returned.
  if (row < 0) return datum;
  datum.word = Entry(row)->ThisListsMainWord().Wide();
  datum.weight = Entry(row)->data.n_text_files;
  // Numbered from 1, like the row number column, so it must be reduced by 1 before it is used as a
  // row.
  datum.source_num = row + 1;
  return datum;
}

}  // namespace qm::keywords
