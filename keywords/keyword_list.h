// TKeyWordList: the key words of one text (or of one word list made from
// several texts) against a reference corpus, with the statistics of the
// text(s) and the key-word settings the list was computed with, so that a
// saved list describes itself. Shown in grid kind 11:
//
//   column 0 row number          6 reference frequency as % of its tokens
//          1 word (with affixes)  7 keyness
//          2 frequency            8 p value of the keyness
//          3 frequency as % of    9 forms joined under the word
//            the text's tokens   10 set (category)
//          4 number of texts     11 and above: computed columns
//          5 reference frequency
//
// Its list stream: one byte (the level-0 sort key), the base list stream,
// then the statistics list's stream.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/base_list.h"
#include "datamodel/stats_list.h"
#include "keywords/entry_rows_list.h"
#include "keywords/keyword_entry.h"
#include "platform/toolhub/records.h"

namespace qm::datamodel {
class TQuillmarkholder;
}

namespace qm::datamodel {
class TQuillmarkholder;
}

namespace qm::keywords {

// The text settings of holder; the shared ones without a holder.
platform::textsett_rec32 TextSettingsOf(const datamodel::TQuillmarkholder* holder);

// What each sort level of a key-word list orders by.
enum keyword_sort_system : uint8_t {
  kws_word = 0,
  kws_case = 1,
  kws_reversed_word = 2,
  kws_word_length = 3,
  kws_freq = 4,
  kws_ref_freq = 5,
  kws_keyness = 6,
  kws_abs_keyness = 7,
  kws_prefix = 8,
  kws_suffix = 9,
  kws_n_texts = 10,
  kws_category = 11,
  kws_joined_count = 12,
  kws_custom = 13,
};
inline constexpr int kKeywordSortKeys = 14;

class TKeyWordList : public TKWEntryRowsList {
public:
  static constexpr datamodel::grid_alternatives kKeyWordsGridKind = 11;
  // Saves raise the list's version to at least this.
  static constexpr int32_t kMinimumKeyWordListVersion = wordlists::kMinimumKeyWordListVersion;
  // The data columns with a meaning of their own.
  enum TColumn : int32_t {
    kRowColumn = 0,
    kWordColumn = 1,
    kFreqColumn = 2,
    kFreqPercentColumn = 3,
    kTextsColumn = 4,
    kRefFreqColumn = 5,
    kRefFreqPercentColumn = 6,
    kKeynessColumn = 7,
    kPValueColumn = 8,
    kLemmasColumn = 9,
    kSetColumn = 10,
  };

  // An 8-bit list in the code page and language of the holder's text
  // settings (of the shared text settings without a holder).
  TKeyWordList(datamodel::TQMBaseListObjectClass TheEntriesClass, datamodel::TQuillmarkholder* patrao,
               int32_t signature);
  ~TKeyWordList() override;

  TKeyWordEntry* Entry(int32_t row) const;
  // A copy of the row's record; is_negative tells whether its keyness is
  // below 0.
  TKeyword_entry_rec KeywordData(int32_t row);
  // The list holds as many key words as wanted.
  bool LimitReached() const { return Count() >= Settings.NumberWanted(); }
  std::u16string WordOfRow(int32_t row) const;
  std::vector<std::u16string> GetKWSAsStringList() const;
  // Key-word lists are never saved by the word-list tool's own saving.
  bool SavedToFileByWordList(const std::string& /*name*/) const { return true; }
  void SetAllNTexts(int32_t n);

  // ---- Sorting
  void SetSortLevel(datamodel::TSortLevel level, keyword_sort_system key);
  // The key of level; the level's high bit is ignored.
  keyword_sort_system CurrentSortAt(uint8_t level) const;
  void BeforeSort() override;
  void EnsureAlphabeticalAscendingSort() override;
  void SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) override;
  // The entry's word, then prefix, then suffix against the base words.
  int32_t CompareWords(datamodel::TQMBaseListObject* item) const;

  // ---- Display
  float NumericalData(int32_t ACol, int32_t ARow) override;
  datamodel::TWordFreqAndSourceNum GetNextCloudDatum() override;
  int32_t LemmaWordColumn() const override { return kLemmasColumn; }
  // The base list's lines, then "word -> form1,form2" for every row with
  // joined forms.
  std::vector<std::u16string> LemmaListFromThisList() override;

  // ---- Streams
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  datamodel::TQMStatsList& Stats() const { return *fStats; }
  // Makes the statistics those of source (the text compared last). The
  // statistics list itself stays, so those who hold it keep a valid one.
  bool TakeStatsFrom(datamodel::TQMStatsList& source);
  datamodel::TQuillmarkholder* Patrao() const { return fpatrao; }

  bool is_negative = false;
  bool n_texts_identified = false;
  int32_t n_actually_obtained = 0;
  std::array<int32_t, 2> wds_considered_for_Dice{};
  float DiceCoefficient = 0;
  platform::QM_keywords_settings_type32 Settings;
  // The text settings of the word list the key words were made from,
  // whole, while the list made by this run lasts; a list read from a file
  // keeps only their language block, in Settings (kw_texts_reading.h).
  std::optional<platform::textsett_rec32> WordListTextSettings;

protected:
  void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) override;
  // A numeric cell shown sets is_negative from its row's keyness.
  void NumericCellShown(int32_t row) override;
  // The p value computed from the keyness in double, so that a p below the
  // smallest float is not shown, copied or exported as 0.
  double CellValue(int32_t ACol, int32_t ARow) override;

private:
  void InstallSortRoutine(datamodel::TSortLevel level, keyword_sort_system key);
  datamodel::TQMBaseListSortCompare RoutineFor(keyword_sort_system key);
  std::u16string CustomSortKey(const datamodel::TStoredWord& w) const;
  std::u16string LemmaColumnText(int32_t row) const;

  datamodel::TQuillmarkholder* fpatrao;  // not owned
  std::array<uint8_t, datamodel::kSortLevels> fcurrentsort{};
  std::unique_ptr<datamodel::TQMStatsList> fStats;
};

}  // namespace qm::keywords
