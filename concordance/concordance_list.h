// TConcordanceList: the lines of a concordance, one TConcordanceEntry per
// line, with the lines-per-search-word limit, the numbers shown in its
// columns and the context a concordance file is read in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "concordance/concordance_entry.h"
#include "concordance/filename_list.h"
#include "datamodel/base_list.h"
#include "platform/toolhub/records.h"

namespace qm::concordance {

// What a concordance file says about its search words; lines read from it
// take their tag flags from here.
struct TConcFileReadContext {
  uint8_t ConcFileSettingsFormat = 3;
  bool SearchWordsTagMarked = true;
  std::vector<bool> TagInSearchWordFlags;  // one per search word
};

class TConcordanceList final : public datamodel::TQMBaseList {
public:
  static constexpr std::size_t kSpareColoursSize = 192;
  static constexpr std::size_t kOldSpareColoursSize = 144;  // lists of version 10 or less
  static constexpr int32_t kMinimumVersion = 22;

  // settings and filenames belong to the holder, which outlives its lists.
  TConcordanceList(const platform::TConcSettingsRec32& settings, const TConcordFilenamelist& filenames,
                   int32_t ASignature, platform::list_type ListType, datamodel::grid_alternatives AGridKind,
                   uint16_t codepg, uint32_t anLCID);

  int32_t Add(std::unique_ptr<datamodel::TQMBaseListObject> AObject) override;
  int32_t Cumulative_distinguisher() const override { return -1; }
  float NumericalData(int32_t ACol, int32_t ARow) override;
  int32_t SaveAsCharacters() const override;
  // The list stream (version 22 at least) and the colour block. Lines read
  // without their per cent get it from their text's word count.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // The line count has reached wanted lines for every search word sought.
  // Done in 64-bit so that a limit of 0x7FFFFFFF is never reached early.
  bool EnoughHitsFound(int32_t wanted) const;
  // The record of row ARow (kept as the last line read).
  const TConcordEntryRec& ConcordData(int32_t ARow);
  TConcordanceEntry* Line(int32_t index) const;
  void ClearHighlightCollocFreqs();
  void ChangeTagColours(const TextTagArray& new_arr);

  // Lines of search word sw added so far (0 outside the counters).
  int32_t LinesOfSearchWord(int32_t sw) const;
  void IncLinesOfSearchWord(int32_t sw);
  void SetSearchWordCount(int32_t n);

  const platform::TConcSettingsRec32& Settings() const { return fSettings; }
  const TConcordFilenamelist& Filenames() const { return fFilenames; }

  int32_t fsearch_words_to_seek = 1;
  int32_t fFattest_hit = 0;
  bool fHasTagFileData = false;
  bool sw_limit_reached = false;
  std::array<uint8_t, kSpareColoursSize> fSpare_colours{};
  TConcordEntryRec last_ConcordEntryRec;
  TConcFileReadContext FileReadContext;

private:
  void RecomputePercentages();

  const platform::TConcSettingsRec32& fSettings;
  const TConcordFilenamelist& fFilenames;
  std::vector<int32_t> sws_found_counter;
};

}  // namespace qm::concordance
