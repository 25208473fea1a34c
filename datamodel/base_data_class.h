// TQMBaseDataClass: the base of every result list. It owns its entries, its
// column headings, formulas, sort settings, undo list and stream header, and
// knows the character mode of its words (UTF-16 or 8-bit in a code page)
// and the language they are compared in. Grids never hold cell text: they
// ask the list for one display record per cell and size themselves from
// Count and OverallCount.
//
// Every loop over the entries yields to the event loop once per entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "datamodel/annotations.h"
#include "datamodel/colour_categories.h"
#include "datamodel/drawgrid_data_rec.h"
#include "datamodel/formula_handler.h"
#include "datamodel/geometry.h"
#include "datamodel/grid_headings.h"
#include "datamodel/list_object.h"
#include "datamodel/sort_settings.h"
#include "datamodel/stored_list_info.h"
#include "datamodel/stored_word.h"
#include "datamodel/undo_list.h"
#include "datamodel/words_and_tags.h"
#include "platform/rt/longint_list.h"
#include "platform/rt/stream.h"
#include "platform/rt/types.h"

namespace qm::datamodel {

// Makes the entries of a list (the class of its rows).
using TQMBaseListObjectClass =
    std::function<std::unique_ptr<TQMBaseListObject>(TQMBaseDataClass* parent, bool using_Unicode)>;

template <class TEntry>
TQMBaseListObjectClass EntriesClassOf() {
  return [](TQMBaseDataClass* parent, bool using_Unicode) {
    return std::make_unique<TEntry>(parent, using_Unicode);
  };
}

// Long walks over a list's entries show their percent at the positions that
// are multiples of this, so that progress costs nothing per entry.
inline constexpr int32_t kPercentStep = 1024;

// The kind of grid a list is shown in (word list, key words, statistics...).
using grid_alternatives = uint8_t;

// Whole-word comparison of two stored words in the language lcid: -1, 0, 1.
using TWordCompareFunct = int (*)(uint32_t lcid, const TStoredWord& a, const TStoredWord& b);
// Part-word test of word against base: 0 for a match, 1 otherwise.
using TComparePosFunct = int (*)(const TStoredWord& word, const TStoredWord& base, bool at_start,
                                 bool at_end, bool is_number);
using TQMBaseListFindWordPos =
    std::function<int32_t(TQMBaseListObject* Item, bool at_start, bool at_end, bool is_number)>;
using TOnNumericalDataEvent = std::function<float(int32_t ACol, int32_t ARow)>;
using TOnGetCentreOfMainForm = std::function<void(TPoint& centre)>;

// One word a list hands to a word cloud; weight 0 or an empty word ends
// the list's words.
struct TWordFreqAndSourceNum {
  std::u16string word;
  int32_t weight = 0;
  int32_t source_num = 0;  // the word's grid row
};

// One entry joined under a head, as the join list shows it.
struct TWord_entry_String_rec {
  int32_t n_files = 0;
  int32_t freq = 0;
  std::u16string wd;
  std::u16string prefix;
  std::u16string suffix;
};

// The bits of EntryFlags.
enum TEntryFlag : uint8_t {
  ef_has_joined = 1,
  ef_joined_elsewhere = 2,
  ef_deleted = 4,
  ef_matched = 8,
  ef_extra_fonts = 16,
  ef_mark2 = 32,
  ef_mark1 = 64,
  ef_category_colour = 128,
};

class TQMBaseDataClass {
public:
  // The capacity never exceeds this many entries.
  static constexpr int32_t kMaxCapacity = 134217727;

  TQMBaseDataClass(TQMBaseListObjectClass TheEntriesClass, grid_alternatives AbaseGridKind,
                   platform::list_type AlistType, bool in_unicode, uint16_t codepg, uint32_t anLCID,
                   int32_t ASignature);
  virtual ~TQMBaseDataClass();
  TQMBaseDataClass(const TQMBaseDataClass&) = delete;
  TQMBaseDataClass& operator=(const TQMBaseDataClass&) = delete;

