// The lists a concordance derives from its lines: collocates, dispersion
// plot, patterns, clusters and timeline. Here are their rows' data, their
// lists with the list types and grid kinds the holder gives them, and the
// spans the line builder reads from the collocate list; what fills them is
// computed elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "concordance/conc_plot_list.h"
#include "datamodel/base_list.h"
#include "datamodel/plot_data.h"
#include "platform/maths/association.h"
#include "platform/toolhub/records.h"

namespace qm::concordance {

// A row of a derived list; its stream block is in derived_row_blocks.cpp.
// Rows hold their words as UTF-16; a list in 8-bit mode writes them in its
// code page.
class TDerivedRow : public datamodel::TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;
};

// ---- Collocates ------------------------------------------------------------------

struct TCollocateEntryRec32 {
  static constexpr float kNoScore = -8.5E+37f;

  float score = kNoScore;
  int32_t highest = 0;
  int32_t total = 0;
  int32_t left_total = 0;
  int32_t right_total = 0;
  int32_t texts = 0;
  int32_t sw_number = 0;  // -2 merged search words, -99 the lemmatised search word
  std::vector<int32_t> freqs;  // one per span position, left edge first
  std::u16string collocate;
  std::u16string prefix;
  std::u16string suffix;
  std::u16string search_word;
  int32_t lemma_total = 0;
  int32_t lemma_left = 0;
  int32_t lemma_right = 0;
  int32_t lemma_texts = 0;
  int32_t lemma_highest = 0;
  std::vector<int32_t> lemma_freqs;
  bool lemmatised = false;
  // The scores of all six measures, in the measures' order, while a
  // collocate script scores them; never saved.
  std::optional<std::array<float, platform::kMutualInfoProcCount>> scores;

  bool operator==(const TCollocateEntryRec32&) const = default;
};

class TCollocateEntry final : public TDerivedRow {
public:
  using TDerivedRow::TDerivedRow;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  TCollocateEntryRec32 data;

private:
  // Rows of lists of version 10 and below: what follows the frequencies
  // depends on the settings format byte of the file being read.
  bool ReadOldCollocateEntry(platform::TStream& Stream, bool use_Unicode);
};

// Left and right sort positions around 50 (the low and high byte of a
// collocation span pair).
struct TSpanPositions {
  uint8_t left = 50;
  uint8_t right = 50;
};

enum class TCollocateSort : uint8_t {
  col_word = 0,
  col_word_sensitive = 1,
  col_search_word = 2,
  col_association = 3,
  col_category = 4,
  col_texts = 5,
  col_total = 6,
  col_total_left = 7,
  col_total_right = 8,
  col_freq = 9,
  col_customsort = 10,
  col_reverse_alphabetical = 11,
  col_word_length = 12,
};

class TCollocateList final : public datamodel::TQMBaseList {
public:
  TCollocateList(platform::TConcSettingsRec32& settings, int32_t ASignature, uint16_t codepg, uint32_t anLCID);

  // The collocation span and the context and exclusion spans, from the
  // holder's settings.
  bool ComputeLeftAndRightSpan();

  // Lemmas (collocate_lemmas.cpp): the forms of the lemma list are joined
  // under their heads, and each head's lemma values sum its own and its
  // forms' values; the holder's lemma flag is on while any row has forms.
  void CheckLemmas(bool adjusting_frequencies_and_zapping) override;
  void DoPostJoinOrUnjoiningOperation() override;
  // "head -> form1,form2" for each row with forms.
  std::vector<std::u16string> LemmaListFromThisList() override;

