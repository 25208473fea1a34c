// Keeping parsed search words in typed order.
#include "textinput/search_word_items.h"

#include <algorithm>

#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/text/languages.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_syntax.h"

namespace qm::textinput {

// Turns typed entries into parsed records and keeps them in one ordered list of holders that the
// list owns. The adding calls all end in the virtual InsertSearchWordAt, so the refusal of
// duplicates in TSearchWordItems covers them too. Parsing reads the language, ignore tags,
// splitting and mode settings at that moment, so they must be set before words are added. Access
// by index is range-checked and yields nullptr, a blank record or no change outside the list.
TBaseSearchItems::TBaseSearchItems() : TBaseSearchItems(ignore_tag_type{}, platform::kDefaultLCID, false) {}

TBaseSearchItems::TBaseSearchItems(const ignore_tag_type& Aignore_tags, uint32_t AnLCID, bool aSplit_SWs_at_slashes)
    : fLCID(AnLCID), fSplitting_at_slashes(aSplit_SWs_at_slashes), ignore_tags(Aignore_tags) {}

TBaseSearchItems::~TBaseSearchItems() = default;

// Stops at the first malformed alternative and may leave earlier ones in records, so the caller
// must drop records on false. Literal mode skips both splitting and syntax, so it refuses nothing.
bool TBaseSearchItems::ParsedEntry(const std::u16string& s, std::vector<new_search_word_format_rec>& records) {
  if (fTakingEntriesLiterally) {
    if (!s.empty()) records.push_back(LiteralSearchWordRecord(s, fLCID));
    return true;
  }
  const TSearchWordParsing how{fLCID, ignore_tags, fFormatPreChecked};
  for (const std::u16string& alternative : SplitTypedSearchWords(s, fSplitting_at_slashes)) {
    new_search_word_format_rec rec;
    if (!MakeSearchWordRecord(alternative, how, rec, fSyntaxError)) return false;
    if (!rec.search_text.empty()) records.push_back(std::move(rec));
  }
  return true;
}

bool TBaseSearchItems::InsertSearchWordAt(int32_t index, const std::u16string& s) {
  std::vector<new_search_word_format_rec> records;
  if (!ParsedEntry(s, records)) {
    if (platform::keeping_log) platform::AddToLogFile(u"search word \"" + s + u"\" refused: " + fSyntaxError);
    return false;
  }
  // The list is untouched up to here, so a refused entry leaves it unchanged. With 3 records,
  // index -1 becomes 0 and 99 becomes 3.
  const int32_t at = std::clamp(index, 0, Count());
  std::vector<std::unique_ptr<TSWHolder>> holders;
  for (new_search_word_format_rec& rec : records) {
    // The log line must come before the move below, which takes the strings out of rec.
    if (platform::keeping_log)
      platform::AddToLogFile(u"\"" + rec.typed_in_widestr + u"\" = \"" + ControlCodesToVisible(rec.search_text) + u"\"");
    holders.push_back(std::make_unique<TSWHolder>(TSWHolder{std::move(rec)}));
  }
  // The alternatives go in as one block: "cat/dog" at index 1 of a, b gives a, cat, dog, b. Only
  // holder pointers move, so a pointer from SearchWordRecPtr outlives later insertions.
  fSearchWordList.insert(fSearchWordList.begin() + at, std::make_move_iterator(holders.begin()),
                         std::make_move_iterator(holders.end()));
  return true;
}

bool TBaseSearchItems::AddASearchWord(const std::u16string& s) { return InsertSearchWordAt(Count(), s); }

bool TBaseSearchItems::AddASearchWord(const std::u16string& s, int32_t max_to_get) {
  const int32_t before = Count();
  const bool added = AddASearchWord(s);
  // "cat/dog" adds two records when splitting is on, and neither then gets the limit.
  if (Count() == before + 1) fSearchWordList.back()->data.n_to_find = max_to_get;
  return added;
}

// A bool second argument selects this overload and an int32_t the one with a limit, so passing 1
// for true would set n_to_find instead.
bool TBaseSearchItems::AddASearchWord(const std::u16string& s, bool auto_lemma) {
  const int32_t before = Count();
  const bool added = AddASearchWord(s);
  // An entry that parsed to nothing must not mark the word before it.
  if (added && Count() > before) fSearchWordList.back()->data.auto_lemma_added = auto_lemma;
  return added;
}

bool TBaseSearchItems::InsertASearchWordAtTop(const std::u16string& s, bool) { return InsertSearchWordAt(0, s); }

void TBaseSearchItems::Clear() {
  // Destroys the records, so pointers from SearchWordRecPtr end here; language, tags, splitting
  // and modes stay for the words added next.
  fSearchWordList.clear();
  fPlainSWS.clear();
  fFrom_a_file = false;
}

new_search_word_format_rec* TBaseSearchItems::SearchWordRecPtr(int32_t i) {
  return (i >= 0 && i < Count()) ? &fSearchWordList[static_cast<std::size_t>(i)]->data : nullptr;
}

new_search_word_format_rec TBaseSearchItems::GetSearchWordRec(int32_t i) const {
  return (i >= 0 && i < Count()) ? fSearchWordList[static_cast<std::size_t>(i)]->data : new_search_word_format_rec{};
}

void TBaseSearchItems::SetSearchWordRec(int32_t i, const new_search_word_format_rec& rec) {
  if (auto* p = SearchWordRecPtr(i)) *p = rec;
}

int32_t TBaseSearchItems::HitsFound(int32_t i) const { return GetSearchWordRec(i).hits_found; }

int32_t TBaseSearchItems::SpacesInSearchWord(int32_t i) const { return GetSearchWordRec(i).spaces_in_sw; }

std::u16string TBaseSearchItems::PlainSearchWord(int32_t i) const {
  std::u16string s = GetSearchWordRec(i).search_text;
  SearchWordEndFlags(s);
  return s;
}

// Rebuilds the member list on each call, so a reference kept from an earlier call changes with it
// and is emptied by Clear.
const std::vector<std::u16string>& TBaseSearchItems::GetPlainSearchWords() {
  fPlainSWS.clear();
  for (int32_t i = 0; i < Count(); ++i) fPlainSWS.push_back(PlainSearchWord(i));
  return fPlainSWS;
}

std::u16string TBaseSearchItems::AllTypedSearchWordsAsOne() {
  std::u16string all;
  for (const std::u16string& word : GetPlainSearchWords()) {
    if (!all.empty()) all += u'/';
    all += word;
  }
  return all;
}

void TBaseSearchItems::ClearHits() {
  for (auto& holder : fSearchWordList) holder->data.hits_found = 0;
}

void TBaseSearchItems::SetHits(std::span<const int32_t> a) {
  // With 5 records and 3 values, records 3 and 4 keep their earlier counts.
  const std::size_t n = std::min(fSearchWordList.size(), a.size());
  for (std::size_t i = 0; i < n; ++i) fSearchWordList[i]->data.hits_found = a[i];
}

std::vector<std::u16string> TBaseSearchItems::TypeInParts(const std::u16string& s) const {
  return SplitTypedSearchWords(s, fSplitting_at_slashes);
}

int32_t TBaseSearchItems::TypeInIndexOf(const std::u16string& s) const {
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (fSearchWordList[static_cast<std::size_t>(i)]->data.typed_in_widestr == s) return i;
  }
  return -1;
}

