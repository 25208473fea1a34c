// TWordlistTree: counts the words of texts while they are read for a word
// list. Every word goes into a tree keyed by word, tag (prefix) and suffix,
// in ordinal order; each node counts the word's frequency and the texts it
// occurs in. The tree also keeps the statistics of the current text and of
// the whole run: running words, units (sentences, paragraphs, headings,
// sections), the standardised type/token ratio and word lengths. When the
// texts are done the tree is walked in key order and every node within the
// frequency limits becomes a row of the holder's word list.
//
// The scanner (word_scanner.cpp) turns a classified chunk of text into
// words. The tree holds its records itself; the general tree's nodes point
// at them. While an index is made, every word goes to the index handler
// instead of the tree, with its place in the text and what ends it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "datamodel/general_tree.h"
#include "datamodel/stats_record.h"
#include "datamodel/stored_word.h"
#include "textinput/chunk_text.h"
#include "textinput/text_tag_handler.h"
#include "wordlists/chunk_words.h"
#include "wordlists/record_key_index.h"
#include "wordlists/record_store.h"
#include "wordlists/user_word_filter.h"
#include "wordlists/word_tokens.h"

namespace qm::wordlists {

class T_WholeWordlistHolder;
class TIndexHandler;
class TWordlistEntry;
struct TWordlist_entry_rec;

// The markup tag found inside a word, and a suffix (only the seed keys
// have one).
struct TWordAffixes {
  datamodel::TStoredWord prefix;
  datamodel::TStoredWord suffix;
};

// One distinct key of the tree. Few words have a tag: the affixes are kept
// apart, so that a record of the many words without takes a cache line,
// which a tree of a large corpus has hundreds of thousands of.
struct TWordlistNodeRec {
  TWordlistNodeRec() = default;
  TWordlistNodeRec(const TWordlistNodeRec& other);
  TWordlistNodeRec& operator=(const TWordlistNodeRec& other);
  TWordlistNodeRec(TWordlistNodeRec&&) = default;
  TWordlistNodeRec& operator=(TWordlistNodeRec&&) = default;

  // An empty word of w's width where the record has none.
  const datamodel::TStoredWord& Prefix() const;
  const datamodel::TStoredWord& Suffix() const;
  // Keeps the affixes when either is not empty.
  void SetAffixes(datamodel::TStoredWord prefix, datamodel::TStoredWord suffix);
  // nullptr when the record has none.
  TWordAffixes* Affixes() { return fAffixes.get(); }

