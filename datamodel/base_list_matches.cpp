// The match list applied to a result list, and the rows that hold search
// words.
//
// A match word is looked up whole, ignoring case, unless it carries a
// wildcard: "*ing" hits words ending in "ing", "un*" words beginning with
// "un", "*ab*" words holding "ab" (these are case-sensitive), and a leading
// "#" hits words holding a digit.
#include "datamodel/base_list.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::datamodel {

namespace {

// The match actions of the settings.
enum TMatchAction : uint8_t {
  kMarkMatches = 0,
  kDeleteMatches = 1,
  kKeepOnlyMatches = 2,
  kUnmarkMatches = 3,
  // Any setting from this value up ends CheckMatches before a row is touched, so a further action
  // needs a lower number.
  kNoMatching = 4,
};

// CheckMatches tests only for kByMatchList; every other value takes the search-word path.
enum TMatchBasis : uint8_t { kByMatchList = 0, kBySearchWords = 1 };

}  // namespace

platform::TQMLongintList TQMBaseList::AllRows() const {
  platform::TQMLongintList rows;
  for (int32_t i = 0; i < Count(); ++i) rows.AddOne(i);
  return rows;
}

int32_t TQMBaseList::CheckMatches() {
  ProgressPercent(0);
  // Sorting comes before any row number is taken, because the finds rely on the alphabetical order
  // and the range calls work by row index.
  DoAlphabeticalAscendingSort();
  fmatch_words_found = 0;
  fmatch_action = static_cast<uint8_t>(platform::GetMatchActionWanted(CurrentTool()));
  if (fmatch_action >= kNoMatching) return 0;
  // Keeping only the matches starts from every row deleted, as one action.
  if (fmatch_action == kKeepOnlyMatches && Count() > 0) DeleteARange(AllRows(), true, true);
  fmatch_basis = static_cast<uint8_t>(platform::GetMatchBasis(CurrentTool()));
  if (fmatch_basis == kByMatchList)
    platform::TraverseMatchesDoing(platform::current_tool_var,
                                   [this](std::u16string_view word, int32_t total, int32_t index) {
                                     MatchWordFound(word, total, index);
                                   });
  else
    MatchBySearchWords();
  return fmatch_words_found;
}

void TQMBaseList::MatchWordFound(std::u16string_view word, int32_t total, int32_t index) {
  ProgressPercent(PercentOf(index, total));
  const bool leading_star = word.starts_with(u'*');
  // The length test keeps a lone "*" from counting as both stars: the erase below would empty the
  // pattern, and pop_back needs at least one character.
  const bool trailing_star = word.size() > 1 && word.ends_with(u'*');
  const bool digits = word.starts_with(u'#');
  if (!leading_star && !trailing_star && !digits) {
    // A word that is not in the list gives a negative row, which ApplyMatchAction ignores.
    ApplyMatchAction(Find_WordStr(std::u16string(word), false));
    return;
  }
  std::u16string pattern(word);
  if (leading_star) pattern.erase(0, 1);
  if (trailing_star) pattern.pop_back();
  // A star frees its own end of the word: "*ing" searches for "ing" with the flags false and true,
  // "un*" for "un" with true and false, and "*ab*" for "ab" with both false. Each search resumes
  // at row + 1, so one pattern hits a row once and the loop moves on.
  for (int32_t row = Find_PosWordStr(pattern, true, !leading_star, !trailing_star, digits, 0); row >= 0;
       row = Find_PosWordStr(pattern, true, !leading_star, !trailing_star, digits, row + 1)) {
    ApplyMatchAction(row);
    platform::MyYieldProcess();
  }
}

void TQMBaseList::ApplyMatchAction(int32_t row) {
  if (row < 0 || row >= Count()) return;
  // This counts hits, not distinct rows: a row hit by both "un*" and "*ing" adds two.
  ++fmatch_words_found;
  switch (fmatch_action) {
    case kMarkMatches: SetMatched(row, true); break;
    case kDeleteMatches: SetEntryDeleted(row, true); break;
    // CheckMatches has already deleted every row for this action, so a hit brings its row back.
    case kKeepOnlyMatches: SetEntryDeleted(row, false); break;
    case kUnmarkMatches: SetMatched(row, false); break;
    default: break;
  }
}

void TQMBaseList::MatchBySearchWords() {
  // Unmarking needs no search words: it clears every marked row whatever the match text says, and
  // counts just the rows that were marked.
  if (fmatch_action == kUnmarkMatches) {
    for (int32_t i = 0; i < Count(); ++i) {
      platform::MyYieldProcess();
      if (!IsMatched(i)) continue;
      ++fmatch_words_found;
      SetMatched(i, false);
    }
    return;
  }
  if (!SearchWordSetMaker) return;
  const std::unique_ptr<TSearchWordSet> sw =
      SearchWordSetMaker(platform::GetMatchFiftyWidechar(CurrentTool()), LCID());
  if (!sw) return;
  // Keeping only the matches must find them among the rows just deleted.
  platform::TQMLongintList hits = ItemsWhichMatch(*sw, MainWordColumn(), true);
  // The count is taken before the switch, which moves hits away. Unlike the match list, this path
  // counts a row once however many search words it holds.
  fmatch_words_found += hits.Count();
  if (hits.Count() == 0) return;
  switch (fmatch_action) {
    case kMarkMatches: MatchARange(std::move(hits), true, true); break;
    case kDeleteMatches: DeleteARange(std::move(hits), true, true); break;
    // The final false undeletes the hits, leaving the other rows deleted as CheckMatches set them.
    case kKeepOnlyMatches: DeleteARange(std::move(hits), true, false); break;
    default: break;
  }
}

platform::TQMLongintList TQMBaseList::ItemsWhichMatch(const TSearchWordSet& sw, int32_t Column,
                                                      bool including_deleted) {
  platform::TQMLongintList rows;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (i % kPercentStep == 0) ProgressPercent(PercentOf(i, Count()));
    if (!including_deleted && IsDeleted(i)) continue;
    // The added space keeps to what FoundIn expects of its buffer.
    if (sw.FoundIn(GetAWordAsString(i, Column) + u" ")) rows.AddOne(i);
  }
  return rows;
}

// Works like ItemsWhichMatch, but a row must also hold exactly BreakdownMustMatch in the breakdown
// column. Deleted rows are tested too, as there is no flag to leave them out.
platform::TQMLongintList TQMBaseList::ItemsWhichMatchBreakdown(const TSearchWordSet& sw, int32_t MainColumn,
                                                               int32_t BreakdownColumn,
                                                               const std::u16string& BreakdownMustMatch) {
  platform::TQMLongintList rows;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (i % kPercentStep == 0) ProgressPercent(PercentOf(i, Count()));
    if (GetAWordAsString(i, BreakdownColumn) != BreakdownMustMatch) continue;
    if (sw.FoundIn(GetAWordAsString(i, MainColumn) + u" ")) rows.AddOne(i);
  }
  return rows;
}

}  // namespace qm::datamodel