  // ---- Storage -------------------------------------------------------------
  int32_t Count() const { return static_cast<int32_t>(CurrentList.size()); }
  int32_t Capacity() const { return FCapacity; }
  // Raises EDataModelError "NewCapacity %d" below Count or above kMaxCapacity.
  void SetCapacity(int32_t n);
  virtual void Grow();
  // Appends the entry (which may be empty) and returns its index.
  virtual int32_t Add(std::unique_ptr<TQMBaseListObject> AObject);
  // Takes the entry out of the list and hands it to the caller; later
  // entries move down.
  virtual std::unique_ptr<TQMBaseListObject> Remove(int32_t index);
  // Puts entry at index (0..Count), later entries moving up; returns what
  // Add returned for it, the last index. EDataModelError "Inserting entry
  // %d (Count=%d)" for an index outside 0..Count.
  int32_t Insert(int32_t index, std::unique_ptr<TQMBaseListObject> entry);
  // The first index holding Item, or -1.
  int32_t IndexOf(const TQMBaseListObject* Item) const;
  // p when the list holds it, else nullptr.
  TQMBaseListObject* Find_an_Entry(const TQMBaseListObject* p) const;
  // A new entry for w in the list's main word column; returns its index.
  virtual int32_t AddWordEntry(const std::u16string& w);
  virtual void IncLemmaEntriesAdded() { ++lemma_entries_added; }
  virtual bool CanDelete(int32_t /*index*/) const { return true; }

  // The entry at index; EDataModelError for an index outside the list.
  TQMBaseListObject* GetItem(int32_t index) const;
  // Puts entry at index and hands back the one that was there.
  std::unique_ptr<TQMBaseListObject> PutItem(int32_t index, std::unique_ptr<TQMBaseListObject> entry);
  // Removes every empty slot.
  void Pack();
  void ClearButNotGridHeadings();
  void Clear();
  void ClearGridHeadings();
  // Entry indexes of grid rows: the rows of AList (heading row 0) in their
  // order, or, when AList is empty, every row of the selection.
  std::unique_ptr<platform::TQMLongintList> CopyOfTheSelectedRows(const platform::TQMLongintList& AList,
                                                                  const TGridRect& Selection,
                                                                  grid_alternatives grid_type);
  const TQMBaseListObjectClass& EntriesClass() const { return fEntriesClass; }

  // ---- Entry status ----------------------------------------------------------
  uint8_t EntryFlags(int32_t index) const;
  bool IsDeleted(int32_t index) const;
  bool IsJoinedElsewhere(int32_t index) const;
  bool HasJoinedEntries(int32_t index) const;
  int32_t JoinedCount(int32_t index) const;
  const TJoinlist* GetJoinList(int32_t index) const;
  // nullptr when the entry has no extra fonts.
  const TExtraFontList* GetExtraFontList(int32_t index) const;
  uint8_t GetMarcacao(int32_t index) const;
  std::u16string MainWordAsString(int32_t index) const;
  std::u16string GetAWordAsString(int32_t index, int32_t column) const;
  void SetAWordAsString(int32_t index, int32_t column, const std::u16string& text);
  std::u16string GetAPrefixAsString(int32_t /*index*/, int32_t /*column*/) const { return {}; }
  std::u16string GetASuffixAsString(int32_t /*index*/, int32_t /*column*/) const { return {}; }
  bool FirstCharIsUpper(const TStoredWord& w) const;
  std::u16string PointerToWideString(const TStoredWord& p) const;
  virtual uint8_t GetEntryStatus(int32_t /*index*/) const { return 0; }
  virtual void SetEntryStatus(int32_t /*index*/, uint8_t /*status*/) {}

  // ---- Headings --------------------------------------------------------------
  TGridHeaderList& GridHeadings() { return *fGridHeadings; }
  const TGridHeaderList& GridHeadings() const { return *fGridHeadings; }
  // Installs another heading list and hands back the old one.
  std::unique_ptr<TGridHeaderList> SetGridHeadings(std::unique_ptr<TGridHeaderList> headings);
  grid_head_type32 OneGridHeading(int32_t index) const;
  int32_t Original_Column(int32_t ACol) const;
  std::vector<std::u16string> AllCurrentHeadings() const;
  virtual bool CanEdit(int32_t ACol);
  bool ColumnBeingEditedIsNumerical() const;
  int32_t ColumnBeingEdited() const { return fColumnBeingEdited; }
  uint8_t GetColumnSortMark(int32_t col) const;