  datamodel::TStoredWord w;
  int32_t last_text = 0;     // number of the last text the word was seen in
  int32_t last_running = 0;  // running-word count at its last occurrence
  int32_t n_texts = 0;
  int32_t freq = 0;

private:
  std::unique_ptr<TWordAffixes> fAffixes;
};

// Watches a text being read for a word list.
struct TCountedWordsWatch {
  // A chunk's characters as decoded, before the pre-processing blanks its
  // markup or changes their case; of an 8-bit chunk, their code page.
  std::function<void(const textinput::TChunkText& chunk, uint32_t code_page)> chunk_decoded;
  // A word counted (in UTF-16, as counted) from characters [start, end)
  // of the chunk told last.
  std::function<void(std::u16string_view word, int32_t start, int32_t end)> word_counted;
};

// Adds the counts of from, of texts to never counted into to, to to's.
void AddCounts(const TWordlistNodeRec& from, TWordlistNodeRec& to);

// A word of a text counted into a tree that keeps the words of other texts
// (see TWordlistTree::fWordsOfText): its record, and while the text is
// counted its frequency before the text, then its frequency in the text.
struct TWordOfText {
  TWordlistNodeRec* rec = nullptr;
  int32_t freq = 0;
};
// Once the text is counted: each word's frequency before it becomes its
// frequency in it.
void EndWordsOfText(std::vector<TWordOfText>& words);
// Takes a text's words (as EndWordsOfText left them) back out of the
// records they were counted into: the records hold what they would hold
// had the text not been counted. A word first met in the text stays, at
// frequency 0, which no list shows.
void TakeBackWordsOfText(const std::vector<TWordOfText>& words);

// The key a record of the tree is found by in its record index: the
// word's stored bytes, then, for a tagged word, a NUL and the tag's, then,
// for a suffix, a second NUL and the suffix's. A key that cannot be seen
// in the word itself is made in scratch, and lives until scratch changes.
template <class Ch>
std::string_view WordKey(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix, std::string& scratch);
std::string_view RecordKey(const TWordlistNodeRec& rec, std::string& scratch);
// The key of a tagged word (WordKey's other case), made in scratch.
template <class Ch>
std::string_view TaggedWordKey(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix, std::string& scratch);
template <class Ch>
std::string_view WordKey(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix, std::string& scratch) {
  // An untagged word is its own key, uncopied: here, where the lookup once
  // per running word inlines it.
  if (prefix.empty()) return {reinterpret_cast<const char*>(w.data()), w.size() * sizeof(Ch)};
  return TaggedWordKey(w, prefix, scratch);
}

// The tree's order of keys: word, then tag, then suffix, each ordinally;
// for records, or for the rows made from them.
int CompareInKeyOrder(const TWordlistNodeRec& a, const TWordlistNodeRec& b);
int CompareInKeyOrder(const TWordlist_entry_rec& a, const TWordlist_entry_rec& b);
// The first bytes (or UTF-16 units) of a record's word as a number, which
// orders two records of one width as CompareInKeyOrder does wherever their
// words differ within them: kept beside the records, it ends most
// comparisons of a sort or a merge without a look at a record.
struct TKeyOrderHead {
  uint64_t start = 0;
  bool wide = false;
};
// CompareInKeyOrder's sign for two records with heads a and b: the heads'
// where they decide it, else full()'s.
template <class Full>
int CompareByHeads(const TKeyOrderHead& a, const TKeyOrderHead& b, const Full& full) {
  if (a.wide == b.wide && a.start != b.start) return a.start < b.start ? -1 : 1;
  return full();
}
// Sorts records into the tree's order of keys; with heads, gives their
// heads too, in their new order.
void SortInKeyOrder(std::vector<TWordlistNodeRec*>& records, std::vector<TKeyOrderHead>* heads = nullptr);

// The per-text counters, zeroed at the start of each text.
struct TWLTree_rec {
  int32_t this_files_entries = 0;            // distinct words of the text
  int32_t valid_type_token_ratio_types = 0;  // distinct words of the type/token chunk
  int32_t file_number = 0;                   // 1-based number of the text
  int32_t run_ws_atTokenStart = 0;  // running words when the chunk began
  int32_t token_counter = 0;        // tokens of the type/token chunk
  int32_t numbers_removed_count = 0;
  // [0] words of the text; [1]..[4] its value when the last sentence,
  // paragraph, heading and section began.
  std::array<int32_t, 5> wd_contagems{};
  // Inside a heading; kept for the whole text, since a heading may run on
  // past the end of a chunk.
  bool inside_heading = false;
};

// What emptying a tree does with the memory of its records and index:
// keeps it for the next text, or gives it back to the heap, where what the
// run does next (the sort's keys) finds it instead of fresh memory.
enum class TTreeMemory { Keep, GiveBack };

class TWordlistTree : public datamodel::TGeneral_Tree {
public:
  // The keys spread over the key range before any word arrives.
  static constexpr int kSeedKeys = 19;

  TWordlistTree(T_WholeWordlistHolder& AWLH, const datamodel::one_text_stats_rec& AnOverall_Stats);
  ~TWordlistTree() override;

  // Inserts the seed keys in the tree's character mode.
  void Seed_Tree() override;
  // Frees every node and seeds the tree again.
  void EmptyAndReseed(TTreeMemory memory = TTreeMemory::Keep);
  // The holder's word list follows the mode; words already in the tree
  // are not converted (ConvertToUnicode does that).
  void SetUnicode(bool Value);
  bool IsUnicode() const { return using_Unicode == 1; }
  // When the reader switches to UTF-16: every node's words become UTF-16,
  // decoded with the code page of the tree's language.
  void ConvertToUnicode(bool IsUnicode);
  void SetArrayOfTagsFound(const textinput::TTagsFoundArray& anArrayOfTagsFound) {
    ArrayOfTagsFound = anArrayOfTagsFound;
  }

