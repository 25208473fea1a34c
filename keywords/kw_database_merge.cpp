// Merging another key-words database into this one. Its texts follow this
// database's texts; an entry of a word both hold becomes part of this
// database's entry, and the others move over with their words.
//
// The merge first plans every step, yielding and watching the stop level,
// and changes nothing until the plan is complete; the changes then run
// through without stopping, so a stop leaves both databases as they were.
#include <unordered_map>
#include <vector>

#include "keywords/kw_database.h"
#include "platform/rt/globals.h"

namespace qm::keywords {
namespace {

struct TMergePlan {
  // Per entry of the other database: the row of this database's entry of
  // the same word, or -1 when the entry moves over.
  std::vector<int32_t> joins_row;
};

void ShiftTextNumbers(TKWDBEntry& e, int32_t k) {
  for (int32_t& t : e.data.KWDB_file_numbers) t += k;
  TKWDBAssociateList& own = e.associates();
  for (int32_t i = 0; i < own.Count(); ++i)
    for (int32_t& t : own.Entry(i)->data.linked_numbers) t += k;
}

void RenumberWords(TKWDBEntry& e, const std::vector<int32_t>& word_map) {
  auto mapped = [&word_map](int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(word_map.size()) ? word_map[static_cast<std::size_t>(i)] : i;
  };
  e.data.base_word_entry_number = mapped(e.data.base_word_entry_number);
  TKWDBAssociateList& own = e.associates();
  for (int32_t i = 0; i < own.Count(); ++i)
    own.Entry(i)->data.parent_base_word_entry_number = mapped(own.Entry(i)->data.parent_base_word_entry_number);
}

}  // namespace

bool TKWDBList::MergeWith(datamodel::TQMBaseList& Another) {
  auto* other = dynamic_cast<TKWDBList*>(&Another);
  if (other == nullptr || other == this) return false;

  std::unordered_map<std::u16string, int32_t> row_of_word;
  for (int32_t row = 0; row < Count(); ++row) row_of_word.emplace(Entry(row)->Word(), row);
  TMergePlan plan;
  plan.joins_row.reserve(static_cast<std::size_t>(other->Count()));
  for (int32_t i = 0; i < other->Count(); ++i) {
    platform::MyYieldProcess();
    if (platform::panic_mode != 0) return false;
    ProgressPercent(datamodel::PercentOf(i, other->Count()));
    const auto found = row_of_word.find(other->Entry(i)->Word());
    plan.joins_row.push_back(found == row_of_word.end() ? -1 : found->second);
  }

  const int32_t k = fSettings.texts_in_database();
  fSettings.Set_texts_in_database(k + other->Settings().texts_in_database());
  std::vector<int32_t> word_map(static_cast<std::size_t>(other->BaseWords.Count()));
  for (int32_t i = 0; i < other->BaseWords.Count(); ++i) {
    const std::u16string word = other->BaseWords.Strings(i);
    const int32_t x = BaseWords.IndexOf(word);
    word_map[static_cast<std::size_t>(i)] = x >= 0 ? x : BaseWords.Add(word);
  }
  for (int32_t i = 0; i < other->Count(); ++i) {
    TKWDBEntry& e = *other->Entry(i);
    ShiftTextNumbers(e, k);
    RenumberWords(e, word_map);
    e.associates().SetDatabase(this);
    const int32_t row = plan.joins_row[static_cast<std::size_t>(i)];
    if (row < 0) continue;
    TKWDB_entry_rec& into = Entry(row)->data;
    into.KWDB_file_numbers.insert(into.KWDB_file_numbers.end(), e.data.KWDB_file_numbers.begin(),
                                  e.data.KWDB_file_numbers.end());
    into.frequency_nums.insert(into.frequency_nums.end(), e.data.frequency_nums.begin(), e.data.frequency_nums.end());
    into.n_files += e.data.n_files;
    into.overall_freq += e.data.overall_freq;
    other->PutItem(i, nullptr);
  }
  other->Pack();
  // The entries that move now name their words by this database's
  // numbers; the other list reads them the same way until they have moved.
  other->BaseWords = BaseWords;
  SetModified(true);
  return TQMBaseList::MergeWith(*other);
}

}  // namespace qm::keywords