  // ---- Finds ------------------------------------------------------------------
  // Index of the entry whose comparison with w (and the affixes) is 0, or
  // -1. Binary search over [0, upto) when the list knows it is sorted
  // alphabetically ascending; otherwise a scan of every entry.
  virtual int32_t Find_Word(const TStoredWord& w, const TStoredWord& suffix, const TStoredWord& prefix,
                            int32_t upto);
  virtual int32_t Find_Word(const TStoredWord& w);
  virtual int32_t Find_Word(const TStoredWord& w, const TStoredWord& suffix, const TStoredWord& prefix);
  int32_t Find_WordStr(const std::u16string& w, bool case_sensitive);
  // The same for 8-bit text in the list's code page.
  int32_t Find_WordStr(const std::string& a, bool case_sensitive);
  // First index from from_row whose part-word test against w succeeds.
  virtual int32_t Find_PosWord(const TStoredWord& w, bool case_sensitive, bool at_start, bool at_end,
                               bool is_number, int32_t from_row);
  int32_t Find_PosWordStr(const std::u16string& w, bool case_sensitive, bool at_start, bool at_end,
                          bool is_number, int32_t from_row);
  int32_t Find_PosWordStr(const std::string& w, bool case_sensitive, bool at_start, bool at_end, bool is_number,
                          int32_t from_row);
  // The part-word test of word against the find base, in the case mode of
  // the current find; what tool lists put in FindWordPosFunct.
  int32_t PosWordComparison(const TStoredWord& word, bool at_start, bool at_end, bool is_number) const;
  int32_t NearestWordNumber() const { return fnearest_word_num; }

  // ---- Display ----------------------------------------------------------------
  // The display record of grid cell (ACol, ARow); ARow comes back as the
  // entry index (negative on heading and column-total rows).
  virtual drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, grid_alternatives aGridKind,
                                            bool textOnly);
  // "caption: value" of every visible column of the entry, tab-separated.
  std::u16string EntryDetailsAsString(int32_t index);
  // Fills the column-total records of the numeric headings.
  virtual void ComputeColumnTotals(int32_t divisions);
  bool ColumnTotalsComputed() const { return fColumnTotalsComputed; }
  void SetColumnTotalsComputed(bool v) { fColumnTotalsComputed = v; }
  // Grid row to entry index.
  virtual int32_t ConvertedForFrequency(int32_t i, grid_alternatives /*window_type*/) const { return i; }
  // The other way: the data row (from 0, below the heading row) that shows
  // the entry, below the column-total rows.
  virtual int32_t DataRowOfEntry(int32_t entry) const { return ColumnTotalRows + entry; }
  // The number in data column ACol of entry ARow (0 .. Count - 1), the one
  // way every reader (column totals, formulas, categories, clouds) takes a
  // list's numbers: rows a grid shows besides the entries (an overall row)
  // are no entries, and only the list's display reads them.
  virtual float NumericalData(int32_t /*ACol*/, int32_t /*ARow*/) { return 0; }
  virtual int32_t OverallCount() const { return 0; }
  virtual int32_t MainWordColumn() const { return 1; }
  virtual int32_t SaveAsCharacters() const { return 60; }
  virtual bool DataHasAssociatedIndexData() const { return false; }
  virtual int32_t ImportDataFromStringList(const std::vector<std::u16string>& /*lines*/, int32_t /*aTotal*/) {
    return 0;
  }
  virtual void RecomputeTokens() {}
  virtual TWordFreqAndSourceNum GetNextCloudDatum() { return {}; }

  // ---- The list stream (list_stream_base.cpp): formulas, headings, stored
  // list info and the end marker. Reading replaces the whole list (entries,
  // headings, undo actions, marks) and fails on any malformed part.
  virtual bool SaveToStream(platform::TStream& s);
  virtual bool ReadFromStream(platform::TStream& s);

