// The key-words database list and its entries: construction, settings, the
// entry record and the associates shown for the selected entry.
#include "keywords/kw_database.h"

#include "datamodel/heading_sets.h"
#include "datamodel/quillmark_holder.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_database_tree.h"
#include "keywords/main_word_finds.h"
#include "platform/rt/globals.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {
namespace {

// Read when a database is made, so the database and its clumps list both carry the signature of
// the tool that is current at that moment.
int32_t ToolSignature() { return platform::CurrentSignature(platform::current_tool_var); }

// The time-line base and rounding are read at each call, so headings follow those two settings as
// they stand when a list gets them.
std::unique_ptr<datamodel::TGridHeaderList> StandardHeadings(platform::list_type type) {
  return datamodel::NewStandardGridHeaderList(
      type, static_cast<platform::TTimeLinePlotbase>(platform::GetTimeLinePlotBase()),
      platform::GetTimeLinePlotBaseRounding() != 0);
}

}  // namespace

// ---- Entries ------------------------------------------------------------------------

TKWDBEntry::TKWDBEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode)
    : TQMBaseListObject(AParent, using_Unicode),
      fAssociates(std::make_unique<TKWDBAssociateList>(dynamic_cast<TKWDBList*>(AParent))) {}

TKWDBEntry::~TKWDBEntry() = default;

// The checked cast gives null for an entry whose parent is not a key-words database, which is why
// the callers below test the result.
TKWDBList* TKWDBEntry::Database() const { return dynamic_cast<TKWDBList*>(Parent()); }

// The associates list is emptied, not replaced, so a reference taken from associates() stays good.
void TKWDBEntry::ClearData() {
  TQMBaseListObject::ClearData();
  data = {};
  fAssociates->Clear();
}

// An entry holds no computed figures: the database works them out, and takes the column before the
// row, the reverse of the order here. Without a database the value is 0.
float TKWDBEntry::GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const {
  TKWDBList* db = Database();
  return db != nullptr ? db->NumericalData(ColNum, RowNum) : 0;
}

std::u16string TKWDBEntry::GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const {
  if (ColNum == TKWDBList::kWordColumn) return Word();
  if (ColNum == TKWDBList::kRelatedColumn) {
    TKWDBList* db = Database();
    return db != nullptr ? db->RelatedOrAssociatesText(RowNum) : std::u16string();
  }
  return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
}

// An edited word goes to the shared BaseWords under this entry's word number, so whatever else
// refers to that number shows the new word too. Edits of columns other than word and category are
// dropped.
void TKWDBEntry::SetAWordAsString(int32_t /*RowNum*/, int32_t ColNum, const std::u16string& Value,
                                  bool /*use_Unicode*/) {
  TKWDBList* db = Database();
  if (db == nullptr) return;
  if (ColNum == TKWDBList::kWordColumn)
    db->RenameWord(data.base_word_entry_number, Value);
  else if (ColNum == TKWDBList::kCategoryColumn)
    SetCategoryString(Value, ColNum);
}

// The result is a reference, so an entry without a database needs an empty word that outlives the
// call; the static one serves them all.
const datamodel::TStoredWord& TKWDBEntry::ThisListsMainWord() const {
  static const datamodel::TStoredWord kNoWord;
  TKWDBList* db = Database();
  return db != nullptr ? db->Words().Word(data.base_word_entry_number) : kNoWord;
}

// ---- The clumps list ----------------------------------------------------------------

namespace {
class TKWDBClumpEntry final : public datamodel::TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;
};
constexpr datamodel::grid_alternatives kClumpsGridKind = 15;
}  // namespace

TKWDBClumpsList::TKWDBClumpsList(int32_t signature, uint32_t lcid)
    : TQMBaseList(datamodel::EntriesClassOf<TKWDBClumpEntry>(), signature, true, 0, lcid,
                  platform::list_type::Clumps, kClumpsGridKind) {}

// ---- The database ---------------------------------------------------------------------

TKWDBList::TKWDBList(datamodel::TQuillmarkholder* patrao, datamodel::TQMStatsList* AStatsList)
    : TKWEntryRowsList(datamodel::EntriesClassOf<TKWDBEntry>(), ToolSignature(), true,
                  static_cast<uint16_t>(TextSettingsOf(patrao).CodePage()),
                  static_cast<uint32_t>(TextSettingsOf(patrao).LCID()), platform::list_type::KeyWordsDatabase,
                  kDatabaseGridKind),
      fpatrao(patrao),
      fStatsFileList(AStatsList),
      fClumpsList(std::make_unique<TKWDBClumpsList>(ToolSignature(), LCID())),
      fAssociatesList(std::make_unique<TKWDBAssociateList>(this)),
      BaseWords(LCID()) {
  OnNumericalData = [this](int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); };
  FindPartsOfMainWords(*this);
  if (fStatsFileList != nullptr) fStatsFileList->SetGridHeadings(StandardHeadings(platform::list_type::Statistics));
  fAssociatesList->SetGridHeadings(StandardHeadings(platform::list_type::Associates));
  // The holder gets a plain pointer, while fAssociatesList keeps ownership of the list.
  if (fpatrao != nullptr) fpatrao->QMBaseLists().Add(fAssociatesList.get(), OnGetCentreOfMainForm);
  UpdateSettingsFromTextbuf(kWholeSettingsTag);
  TreeList = std::make_unique<TKWDBTree>(*this);
  SetSort(kwdb_KW);
}

