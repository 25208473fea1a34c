// The two string lists a key-words database saves: the language string list
// that holds the database's words (entries name their word by its index
// here) and the saving string list of an entry's related clusters.
//
// Stream form of both: int32 count, then each string as a counted UTF-16
// string; the language list writes its LCID (uint32) before the count.
// A reader checks the count against the bytes left before it allocates and
// leaves the list as it was when any part fails to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/stored_word.h"
#include "platform/rt/stream.h"

namespace qm::keywords {

class TMySaveStringList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  const std::u16string& Strings(int32_t i) const { return fItems.at(static_cast<std::size_t>(i)); }
  void Add(std::u16string s) { fItems.push_back(std::move(s)); }
  void Clear() { fItems.clear(); }
  const std::vector<std::u16string>& Items() const { return fItems; }

  bool SaveToStream(platform::TStream& s) const;
  bool ReadFromStream(platform::TStream& s);

  bool operator==(const TMySaveStringList&) const = default;

private:
  std::vector<std::u16string> fItems;
};

// Words kept as UTF-16 stored words, so that entries can hand out a
// reference to their word as every list row does.
class TLanguageStringlist {
public:
  explicit TLanguageStringlist(uint32_t lcid) : fLCID(lcid) {}

  uint32_t LCID() const { return fLCID; }
  void SetLCID(uint32_t lcid) { fLCID = lcid; }
  int32_t Count() const { return static_cast<int32_t>(fWords.size()); }
  bool ValidIndex(int32_t i) const { return i >= 0 && i < Count(); }
  // The word at i; no word for an index outside the list.
  const datamodel::TStoredWord& Word(int32_t i) const;
  std::u16string Strings(int32_t i) const { return Word(i).Wide(); }
  void Put(int32_t i, const std::u16string& s);
  // The new word's index.
  int32_t Add(const std::u16string& s);
  // Ordinal search; -1 when absent.
  int32_t IndexOf(const std::u16string& s) const;
  void Clear() { fWords.clear(); }

  bool SaveToStream(platform::TStream& s) const;
  bool ReadFromStream(platform::TStream& s);

private:
  uint32_t fLCID;
  std::vector<datamodel::TStoredWord> fWords;
};

}  // namespace qm::keywords