  // ---- Entries that are no longer rows but live on in a head's join list
  // (zapped while joined, or read from a stream). The list keeps them alive
  // while a head refers to them.
  void KeepJoinedOnly(std::unique_ptr<TQMBaseListObject> entry);
  // Hands the entry back, or nothing when the list does not keep it.
  std::unique_ptr<TQMBaseListObject> TakeJoinedOnly(const TQMBaseListObject* entry);
  bool IsJoinedOnly(const TQMBaseListObject* entry) const { return fJoinedOnly.contains(entry); }
  int32_t JoinedOnlyCount() const { return static_cast<int32_t>(fJoinedOnly.size()); }
  // Takes over every entry another list keeps for its heads (when its rows
  // move into this list).
  void TakeJoinedOnlyFrom(TQMBaseDataClass& another);

  // ---- Joining (join_operations.cpp, join_undo.cpp). Joins are flat: a head's join list
  // holds every form joined under it, and a form is never a head itself.
  // False for bad indexes, a self-join, a source already joined elsewhere
  // or a destination that is itself joined elsewhere.
  bool Join(int32_t destination, int32_t source, bool with_undo);
  bool Join(int32_t destination, TQMBaseListObject* source);
  // Joins rows temp[1], temp[2], ... under row temp[0], stopping at the
  // first that fails. Undoing it gives the head and every source back the
  // forms each had before, and the private data as it was.
  bool JoinARange(platform::TQMLongintList temp, bool with_undo);
  bool JoinListedEntries(const platform::TQMLongintList& temp);
  // Every form joined under row index shows again as an ordinary row (forms
  // that had been zapped come back as rows). False when it has none.
  bool UnJoin(int32_t index);
  void UnJoinAll();
  std::vector<TWord_entry_String_rec> JoinedWordData(int32_t i) const;
  int64_t JoinedFrequency(int32_t i) const;

  // ---- Marks, matches and deletions (marks.cpp)
  void SetMarcacao(int32_t index, uint8_t value);
  void ClearMarcacao();
  // Rows with mark 1 first (the later rows first), then rows with mark 2.
  platform::TQMLongintList QMLongintListOfMarkedRows() const;
  void SetMatched(int32_t index, bool value);
  bool IsMatched(int32_t index) const;
  bool SetMatchedForList(const platform::TQMLongintList& list, bool value);
  bool MatchARange(platform::TQMLongintList temp, bool with_undo, bool yes);
  void UnmarkAll();
  // False for an index outside the list.
  bool SetEntryDeleted(int32_t index, bool value);
  void SetEntryDeletedWithUndo(int32_t index, bool value);
  bool SetDeletedForList(const platform::TQMLongintList& list, bool value);
  bool DeleteARange(platform::TQMLongintList temp, bool with_undo, bool deleting);

  // ---- Zapping, random reduction, undo and redo (undo_zapping.cpp,
  // undo_redo.cpp)
  // Takes every deleted or joined row out of the list; true when any went.
  // A zap without undo, like a random reduction or clearing the list,
  // frees entries for good and forgets every recorded action.
  bool Zap(bool with_undo);
  // Keeps n rows drawn at random among those that may be deleted and take
  // no part in a join.
  void RandomReduceTo(int32_t n);
  bool CanUnDo() const { return UndoList.CanUnDo(); }
  bool CanReDo() const { return UndoList.CanReDo(); }
  std::u16string LastUndoAction() const { return UndoList.LastUndoAction(); }
  std::u16string LastRedoAction() const { return UndoList.LastRedoAction(); }
  bool Undo();
  bool Redo();

