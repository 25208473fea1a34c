// Links between key words: two key words are linked when a hit of one lies
// within the link span (a minimum and a maximum distance in running words)
// of a hit of the other. TKWLinkList holds one row per key word with its
// partners, strongest first; ComputeAllLinks finds them from the plot rows,
// together with the link clusters and each plot row's count of links.
//
// A partner is the row of the plot list its key word was in when the links
// were computed, so the partners shown and sorted are the plot rows' words
// even where the hits limit left plot rows out. The plot rows keep that
// number (their partner number) when they are sorted later, and a saved
// link row names the rows its plot list is saved in.
//
// The link list is a UTF-16 list of list type 18 in grid kind 17: column 0
// row number, 1 key word, 2 number of partners, 3 hits, 4 the partners'
// words, 5 and above sets and computed columns.
//
// Row block in list streams: int32 -|hits| (negative: strengths follow),
// the key word (a counted word), int32 n, then n int32 partners and n int32
// strengths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keywords/kw_plot_list.h"
#include "keywords/link_cluster_list.h"
#include "keywords/link_cluster_sorting.h"
#include "platform/toolhub/records.h"

namespace qm::keywords {

// Where the link settings (six int32 values) lie in the key-word settings.
inline constexpr std::size_t kLinkSettingsOffset = 1060;

enum keyword_link_sort_system : uint8_t {
  kwlink_KW = 0,
  kwlink_hits = 1,
  kwlink_nLinks = 2,
  kwlink_first_word = 3,
  kwlink_customsort = 4,
  kwlink_category = 5,
};

struct TKWLink_entry_rec {
  int32_t hits = 0;
  datamodel::TStoredWord w;
  std::vector<int32_t> integer_links;      // partners' plot-row partner numbers, strongest first
  std::vector<int32_t> integer_strengths;  // co-occurrences with each partner
};

class TKWLinkEntry final : public datamodel::TQMBaseListObject {
public:
  TKWLinkEntry(datamodel::TQMBaseDataClass* AParent, bool using_Unicode);
  TKWLinkEntry(datamodel::TQMBaseDataClass* AParent, TKWLink_entry_rec d, bool using_Unicode);

  void ClearData() override;
  void ConvertToUnicode(uint32_t cp) override;
  float GetAValueAsSingle(int32_t RowNum, int32_t ColNum) const override;
  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override;
  void SetAWordAsString(int32_t RowNum, int32_t ColNum, const std::u16string& Value, bool use_Unicode) override;
  // Only a whole row is kept: a short read or a count beyond the stream
  // gives false.
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  const datamodel::TStoredWord& ThisListsMainWord() const override { return data.w; }
  int32_t WordLength(bool) const override { return data.w.Length(); }

  TKWLink_entry_rec data;
};

class TKWLinkList final : public TKWWordKeyedList {
public:
  static constexpr datamodel::grid_alternatives kLinkGridKind = 17;
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kPartnersColumn = 2,
    kHitsColumn = 3,
    kPartnerWordsColumn = 4,
    kFirstExtraColumn = 5,
  };

  // The links are found among the rows of plots, which outlives the list.
  TKWLinkList(int32_t signature, uint16_t codepage, uint32_t lcid, TKWPlotList& plots);
  ~TKWLinkList() override;

  TKWLinkEntry* Entry(int32_t index) const;
  // A copy of the row's record; empty outside the list.
  TKWLink_entry_rec LinkData(int32_t row) const;
  TKWPlotList& Plots() const { return fPlots; }
  // The key word of a partner: the word of the plot row with that number.
  std::u16string PartnerWord(int32_t partner) const;

  void BeforeSort() override;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void SetSort(keyword_link_sort_system key);
  float NumericalData(int32_t ACol, int32_t ARow) override;

  std::array<keyword_link_sort_system, datamodel::kSortLevels> fcurrentsort{kwlink_KW, kwlink_KW, kwlink_KW};
  bool links_limit_reached = false;

protected:
  const datamodel::TStoredWord& KeyWordOf(datamodel::TQMBaseListObject* item) const override;
  void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) override;

private:
  datamodel::TQMBaseListSortCompare RoutineFor(keyword_link_sort_system key);
  std::u16string StrongestPartnerWord(const TKWLinkEntry& row) const;

  TKWPlotList& fPlots;
};

// Finds the links and link clusters of the plot rows of plots into links
// and clusters, with the link settings of the shared key-word settings
// (copied into settings), and counts each plot row's links. When the plots
// were not computed or a list is busy, both lists are left empty and the
// result is still true: there was nothing to link.
bool ComputeAllLinks(TKWPlotList& plots, TKWLinkList& links, TKWClusterList& clusters,
                     platform::QM_keywords_settings_type32& settings);

}  // namespace qm::keywords
