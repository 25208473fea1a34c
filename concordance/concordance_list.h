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
#include "concordance/line_display.h"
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

class T_WholeConcordHolder;

// The word to highlight in every line and count (sort type 28): w at sort
// position span_pos (101: any position within the collocation extents,
// only those left or right of the hit when asked).
struct TConcordanceHighlightRec {
  static constexpr uint8_t kAnyPosition = 101;
  bool active = false;
  bool only_left = false;
  bool only_right = false;
  int32_t sw_number = 0;
  std::u16string w;
  uint8_t span_pos = kAnyPosition;
};

// Settings byte: the hits of all lines aligned in one column.
inline constexpr std::size_t kAlignHitsOffset = 1733;

// The sort position of the word that sort types 0..10 compare: the search
// word, then five words to the left and five to the right of it.
int32_t SortSpanFromSort(uint8_t type);

class TConcordanceList final : public datamodel::TQMBaseList {
public:
  static constexpr std::size_t kSpareColoursSize = 192;
  static constexpr std::size_t kOldSpareColoursSize = 144;  // lists of version 10 or less
  static constexpr int32_t kMinimumVersion = 22;
  static constexpr uint8_t kFileNameSort = 13;
  static constexpr uint8_t kWordNumberSort = 18;
  static constexpr uint8_t kNoSort = 30;
  static constexpr int32_t kRereadLimit = 5000;
  static constexpr int32_t kRereadExtra = 2000;

  // settings and filenames belong to the holder, which outlives its lists.
  TConcordanceList(platform::TConcSettingsRec32& settings, TConcordFilenamelist& filenames,
                   int32_t ASignature, platform::list_type ListType, datamodel::grid_alternatives AGridKind,
                   uint16_t codepg, uint32_t anLCID);

  int32_t Add(std::unique_ptr<datamodel::TQMBaseListObject> AObject) override;
  int32_t Cumulative_distinguisher() const override { return -1; }
  // Leaves ShowAsPercent telling whether the number is a per cent and, for
  // a position in a unit or in the text, raw_single the position itself.
  float NumericalData(int32_t ACol, int32_t ARow) override;
  int32_t SaveAsCharacters() const override;
  // The list stream (version 22 at least) and the colour block. Lines read
  // without their per cent get it from their text's word count.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // Takes every line of Another, marked as of no text and no search word
  // until the holder renumbers them.
  bool MergeWith(datamodel::TQMBaseList& Another) override;
  // The line count has reached wanted lines for every search word sought.
  // Done in 64-bit so that a limit of 0x7FFFFFFF is never reached early.
  bool EnoughHitsFound(int32_t wanted) const;
  // The record of row ARow (kept as the last line read). With
  // re_reading_from_source, a line of fewer than kRereadLimit characters is
  // first rebuilt from its source text with kRereadExtra more characters
  // (the result says so; the stored line keeps its own count). A text no
  // longer there leaves the line as it was and its row is marked moved.
  const TConcordEntryRec& ConcordData(int32_t ARow, bool re_reading_from_source = false);
  TConcordanceEntry* Line(int32_t index) const;
  void ClearHighlightCollocFreqs();
  // Some line has no list of the words around it, so the average word
  // frequency of a line cannot be known for every line.
  bool AnyUnknownAverageWordFrequency() const;
  void ClearHighlightRec() { HighlightRec = {}; }
  // The number of word positions of the line holding the highlighted word,
  // each entered in the line's highlight set; counted once per line until
  // the counts are cleared.
  int32_t CountHighlightMatches(const TConcordanceEntry& line) const;
  // The mean rank, in the holder's reference word list, of the line's
  // words that do not start with a capital (a word the list lacks ranks
  // after all of its words); 1 without a reference list.
  int32_t MeanWordRankOfLine(const TConcordanceEntry& line) const;