  // ---- Sorting (base_data_sort.cpp) -----------------------------------------
  // Sorts entries start..finish (clamped to the list) by up to three levels;
  // each later level orders only runs that are equal on every level above
  // it. ACol >= 0 marks that heading as the main sort column. A busy list is
  // left as it is.
  virtual void DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo);
  void DoAlphabeticalAscendingSort();
  void ClearSorts();
  void SetMainSortAlphabetical(bool Value);
  bool GetASortAscends(TSortLevel level) const;
  void SetASortAscends(TSortLevel level, bool value);
  void ToggleASortAscends(TSortLevel level);
  void ToggleMainSortAscends() { ToggleASortAscends(0); }
  int32_t GetThreeWaySortItemIndex(TSortLevel level) const;
  void SetThreeWaySortItemIndex(TSortLevel level, int32_t value);
  TSortLevel SortLevelsAvailable() const { return SortSettings.SortLevelsAvailable; }
  void SetSortLevelsAvailable(TSortLevel value);
  // The last index of the run at the top of the list that level t finds equal
  // to entry 0; -1 when level t has no main compare routine.
  int32_t TopIdenticallySorted(TSortLevel t);

  virtual void BeforeSort() {}
  virtual void AfterSort() {}
  // Puts the entries a to b in level's order without calling its routine,
  // when the list knows that order already (from keys made before the
  // sort, say); false leaves them to the routine's comparisons.
  virtual bool SortedByKnownOrder(int32_t /*a*/, int32_t /*b*/, TSortLevel /*level*/) { return false; }
  // Stores entry p's key for sort level SortStage as the base of compares.
  virtual void SetBase(TQMBaseListObject* /*p*/, TSortLevel /*SortStage*/) {}
  // Keeps p's private data as the base of the private routine of level.
  void SetPrivateBase(TQMBaseListObject* p, TSortLevel level);
  virtual void EnsureAlphabeticalAscendingSort() {}

  // ---- Stock compare routines (sort_compares.cpp): each compares one value
  // of the entry being sorted with the base value of the level: -1, 0, 1.
  int32_t IntegerComparison(int32_t x) const;
  static int32_t IntegerComparisonSwapped(int32_t r) { return -r; }
  int32_t FloatComparison(float x) const;
  int32_t WideStringComparison(const std::u16string& text) const;
  int32_t AnsiStringComparison(const std::string& x) const;
  virtual int32_t ReverseWordComparison(const TStoredWord& w) const;
  void SetReverseWordBase(const TStoredWord& w);
  virtual int32_t WordLengthComparison(TQMBaseListObject* item) const;
  // Compare the entry at compare_ID_with.
  int32_t JoinedCountComparison(TQMBaseListObject* item) const;
  int32_t CategoryComparison(TQMBaseListObject* item) const;
  int32_t CategoryStringComparison(const std::u16string& key) const;
  // The category key CategoryComparison compares: text then colour number.
  std::u16string CategoryKeyOf(int32_t index) const;
  static void ReverseWordInPlace(TStoredWord& w);
  virtual void AdjustStopListWordLengths(TQMBaseListObject* /*AObject*/) {}
  virtual void ProgressPercent(int32_t /*percent*/) {}
  virtual void ProgressMessage(const std::u16string& /*text*/) {}
  virtual int32_t Cumulative_distinguisher() const { return 1; }
  virtual int32_t DoAFilenameSearchAndReplace(const std::u16string& /*search*/, const std::u16string& /*replace*/,
                                              bool /*within_path_only*/) {
    return 0;
  }
  virtual void DoPostJoinOrUnjoiningOperation() {}
  virtual void TellLemmasNoLongerJoined(int32_t /*index*/) {}
  virtual int32_t LemmaWordColumn() const { return -1; }

  // ---- Categories: an entry's annotation (text and colour) per column ---------
  // An index outside the list raises EDataModelError "trying to get data
  // index %d (Count = %d)".
  TStringColumnAndColourRec GetACategoryAndColour(int32_t index, int32_t col) const;
  TColor GetACategoryColour(int32_t index, int32_t col) const;
  std::u16string GetACategoryString(int32_t index, int32_t col) const;
  // The text immediately followed by the decimal colour number.
  std::u16string GetACategoryAndColourString(int32_t index, int32_t col) const;
  void SetACategoryAndColour(int32_t index, const TStringColumnAndColourRec& rec);
  // A colour is only given to a column the entry has no annotation for.
  void SetACategoryColour(int32_t index, int32_t col, TColor colour);
  void SetACategoryString(int32_t index, int32_t col, const std::u16string& text);
  // Empties the text and colour of the entry's annotation of col; an entry
  // without one is left as it is. Whether the entry had one to empty.
  bool ClearACategory(int32_t index, int32_t col);
  // How many entries had an annotation of col to empty.
  int32_t ClearCategories(int32_t col);
  // The grid's key that clears a category.
  static bool IsZeroChar(char16_t c) { return c == u'0'; }
  // Colours, in the list type's predefined Set column, every entry that
  // meets one or more pairs of condits (several colours mixed), leaving
  // colours already given; fills each pair's found and found_percent and
  // returns the number of pairs met over all entries (0 when stopped).
  virtual int32_t ColourCategorise(TColourCategoryRecArrayArray& condits);

  // ---- Computed columns -------------------------------------------------------
  // Adds a formula typed by the user; EParseError with the message to show
  // when it cannot be used.
  bool NewParseStringAdded(const std::u16string& input_string);
  // The value of formula n at row R (grid column c); 1 when there is no
  // formula n or it is faulty. EParseError "maths error" when it cannot be
  // computed.
  double GetParsedValue(int32_t n, int32_t R, int32_t c);

  // ---- Identity and character mode -------------------------------------------
  platform::list_type ListType() const { return fList_type; }
  virtual void ChangeListType(platform::list_type to_) { fList_type = to_; }
  int32_t Signature() const { return fSignature; }
  bool OperatingInUnicode() const { return fOperatingInUnicode; }
  virtual void SetUnicode(bool Value);
  void SetCodepageAndUnicode(bool is_Unicode, uint16_t codepg);
  // Converts every 8-bit word to UTF-16 with the list's code page.
  virtual void ConvertToUnicode();
  uint32_t LCID() const { return fLCID; }
  void SetLCID(uint32_t value);
  bool Modified() const { return fModified; }
  void SetModified(bool v) {
    fModified = v;
    if (v) ++fChangeCount;
  }
  // Grows with every change; caches of values derived from the entries
  // compare it.
  uint32_t ChangeCount() const { return fChangeCount; }
  bool ListBusy() const { return fListBusy; }
  void SetListBusy(bool v) { fListBusy = v; }
  int32_t VersionNumber() const { return StoredListInfo.VersionNumber(); }
  void SetVersionNumber(int32_t v) { StoredListInfo.SetVersionNumber(v); }
  const std::vector<int32_t>& ColumnSetnums() const { return fColumnSetnums; }
  TWordsAndTagsDisplayer& WordsAndTagsDisplayer() { return fWordsAndTagsDisplayer; }
  const TExtraFontList& MainExtraFontList() const { return fMainExtraFontList; }
  void SetMainExtraFontList(TExtraFontList fonts) { fMainExtraFontList = std::move(fonts); }

  // ---- Fields the tool lists and the other list operations share ------------
  uint16_t Codepage = 0;
  TWordCompareFunct comparefunct = nullptr;
  TComparePosFunct ComparePosFunct = nullptr;
  grid_alternatives BaseGridKind = 0;
  bool DoingClipboardOperation = false;
  int32_t OutputMode = 0;
  std::u16string decimal_places_string = u"00";
  bool ShowColumnTotals = false;
  // Column-total rows shown above the entries.
  int32_t ColumnTotalRows = 0;
  int32_t cloudDataCol = 1;
  int32_t nextWordCloudNum = 0;
  int32_t highest_frequency = 0;
  TOnNumericalDataEvent OnNumericalData;
  TOnGetCentreOfMainForm OnGetCentreOfMainForm;
  TParseFormulaHandler ParseFormulaHandler;
  TSortSettings SortSettings;
  TSortSettings LastSortSettings;
  std::vector<std::u16string> CustomSortStringList;
  std::function<int(std::u16string_view, std::u16string_view)> CustomCompareFunct;
  TQMBaseListSortCompare CompareWordsFunct;
  TQMBaseListFindWordPos FindWordPosFunct;
  bool comparing_case_sensitively = false;
  // The base values that compare routines test entries against.
  TStoredWord base_compare_pointer;
  TStoredWord base_compare_prefix_Pointer;
  TStoredWord base_compare_suffix_Pointer;
  std::u16string base_compare_widestring;
  int32_t base_compare_int = 0;
  float base_compare_float = 0;
  std::string base_compare_ansistring;
  TStoredWord freverse_word;
  // Sort state: the level being applied, the range last asked for, the
  // index of the base entry and of the entry being compared.
  TSortLevel FSortStage = 0;
  int32_t fSort_start = 0;
  int32_t fSort_Finish = 0;
  int32_t compare_ID_base = 0;
  int32_t compare_ID_with = 0;
  int32_t current_sort_column = 0;
  std::array<const TPrivateObj*, kSortLevels> fPrivateSortData{};
  int32_t lemma_entries_added = 0;
  int32_t MarcacoesExistentes = 0;
  TStoredListInfoHolder StoredListInfo;
  TUndoList UndoList;