  // Cells (collocate_cells.cpp): the collocate with its prefix and suffix,
  // the search word, the category, and the numbers, which are the lemma
  // values for rows whose lemma values are in force.
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;
  // Whether the row's lemma values stand for it: the holder's lemma flag
  // is on and forms are joined under the row.
  bool ShowsLemmaValues(const TCollocateEntryRec32& d) const;
  // The holder's search words joined by "/", for rows of merged search
  // words.
  std::function<std::u16string()> AllSearchWords;
  // The settings format byte of the concordance file being read (or last
  // written): rows of old lists are laid out by it.
  uint8_t FileSettingsFormat() const { return fSettings.FormatByte(); }
  // Lists of versions before this one carry no search word in their rows.
  static constexpr int32_t kFirstSearchWordStringVersion = 12;
  // Rows read from such a list take the typed text of their search word.
  void NameSearchWords(const std::function<std::u16string(int32_t sw_number)>& typed_text);

  TSpanPositions spans;
  TSpanPositions context_span;
  TSpanPositions exclusion_span;

  // Sorts (collocate_sorts.cpp). Values of texts and totals are the lemma
  // values for rows with forms while the holder's lemma flag is on. Keying
  // level 0 clears the other levels first. False for a level beyond the
  // last.
  bool SetSortKey(datamodel::TSortLevel level, TCollocateSort key);
  TCollocateSort GetSortKey(datamodel::TSortLevel level) const;
  // With a custom alphabet, levels keyed by the collocate sort by it.
  void BeforeSort() override;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  void EnsureAlphabeticalAscendingSort() override;
  int32_t Cumulative_distinguisher() const override { return -1; }

  // The next row for a word cloud: the collocate weighted by the cloud
  // column (the association times 40); a zeroed datum past the last row.
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;

  // Whether a Set column is among the headings (its help topic tells it).
  void RefreshSetColumnFlag();
  bool has_set_column = false;

  int32_t CurrentCollocFreqnum = 0;  // the position index the frequency key compares

private:
  // Finds compare the collocate (list_finds.cpp).
  void InstallFinds();
  void JoinFormsUnderHeadword(std::u16string_view form, std::u16string_view head);

  // Installs the compare of key on level, leaving the other levels alone.
  void InstallSortKey(datamodel::TSortLevel level, TCollocateSort key);
  // The collocate as the custom alphabet orders it.
  std::u16string CustomSortKey(const std::u16string& collocate) const;

  platform::TConcSettingsRec32& fSettings;
  std::array<TCollocateSort, datamodel::kSortLevels> fcurrentsort{};
  std::array<TCollocateEntryRec32, datamodel::kSortLevels> fSortBases;
  // Per level: the base row's category key, custom-sort key or reversed
  // collocate, as the level's key needs.
  std::array<std::u16string, datamodel::kSortLevels> fSortBaseTexts;
};

// A horizon pair of the settings (words left, words right) as sort positions.
TSpanPositions SpanPositionsOf(int16_t left_words, int16_t right_words);

// The dispersion plot's rows and list are in conc_plot_list.h.

// ---- Patterns ----------------------------------------------------------------------

struct TPatternEntryRec {
  std::array<int32_t, 11> freqs{};       // positions 45..55
  std::array<std::u16string, 11> words;  // positions 45..55
  int32_t sw_number = 0;

  bool operator==(const TPatternEntryRec&) const = default;
};

class TPatternEntry final : public TDerivedRow {
public:
  using TDerivedRow::TDerivedRow;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  TPatternEntryRec data;
};

class TPatternsList final : public datamodel::TQMBaseList {
public:
  TPatternsList(int32_t ASignature, uint16_t codepg, uint32_t anLCID);

  // A frequency column shows its number; a word column the position's word,
  // and with GetDataForStatusbar its frequency after it in brackets, or the
  // below-minimum text where the position holds no word (pattern_cells.cpp).
  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) override;

  // The next row for a word cloud: the word of the cloud column's position
  // weighted by its frequency there; a zeroed datum past the last row
  // (derived_lists.cpp).
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;

  bool GetDataForStatusbar = false;
};

// ---- Clusters -----------------------------------------------------------------------

struct TClusterEntryRec {
  int32_t freq = 0;
  int32_t length = 0;  // words
  std::u16string text;
  std::u16string related;

