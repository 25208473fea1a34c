// The associates of one key-words database entry: the other entries key in
// some of the same texts, each with the texts they share and a strength of
// association. Every database entry owns one such list, and the database
// owns one more that the associates grid shows for the selected entry.
//
// Grid kind 13, list type 15. Columns: 0 row number, 1 the associated word,
// 2 strength, 3 shared texts, 4 shared texts as a whole percentage of the
// shown entry's texts, 5 category, 6 and above computed columns.
//
// An associate's part of the list stream: int32 the associated word's
// index, int32 shared texts, float32 strength, int32 n, then n int32 text
// numbers.
#pragma once

#include <array>
#include <cstdint>

#include "datamodel/base_list.h"
#include "keywords/entry_rows_list.h"
#include "keywords/kwdb_records.h"

namespace qm::keywords {
class TKWDBList;

class TKWDBAssociateEntry : public datamodel::TQMBaseListObject {
public:
  TKWDBAssociateEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TKWDBAssociateEntry(datamodel::TQMBaseDataClass* AParent, TKWDBAssociate_rec d);

  void ClearData() override { data = {}; }
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // Only a whole associate is kept: any short read gives false.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override;
  int32_t WordLength(bool /*use_Unicode*/) const override { return ThisListsMainWord().Length(); }

  // Shared in enough texts and strong enough for the database's settings.
  bool WorthyOfDisplay() const;

  TKWDBAssociate_rec data;

private:
  TKWDBList* Database() const;
};

class TKWDBAssociateList : public TKWEntryRowsList {
public:
  static constexpr datamodel::grid_alternatives kAssociatesGridKind = 13;
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kStrengthColumn = 2,
    kTextsColumn = 3,
    kTextsPercentColumn = 4,
    kCategoryColumn = 5,
  };

  // The database names the words; it outlives the list.
  explicit TKWDBAssociateList(TKWDBList* database);

  TKWDBList* Database() const { return fpatrao; }
  void SetDatabase(TKWDBList* database);
  TKWDBAssociateEntry* Entry(int32_t row) const;
  // Copies of a row's record; a row outside the list gives an empty one.
  TKWDBAssociate_rec AssociateData(int32_t ARow) const;
  TArray_of_integer RelevantFilenumbers(int32_t ARow) const;

  // ---- Sorting
  void SetSort(KWDB_associate_sort_system to_);
  KWDB_associate_sort_system CurrentSort() const { return fcurrentsort[0]; }
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  using TQMBaseList::Find_Word;
  int32_t Find_Word(const datamodel::TStoredWord& w) override;

  // ---- Display
  float NumericalData(int32_t ACol, int32_t ARow) override;
  // (associated word, shared texts, row + 1); past the last row an empty
  // datum.
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;

  // The entry whose associates the list shows (CopyAssociates fills it).
  TKWDB_entry_rec Base_KWDB_entry_rec;

protected:
  void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) override;

private:
  datamodel::TQMBaseListSortCompare RoutineFor(KWDB_associate_sort_system key);

  TKWDBList* fpatrao;  // not owned
  std::array<KWDB_associate_sort_system, datamodel::kSortLevels> fcurrentsort{};
};

}  // namespace qm::keywords
