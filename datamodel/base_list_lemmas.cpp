// The lemma and stop lists applied to a result list.
//
// Lemmatising joins each form that is a row under its head word. A head
// that is not a row yet is gathered with its forms first and added once all
// pairs are seen, so a head with many forms becomes a single row.
#include "datamodel/base_list.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

int32_t TQMBaseList::CurrentTool() const { return static_cast<int32_t>(platform::current_tool_var); }

void TQMBaseList::CheckLemmas(bool /*adjusting_frequencies_and_zapping*/) {
  ProgressPercent(0);
  TempLemmaAddList.Clear();
  DoAlphabeticalAscendingSort();
  lemma_entries_added = 0;
  platform::TraverseLemmasDoing(platform::current_tool_var,
                                [this](std::u16string_view form, std::u16string_view head, int32_t total,
                                       int32_t index) { LemmaPairFound(form, head, total, index); });
  for (int32_t h = 0; h < TempLemmaAddList.Count(); ++h) {
    platform::MyYieldProcess();
    const int32_t head_row = AddWordEntry(TempLemmaAddList.Strings(h));
    for (int32_t form_row : TempLemmaAddList.Objects(h).Values()) Join(head_row, GetItem(form_row));
  }
  TempLemmaAddList.Clear();
  if (lemma_entries_added > 0) {
    ProgressPercent(0);
    DoAlphabeticalAscendingSort();
  }
}

void TQMBaseList::LemmaPairFound(std::u16string_view form, std::u16string_view head, int32_t total, int32_t index) {
  ProgressPercent(PercentOf(index, total));
  const int32_t form_row = Find_WordStr(std::u16string(form), false);
  if (form_row < 0) return;
  const int32_t head_row = Find_WordStr(std::u16string(head), false);
  if (head_row >= 0)
    Join(head_row, GetItem(form_row));
  else
    TempLemmaAddList.Objects(TempLemmaAddList.IndexOfOrAdd(std::u16string(head))).AddOne(form_row);
}

void TQMBaseList::CheckStops() {
  ProgressPercent(0);
  DoAlphabeticalAscendingSort();
  stoplist_types = 0;
  stoplist_tokens = 0;
  stoplist_wordlengths.fill(0);
  platform::TraverseStopsDoing(platform::current_tool_var,
                               [this](std::u16string_view word, int32_t total, int32_t index) {
                                 MarkStopListWord(word, total, index);
                               });
  Zap(true);
}

// A word the stop list names twice is counted once.
void TQMBaseList::MarkStopListWord(std::u16string_view text, int32_t total, int32_t index) {
  ProgressPercent(PercentOf(index, total));
  const int32_t row = Find_WordStr(std::u16string(text), false);
  if (row < 0 || IsDeleted(row)) return;
  TQMBaseListObject* entry = GetItem(row);
  ++stoplist_types;
  AdjustStopListWordLengths(entry);
  stoplist_tokens += static_cast<int32_t>(entry->WordFrequency());
  SetEntryDeleted(row, true);
}

}  // namespace qm::datamodel
