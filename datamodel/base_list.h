// TQMBaseList: the direct base of every tool's result list. On top of the
// base list it writes and reads the entries part of the list stream, reports
// progress through the run's progress reporter, and does the list-wide work
// that follows the suite's shared settings: applying the lemma list (forms
// joined under their head words), the match list (rows marked, deleted or
// kept) and the stop list (rows removed), finding the rows that hold search
// words, merging two lists and removing duplicate rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "datamodel/base_data_class.h"
#include "datamodel/progress.h"
#include "platform/rt/longint_list.h"

namespace qm::datamodel {

// Head words that are not yet rows, each with the row indexes of its forms.
class TStringlistWithIntegerList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  // The index of text, added when it is not there yet.
  int32_t IndexOfOrAdd(const std::u16string& text);
  const std::u16string& Strings(int32_t i) const { return fItems.at(i).first; }
  platform::TQMLongintList& Objects(int32_t i) { return fItems.at(i).second; }
  void Clear();

private:
  std::vector<std::pair<std::u16string, platform::TQMLongintList>> fItems;
  std::unordered_map<std::u16string, int32_t> fIndexOf;
};

// The search words a match by template looks for. The program makes them
// from the match text with the text-input layer's search engine; a list
// only asks whether a row's text holds one of them.
class TSearchWordSet {
public:
  virtual ~TSearchWordSet() = default;
  // Whether buffer (a row's text followed by one space) holds a search word,
  // markup ignored.
  virtual bool FoundIn(const std::u16string& buffer) const = 0;
};

// Makes the search-word set of a match text in a language; installed by the
// program (app/match_template.h). Without one, a match by template finds
// nothing.
using TSearchWordSetMaker = std::function<std::unique_ptr<TSearchWordSet>(const std::u16string& text, uint32_t lcid)>;
extern TSearchWordSetMaker SearchWordSetMaker;

// index out of total as a whole percentage; 0 for no total.
inline int32_t PercentOf(int64_t index, int64_t total) {
  return total > 0 ? static_cast<int32_t>(index * 100 / total) : 0;
}

enum class TModifySourceTexts : uint8_t { mst_none, mst_set, mst_search_word, mst_undo };

class TQMBaseList : public TQMBaseDataClass {
public:
  // The counts per word length that a stop-list run keeps.
  static constexpr int kStopListWordLengths = 51;

  TQMBaseList(TQMBaseListObjectClass TheEntriesClass, int32_t ASignature, bool in_unicode, uint16_t codepg,
              uint32_t anLCID, platform::list_type AlistType, grid_alternatives AbaseGridKind);
  ~TQMBaseList() override;

  void ProgressPercent(int32_t percent) override;
  // The short message (what the work is at).
  void ProgressMessage(const std::u16string& text) override;
  // The long message (what the work is).
  void ProgressLongMessage(const std::u16string& text);
  void DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) override;
  // A non-empty basis replaces the list's custom sort strings.
  void SetCustomSorting(const std::u16string& basis);

  // ---- The list stream (base_list_stream.cpp): the base part, then the
  // sort settings, the character mode and every entry with its private data
  // and the entries joined under it.
  bool SaveToStream(platform::TStream& s) override;
  bool ReadFromStream(platform::TStream& s) override;

  // ---- Lemma, match and stop lists of the current tool (base_list_lemmas.cpp,
  // base_list_matches.cpp). The walks of the lemma library call back once
  // per list entry.
  // Joins every form that is a row under its head, making heads that are
  // not rows yet. The flag is for tool lists that also add the joined
  // frequencies and zap afterwards.
  virtual void CheckLemmas(bool adjusting_frequencies_and_zapping);
  // Applies the match action the settings ask for to every row the match
  // list (or the match text) hits; the number of hits.
  int32_t CheckMatches();
  // Deletes and zaps every row the stop list names.
  void CheckStops();
  virtual void MarkStopListWord(std::u16string_view text, int32_t total, int32_t index);
  // Rows whose text in Column holds one of the search words; deleted rows
  // only when including_deleted.
  virtual platform::TQMLongintList ItemsWhichMatch(const TSearchWordSet& sw, int32_t Column, bool including_deleted);
  virtual platform::TQMLongintList ItemsWhichMatchBreakdown(const TSearchWordSet& sw, int32_t MainColumn,
                                                            int32_t BreakdownColumn,
                                                            const std::u16string& BreakdownMustMatch);
  virtual std::vector<std::u16string> LemmaListFromThisList() { return {}; }
  // -1: the base list cannot change source texts.
  virtual int32_t ModifySourceTexts(TModifySourceTexts /*how*/, char16_t /*SW_char*/, const std::u16string& /*initials*/,
                                    bool /*dated*/) {
    return -1;
  }

  // ---- Merging and duplicates (base_list_merge.cpp)
  // Appends every entry of Another (which is left empty) after making the
  // two lists alike in character mode and order.
  virtual bool MergeWith(TQMBaseList& Another);
  bool DonePreMergeChecks(TQMBaseList& Another);
  // Marks deleted every row equal to an earlier row that is not deleted;
  // the number marked. The stop level ends it between rows.
  int32_t RemoveDuplicates(const TProgressPercent& AProgress);

  // ---- A new Set column (categories.cpp)
  // The number the next Set column takes, counting the list type's own Set
  // column and the Set columns added so far. The list is left busy for the
  // caller, who makes the column and then clears the mark.
  int32_t NewSetColumnAddedNum();

  int32_t current_entry_loading = 0;
  int32_t current_entry_saving = 0;

  // ---- Fields tool lists use.
  uint8_t fmatch_basis = 0;
  uint8_t fmatch_action = 0;
  int32_t fmatch_words_found = 0;
  TStringlistWithIntegerList TempLemmaAddList;
  bool typed_search = false;
  bool ShowAsPercent = false;
  float raw_single = 0;
  int32_t raw_out_of = 0;
  double base_compare_textDate = 0;
  int32_t grid_number = 0;
  int32_t parse_compute_sort_column = 0;
  int32_t stoplist_types = 0;
  int32_t stoplist_tokens = 0;
  std::array<int32_t, kStopListWordLengths> stoplist_wordlengths{};

private:
  void LemmaPairFound(std::u16string_view form, std::u16string_view head, int32_t total, int32_t index);
  void MatchWordFound(std::u16string_view word, int32_t total, int32_t index);
  void ApplyMatchAction(int32_t row);
  void MatchBySearchWords();
  platform::TQMLongintList AllRows() const;
  int32_t CurrentTool() const;

  bool SaveEntry(platform::TStream& s, TQMBaseListObject& entry);
  // The next entry of the stream, with its private data and the entries
  // joined under it; nothing when any of it failed to read.
  std::unique_ptr<TQMBaseListObject> ReadEntry(platform::TStream& s);
  bool ReadJoinedEntries(platform::TStream& s, TQMBaseListObject& head);
  void RelinkJoinedRows();
  void ShowProgressInToolFor(int32_t entries);
};

}  // namespace qm::datamodel
