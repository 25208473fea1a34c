// The word scanner: finds the words of a classified chunk, applies the
// word-list settings to each (numbers, length limits, the continuous stop
// list), counts it into the tree (or hands it to the index being made) and
// keeps the unit and type/token statistics of the text and of the run.
#include <algorithm>
#include <climits>

#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/kinds_marks.h"
#include "wordlists/index_handler.h"
#include "wordlists/word_tokens.h"
#include "wordlists/wordlist_holder.h"
#include "wordlists/wordlist_tree.h"

namespace qm::wordlists {

using datamodel::anything;
using platform::TCountMeanSD;

namespace {

constexpr int kSentence = 1;
constexpr int kParagraph = 2;
constexpr int kHeading = 3;
constexpr int kSection = 4;

// The window's messages are seen between blocks of words: a call after
// each word took a tenth of the instructions of reading a text, and made
// the counters that a loop keeps in registers go back to memory.
constexpr uint32_t kWordsBetweenYields = 1024;

// One step of a running mean and sum of squared deviations.
void AddToTriple(TCountMeanSD& t, double x) {
  const double c = t.count;
  const double m = t.mean;
  t.sd = static_cast<float>(t.sd + (x - m) * (x - m) * c / (c + 1));
  t.mean = static_cast<float>((x + m * c) / (c + 1));
  ++t.count;
}

TCountMeanSD& UnitTriple(datamodel::one_text_stats_rec& rec, int k) {
  switch (k) {
    case kSentence:
      return rec.sentences;
    case kParagraph:
      return rec.paragraphs;
    case kHeading:
      return rec.headings;
    default:
      return rec.sections;
  }
}

template <class Ch>
std::u16string AsWide(std::basic_string_view<Ch> text, uint32_t codepage) {
  if constexpr (std::is_same_v<Ch, char16_t>)
    return std::u16string(text);
  else
    return platform::ConvertedToWideString(codepage, text);
}

// The first bytes (or UTF-16 units) of a word as a number that orders as
// the word's ordinal comparison with another word of its width does,
// wherever the two differ within them.
uint64_t OrderedStart(const datamodel::TStoredWord& w) {
  uint64_t start = 0;
  if (w.IsUnicode()) {
    const std::u16string& units = w.Wide();
    for (std::size_t i = 0; i < 4; ++i) start = start << 16 | (i < units.size() ? units[i] : 0U);
  } else {
    const std::string& bytes = w.Ansi();
    for (std::size_t i = 0; i < 8; ++i) start = start << 8 | (i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0U);
  }
  return start;
}

// The index's text features of a word: followed by punctuation, then
// ended by the marker that closes a sentence, or one that closes a
// paragraph, heading or section.
uint8_t FeatureOfWordEnd(uint16_t ending_kind, int32_t marker) {
  using namespace textinput;
  uint8_t feature = 0;
  if (!(ending_kind & kTextMarkerBit) && (ending_kind & platform::kCharPunct)) feature |= kFollowedByPunctuation;
  if (marker == kSentenceMarker) feature |= kEndsSentence;
  if (marker == kSentenceMarker + 2 || marker == kSentenceMarker + 4 || marker == kLastTextMarker)
    feature |= kEndsParagraphHeadingOrSection;
  return feature;
}

}  // namespace

template <class Ch>
datamodel::TStoredWord TWordlistTree::StoredFrom(std::basic_string_view<Ch> text) const {
  if constexpr (std::is_same_v<Ch, char>) {
    if (IsUnicode()) return datamodel::TStoredWord(AsWide(text, temp_codepage));
  }
  return datamodel::TStoredWord(std::basic_string<Ch>(text));
}

template <class Scan>
bool TWordlistTree::CountedChunk(bool unicode, Scan&& scan) {
  // Words found in a UTF-16 chunk need UTF-16 keys, and an index made of
  // them must store them in UTF-16.
  if (unicode && !IsUnicode()) ConvertToUnicode(true);
  if (unicode && fIndexHandler && !fIndexHandler->IndexSettings.IndexUnicode()) fIndexHandler->ConvertToUnicode();
  try {
    scan();
  } catch (...) {
    PlaceUnplacedRecords();
    throw;
  }
  if (!fWordsWaitForTheWalk) PlaceUnplacedRecords();
  fOverall_Stats.types = DistinctWords();
  return true;
}

bool TWordlistTree::Processed_Buffer(textinput::TChunkText& chunk, int64_t start_of_buffer) {
  return CountedChunk(chunk.unicode, [&] {
    if (chunk.unicode)
      ScanBuffer(chunk.text16, chunk.kinds, start_of_buffer);
    else
      ScanBuffer(chunk.text8, chunk.kinds, start_of_buffer);
  });
}

template <class Ch>
bool TWordlistTree::CountChunkWords(TChunkWords<Ch>& words, const textinput::TTagsFoundArray& tags_found) {
  SetArrayOfTagsFound(tags_found);
  return CountedChunk(std::is_same_v<Ch, char16_t>, [&] {
    using TWords = TChunkWords<Ch>;
    // A word's counts are kept beside the chunk's others when its key is
    // its record's: 8-bit words in a UTF-16 tree are decoded first, and two
    // spellings may decode alike, so those are counted in their records.
    const bool copied_counts = std::is_same_v<Ch, char16_t> == IsUnicode();
    // The records of words counted before, all looked up at once: lookups
    // that do not wait for one another overlap their visits to memory.
    // Found ahead, the words new to the tree have records already, which
    // go in with the chunk, as the words the chunk adds do.
    const std::size_t key_words = words.key_words.size();
    fChunkCounts.assign(key_words, TChunkWordCounts{});
    if (copied_counts && words.records_found) {
      KeepRecordsMadeAhead(words);
      for (std::size_t i = 0; i < key_words; ++i) CopyCounts(*words.key_words[i].record, fChunkCounts[i]);
    } else if (copied_counts) {
      for (std::size_t i = 0; i < key_words; ++i) {
        typename TWords::TKeyWord& k = words.key_words[i];
        if ((k.record = fRecordOfKey.Find(WordKey(words.Word(k), words.Tag(k), fKey))) != nullptr)
          CopyCounts(*k.record, fChunkCounts[i]);
      }
    } else {
      // Records looked up ahead (LookUpChunkRecords) belong to the tree's
      // other width: the count finds its own.
      for (typename TWords::TKeyWord& k : words.key_words) k.record = nullptr;
    }
    // The records get their counts back however the chunk ends.
    const auto give_counts_back = [&] {
      if (copied_counts)
        for (std::size_t i = 0; i < key_words; ++i)
          if (words.key_words[i].record != nullptr) CopyCounts(fChunkCounts[i], *words.key_words[i].record);
    };
    try {
      CountEvents(words, copied_counts);
    } catch (...) {
      give_counts_back();
      throw;
    }
    give_counts_back();
  });
}

template <class Ch>
void TWordlistTree::CountEvents(TChunkWords<Ch>& words, bool copied_counts) {
  using TWords = TChunkWords<Ch>;
  // Found ahead, every key word has its record.
  const bool records_known = copied_counts && words.records_found;
  const auto count_key_word = [&](uint32_t key_word) {
    if (records_known || (copied_counts && words.key_words[key_word].record != nullptr)) {
      ++Clearables.valid_type_token_ratio_types;
      CountAgain(fChunkCounts[key_word], WLH.WordlistSettings.running_words);
      return;
    }
    typename TWords::TKeyWord& k = words.key_words[key_word];
    AddWordToTree(words.Word(k), words.Tag(k), &k.record);
    if (copied_counts) CopyCounts(*k.record, fChunkCounts[key_word]);
  };
  const std::vector<uint32_t>& events = words.events;
  for (std::size_t e = 0; e < events.size(); ++e) {
    if (records_known && (e = CountPlainWords(words, e)) == events.size()) break;
    const uint32_t event = events[e];
    if (event & TWords::kMarkerEvent) {
      HandleMarker(static_cast<int32_t>(event & TWords::kValueMask));
      continue;
    }
    ++Clearables.wd_contagems[0];
    if (event & TWords::kMarkerFollows) HandleMarker(static_cast<int32_t>(events[++e] & TWords::kValueMask));
    if (platform::panic_mode >= 2) break;
    if (event & TWords::kPlainWord) {
      TWordShape plain;
      plain.length = static_cast<int32_t>((event & TWords::kPlainLengthMask) >> TWords::kPlainLengthShift);
      if (CountInStatistics(plain)) count_key_word(event & TWords::kPlainKeyWordMask);
    } else {
      const typename TWords::TSpelling& spelling = words.spellings[event & TWords::kValueMask];
      if (CountInStatistics(spelling.shape) && spelling.key_word != TWords::kNoKeyWord)
        count_key_word(spelling.key_word);
    }
    platform::MyYieldProcess();
  }
}

template <class Ch>
void TWordlistTree::FindChunkWords(const std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds,
                                   int32_t from, int32_t to, TChunkWords<Ch>& words,
                                   TChunkWordTables<Ch>& tables) const {
  using TWords = TChunkWords<Ch>;
  words.Clear();
  tables.Clear();
  const TWordRules rules = WordRules();
  ForEachWordToken(kinds, from, std::min(to, static_cast<int32_t>(text.size())), [&](const TWordToken& t) {
    const auto marker = static_cast<uint32_t>(t.marker);
    const bool unit_marker = IsUnitMarker(t.marker);
    if (t.start < 0) {
      if (unit_marker) words.events.push_back(TWords::kMarkerEvent | marker);
      return true;
    }
    const std::basic_string_view<Ch> raw(text.data() + t.start, static_cast<std::size_t>(t.end - t.start));
    uint32_t event = words.EventOf(tables, raw, t);
    if (event == TWords::kNoEvent) {
      const TWordForm<Ch> form = FormOfWord(WordOfToken(raw, t, tables.scratch[0]), t, tables.scratch[1], rules);
      std::basic_string_view<Ch> w, prefix;
      const bool counted = !rules.to_index && ReachesTheList(form, rules) && TreeWordOf(form, w, prefix, rules);
      const uint32_t number =
          words.Add(form, counted, w, prefix, counted ? WordKey(w, prefix, tables.key_scratch) : "", tables);
      event = EventOfWord(words, number, rules);
      words.Remember(tables, raw, t, event);
    }
    words.events.push_back(event | (unit_marker ? TWords::kMarkerFollows : 0));
    if (unit_marker) words.events.push_back(TWords::kMarkerEvent | marker);
    return true;
  });
}

template <class Ch>
std::size_t TWordlistTree::CountPlainWords(TChunkWords<Ch>& words, std::size_t e) {
  using TWords = TChunkWords<Ch>;
  // Nearly every event of a text is a plain word: counted here as the
  // general loop counts it, in copies of the counters that the compiler
  // keeps in registers, where the general loop reads and writes the
  // tree's own ones in memory, word after word. The window's messages are
  // seen between blocks of words: a call to them after each word put the
  // copies back in memory, and cost more than the counting.
  TWordlistSettingsRec& settings = WLH.WordlistSettings;
  const std::vector<uint32_t>& events = words.events;
  for (;;) {
    TWLTree_rec counters = Clearables;
    int32_t running = settings.running_words;
    const std::size_t block_end = std::min(events.size(), e + std::size_t{kWordsBetweenYields});
    for (; e < block_end; ++e) {
      const uint32_t event = events[e];
      // The general loop takes the word that ends a type/token chunk, and a
      // stop.
      if ((event & (TWords::kMarkerEvent | TWords::kMarkerFollows | TWords::kPlainWord)) != TWords::kPlainWord ||
          counters.token_counter + 1 == settings.type_token_basis || platform::panic_mode >= 2)
        break;
      const auto length = static_cast<int32_t>((event & TWords::kPlainLengthMask) >> TWords::kPlainLengthShift);
      ++counters.wd_contagems[0];
      ++running;
      ++counters.token_counter;
      if (length <= kLongestCountedLength) ++ftemp_stats.word_lengths[length];
      ++counters.valid_type_token_ratio_types;
      CountAgainIn(fChunkCounts[event & TWords::kPlainKeyWordMask], running, counters);
    }
    Clearables = counters;
    settings.running_words = running;
    if (e != block_end || e == events.size()) return e;
    platform::MyYieldProcess();
  }
}

template <class Ch>
uint32_t TWordlistTree::EventOfWord(const TChunkWords<Ch>& words, uint32_t number, const TWordRules& rules) {
  using TWords = TChunkWords<Ch>;
  const typename TWords::TSpelling& spelling = words.spellings[number];
  const TWordShape& shape = spelling.shape;
  // What the statistics count of a plain word is its length alone.
  const bool plain = spelling.key_word <= TWords::kPlainKeyWordMask && shape.tag_chars == 0 && !shape.stopped &&
                     !shape.number_left_out && ReachesTheList(shape, rules) &&
                     shape.length <= TWords::kLongestPlainLength;
  if (!plain) return number;
  return TWords::kPlainWord | static_cast<uint32_t>(shape.length) << TWords::kPlainLengthShift | spelling.key_word;
}

template <class Ch>
void TWordlistTree::LookUpChunkRecords(TChunkWords<Ch>& words, std::string& key_scratch) const {
  for (typename TChunkWords<Ch>::TKeyWord& k : words.key_words)
    k.record = fRecordOfKey.Find(WordKey(words.Word(k), words.Tag(k), key_scratch));
}

template <class Ch>
void TWordlistTree::FindChunkRecords(TChunkWords<Ch>& words, std::string& key_scratch) {
  for (typename TChunkWords<Ch>::TKeyWord& k : words.key_words) {
    if (k.record != nullptr) continue;
    const std::basic_string_view<Ch> w = words.Word(k);
    const std::basic_string_view<Ch> prefix = words.Tag(k);
    if ((k.record = fRecordOfKey.Find(WordKey(w, prefix, key_scratch))) != nullptr) continue;
    TWordlistNodeRec rec;
    rec.w = StoredFrom(w);
    if (!prefix.empty()) rec.SetAffixes(StoredFrom(prefix), StoredFrom(std::basic_string_view<Ch>()));
    TWordlistNodeRec& added = fRecords.emplace_back(std::move(rec));
    fRecordOfKey.Insert(RecordKey(added, key_scratch), &added);
    words.new_records.push_back(&added);
    k.record = &added;
  }
  words.records_found = true;
}

template bool TWordlistTree::CountChunkWords(TChunkWords<char>&, const textinput::TTagsFoundArray&);
template void TWordlistTree::LookUpChunkRecords(TChunkWords<char>&, std::string&) const;
template void TWordlistTree::LookUpChunkRecords(TChunkWords<char16_t>&, std::string&) const;
template void TWordlistTree::FindChunkRecords(TChunkWords<char>&, std::string&);
template void TWordlistTree::FindChunkRecords(TChunkWords<char16_t>&, std::string&);
template bool TWordlistTree::CountChunkWords(TChunkWords<char16_t>&, const textinput::TTagsFoundArray&);
template void TWordlistTree::FindChunkWords(const std::string&, const std::vector<uint16_t>&, int32_t, int32_t,
                                            TChunkWords<char>&, TChunkWordTables<char>&) const;
template void TWordlistTree::FindChunkWords(const std::u16string&, const std::vector<uint16_t>&, int32_t, int32_t,
                                            TChunkWords<char16_t>&, TChunkWordTables<char16_t>&) const;

template <class Ch>
void TWordlistTree::ScanBuffer(std::basic_string<Ch>& text, const std::vector<uint16_t>& kinds,
                               int64_t start_of_buffer) {
  const TWordRules rules = WordRules();
  uint32_t words_to_yield = kWordsBetweenYields;
  ForEachWordToken(kinds, 0, static_cast<int32_t>(text.size()), [&](const TWordToken& t) {
    if (t.start >= 0) ++Clearables.wd_contagems[0];
    if (IsUnitMarker(t.marker)) HandleMarker(t.marker);
    if (t.start < 0) return true;
    if (platform::panic_mode >= 2) return false;
    const std::basic_string_view<Ch> raw(text.data() + t.start, static_cast<std::size_t>(t.end - t.start));
    const TWordPlace place{start_of_buffer + int64_t{t.start} * static_cast<int64_t>(sizeof(Ch)),
                           FeatureOfWordEnd(t.ending_kind, t.marker), t.start, t.end};
    CountWord(FormOfWord(WordOfToken(raw, t, ScratchWord<Ch>(0)), t, ScratchWord<Ch>(1), rules), place, rules);
    if (--words_to_yield == 0) {
      words_to_yield = kWordsBetweenYields;
      platform::MyYieldProcess();
    }
    return true;
  });
}

template <class Ch>
std::basic_string_view<Ch> TWordlistTree::WordOfToken(std::basic_string_view<Ch> raw, const TWordToken& token,
                                                      std::basic_string<Ch>& unspaced) {
  // The word is seen where it stands in the chunk; only a tag holding
  // spaces needs a copy, without them.
  if (token.spaces_in_tag == 0) return raw;
  unspaced.assign(raw);
  std::erase(unspaced, static_cast<Ch>(' '));
  return unspaced;
}

template <class Ch>
inline TWordForm<Ch> TWordlistTree::FormOfWord(std::basic_string_view<Ch> word, const TWordToken& token,
                                               std::basic_string<Ch>& cut, const TWordRules& rules) const {
  // Nearly every word of a text is letters alone, no longer than the
  // longest length: its form is the word itself, made here, where the
  // scanner inlines it once per running word.
  const int32_t max_length = rules.max_length;
  if (token.tag_chars == 0 && !token.is_number && !rules.continuous_stop_list &&
      (max_length <= 0 || word.size() <= static_cast<std::size_t>(max_length))) {
    TWordForm<Ch> form;
    form.length = static_cast<int32_t>(word.size());
    form.word = word;
    return form;
  }
  return FormOfMarkedWord(word, token, cut, rules);
}

template <class Ch>
TWordForm<Ch> TWordlistTree::FormOfMarkedWord(std::basic_string_view<Ch> word, const TWordToken& token,
                                              std::basic_string<Ch>& cut, const TWordRules& rules) const {
  using TView = std::basic_string_view<Ch>;
  TWordForm<Ch> form;
  form.tag_chars = token.tag_chars;
  int32_t length = std::max(0, static_cast<int32_t>(word.size()) - token.tag_chars);
  // The tag found inside the word: before it when the word begins with
  // "<", after it when a "<" comes later, else its first characters.
  int32_t tag_start = 0;
  int32_t word_start = 0;
  if (token.tag_chars > 0) {
    const std::size_t open = word.find(static_cast<Ch>('<'));
    if (open == 0) {
      const std::size_t close = word.find(static_cast<Ch>('>'));
      if (close != TView::npos) word_start = static_cast<int32_t>(close) + 1;
    } else if (open != TView::npos) {
      tag_start = static_cast<int32_t>(open);
    }
    form.tag = word.substr(std::min<std::size_t>(tag_start, word.size()), token.tag_chars);
  }
  word.remove_prefix(std::min<std::size_t>(word_start, word.size()));
  if (word.size() > static_cast<std::size_t>(length)) word = word.substr(0, static_cast<std::size_t>(length));
  form.length = length;

  form.stopped = rules.continuous_stop_list &&
                 platform::FoundInTheList(platform::current_tool_var, AsWide(word, temp_codepage), 2);
  if (token.is_number && !WLH.TextSettings().NumbersIncluded()) {
    form.number_left_out = true;
    static constexpr Ch kNumberSign = static_cast<Ch>('#');
    word = TView(&kNumberSign, 1);
  }
  const int32_t max_length = rules.max_length;
  if (length > max_length && max_length > 0 && !platform::GetExactWordLength() &&
      static_cast<int32_t>(word.size()) >= max_length) {
    cut.assign(word.substr(0, static_cast<std::size_t>(max_length)));
    cut.back() = static_cast<Ch>('+');
    word = cut;
  }
  form.word = word;
  return form;
}

TWordlistTree::TWordRules TWordlistTree::WordRules() const {
  return {WLH.WordlistSettings.min_word_length, WLH.WordlistSettings.max_word_length, fcontinuous_stoplist_processing,
          tags_treatment, fIndexHandler != nullptr};
}

inline bool TWordlistTree::ReachesTheList(const TWordShape& shape, const TWordRules& rules) {
  return !shape.stopped && shape.length >= rules.min_length;
}

template <class Ch>
bool TWordlistTree::TreeWordOf(const TWordForm<Ch>& form, std::basic_string_view<Ch>& w,
                               std::basic_string_view<Ch>& prefix, const TWordRules& rules) {
  // A list of tags: the tag is the word, and a word without one is left out.
  if (rules.tags_treatment != 2) {
    w = form.word;
    prefix = form.tag;
    return true;
  }
  w = form.tag;
  prefix = {};
  return !form.tag.empty();
}

inline bool TWordlistTree::CountInStatistics(const TWordShape& shape) {
  TWordlistSettingsRec& settings = WLH.WordlistSettings;
  ++settings.running_words;
  if (shape.tag_chars > 0) has_defined_tags = true;
  if (shape.stopped) {
    --Clearables.wd_contagems[0];
    return false;
  }
  if (++Clearables.token_counter == settings.type_token_basis) CloseTypeTokenChunk();
  if (shape.number_left_out) {
    --Clearables.wd_contagems[0];
    ++Clearables.numbers_removed_count;
  }
  if (shape.length < settings.min_word_length) {  // too short to reach the list
    --Clearables.wd_contagems[0];
    --settings.running_words;
    return false;
  }
  if (shape.length <= kLongestCountedLength) ++ftemp_stats.word_lengths[shape.length];
  return true;
}

// Kept out of the counting loop: inlined, the watch's call and the word's
// copy kept the loop from taking its word counting in line (some 4% more
// instructions for every text read, watched or not).
namespace {
template <class Ch>
[[gnu::noinline, gnu::cold]] void TellWatch(const TCountedWordsWatch& watch, std::basic_string_view<Ch> w,
                                            uint32_t codepage, int32_t start, int32_t end) {
  watch.word_counted(AsWide(w, codepage), start, end);
}
}  // namespace

template <class Ch>
void TWordlistTree::CountWord(const TWordForm<Ch>& form, const TWordPlace& place, const TWordRules& rules) {
  if (!CountInStatistics(form)) return;
  if (fIndexHandler) {
    AddWordToIndex(form.word, form.tag, form.length, form.tag_chars, place);
    return;
  }
  std::basic_string_view<Ch> w, prefix;
  if (!TreeWordOf(form, w, prefix, rules)) return;
  AddWordToTree(w, prefix);
  if (fWatch != nullptr) [[unlikely]]
    TellWatch(*fWatch, w, temp_codepage, place.start, place.end);
}

template <class Ch>
void TWordlistTree::AddWordToIndex(std::basic_string_view<Ch> w, std::basic_string_view<Ch> tag, int32_t length,
                                   int32_t tag_chars, const TWordPlace& place) {
  // Byte positions are int32 in the index's token records.
  const auto byte_position = static_cast<int32_t>(std::min<int64_t>(place.byte_position, INT32_MAX));
  fIndexHandler->HandleAWord(Clearables.valid_type_token_ratio_types, AsWide(w, temp_codepage),
                             AsWide(tag, temp_codepage), length, tag_chars,
                             fIndexTextsBefore + Clearables.file_number, byte_position,
                             WLH.WordlistSettings.running_words, Clearables.wd_contagems[0], place.feature);
}

template <class Ch>
inline void TWordlistTree::AddWordToTree(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix,
                                         TWordlistNodeRec** record) {
  ++Clearables.valid_type_token_ratio_types;
  TWordlistNodeRec* known = record != nullptr ? *record : nullptr;
  // 8-bit text in a UTF-16 tree is stored decoded, so only a text of the
  // tree's own width gives its keys directly.
  if (known == nullptr && std::is_same_v<Ch, char16_t> == IsUnicode())
    known = fRecordOfKey.Find(WordKey(w, prefix, fKey));
  if (known != nullptr) {
    // What Do_Found_Match does, without a call through the general tree's
    // hooks: once per running word.
    NoteWordOfText(*known);
    CountAgain(*known, WLH.WordlistSettings.running_words);
    if (record != nullptr) *record = known;
    return;
  }
  AddNewWordToTree(w, prefix, record);
}

template <class Ch>
void TWordlistTree::AddNewWordToTree(std::basic_string_view<Ch> w, std::basic_string_view<Ch> prefix,
                                     TWordlistNodeRec** record) {
  TWordlistNodeRec rec;
  rec.w = StoredFrom(w);
  if (!prefix.empty()) rec.SetAffixes(StoredFrom(prefix), StoredFrom(std::basic_string_view<Ch>()));
  rec.freq = 1;
  rec.n_texts = 1;
  rec.last_text = Clearables.file_number;
  rec.last_running = WLH.WordlistSettings.running_words;
  anything probe{&rec};
  anything* found = nullptr;
  if (!fRecordsOnly) {
    if (!fIndexHoldsEveryWord || std::is_same_v<Ch, char16_t> != IsUnicode()) {
      PlaceUnplacedRecords();
      found = WhereIs(probe);
    }
  } else if (TWordlistNodeRec* known = fRecordOfKey.Find(RecordKey(rec, fKey))) {
    // The index holds every record here: it answers for the decoded word.
    found = &probe;
    probe.this_ = known;
  }
  if (found != nullptr) {
    auto& counted = *static_cast<TWordlistNodeRec*>(found->this_);
    NoteWordOfText(counted);
    Do_Found_Match(*found);
    fRecordOfKey.Insert(RecordKey(counted, fKey), &counted);
    if (record != nullptr) *record = &counted;
    return;
  }
  TWordlistNodeRec& added = fRecords.emplace_back(std::move(rec));
  if (fWordsOfText != nullptr) fWordsOfText->push_back({&added, 0});
  if (!fRecordsOnly) fUnplacedRecords.push_back(&added);
  fRecordOfKey.Insert(RecordKey(added, fKey), &added);
  ++Clearables.this_files_entries;
  if (record != nullptr) *record = &added;
}

void SortInKeyOrder(std::vector<TWordlistNodeRec*>& records, std::vector<TKeyOrderHead>* heads) {
  // Records whose words begin alike are compared in full.
  struct TOrdered {
    TKeyOrderHead head;
    TWordlistNodeRec* rec;
  };
  std::vector<TOrdered> ordered;
  ordered.reserve(records.size());
  for (TWordlistNodeRec* rec : records) ordered.push_back({{OrderedStart(rec->w), rec->w.IsUnicode()}, rec});
  std::sort(ordered.begin(), ordered.end(), [](const TOrdered& a, const TOrdered& b) {
    return CompareByHeads(a.head, b.head, [&] { return CompareInKeyOrder(*a.rec, *b.rec); }) < 0;
  });
  for (std::size_t i = 0; i < ordered.size(); ++i) records[i] = ordered[i].rec;
  if (heads == nullptr) return;
  heads->resize(ordered.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) (*heads)[i] = ordered[i].head;
}

void TWordlistTree::PlaceUnplacedRecords() {
  if (fUnplacedRecords.empty()) return;
  // Put in from the last key to the first, taken from the back, so that a
  // failure leaves waiting exactly the records not in the tree.
  SortInKeyOrder(fUnplacedRecords);
  while (!fUnplacedRecords.empty()) {
    anything node{fUnplacedRecords.back()};
    Add_One_To_Nearest(node);
    fUnplacedRecords.pop_back();
  }
}

void TWordlistTree::WalkInKeyOrder() {
  if (Counter() > fSeedsInTree) {
    // Words in the tree: the waiting ones take their places among them.
    PlaceUnplacedRecords();
    Traverse();
    return;
  }
  // Every word waits (the words of texts counted on worker threads): the
  // seed keys, which give no row, then the words in key order, without
  // putting them in the tree first.
  Traverse();
  SortInKeyOrder(fUnplacedRecords);
  TraverseArray(datamodel::TTreeArrayOfPointer(fUnplacedRecords.begin(), fUnplacedRecords.end()));
}

void TWordlistTree::HandleMarker(int32_t code) {
  using textinput::kFirstTextMarker;
  const bool is_end = (code - kFirstTextMarker) % 2 == 1;
  const int k = (code - kFirstTextMarker) / 2 + 1;
  // A start marker closes the unit before it only when the text has no
  // end markers of that unit.
  const bool start_with_ends = !is_end && ArrayOfTagsFound[static_cast<std::size_t>(code - kFirstTextMarker + 1)] != 0;
  if (k == kHeading) Clearables.inside_heading = !is_end;
  if (!start_with_ends) {
    if (k == kSentence) platform::MyYieldProcess();
    // A sentence inside a heading is not a sentence of the text.
    if (k != kSentence || !Clearables.inside_heading)
      AddUnitLength(Clearables.wd_contagems[0] - Clearables.wd_contagems[k], k);
  }
  Clearables.wd_contagems[k] = Clearables.wd_contagems[0];
}

void TWordlistTree::AddUnitLength(int32_t x, int k) {
  if (x <= 0) return;
  AddToTriple(UnitTriple(ftemp_stats, k), x);
  AddToTriple(UnitTriple(fOverall_Stats, k), x);
  if (fOverallSteps) fOverallSteps->push_back({k, x});
}

void TWordlistTree::ReplayOverallSteps(const std::vector<TOverallStep>& steps) {
  for (const TOverallStep& step : steps)
    AddToTriple(step.kind == 0 ? fOverall_Stats.sttr : UnitTriple(fOverall_Stats, step.kind), step.value);
}

void TWordlistTree::CloseTypeTokenChunk() {
  const int32_t t = Clearables.valid_type_token_ratio_types;
  AddToTriple(ftemp_stats.sttr, t);
  AddToTriple(fOverall_Stats.sttr, t);
  if (fOverallSteps) fOverallSteps->push_back({0, t});
  Clearables.token_counter = 0;
  Clearables.valid_type_token_ratio_types = 0;
  Clearables.run_ws_atTokenStart = WLH.WordlistSettings.running_words;
}

}  // namespace qm::wordlists