void TBaseSearchItems::MoveToTop(int32_t i) {
  if (i <= 0 || i >= Count()) return;
  // Rotates only the first i + 1 holders: with i = 2, a, b, c, d becomes c, a, b, d, and the
  // others keep their order.
  std::rotate(fSearchWordList.begin(), fSearchWordList.begin() + i, fSearchWordList.begin() + i + 1);
}

TSearchWordItems::TSearchWordItems() = default;

TSearchWordItems::TSearchWordItems(const ignore_tag_type& Aignore_tags, uint32_t AnLCID, bool aSplit_SWs_at_slashes)
    : TBaseSearchItems(Aignore_tags, AnLCID, aSplit_SWs_at_slashes) {}

TSearchWordItems::~TSearchWordItems() = default;

bool TSearchWordItems::InsertSearchWordAt(int32_t index, const std::u16string& s) {
  if (TypeInIndexOf(s) >= 0) return false;
  if (!TBaseSearchItems::InsertSearchWordAt(index, s)) return false;
  if (Count() > 0 && GetSearchWordRec(0).has_context_word) {
    HasAnyContextWords = true;
    // Made once and kept for later entries; the context list splits at slashes whatever this list
    // does.
    if (!ftempCWItems) ftempCWItems = std::make_unique<TContextWordItems>(IgnoreTags(), LCID(), true);
    if (!ftempEngine) ftempEngine = std::make_unique<TSearchAndDoEngine>(false, true, LCID());
  }
  return true;
}

}  // namespace qm::textinput
