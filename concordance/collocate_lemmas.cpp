// Lemmas of the collocate list: forms joined under their head rows, and the
// lemma values each head then shows and sorts by.
#include <algorithm>

#include "concordance/derived_lists.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/text/case_mapping.h"

namespace qm::concordance {

namespace {

// Joins collocate rows under their head words and works out the combined values each head row then
// shows. CheckLemmas runs through the lemma pairs, JoinFormsUnderHeadword joins the rows that
// match a pair without regard to case, and DoPostJoinOrUnjoiningOperation rebuilds the lemma
// values from the join lists. The main counts of a row are not altered, so the lemma values can be
// rebuilt after any change to the joins.
bool SameText(std::u16string_view a, std::u16string_view b) {
  return platform::WideUpperCase(a) == platform::WideUpperCase(b);
}

// Widens the sum when the other row has more positions: {1, 2} and {3, 4, 5} give {4, 6, 5}.
void AddPositionByPosition(std::vector<int32_t>& sum, const std::vector<int32_t>& values) {
  if (sum.size() < values.size()) sum.resize(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i) sum[i] += values[i];
}

}  // namespace

void TCollocateList::CheckLemmas(bool) {
  // Switched off first because the rebuild below only ever switches it on, when it meets a head
  // with forms.
  fSettings.SetLemmaTotals(false);
  platform::TraverseLemmasDoing(platform::current_tool_var,
                                [this](std::u16string_view form, std::u16string_view head, int32_t, int32_t) {
                                  JoinFormsUnderHeadword(form, head);
                                });
  DoPostJoinOrUnjoiningOperation();
}

void TCollocateList::JoinFormsUnderHeadword(std::u16string_view form, std::u16string_view head) {
  for (int32_t f = 0; f < Count(); ++f) {
    platform::MyYieldProcess();
    const auto* form_row = dynamic_cast<const TCollocateEntry*>(GetItem(f));
    // A form already under a head is passed over, so it is not counted under two.
    if (form_row == nullptr || IsJoinedElsewhere(f) || !SameText(form_row->data.collocate, form)) continue;
    for (int32_t h = 0; h < Count(); ++h) {
      const auto* head_row = dynamic_cast<const TCollocateEntry*>(GetItem(h));
      // The test of h against f keeps a row from being joined to itself when form and head are the
      // same word.
      if (h == f || head_row == nullptr || !SameText(head_row->data.collocate, head)) continue;
      // If this join is refused, the search goes on to the next row with the head's text.
      if (Join(h, f, false)) break;
    }
  }
}

void TCollocateList::DoPostJoinOrUnjoiningOperation() {
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    auto* row = dynamic_cast<TCollocateEntry*>(GetItem(i));
    if (row == nullptr) continue;
    TCollocateEntryRec32& d = row->data;
    // Every row is cleared, not just the heads, so a row that lost its forms goes back to showing
    // its main values.
    d.lemma_total = d.lemma_left = d.lemma_right = d.lemma_texts = d.lemma_highest = 0;
    d.lemma_freqs.clear();
  }
  for (int32_t i = 0; i < Count(); ++i) {
    const datamodel::TJoinlist* forms = GetJoinList(i);
    auto* row = dynamic_cast<TCollocateEntry*>(GetItem(i));
    if (row == nullptr || forms == nullptr || forms->empty()) continue;
    fSettings.SetLemmaTotals(true);
    TCollocateEntryRec32& d = row->data;
    d.lemma_total = d.total;
    d.lemma_left = d.left_total;
    d.lemma_right = d.right_total;
    d.lemma_texts = d.texts;
    d.lemma_freqs = d.freqs;
    for (const datamodel::TQMBaseListObject* joined : *forms) {
      const auto* form = dynamic_cast<const TCollocateEntry*>(joined);
      if (form == nullptr) continue;
      d.lemma_total += form->data.total;
      d.lemma_left += form->data.left_total;
      d.lemma_right += form->data.right_total;
      // Rows hold only a number of texts, not which ones, and a sum could count a shared text
      // twice. The largest number is taken instead: 4, 7 and 2 give 7, the least the lemma can
      // have.
      d.lemma_texts = std::max(d.lemma_texts, form->data.texts);
      AddPositionByPosition(d.lemma_freqs, form->data.freqs);
    }
    // Taken from the summed positions, as the peak can move: {4, 1} and {0, 5} make {4, 6}, so 6,
    // though the rows' own peaks are 4 and 5.
    d.lemma_highest = d.lemma_freqs.empty() ? 0 : *std::max_element(d.lemma_freqs.begin(), d.lemma_freqs.end());
  }
}

// Gives one line for each head with forms, such as "go -> goes,went"; rows without forms are left
// out.
std::vector<std::u16string> TCollocateList::LemmaListFromThisList() {
  std::vector<std::u16string> lines;
  for (int32_t i = 0; i < Count(); ++i) {
    const datamodel::TJoinlist* forms = GetJoinList(i);
    const auto* row = dynamic_cast<const TCollocateEntry*>(GetItem(i));
    if (row == nullptr || forms == nullptr || forms->empty()) continue;
    std::u16string line = row->data.collocate + u" -> ";
    for (std::size_t f = 0; f < forms->size(); ++f) {
      const auto* form = dynamic_cast<const TCollocateEntry*>((*forms)[f]);
      if (f > 0) line += u',';
      if (form != nullptr) line += form->data.collocate;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace qm::concordance
