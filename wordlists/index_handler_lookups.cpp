// Answers from a read index: the type of a word and the word of a type, the
// places of a word or phrase, and the text of a word sequence.
#include <algorithm>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/text/case_mapping.h"
#include "wordlists/index_handler.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// Answers word and phrase queries from an index through two views of its types: the tree keyed by
// type number, and a copy sorted by word that is rebuilt when its count differs from the tree's. A
// word goes through the sorted copy to its number, then through the tree to its record, whose
// first token place starts a chain walked in the token file. A phrase follows the chain of its
// first word and keeps the places where the next tokens carry the types of its other words.
std::vector<std::u16string> SplitAtSpaces(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    // When no space is left, find gives npos, and min turns that into the text's length so that
    // the last word is still cut out.
    const std::size_t end = std::min(text.find(u' ', start), text.size());
    // Neighbouring spaces give end equal to start and add no empty word: "a  b" yields just "a"
    // and "b".
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::u16string HexPosition(int32_t position) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.6x,", static_cast<unsigned>(position));
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

void TIndexHandler::SetupSortedWords() {
  SortedWords.Clear();
  for (const auto& [t, rec] : TypeIndexTree) SortedWords.Add(rec);
  SortedWords.SortByWord();
}

uint32_t TIndexHandler::WordNumberFromWord(const std::u16string& w) {
  if (static_cast<std::size_t>(SortedWords.Count()) != TypeIndexTree.size()) SetupSortedWords();
  const TIndexTypeRec* rec = SortedWords.Find(w);
  return rec ? rec->word_type_num : kNoSuchWord;
}

const TIndexTypeRec* TIndexHandler::PointerFromWordType(uint32_t w) const {
  auto found = TypeIndexTree.find(TypeRecWithoutTextMarker(w));
  return found == TypeIndexTree.end() ? nullptr : &found->second;
}

const std::u16string* TIndexHandler::WordFromWordType(uint32_t w) const {
  const TIndexTypeRec* rec = PointerFromWordType(w);
  return rec ? &rec->w : nullptr;
}

std::vector<TTokenAndPlaceRec> TIndexHandler::ListOfAllContextsToAWord(const std::u16string& w) {
  std::vector<TTokenAndPlaceRec> places;
  // An absent word needs no test of its own: kNoSuchWord masked to 28 bits is 0x0FFFFFFF, the gap
  // number, which lies above the highest word type.
  const TIndexTypeRec* rec = PointerFromWordType(WordNumberFromWord(w));
  if (!rec) return places;
  int32_t place = rec->first_token_place;
  // The walk is bounded twice, by the type's frequency and by NextInChain, which ends it at a link
  // that does not lead forward. A place beyond the last token makes ReadTokenRec throw
  // EIndexError.
  for (int32_t steps = 0; place >= 0 && steps < rec->freq; ++steps) {
    MyYieldProcess();
    TTokenAndPlaceRec item;
    item.index_place = place;
    item.token = fTokenFileStream.ReadTokenRec(place);
    places.push_back(item);
    place = NextInChain(place, item.token.next_known_token);
  }
  return places;
}

void TIndexHandler::AddListOfAllContextsTo(const std::u16string& w, TConcordJumpToList& AList) {
  for (const TTokenAndPlaceRec& item : ListOfAllContextsToAWord(w))
    AList.push_back({item.token.file_number - 1, item.token.file_byte_position});
}

TConcordJumpToList TIndexHandler::AllContextsOf(const std::u16string& w) {
  TConcordJumpToList result;
  const std::vector<std::u16string> words = SplitAtSpaces(w);
  const int32_t k = static_cast<int32_t>(words.size());
  // The batch array below has room for 102 tokens, so a longer phrase gets an empty result, as
  // does a text of spaces alone.
  if (k == 0 || k > kMaxTokensReadAtOnce) return result;
  TTypeRecArray wanted;
  for (const std::u16string& word : words) {
    const uint32_t t = WordNumberFromWord(word);
    if (t == kNoSuchWord) return result;
    wanted.push_back(TypeRecWithoutTextMarker(t));
  }
  const std::vector<TTokenAndPlaceRec> contexts = ListOfAllContextsToAWord(words.front());
  if (keeping_log) {
    std::u16string line = Format(u"%s has %d contexts: ", {words.front(), static_cast<int64_t>(contexts.size())});
    for (const TTokenAndPlaceRec& c : contexts) line += HexPosition(c.token.file_byte_position);
    AddToLogFile(line);
  }
  TTokensFileRecArray tokens;
  for (const TTokenAndPlaceRec& c : contexts) {
    // A phrase that would run past the last token is skipped: in an index of 10 tokens, three
    // words from place 8 would need place 10.
    if (!fTokenFileStream.ReadSeveralTextOrderRecs(c.index_place, k, tokens)) continue;
    bool all = true;
    // Flags are masked off before comparing, so type 5 followed by punctuation, stored as
    // 0x10000005, still matches 5.
    for (int32_t i = 0; i < k && all; ++i)
      all = TypeRecWithoutTextMarker(tokens[static_cast<std::size_t>(i)].word_type_number) ==
            wanted[static_cast<std::size_t>(i)];
    if (all) result.push_back({c.token.file_number - 1, c.token.file_byte_position});
  }
  return result;
}

// Stops at the first number without a word, before b is set, and s then holds the words joined so
// far. A gap becomes an asterisk.
TStringAndBooleanRec TIndexHandler::TypeRecArrayToString(const TTypeRecArray& nr) const {
  TStringAndBooleanRec r;
  for (uint32_t t : nr) {
    const std::u16string* word = t == kGapTypeNumber ? nullptr : WordFromWordType(t);
    if (t != kGapTypeNumber && !word) return r;
    if (!r.s.empty()) r.s += u' ';
    r.s += word ? *word : u"*";
  }
  r.b = true;
  return r;
}

int32_t TIndexHandler::AddHeadWordToExtras(const std::u16string& head_word) {
  const uint32_t t = WordNumberFromWord(head_word);
  return t == kNoSuchWord ? -1 : static_cast<int32_t>(t);
}

int32_t TIndexHandler::AddVariantToExtras(const std::u16string& lemma_variant) {
  if (WordNumberFromWord(lemma_variant) == kNoSuchWord) return -1;
  // This is the word's position in the sorted list, not its type number as for a head word. The
  // lookup above has already filled and sorted the list, so Find succeeds here.
  return static_cast<int32_t>(SortedWords.Find(lemma_variant) - &SortedWords.Item(0));
}

void TIndexHandler::AddToItemsToProcess(const std::u16string& t) { ItemsToProcess.insert(UpperCased(t, fLCID)); }

}  // namespace qm::wordlists
