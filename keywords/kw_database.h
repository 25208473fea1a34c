// TKWDBList: a key-words database. It gathers the key words of many texts:
// every word key (keyness 0 or more) in at least a minimum number of them
// becomes an entry with the texts it is key in, its frequency in each and
// their sum. Each entry then gets its associates (the other entries key in
// some of the same texts, with a strength by the statistic the settings
// choose) and its related clusters (later entries that hold its word as a
// whole word). Built once per list: BeganTheDatabase, AddToDatabase per
// text, FinishedTheDatabase.
//
// Grid kind 12, list type 2, always UTF-16. Columns: 0 row number, 1 word,
// 2 texts, 3 texts as a percentage of the database's texts, 4 overall
// frequency, 5 associates, 6 related clusters (when found) or the first
// associates worthy of display, 7 category, 8 and above computed columns.
//
// Its stream (kw_database_stream.cpp): one byte (the level-0 sort key),
// the 68-byte settings block, the list stream (version 12 or more), the
// statistics list, then BaseWords. An entry's part of the list stream:
// int32 word index, int32 texts, int32 overall frequency, the text numbers,
// the related clusters (from version 11), the frequencies (from version
// 12), then its associate list's stream.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/base_list.h"
#include "datamodel/stats_list.h"
#include "keywords/associates_list.h"
#include "keywords/entry_rows_list.h"
#include "keywords/kwdb_records.h"
#include "keywords/kwdb_string_lists.h"
#include "platform/toolhub/records.h"

namespace qm::datamodel {
class TQuillmarkholder;
}

namespace qm::keywords {

// The bytes of an int32 field of a database stream.
inline constexpr int64_t kIntBytes = 4;

class TKeyWordList;

class TKWDBTree;

class TKWDBEntry : public datamodel::TQMBaseListObject {
public:
  TKWDBEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  ~TKWDBEntry() override;

  void ClearData() override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // A failed read leaves the entry unusable; the list stream drops it.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override;
  int32_t WordLength(bool /*use_Unicode*/) const override { return ThisListsMainWord().Length(); }

  std::u16string Word() const { return ThisListsMainWord().Wide(); }
  TKWDBAssociateList& associates() const { return *fAssociates; }

  TKWDB_entry_rec data;

private:
  TKWDBList* Database() const;

  std::unique_ptr<TKWDBAssociateList> fAssociates;
};

// Grid kind 15, list type 16; made with the database and never filled.
class TKWDBClumpsList : public datamodel::TQMBaseList {
public:
  TKWDBClumpsList(int32_t signature, uint32_t lcid);
};

class TKWDBList : public TKWEntryRowsList {
public:
  static constexpr datamodel::grid_alternatives kDatabaseGridKind = 12;
  // Saves raise the list's version to at least this.
  static constexpr int32_t kMinimumDatabaseVersion = 12;
  // Settings tag that loads the whole block from the shared settings.
  static constexpr int32_t kWholeSettingsTag = 233;
  // The related-clusters column shows at most this many associates.
  static constexpr int32_t kAssociatesShown = 8;
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kTextsColumn = 2,
    kTextsPercentColumn = 3,
    kOverallFreqColumn = 4,
    kAssociatesColumn = 5,
    kRelatedColumn = 6,
    kCategoryColumn = 7,
  };

  // patrao gives the language; AStatsList (not owned) gets a row per text
  // taken in. Either may be null.
  TKWDBList(datamodel::TQuillmarkholder* patrao, datamodel::TQMStatsList* AStatsList);
  ~TKWDBList() override;

  TKWDBEntry* Entry(int32_t row) const;
  std::u16string WordOfRow(int32_t row) const;
  // A copy of a row's record; an empty one outside the list.
  TKWDB_entry_rec KWDBData(int32_t ARow) const;
  TKWDBAssociateList& Associates() const { return *fAssociatesList; }
  TKWDBClumpsList& ClumpsList() const { return *fClumpsList; }
  datamodel::TQMStatsList* StatsFileList() const { return fStatsFileList; }
  void SetStatsFileList(datamodel::TQMStatsList* stats) { fStatsFileList = stats; }
  datamodel::TQuillmarkholder* Patrao() const { return fpatrao; }
  const TLanguageStringlist& Words() const { return BaseWords; }