  // ---- Display (concordance_display.cpp).
  // Column 1 the line built for display (its runs kept as the last line's),
  // 2 and 16 on its categories, 3 the tag context, 13 the file name (unless
  // the hits are aligned), 14 the text's date; numeric columns their number,
  // positions in a unit or the text as per cents.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  // Row's line as the grid or a text export shows it: with the sort levels'
  // words and the highlighted word marked; for text output with markers
  // and the hit centred.
  TDisplayLine DisplayLine(int32_t row, bool textOnly);
  const TSortAndTagMergedList& SortAndTagPosList() const { return fLastDisplayLine.spans; }
  void ChangeTagColours(const TextTagArray& new_arr);

  // ---- Sorts (concordance_sorts.cpp). A sort type per level (settings
  // 1745..1747): 0..10 the word at a sort position, 11 the first context
  // word, 12 the category, 13 the file name (then the word number), 14 the
  // text's date, 15 the tag context, 16 its distance, 17 the per cent, 18
  // the word number, 19..26 the unit numbers and positions in them, 29 the
  // line; other types sort nothing.
  void DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) override;
  void CompleteResort(uint32_t newLCID, uint8_t how, int32_t ACol, int32_t start, int32_t finish, bool with_undo);
  void CompleteResort(int32_t ACol, bool with_undo);
  void SetCurrentMainSort(uint8_t value);
  uint8_t GetCurrentMainSort() const { return fSettings.SortType(0); }
  void Set2Sorts(uint8_t one, uint8_t two);
  void Set3Sorts(uint8_t one, uint8_t two, uint8_t three);
  // Ascending for types below 12 and for 28 and 29.
  void SetSortAscendingFlags();
  void SetBase(datamodel::TQMBaseListObject* P, datamodel::TSortLevel SortStage) override;

  // Lines of search word sw added so far (0 outside the counters).
  int32_t LinesOfSearchWord(int32_t sw) const;
  void IncLinesOfSearchWord(int32_t sw);
  void SetSearchWordCount(int32_t n);

  const platform::TConcSettingsRec32& Settings() const { return fSettings; }
  const TConcordFilenamelist& Filenames() const { return fFilenames; }

  T_WholeConcordHolder* fpatrao = nullptr;  // the owning holder; none for a list on its own
  std::array<bool, 2> fAtFileEdge{};        // the last re-read window touched the text's start / end
  int32_t fsearch_words_to_seek = 1;
  int32_t fFattest_hit = 0;
  bool fHasTagFileData = false;
  bool sw_limit_reached = false;
  std::array<uint8_t, kSpareColoursSize> fSpare_colours{};
  TConcordEntryRec last_ConcordEntryRec;
  TConcFileReadContext FileReadContext;
  TConcordanceHighlightRec HighlightRec;
  TOnlyWithinTags tag_string_only;  // the pair of tags a line may be shown only within

private:
  // A numeric cell: per cents (ShowAsPercent after NumericalData) are
  // marked, coloured and keep their raw count.
  void ShowNumber(datamodel::drawgrid_data_rec& rec, float value) const;

  // Finds compare the whole line (list_finds.cpp).
  void InstallFinds();
  // The value of a line that a sort level compares.
  struct TSortKey {
    std::u16string text;
    double number = 0;
  };

  void RecomputePercentages();
  void AssignSortComparer(uint8_t type, datamodel::TSortLevel level, datamodel::TSortSettings& settings);
  TSortKey SortKeyOf(const TConcordanceEntry& line, uint8_t type) const;

  std::array<TSortKey, datamodel::kSortLevels> fSortBases;
  std::array<uint32_t, datamodel::kSortLevels> fSpecialCmpFlags{};

  bool RereadFromSource(TConcordanceEntry& line, int32_t characters);

  platform::TConcSettingsRec32& fSettings;
  TConcordFilenamelist& fFilenames;
  std::vector<int32_t> sws_found_counter;
  TDisplayLine fLastDisplayLine;
};

}  // namespace qm::concordance