  // Counts the words of a classified chunk, which begins start_of_buffer
  // bytes into its text. Always true.
  bool Processed_Buffer(textinput::TChunkText& chunk, int64_t start_of_buffer = 0);
  // The words of a chunk found ahead (chunk_words.h): FindChunkWords reads
  // only the chunk and the settings, so it may run on another thread while
  // the tree counts; CountChunkWords then counts them as Processed_Buffer
  // counts the chunk itself, tags_found being the chunk's markers found. A
  // chunk parted where PlacesToPart says (word_tokens.h) may have the words
  // of its parts, characters [from, to), found apart and counted in turn.
  // The finding works in tables, which it empties first.
  template <class Ch>
  void FindChunkWords(const std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds, int32_t from,
                      int32_t to, TChunkWords<Ch>& words, TChunkWordTables<Ch>& tables) const;
  template <class Ch>
  bool CountChunkWords(TChunkWords<Ch>& words, const textinput::TTagsFoundArray& tags_found);
  // Whether the records of found chunks' words may be found ahead of
  // their count, on one other thread, chunk after chunk in the text's
  // order, while this tree counts the chunks before (FindChunkRecords):
  // for a word list, in a tree whose index holds every word, counting no
  // text that may be taken back out. The chunks must have the tree's
  // width, which only their count may change.
  bool MayFindRecordsAhead() const {
    return fIndexHoldsEveryWord && !fRecordsOnly && fWordsOfText == nullptr && fIndexHandler == nullptr;
  }
  // Finds the record of each key word of a chunk of the tree's width, in
  // the index alone, and makes one, in the tree's records and index, for
  // each word new to the tree: a record that has counted nothing, which
  // the count makes what counting the word there first would make. What
  // the count reads and writes meanwhile (the statistics, the records'
  // counts, the tree's nodes) this leaves alone; key_scratch is this
  // thread's. A key word whose record is known already is passed over.
  template <class Ch>
  void FindChunkRecords(TChunkWords<Ch>& words, std::string& key_scratch);
  // Gives each key word of a chunk of the tree's width the record the
  // index holds for it now, if any, reading the index alone: on several
  // threads at once, while nothing adds to the index. FindChunkRecords
  // then looks up only the words found missing, which may have been added
  // since.
  template <class Ch>
  void LookUpChunkRecords(TChunkWords<Ch>& words, std::string& key_scratch) const;
  // The records made ahead for a chunk that is not counted after all (its
  // text failed): the tree keeps them, at frequency 0, which no list
  // shows, as it keeps the words of a text taken back out.
  template <class Ch>
  void KeepRecordsMadeAhead(TChunkWords<Ch>& words) {
    fUnplacedRecords.insert(fUnplacedRecords.end(), words.new_records.begin(), words.new_records.end());
    words.new_records.clear();
  }
  // The words that chunks added and that are not yet in the tree (they are
  // counted already) go in, in key order.
  void PlaceUnplacedRecords();
  // Every word, in key order, to Do_In_Order: what Traverse gives once the
  // waiting words are in. Words that all wait are walked in their order
  // without being put in first; the tree is then only to be emptied.
  void WalkInKeyOrder();
  // Unset, the words a chunk adds go in when the chunk is done. Set, they
  // wait until the tree is walked (WalkInKeyOrder) or searched: the words
  // of a whole run then cost one sort, instead of a descent of the tree
  // each.
  bool fWordsWaitForTheWalk = false;
  // Distinct words counted, the seed keys left out.
  int32_t DistinctWords() const {
    return Counter() + static_cast<int32_t>(fUnplacedRecords.size()) - fSeedsInTree;
  }
  // Closes a unit of kind k (1 sentence .. 4 section) of x words in the
  // text's and the run's statistics.
  void AddUnitLength(int32_t x, int k);