// Defined here, where kw_database_tree.h is included, because destroying TreeList needs the
// complete TKWDBTree and the header only declares it.
TKWDBList::~TKWDBList() = default;

// The cast is unchecked and relies on the rows being TKWDBEntry objects, the class handed to the
// base constructor. WordOfRow and KWDBData test the row before calling it.
TKWDBEntry* TKWDBList::Entry(int32_t row) const { return static_cast<TKWDBEntry*>(GetItem(row)); }

std::u16string TKWDBList::WordOfRow(int32_t row) const {
  if (row < 0 || row >= Count()) return {};
  return Entry(row)->Word();
}

TKWDB_entry_rec TKWDBList::KWDBData(int32_t ARow) const {
  if (ARow < 0 || ARow >= Count()) return {};
  return Entry(ARow)->data;
}

void TKWDBList::UpdateSettingsFromTextbuf(int32_t aTag) {
  platform::TKWDBSettingsRec shared;
  platform::GetKeywordsDatabaseSettings(shared);
  if (aTag == kWholeSettingsTag) fSettings = shared;
  // This must follow the whole-block copy, which would otherwise overwrite the minimum taken from
  // its own source. The strength below comes from the shared block whatever the tag.
  fSettings.Set_min_associate_texts(platform::GetMinimumAssociateTexts());
  fSettings.Set_min_association_strength(shared.min_association_strength());
}

void TKWDBList::RenameWord(int32_t i, const std::u16string& word) {
  // A number outside BaseWords changes nothing and leaves the modified state alone.
  if (!BaseWords.ValidIndex(i)) return;
  BaseWords.Put(i, word);
  SetModified(true);
}

// The number returned counts the associates shown, not those the entry has: with 10 of its own and
// 4 worthy of display, the result is 4. The shown list keeps its grid headings between entries.
int32_t TKWDBList::CopyAssociates(int32_t n) {
  if (n < 0 || n >= Count()) return -1;
  fAssociatesList->ClearButNotGridHeadings();
  fAssociatesList->SetUnicode(OperatingInUnicode());
  const TKWDBEntry& entry = *Entry(n);
  fAssociatesList->Base_KWDB_entry_rec = entry.data;
  const TKWDBAssociateList& own = entry.associates();
  for (int32_t i = 0; i < own.Count(); ++i) {
    platform::MyYieldProcess();
    const TKWDBAssociateEntry& a = *own.Entry(i);
    // Each shown row is a new entry built from the record with the shown list as parent, so the
    // entry's own associates stay where they are.
    if (a.WorthyOfDisplay()) fAssociatesList->Add(std::make_unique<TKWDBAssociateEntry>(fAssociatesList.get(), a.data));
  }
  return fAssociatesList->Count();
}

// Both arrays must hold at least n_files values. They may be longer: with n_files 3 and arrays of
// 8, the first three of each are copied and the rest ignored.
void TKWDBList::AddEntryFromTree(const std::u16string& word, int32_t n_files, int32_t overall_freq,
                                 const TArray_of_integer& file_numbers, const TArray_of_integer& frequencies) {
  auto entry = std::make_unique<TKWDBEntry>(this, true);
  // The text goes into BaseWords and the entry keeps only its number, through which Word() later
  // finds it.
  entry->data.base_word_entry_number = BaseWords.Add(word);
  entry->data.n_files = n_files;
  entry->data.overall_freq = overall_freq;
  entry->data.KWDB_file_numbers.assign(file_numbers.begin(), file_numbers.begin() + n_files);
  entry->data.frequency_nums.assign(frequencies.begin(), frequencies.begin() + n_files);
  Add(std::move(entry));
}

// Checks the word numbers of the entries and of their associates, stopping at the first one
// BaseWords does not have. A database without entries passes.
bool TKWDBList::AllWordNumbersValid() const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TKWDBEntry& e = *Entry(i);
    if (!BaseWords.ValidIndex(e.data.base_word_entry_number)) return false;
    const TKWDBAssociateList& own = e.associates();
    for (int32_t j = 0; j < own.Count(); ++j)
      if (!BaseWords.ValidIndex(own.Entry(j)->data.parent_base_word_entry_number)) return false;
  }
  return true;
}

}  // namespace qm::keywords
