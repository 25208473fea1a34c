// The link clusters of a key-words run: each distinct phrase of two key
// words at a given distance ("alpha [.] beta": beta two words after alpha)
// with how often it occurs. A UTF-16 list of list type 24 in grid kind 14:
// column 0 row number, 1 the phrase, 2 frequency, 3 and above sets and
// computed columns.
//
// Row block in list streams: the phrase (counted UTF-16 string), int32
// frequency.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "keywords/link_cluster_sorting.h"

namespace qm::keywords {

enum keyword_cluster_sort_system : uint8_t {
  kwcluster_cluster = 0,
  kwcluster_freq = 1,
  kwcluster_customsort = 2,
  kwcluster_category = 3,
};

struct TKWLinkClusterRec {
  std::u16string cluster;
  int32_t freq = 0;
};

class TKWLinkClusterEntry final : public datamodel::TQMBaseListObject {
public:
  TKWLinkClusterEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TKWLinkClusterEntry(datamodel::TQMBaseDataClass* AParent, TKWLinkClusterRec d, bool using_Unicode);

  void ClearData() override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return fMainWord; }
  int32_t WordLength(bool) const override { return static_cast<int32_t>(data.cluster.size()); }

  const TKWLinkClusterRec& Data() const { return data; }
  void SetData(TKWLinkClusterRec d);

private:
  TKWLinkClusterRec data;
  datamodel::TStoredWord fMainWord;  // the phrase, for finds and sorts
};

class TKWClusterList final : public TKWWordKeyedList {
public:
  static constexpr datamodel::grid_alternatives kClusterGridKind = 14;
  enum TColumn : int32_t { kRowColumn = 0, kPhraseColumn = 1, kFreqColumn = 2, kFirstExtraColumn = 3 };

  TKWClusterList(int32_t signature, uint16_t codepage, uint32_t lcid);
  ~TKWClusterList() override;

  TKWLinkClusterEntry* Entry(int32_t index) const;
  // A copy of the row's record; empty outside the list.
  TKWLinkClusterRec ClusterData(int32_t row) const;

  void BeforeSort() override;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void EnsureAlphabeticalAscendingSort() override;
  void SetSort(keyword_cluster_sort_system key);
  float NumericalData(int32_t ACol, int32_t ARow) override;

  std::array<keyword_cluster_sort_system, datamodel::kSortLevels> fcurrentsort{kwcluster_freq, kwcluster_cluster,
                                                                               kwcluster_cluster};

protected:
  const datamodel::TStoredWord& KeyWordOf(datamodel::TQMBaseListObject* item) const override;
  void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) override;

private:
  datamodel::TQMBaseListSortCompare RoutineFor(keyword_cluster_sort_system key);
};

// chunk1, the gap, chunk2: one space for words next to each other, else
// " [", a full stop per word between them, "] ".
std::u16string ClusterFormattedByDistance(const std::u16string& chunk1, const std::u16string& chunk2,
                                          int32_t distance);
// The phrase in search-word form: each full stop of the gap becomes " * ".
std::u16string ClusterAsConcordanceSW(const std::u16string& cluster);

}  // namespace qm::keywords