  // ---- Settings: tag 233 loads the whole block; every tag then takes the
  // minimum shared texts and minimum strength of associates.
  void UpdateSettingsFromTextbuf(int32_t aTag);
  const platform::TKWDBSettingsRec& Settings() const { return fSettings; }
  platform::TKWDBSettingsRec& Settings() { return fSettings; }

  // ---- Building (kw_database_build.cpp)
  bool BeganTheDatabase();
  // Takes the key words of one more text; the caller's list is not changed.
  bool AddToDatabase(const TKeyWordList& AList);
  // False when no word reached the minimum number of texts or there are no
  // texts; associates are then not computed.
  bool FinishedTheDatabase(int32_t total_texts);

  // ---- Associates and related clusters (kw_database_associates.cpp)
  void ComputeAssociates(int32_t total_texts);
  void ComputeRelatedClusters();
  // Fills the shown associates list for entry n; their number, or -1 for
  // an n outside the list.
  int32_t CopyAssociates(int32_t n);

  // ---- Merging (kw_database_merge.cpp). The statistics list must already
  // hold Another's texts after this database's. A stop before the merge is
  // complete leaves both databases as they were.
  bool MergeWith(datamodel::TQMBaseList& Another) override;

  // ---- Sorting (kw_database_sort.cpp)
  void SetSort(keyword_database_sort_system to_);
  keyword_database_sort_system CurrentSortAt(datamodel::TSortLevel level) const;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void EnsureAlphabeticalAscendingSort() override;
  using TQMBaseList::Find_Word;
  int32_t Find_Word(const datamodel::TStoredWord& w) override;
  // Sorts every entry by key, descending, rows of equal key by word.
  void SortDescendingBy(keyword_database_sort_system key);

  // ---- Display (kw_database_display.cpp)
  float NumericalData(int32_t ACol, int32_t ARow) override;
  // (word, overall frequency, row + 1); past the last row an empty datum.
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;
  // What column 6 shows for a row.
  std::u16string RelatedOrAssociatesText(int32_t row) const;
  // Renames the word of BaseWords index i (edits of either grid's word).
  void RenameWord(int32_t i, const std::u16string& word);

  // ---- Stream and text export (kw_database_stream.cpp,
  // kw_database_export.cpp)
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;
  // UTF-16 text: texts, words, occurrences, the texts-by-words matrix and
  // three k-means clusters of the texts (skipped, with a line saying so,
  // below three texts). False when stopped or not written.
  bool ExportAsText(const std::string& fname);

  // Related clusters counted while a stream is read.
  void AddReadRelatedClusters(int32_t n) { fRelatedClustersRead += n; }

protected:
  void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) override;

private:
  friend class TKWDBTree;

  datamodel::TQMBaseListSortCompare RoutineFor(keyword_database_sort_system key);
  void ComputeAssociateMatchesIn(TKWDBEntry& A, TKWDBEntry& B);
  float AssociationStrength(int32_t nA, int32_t nB, int32_t shared) const;
  // The entry made from one finished tree node.
  void AddEntryFromTree(const std::u16string& word, int32_t n_files, int32_t overall_freq,
                        const TArray_of_integer& file_numbers, const TArray_of_integer& frequencies);
  bool AllWordNumbersValid() const;

  std::unique_ptr<TKWDBTree> TreeList;
  platform::TKWDBSettingsRec fSettings;
  std::array<keyword_database_sort_system, datamodel::kSortLevels> fcurrentsort{};
  datamodel::TQuillmarkholder* fpatrao;          // not owned
  datamodel::TQMStatsList* fStatsFileList;       // not owned
  std::unique_ptr<TKWDBClumpsList> fClumpsList;
  std::unique_ptr<TKWDBAssociateList> fAssociatesList;
  TLanguageStringlist BaseWords;
  int32_t fRelatedClustersRead = 0;
};

}  // namespace qm::keywords