  // ---- Texts read on worker threads (wordlist_tree_merge.cpp) -------------------------
  // A step made to the run's statistics: a unit of kind 1..4, or (kind 0)
  // a type/token chunk, of value words.
  struct TOverallStep {
    int32_t kind = 0;
    int32_t value = 0;
  };
  // The words the tree keeps a record of, in the tree or not (the seed
  // keys left out).
  int32_t RecordedWords() const { return static_cast<int32_t>(fRecords.size()) - kSeedKeys; }
  // Makes room for the records of `words` words, and in their index, at
  // once.
  void ReserveWords(std::size_t words) {
    fRecords.reserve(words);
    fRecordOfKey.Reserve(words);
  }
  // Set while a text is counted into a tree that keeps the words of other
  // texts: each word's record, at its first sight in the text, is noted
  // here with its frequency before, so that the text may be taken back out
  // (TakeBackWordsOfText).
  std::vector<TWordOfText>* fWordsOfText = nullptr;
  // A tree that reads one text alone records every step it makes to the
  // run's statistics here, so that the run's tree can make the same steps,
  // in the same order, when the text's turn comes.
  std::vector<TOverallStep>* fOverallSteps = nullptr;
  void ReplayOverallSteps(const std::vector<TOverallStep>& steps);
  // The words text_tree counted (it read one text alone), split by key into
  // by_shard.size() shards, as TWordTally counts them.
  void SplitCountedRecords(std::vector<std::vector<TWordlistNodeRec*>>& by_shard);
  // Counts in the record of a word other texts counted (its frequency, its
  // texts and the last of them), so that this tree holds what it would
  // hold had it counted those texts itself. The record is taken. A word
  // new to the tree goes in when the tree's unplaced records do.
  void CountInCounted(TWordlistNodeRec& rec);
  // A tree that reads one text for a run keeps its words as records and
  // their index only, every record in the index: the run's tree puts them
  // in order when it counts them in, once per distinct word of the run
  // instead of once per distinct word of each text.
  bool fRecordsOnly = false;

  // ---- Rows, in key order ---------------------------------------------------------------
  // Whether a word's frequency makes it a row (a seed key never does).
  bool WithinLimits(const TWordlistNodeRec& node) const;
  // Whether the user's filter may change the words of rows: then only
  // Do_In_Order makes them, one after another.
  bool FiltersWords() const { return fUserFilter != nullptr; }
  // The word list takes the tree's character mode, before rows are made.
  void ReadyTheRows();
  // The row a word within the limits becomes, without a filter; its words
  // go to the row. Changes nothing of the tree or the list, so threads may
  // make rows at once; AppendRow adds them in key order.
  std::unique_ptr<TWordlistEntry> TakeRow(TWordlistNodeRec& node);
  void AppendRow(std::unique_ptr<TWordlistEntry> row);

  // ---- Hooks of the general tree ------------------------------------------------------
  void Do_Found_Match(datamodel::anything& item) override;
  // Appends the node to the holder's word list when its frequency is
  // within the limits and the user's filter, when there is one, keeps it.
  // A node's words go to its row: a walked tree is only to be emptied.
  void Do_In_Order(datamodel::anything& item) override;
  void Do_Deleting(datamodel::anything& item) override;

  datamodel::one_text_stats_rec fOverall_Stats;
  datamodel::one_text_stats_rec ftemp_stats;
  TWLTree_rec Clearables;
  textinput::TTagsFoundArray ArrayOfTagsFound{};
  bool has_defined_tags = false;
  // While set, the text is read chunk by chunk on the counting thread
  // (never ahead) and the watch is told each chunk as decoded, then each
  // word the tree counts of it: how a viewer of the text finds the very
  // places the list counted.
  TCountedWordsWatch* fWatch = nullptr;
  // Set for the tree of a run that makes a word list: the main window then
  // shows how many distinct words the run has counted (TellTypesSoFar).
  // A text read again for a viewer (the source-text page, the Details
  // window) tells it nothing: the window shows another list's entries by
  // then.
  bool fTellsTypesSoFar = false;
  // Tells the main window the distinct words counted so far, with text 0
  // after a chunk and the text's number (from 0) after a whole text. Only
  // the thread that counts the run's texts in calls it, so the counts
  // arrive in the order they were made.
  void TellTypesSoFar(int32_t text) const;
  // -1 not yet known, 0 8-bit, 1 UTF-16; -1 and 0 both mean 8-bit words.
  int32_t using_Unicode = -1;
  uint8_t tags_treatment = 0;
  bool fcontinuous_stoplist_processing = false;
  uint32_t fLCID = 0;
  uint32_t temp_codepage = 0;
  // The index the words go to while one is made (not owned); nullptr while
  // a word list is made.
  TIndexHandler* fIndexHandler = nullptr;
  // Texts the index held before the run: its tokens number the run's texts
  // after them.
  int32_t fIndexTextsBefore = 0;

private:
  // The settings that make a word's form and say where it is counted,
  // copied once a chunk (or a part of one) where its words are formed: in
  // the holder and the tree they lie beside the running totals the count
  // writes, and a helper finding a part's words fetched them from the
  // counting core's cache at every spelling new to the part (a tenth of
  // the time of one long text on eight cores).
  struct TWordRules {
    int32_t min_length = 0;
    int32_t max_length = 0;
    bool continuous_stop_list = false;
    uint8_t tags_treatment = 0;
    bool to_index = false;  // the words go to an index, not to the tree
  };
  TWordRules WordRules() const;

