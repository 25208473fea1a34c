// TChunkWords: the words of one chunk of a text, found ahead of the chunk's
// turn (TWordlistTree::FindChunkWords, on a helper thread or on the thread
// reading the text) so that the thread that counts the text only counts
// (TWordlistTree::CountChunkWords).
// Each distinct spelling of the chunk is given the form the word-list
// settings make of it once, and a number; the chunk becomes a list of
// those numbers and of the unit markers between them, in text order.
// Spellings the tree counts as one word (the same key) share one key word.
// While the chunk is counted, a key word's tree record's counts are kept
// beside those of the chunk's other key words (TChunkWordCounts, in one
// list the tree keeps for every chunk: kept in each chunk, they took
// megabytes for the chunks waiting to be counted), so a word met again is
// counted without a search and without a visit to its record, which gets
// the counts back when the chunk is done. The key words' records may be
// found ahead too, on other threads, in the chunks' order
// (TWordlistTree::LookUpChunkRecords, FindChunkRecords).
// Most words are plain: all the statistics count of them is their length,
// and the tree counts them. A plain word's event holds its length and its
// key word's number, so the count of the chunk, one thread for the whole
// text, reads the events in order and the key words' counts, packed
// together, and no spelling.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wordlists/record_key_index.h"
#include "wordlists/word_tokens.h"

namespace qm::wordlists {

struct TWordlistNodeRec;

// What the statistics count of a word as it stands in the text.
struct TWordShape {
  int32_t length = 0;     // characters of the word as it stood, its tag left out
  int32_t tag_chars = 0;  // characters of the tag, with its markup
  bool stopped = false;   // in the continuous stop list
  bool number_left_out = false;
};

// What the word-list settings make of a word as it stands in the text.
// Every occurrence of the same characters (with the same tag characters
// and digits) has the same form.
template <class Ch>
struct TWordForm : TWordShape {
  std::basic_string_view<Ch> word;  // as counted: without its tag, "#" for a number left out, cut to the longest length
  std::basic_string_view<Ch> tag;   // the markup tag found inside it
};

// What the tree counts of a word (a record's fields of the same names).
struct TChunkWordCounts {
  int32_t last_text = 0;
  int32_t last_running = 0;
  int32_t n_texts = 0;
  int32_t freq = 0;
};

// The distinct spellings of a text of `characters`: they grow about as the
// square root of its length, some sixteen times it (six to seven thousand
// in a part of a sixth of a megabyte, fifteen to twenty thousand in a
// megabyte).
inline std::size_t SpellingsToExpect(std::size_t characters) {
  constexpr double kSpellingsPerRootCharacter = 16;
  return static_cast<std::size_t>(kSpellingsPerRootCharacter * std::sqrt(static_cast<double>(characters)));
}

// What finding a chunk's words works in and forgets when they are found:
// the tables the chunk's spellings and key words are looked up in, and
// scratch. Counting the words needs none of it, so one serves chunk after
// chunk while the chunks found wait to be counted.
template <class Ch>
struct TChunkWordTables {
  TKeyIndex<uint32_t> spellings;  // a spelling's event (TChunkWords) + 1 by its spelling key
  TKeyIndex<uint32_t> key_words;  // a key word's number + 1 by the tree's key
  // A tag without its spaces, a word cut; the tree's keys; spelling keys.
  std::array<std::basic_string<Ch>, 2> scratch;
  std::string key_scratch;
  std::string spelling_key;

  void Clear() {
    spellings.Clear();
    key_words.Clear();
  }
  // Makes the tables, once, as large as the spellings of `characters`
  // need (SpellingsToExpect). Tables grown step by step would leave each
  // smaller one behind in the heap of the helper that grew them, each step
  // in pages new to it.
  void Reserve(std::size_t characters) {
    spellings.Reserve(SpellingsToExpect(characters));
    key_words.Reserve(SpellingsToExpect(characters));
  }
};

template <class Ch>
class TChunkWords {
public:
  using TView = std::basic_string_view<Ch>;

  // An event is a word's number, or a marker's code with kMarkerEvent. A
  // word whose ending marker is the next event has kMarkerFollows: the
  // word is begun, the marker handled, then the word counted, as the
  // scanner does.
  static constexpr uint32_t kMarkerEvent = 0x80000000U;
  static constexpr uint32_t kMarkerFollows = 0x40000000U;
  static constexpr uint32_t kValueMask = 0x3FFFFFFFU;
  // A plain word's event: kPlainWord, the word's length from
  // kPlainLengthShift on, its key word's number below. Spelling numbers
  // stay below kPlainWord: a part of a chunk holds far fewer characters.
  static constexpr uint32_t kPlainWord = 0x20000000U;
  static constexpr int kPlainLengthShift = 23;
  static constexpr uint32_t kPlainKeyWordMask = (1U << kPlainLengthShift) - 1;
  static constexpr uint32_t kPlainLengthMask = kPlainWord - 1;
  static constexpr int32_t kLongestPlainLength = static_cast<int32_t>(kPlainLengthMask >> kPlainLengthShift);

  static constexpr uint32_t kNoKeyWord = 0xFFFFFFFFU;

  struct TSpelling {
    TWordShape shape;
    uint32_t key_word = kNoKeyWord;  // kNoKeyWord: the tree does not count it
  };
  struct TKeyWord {
    uint32_t word_at = 0, word_size = 0, tag_size = 0;  // in the chunk's copy: the word, its tag after it
    TWordlistNodeRec* record = nullptr;  // once found or counted in this chunk
  };