  bool operator==(const TClusterEntryRec&) const = default;
};

class TConcordanceClusterEntry final : public TDerivedRow {
public:
  using TDerivedRow::TDerivedRow;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  TClusterEntryRec data;
};

enum class TClusterSort : uint8_t {
  cs_by_cluster = 0,
  cs_cluster_set = 1,
  cs_by_frequency = 2,
  cs_by_cluster_length = 3,
  cs_by_related_lines = 4,
  cs_customsort = 5,
};

class TConcordanceClusterList final : public datamodel::TQMBaseList {
public:
  TConcordanceClusterList(int32_t ASignature, uint16_t codepg, uint32_t anLCID);

  // Sorts (derived_list_sorts.cpp): the cluster text, its set (category),
  // the frequency, the length, the related clusters or the custom alphabet;
  // the set, the frequency and the length then go on by the text, and turn
  // descending when the key changes. True when the key changed.
  bool SetSort(TClusterSort to_);
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  // With a custom alphabet, a sort by the cluster text sorts by it.
  void BeforeSort() override;
  // The next row for a word cloud: the cluster weighted by its frequency; a
  // zeroed datum past the last row (derived_lists.cpp).
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;
  TClusterSort fcurrentsort = TClusterSort::cs_by_frequency;

  // Version 11 at least; rows of older lists get their lengths from their
  // texts after reading.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

private:
  // Finds compare the cluster, the whole text turned round for a typed
  // search in a descending list (list_finds.cpp).
  void InstallFinds();
  std::u16string CustomSortKey(const std::u16string& text) const;
  std::array<TClusterEntryRec, datamodel::kSortLevels> fSortBases;
  std::u16string fCustomSortBase;
};

// ---- Timeline -----------------------------------------------------------------------

struct TTimeLineDataRec {
  uint8_t basis = 0;
  double start = 0;
  double end = 0;
  int32_t words = 0;
  int32_t hits = 0;
  int32_t periods = 0;
  int32_t max_hits = 0;
  int32_t max_words = 0;
  float per_1000 = 0;
  float dispersion = 0;
  std::vector<std::pair<int32_t, int32_t>> per_period;  // hits, words
  std::u16string label;

  bool operator==(const TTimeLineDataRec&) const = default;
};

class TTimeLineEntry final : public TDerivedRow {
public:
  using TDerivedRow::TDerivedRow;
  bool ReadFromStream(platform::TStream& Stream, bool use_Unicode) override;
  bool SaveToStream(platform::TStream& Stream, bool use_Unicode) const override;
  TTimeLineDataRec data;
};

enum class TTimelineSort : uint8_t {
  tls_searchword = 0,
  tls_wordcount = 1,
  tls_hits = 2,
  tls_hitsper1000 = 3,
  tls_dispersion = 4,
  tls_by_set = 5,
};

class TTimelineList final : public datamodel::TQMBaseList {
public:
  TTimelineList(int32_t ASignature, uint16_t codepg, uint32_t anLCID);

  // Sorts by the label, words, hits, hits per 1,000, dispersion (then the
  // label) or the set column's category; directions are left as they are.
  void SetSort(TTimelineSort to_);
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  // By the label, ascending.
  void EnsureAlphabeticalAscendingSort() override;
  // The overall row, shown with two rows or more.
  int32_t OverallCount() const override { return Count() >= 2 ? 1 : 0; }
  // By entry: the overall record is no entry.
  float NumericalData(int32_t ACol, int32_t ARow) override;
  // The dispersion of every row and of the overall record, from their
  // hits per period (timeline_compute.cpp).
  void ComputeDispersion();
  TTimelineSort fcurrentsort = TTimelineSort::tls_searchword;

  // The list stream, then the overall record's block.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // All search words together, shown above the rows when there are two or
  // more.
  TTimeLineDataRec OverallTimeLine;

private:
  std::array<TTimeLineDataRec, datamodel::kSortLevels> fSortBases;
};

}  // namespace qm::concordance
