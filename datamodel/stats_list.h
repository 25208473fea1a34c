// TQMStatsList: the statistics of the texts a word list was made from, one
// TStatsEntry per text and an overall record for the whole set. Shown in a
// statistics grid (one overall row above the texts when there are two or
// more), sorted by any of 77 statistics, merged when word lists merge, and
// saved inside word-list and key-word files or on its own as the statistics
// file: the 57-byte header, then the list stream.
//
// The list stream: the base list stream (version at least 11), the 328
// bytes of the overall record, int32 folder count, each folder as a
// counted string, then the overall caption as a counted string.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/base_list.h"
#include "datamodel/holder_links.h"
#include "datamodel/stats_entry.h"
#include "datamodel/stats_record.h"

namespace qm::datamodel {

using TStatsWordLengths = std::array<int32_t, one_text_stats_rec::kWordLengths>;
// Adds a text to a set of chosen texts unless it is there; false on failure.
using TAddChosenTextIfNotInAlready = std::function<bool(const TChosenTextDetails& d, const std::string& folder)>;

class TQMStatsList : public TQMBaseList {
public:
  static constexpr grid_alternatives kStatsGridKind = 8;
  static constexpr grid_alternatives kFileNamesGridKind = 9;
  static constexpr int32_t kMinimumListVersion = 11;

  explicit TQMStatsList(TQMBaseListObjectClass TheEntriesClass = EntriesClassOf<TStatsEntry>(),
                        int32_t signature = 0);

  // ---- Sorting and finding ------------------------------------------------------
  void SetSort(stats_sort_system to_);
  void SetSortToFNameSort() { SetSort(stats_filename); }
  void SetBase(TQMBaseListObject* P, TSortLevel SortStage) override;
  // Both find by the full file name (ignoring ASCII case); Find_PosWord
  // needs no override.
  using TQMBaseList::Find_Word;
  int32_t Find_Word(const TStoredWord& w) override;

  // ---- Rows ---------------------------------------------------------------------------
  // The record of data row ARow: the overall record on the overall row,
  // else the entry's. False (rec unchanged) for a row outside the list.
  bool StatsData(int32_t ACol, int32_t ARow, one_text_stats_rec& rec) const;
  // One overall row above the texts when there are two or more.
  int32_t OverallCount() const override { return Count() >= 2 ? 1 : 0; }
  float NumericalData(int32_t /*ACol*/, int32_t /*ARow*/) override { return 0; }
  drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, grid_alternatives aGridKind,
                                    bool textOnly) override;
  TStatsEntry* Entry(int32_t index) const;
  std::u16string FullFileName(int32_t index) const;
  // The row's full file name; empty for an index outside the list.
  TStatsFilenameRec GetStatsFilename(int32_t index) const;
  // The folder's line, appended when absent.
  int32_t FolderIndexOf(const std::u16string& folder);
  void ClearFolders() { folderlist.clear(); }

  // ---- The overall record -------------------------------------------------------------
  void ComputeTotalWordStats();
  void SetOverallEntries(int32_t n) { Overall_stats.types = n; }
  void SetStopListInfo(int32_t types, int32_t tokens, const TStatsWordLengths& lengths);
  // Adds Another's texts that this list lacks and merges the overall
  // records; EntriesCount becomes the overall number of types.
  bool MergeWith(const TQMStatsList& Another, int32_t EntriesCount, int16_t tokenlimit,
                 int16_t another_tokenlimit);

  // ---- The texts on disk (stats_list_files.cpp) --------------------------------------
  // Sets each entry's exists flag; returns how many texts exist.
  int32_t FilesStillExisting();
  int32_t DoAFilenameSearchAndReplace(const std::u16string& search, const std::u16string& replace,
                                      bool within_path_only) override;
  bool BuildQMFileDetails(const TAddChosenTextIfNotInAlready& AddIfNotInAlready) const;
  // Writes the statistics as tab-separated text in the system's 8-bit code
  // page: the overall record (unless there is only one text), then each
  // text, one line for each statistic whose heading (headings[key]) is not
  // empty. False when no line was made or the file cannot be written.
  bool SaveToTextFile(const std::string& filename, const std::vector<std::u16string>& headings);

  // ---- Streams and the statistics file ------------------------------------------------
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;
  // Saved through a temporary file renamed over fname once complete.
  bool SaveToFile(const std::string& fname);
  bool ReadFromFile(const std::string& fname);

  stats_sort_system sort_system = stats_filename;
  std::vector<std::u16string> folderlist;
  one_text_stats_rec Overall_stats;

private:
  int32_t StatsFilenameComparison(TQMBaseListObject* Item) const;
  int32_t StatsValueComparison(TQMBaseListObject* Item) const;
  int32_t StatsWordLengthComparison(TQMBaseListObject* Item) const;
  int32_t StatsFilenamePosComparison(TQMBaseListObject* Item, bool at_start, bool at_end, bool is_number) const;
};

}  // namespace qm::datamodel