protected:
  std::vector<std::unique_ptr<TQMBaseListObject>> CurrentList;

private:
  // Sorting (base_data_sort.cpp).
  void SortRangeAllLevels(int32_t start, int32_t finish);
  bool SortRangeAtLevel(int32_t a, int32_t b, TSortLevel level);
  bool SortRunsAtLevel(TSortLevel level, int32_t start, int32_t finish);
  const TQMBaseListSortCompare* LevelRoutine(TSortLevel level) const;
  void SetLevelBase(int32_t index, TSortLevel level);
  bool SameOnLevelsAbove(int32_t index, TSortLevel level);
  void QuickSortRange(int32_t lo, int32_t hi, const TQMBaseListSortCompare& routine);

  // Joins and zaps.
  using TEntrySet = std::unordered_set<const TQMBaseListObject*>;
  // The rows flagged as joined elsewhere.
  TEntrySet JoinedRows() const;
  // Every row of the list.
  TEntrySet RowEntries() const;
  int32_t RowOf(const TQMBaseListObject* entry) const;
  // Every form leaves the head and shows as an ordinary row again.
  void DetachJoined(TQMBaseListObject& head, const TEntrySet& joined_rows);
  // A form that a zap had taken out of the rows comes back as the last row.
  void BringBackAsRow(const TQMBaseListObject* form);
  // Joins as JoinListedEntries does, and records what each join did.
  bool JoinListedEntries(const platform::TQMLongintList& temp, TJoinRecord& record);
  // A record of joins under the entry at head_row, with its state now.
  TJoinRecord JoinRecordFor(int32_t head_row) const;
  // Join (head_row, source), adding what it did to record when it succeeds.
  bool JoinRecorded(int32_t head_row, TQMBaseListObject* source, TJoinRecord& record);
  bool UndoJoin(const TJoinRecord& record);
  void ForgetActions();
  bool RedoJoin(TJoinRecord& record);
  bool UndoAction(TUndoActionHolder& a);
  bool RedoAction(TUndoActionHolder& a);
  bool UnzapEntries(TZapHolderList& holder);
  bool RezapEntries(TZapHolderList& holder);
  void UndoSort(const TWorkBaseSortInfoRec& record);

  const TPrivateObj* PrivateOf(int32_t index) const;
  void FillEntryFeatures(drawgrid_data_rec& rec, int32_t i) const;
  void FillColumnTotalRow(drawgrid_data_rec& rec, int32_t row) const;
  void FillLeftmostColumn(drawgrid_data_rec& rec, int32_t ARow) const;
  bool IsSetColumn(int32_t column) const;

  int32_t FCapacity = 0;
  TQMBaseListObjectClass fEntriesClass;
  int32_t fSignature;
  platform::list_type fList_type;
  bool fOperatingInUnicode = false;
  uint32_t fLCID;
  bool fModified = false;
  uint32_t fChangeCount = 0;
  bool fListBusy = false;
  std::unique_ptr<TGridHeaderList> fGridHeadings;
  std::vector<int32_t> fColumnSetnums;
  TExtraFontList fMainExtraFontList;
  TWordsAndTagsDisplayer fWordsAndTagsDisplayer;
  int32_t fColumnBeingEdited = -1;
  bool fColumnTotalsComputed = false;
  int32_t fnearest_word_num = 0;
  std::unordered_map<const TQMBaseListObject*, std::unique_ptr<TQMBaseListObject>> fJoinedOnly;
};

}  // namespace qm::datamodel