  // Where a word lies in its text and what ended it (the index's text
  // features).
  struct TWordPlace {
    int64_t byte_position = 0;
    uint8_t feature = 0;
    int32_t start = 0;  // the word's characters [start, end) in its chunk
    int32_t end = 0;
  };

  // Makes the tree's character mode fit a chunk, runs scan (which counts
  // the chunk's words) and puts the words it added in.
  template <class Scan>
  bool CountedChunk(bool unicode, Scan&& scan);
  // The events of a chunk's words, counted in order; with copied_counts,
  // in the key words' copies of their records' counts.
  template <class Ch>
  void CountEvents(TChunkWords<Ch>& words, bool copied_counts);
  // Counts the plain words from event e on, up to the first event that is
  // none, or that ends a type/token chunk, or a stop; gives where it
  // stopped. Only for words whose records are all known.
  template <class Ch>
  std::size_t CountPlainWords(TChunkWords<Ch>& words, std::size_t e);
  // The event of a word of the chunk, spelling number: a plain word's
  // when it is one (chunk_words.h).
  template <class Ch>
  static uint32_t EventOfWord(const TChunkWords<Ch>& words, uint32_t number, const TWordRules& rules);
  template <class Ch>
  void ScanBuffer(std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds, int64_t start_of_buffer);
  // The characters of token (raw as it stands), a tag's markup spaces left
  // out (in unspaced).
  template <class Ch>
  static std::basic_string_view<Ch> WordOfToken(std::basic_string_view<Ch> raw, const TWordToken& token,
                                                std::basic_string<Ch>& unspaced);
  // The form the settings give word; a word cut to the longest length is
  // made in cut.
  template <class Ch>
  TWordForm<Ch> FormOfWord(std::basic_string_view<Ch> word, const TWordToken& token, std::basic_string<Ch>& cut,
                           const TWordRules& rules) const;
  // FormOfWord's answer for a word with a tag, a number, or too long, or
  // under the continuous stop list.
  template <class Ch>
  TWordForm<Ch> FormOfMarkedWord(std::basic_string_view<Ch> word, const TWordToken& token, std::basic_string<Ch>& cut,
                                 const TWordRules& rules) const;
  // Whether a word of this form reaches the list (it is not stopped nor
  // too short).
  static bool ReachesTheList(const TWordShape& shape, const TWordRules& rules);
  // The word and tag the tree counts a word of this form as; false when it
  // does not count it.
  template <class Ch>
  static bool TreeWordOf(const TWordForm<Ch>& form, std::basic_string_view<Ch>& w, std::basic_string_view<Ch>& prefix,
                         const TWordRules& rules);
  // Counts a word in the statistics; true when it reaches the list.
  bool CountInStatistics(const TWordShape& shape);
  // Counts a word of the text in the statistics and in the tree (or the
  // index).
  template <class Ch>
  void CountWord(const TWordForm<Ch>& form, const TWordPlace& place, const TWordRules& rules);
  // With record, *record is the word's record when known, and is set to it
  // once it is.
  // A word found in the index is counted inline, in its caller: a call
  // per running word, with the registers it saves, cost more than the
  // count. A word new to the tree is added out of line.
  template <class Ch>
  void AddWordToTree(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix,
                     TWordlistNodeRec** record = nullptr);
  template <class Ch>
  [[gnu::noinline]] void AddNewWordToTree(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix,
                                          TWordlistNodeRec** record);
  // Notes rec in fWordsOfText, when there is one, at its first sight in
  // the text.
  void NoteWordOfText(TWordlistNodeRec& rec) {
    if (fWordsOfText != nullptr && rec.last_text < Clearables.file_number) fWordsOfText->push_back({&rec, rec.freq});
  }
  // A word met again, at `running` running words: its counts (a record's,
  // or a copy of them) count one occurrence more in the current text and
  // type/token chunk.
  template <class Counts>
  void CountAgain(Counts& node, int32_t running) {
    CountAgainIn(node, running, Clearables);
  }
  // The same, in text counters of the caller's (the tree's, or a copy).
  template <class Counts>
  static void CountAgainIn(Counts& node, int32_t running, TWLTree_rec& counters) {
    ++node.freq;
    if (node.last_text < counters.file_number) {
      ++counters.this_files_entries;
      node.last_text = counters.file_number;
      ++node.n_texts;
    } else {
      // Seen already in this type/token chunk: not a new type of it. That
      // is as likely as not from one word to the next, so it is subtracted
      // rather than branched on, which the processor would guess wrong.
      counters.valid_type_token_ratio_types -= static_cast<int32_t>(counters.run_ws_atTokenStart < node.last_running);
    }
    node.last_running = running;
  }
  template <class From, class To>
  static void CopyCounts(const From& from, To& to) {
    to.last_text = from.last_text;
    to.last_running = from.last_running;
    to.n_texts = from.n_texts;
    to.freq = from.freq;
  }
  template <class Ch>
  void AddWordToIndex(std::basic_string_view<Ch> w, std::basic_string_view<Ch> tag, int32_t length,
                      int32_t tag_chars, const TWordPlace& place);
  // 8-bit text of a tree that works in UTF-16 is decoded first.
  template <class Ch>
  datamodel::TStoredWord StoredFrom(std::basic_string_view<Ch> text) const;
  void HandleMarker(int32_t code);
  void CloseTypeTokenChunk();
  datamodel::TStoredWord Stored(std::u16string_view text) const;