  std::vector<uint32_t> events;
  std::vector<TSpelling> spellings;
  std::vector<TKeyWord> key_words;
  // Set once the key words' records are found ahead of the count
  // (TWordlistTree::FindChunkRecords): every key word has its record, and
  // new_records are those made for words new to the tree, in the order
  // the count meets them.
  bool records_found = false;
  std::vector<TWordlistNodeRec*> new_records;

  // Makes room, once, for the words a chunk of `characters` holds in most
  // texts: an event for every five characters (a word and what follows it
  // take five or six), an eighth more spellings than SpellingsToExpect
  // gives, and a third of the characters for the key words' own (a part
  // of a chunk holds a quarter of them). Lists grown to the size each
  // chunk needs would leave a block behind at every step; a chunk that
  // needs more grows them. Room reserved and never filled is memory taken
  // where the heap is in large pages.
  void Reserve(std::size_t characters) {
    constexpr std::size_t kCharactersPerEvent = 5;
    constexpr std::size_t kCharactersPerKeyWordCharacter = 3;
    const std::size_t distinct = SpellingsToExpect(characters) * 9 / 8 + 1;
    events.reserve(characters / kCharactersPerEvent + 1);
    spellings.reserve(distinct);
    key_words.reserve(distinct);
    fText.reserve(characters / kCharactersPerKeyWordCharacter + 1);
  }
  // Empties the lists, keeping their memory for the next chunk.
  void Clear() {
    events.clear();
    spellings.clear();
    key_words.clear();
    records_found = false;
    new_records.clear();
    fText.clear();
  }
  // Every key word has its record.
  bool RecordsKnown() const {
    return std::all_of(key_words.begin(), key_words.end(), [](const TKeyWord& k) { return k.record != nullptr; });
  }
  // The word and tag the tree takes for a key word.
  TView Word(const TKeyWord& k) const { return TView(fText).substr(k.word_at, k.word_size); }
  TView Tag(const TKeyWord& k) const { return TView(fText).substr(k.word_at + k.word_size, k.tag_size); }
  // The event of the word spelt raw (a token's characters), or kNoEvent
  // when the spelling is new to the chunk, whose spellings tables holds.
  // The table holds the event itself, not the spelling's number: the
  // spelling's record would be one more visit to memory for every word,
  // after the table's, and one that waits for it.
  static constexpr uint32_t kNoEvent = 0xFFFFFFFFU;
  uint32_t EventOf(TChunkWordTables<Ch>& tables, TView raw, const TWordToken& token) const {
    return tables.spellings.Find(SpellingKey(raw, token, tables.spelling_key)) - 1;
  }
  // Gives a new spelling the shape of its form and a number; key is the
  // key of the word the tree counts (word and tag as it takes them,
  // copied), none when counted is false. The spelling is found by EventOf
  // once its event is remembered.
  uint32_t Add(const TWordShape& shape, bool counted, TView word, TView tag, std::string_view key,
               TChunkWordTables<Ch>& tables) {
    const auto number = static_cast<uint32_t>(spellings.size());
    // Far past any chunk a text is read in; an event could not tell it.
    if (number >= kPlainWord) throw std::length_error("too many spellings in one part of a chunk");
    TSpelling& spelling = spellings.emplace_back(TSpelling{shape});
    if (!counted) return number;
    spelling.key_word = tables.key_words.Find(key) - 1;  // kNoKeyWord when new
    if (spelling.key_word == kNoKeyWord) {
      spelling.key_word = static_cast<uint32_t>(key_words.size());
      tables.key_words.Insert(key, spelling.key_word + 1);
      // Words are within a chunk, far below four gigabytes.
      key_words.push_back({static_cast<uint32_t>(fText.size()), static_cast<uint32_t>(word.size()),
                           static_cast<uint32_t>(tag.size()), nullptr});
      fText.append(word).append(tag);
    }
    return number;
  }
  // The event of the spelling raw, added, from now on.
  void Remember(TChunkWordTables<Ch>& tables, TView raw, const TWordToken& token, uint32_t event) const {
    tables.spellings.Insert(SpellingKey(raw, token, tables.spelling_key), event + 1);
  }

private:
  // The characters' bytes, then, for a word with tag characters, markup
  // spaces or digits, five bytes more: a NUL, which no word holds, whether
  // it has digits and markup spaces, and how many tag characters. An 8-bit
  // word never holds a NUL and a UTF-16 word is an even number of bytes,
  // so no word of one kind has the key of a word of the other.
  static std::string_view SpellingKey(TView raw, const TWordToken& token, std::string& scratch) {
    const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size() * sizeof(Ch));
    const bool spaced = token.spaces_in_tag > 0;
    if (token.tag_chars == 0 && !token.is_number && !spaced) return bytes;
    scratch.assign(bytes);
    scratch.push_back('\0');
    scratch.push_back(static_cast<char>((token.is_number ? 1 : 0) | (spaced ? 2 : 0)));
    for (int shift = 0; shift < 24; shift += 8) scratch.push_back(static_cast<char>(token.tag_chars >> shift & 0xFF));
    return scratch;
  }

  std::basic_string<Ch> fText;  // the key words' words and tags
};

}  // namespace qm::wordlists
