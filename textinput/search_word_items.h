// Lists of search words: each typed entry is parsed (search_word_syntax.h)
// into one record per alternative, kept in typed order, and handed to the
// search engine record by record. Search words proper, context words,
// exclusion words and tag-context words are lists of this kind.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "textinput/search_word_record.h"

namespace qm::textinput {

class TSearchAndDoEngine;

struct TSWHolder {
  new_search_word_format_rec data;
};

class TBaseSearchItems {
public:
  // CreateBlank: no ignore tags, the default language, no splitting.
  TBaseSearchItems();
  TBaseSearchItems(const ignore_tag_type& Aignore_tags, uint32_t AnLCID, bool aSplit_SWs_at_slashes);
  virtual ~TBaseSearchItems();
  TBaseSearchItems(const TBaseSearchItems&) = delete;
  TBaseSearchItems& operator=(const TBaseSearchItems&) = delete;

  // Parses the entry s and inserts its records at index (clamped to the
  // list), in typed order. An entry that parses to nothing adds nothing and
  // still succeeds; a malformed one adds nothing, fails and leaves its reason
  // in SyntaxError().
  virtual bool InsertSearchWordAt(int32_t index, const std::u16string& s);
  bool AddASearchWord(const std::u16string& s);
  // Sets n_to_find when the entry gave exactly one record.
  bool AddASearchWord(const std::u16string& s, int32_t max_to_get);
  // Marks the last record as added from a lemma list when auto_lemma is set.
  bool AddASearchWord(const std::u16string& s, bool auto_lemma);
  bool InsertASearchWordAtTop(const std::u16string& s, bool use_any_lemmas);

  // Literal mode: every entry is one word to find exactly as it stands (in
  // any case, as a whole word). For words that come from a list rather than
  // from typing, such as key words holding "*", "?", "/" or "#".
  void SetTakingEntriesLiterally(bool literally) { fTakingEntriesLiterally = literally; }
  // Records are taken as already parsed (only their end marks are read).
  void SetFormatPreChecked(bool pre_checked) { fFormatPreChecked = pre_checked; }

  int32_t Count() const { return static_cast<int32_t>(fSearchWordList.size()); }
  void Clear();
  // The record in place; nullptr out of range.
  new_search_word_format_rec* SearchWordRecPtr(int32_t i);
  // A copy; all zero out of range.
  new_search_word_format_rec GetSearchWordRec(int32_t i) const;
  // Ignored out of range.
  void SetSearchWordRec(int32_t i, const new_search_word_format_rec& rec);
  int32_t HitsFound(int32_t i) const;
  int32_t SpacesInSearchWord(int32_t i) const;
  // The search text without "==" and "*" end marks; empty out of range.
  std::u16string PlainSearchWord(int32_t i) const;
  const std::vector<std::u16string>& GetPlainSearchWords();
  // The plain words joined with "/".
  std::u16string AllTypedSearchWordsAsOne();
  void ClearHits();
  // Hits of records 0 .. min(Count, size) - 1.
  void SetHits(std::span<const int32_t> a);
  // The alternatives an entry splits into.
  std::vector<std::u16string> TypeInParts(const std::u16string& s) const;
  // First record typed exactly as s; -1 when none.
  int32_t TypeInIndexOf(const std::u16string& s) const;
  // Moves record i (0 < i < Count) to the front.
  void MoveToTop(int32_t i);

  // One entry per non-empty line; true when at least one was added. A file
  // that cannot be read throws TTextInputError.
  bool LoadFromFile(const std::string& name);
  // Each typed entry as a line, in UTF-16 with a byte-order mark.
  bool SaveToFile(const std::string& name) const;
  // int32 count, then each typed entry as a counted UTF-16 string. False on
  // any failure, never throwing.
  bool ReadFromStream(platform::TStream& Stream);
  bool SaveToStream(platform::TStream& Stream) const;

  uint32_t LCID() const { return fLCID; }
  const ignore_tag_type& IgnoreTags() const { return ignore_tags; }
  bool FromAFile() const { return fFrom_a_file; }
  bool SplittingAtSlashes() const { return fSplitting_at_slashes; }
  // The language, ignore tags and splitting parse entries added from now
  // on; records already held keep the forms they were parsed into.
  void SetLCID(uint32_t lcid) { fLCID = lcid; }
  void SetIgnoreTags(const ignore_tag_type& tags) { ignore_tags = tags; }
  void SetSplittingAtSlashes(bool splitting) { fSplitting_at_slashes = splitting; }
  void SetFromAFile(bool from_a_file) { fFrom_a_file = from_a_file; }
  // Why the last refused entry was refused.
  const std::u16string& SyntaxError() const { return fSyntaxError; }

private:
  bool ParsedEntry(const std::u16string& s, std::vector<new_search_word_format_rec>& records);

  std::vector<std::u16string> fPlainSWS;
  std::vector<std::unique_ptr<TSWHolder>> fSearchWordList;
  uint32_t fLCID;
  bool fSplitting_at_slashes;
  bool fFormatPreChecked = false;
  bool fTakingEntriesLiterally = false;
  bool fFrom_a_file = false;
  ignore_tag_type ignore_tags{};
  std::u16string fSyntaxError;
};

class TContextWordItems : public TBaseSearchItems {
public:
  using TBaseSearchItems::TBaseSearchItems;
  bool require_all_context_words = false;
};

class TExclusionWordItems : public TBaseSearchItems {
public:
  using TBaseSearchItems::TBaseSearchItems;
};

class TTagContextWordItems : public TBaseSearchItems {
public:
  using TBaseSearchItems::TBaseSearchItems;
};

// The search words proper. An entry typed exactly like one already present
// is refused. The first entry with a context word brings a context list and
// an engine of its own, which the concordance uses to look for that word.
class TSearchWordItems : public TBaseSearchItems {
public:
  // Made where the engine is complete, which its members' clean-up needs.
  TSearchWordItems();
  TSearchWordItems(const ignore_tag_type& Aignore_tags, uint32_t AnLCID, bool aSplit_SWs_at_slashes);
  ~TSearchWordItems() override;

  bool InsertSearchWordAt(int32_t index, const std::u16string& s) override;

  bool HasAnyContextWords = false;
  TContextWordItems* TempContextWordItems() { return ftempCWItems.get(); }
  TSearchAndDoEngine* TempEngine() { return ftempEngine.get(); }

private:
  std::unique_ptr<TSearchAndDoEngine> ftempEngine;
  std::unique_ptr<TContextWordItems> ftempCWItems;
};

}  // namespace qm::textinput