  // Appends a row for node, or, when the filter made its word that of a
  // row already appended, adds to that row.
  void AddFilteredRow(const TWordlistNodeRec& node);

  // Most words of a text are words seen before: a hash of the records by
  // their stored word and tag finds them without a descent of the tree.
  // Keys are the stored characters' bytes, so the index is emptied
  // whenever the tree changes width or a record is deleted.
  TRecordKeyIndex fRecordOfKey;
  // Every word record of the tree is in the index (seed keys, which have
  // a suffix no word has, never equal a word): a word the index does not
  // find is new, without a search of the tree. False from the moment the
  // index is emptied while the tree keeps records, until it is reseeded.
  bool fIndexHoldsEveryWord = true;
  std::string fKey;  // the keys' scratch, reused so that a lookup allocates nothing
  // The counts of the key words of the chunk being counted (chunk_words.h).
  std::vector<TChunkWordCounts> fChunkCounts;
  // Buffers reused from word to word for the words that cannot be seen
  // where they stand: 0 a tag without its spaces, 1 a word cut to the
  // longest length.
  template <class Ch>
  std::basic_string<Ch>& ScratchWord(std::size_t which) {
    if constexpr (std::is_same_v<Ch, char>)
      return fWords8[which];
    else
      return fWords16[which];
  }
  std::array<std::string, 2> fWords8;
  std::array<std::u16string, 2> fWords16;

  T_WholeWordlistHolder& WLH;
  std::unique_ptr<TUserWordFilter> fUserFilter;
  // With a filter: the rows appended by the walk, by their key.
  std::unordered_map<std::u16string, int32_t> fRowOfFilteredKey;
  TRecordStore<TWordlistNodeRec> fRecords;
  int32_t fSeedsInTree = 0;
  // The records of words counted and not yet in the tree. Put in together
  // and in key order, each descent follows much of the one before through
  // nodes still in the cache, where a word put in as it comes goes down a
  // path of its own.
  std::vector<TWordlistNodeRec*> fUnplacedRecords;
  // While the tree is emptied with all its records.
  bool fDroppingAllRecords = false;
};

}  // namespace qm::wordlists
