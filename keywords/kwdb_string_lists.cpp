// Stream forms of the database's string lists; see kwdb_string_lists.h.
#include "keywords/kwdb_string_lists.h"

#include <algorithm>

#include "platform/rt/read_problem.h"
#include "platform/rt/strings.h"

namespace qm::keywords {

namespace {

// A counted UTF-16 string takes at least its 4-byte count.
constexpr int64_t kSmallestString = 4;

// Writing stops at the first string that fails, so a false return can leave the count and some of
// the strings already in the stream.
bool SaveStrings(platform::TStream& s, const std::vector<std::u16string>& items) {
  if (!platform::WriteInt32(s, static_cast<int32_t>(items.size()))) return false;
  return std::all_of(items.begin(), items.end(),
                     [&s](const std::u16string& item) { return platform::WriteAString(s, item); });
}

bool ReadStrings(platform::TStream& s, std::vector<std::u16string>& items, std::u16string_view what) {
  int32_t n = 0;
  // The count is tested before the vector is sized: at four bytes or more a string, a count of
  // 1000 needs at least 4000 bytes still to come.
  if (!platform::ReadInt32(s, n) || !platform::CountFits(s, n, kSmallestString, what)) return false;
  std::vector<std::u16string> read(static_cast<std::size_t>(n));
  for (std::u16string& item : read)
    if (!platform::ReadAString(s, item)) return false;
  items = std::move(read);
  return true;
}

}  // namespace

bool TMySaveStringList::SaveToStream(platform::TStream& s) const { return SaveStrings(s, fItems); }

bool TMySaveStringList::ReadFromStream(platform::TStream& s) { return ReadStrings(s, fItems, u"related clusters"); }

const datamodel::TStoredWord& TLanguageStringlist::Word(int32_t i) const {
  // Static, so that the reference handed out for a bad index stays valid after the call; such
  // calls all share this one word.
  static const datamodel::TStoredWord kNoWord;
  return ValidIndex(i) ? fWords[static_cast<std::size_t>(i)] : kNoWord;
}

void TLanguageStringlist::Put(int32_t i, const std::u16string& s) {
  // An index outside the list is ignored; the list grows only through Add and reading.
  if (ValidIndex(i)) fWords[static_cast<std::size_t>(i)] = datamodel::TStoredWord(s);
}

int32_t TLanguageStringlist::Add(const std::u16string& s) {
  // Duplicates are not looked for, so a word added twice gets two indexes. Added to a list of
  // three words, the new one has index 3.
  fWords.emplace_back(s);
  return Count() - 1;
}

int32_t TLanguageStringlist::IndexOf(const std::u16string& s) const {
  // A scan from the front, so the lowest index wins among equal words and the cost grows with the
  // list.
  for (int32_t i = 0; i < Count(); ++i)
    if (fWords[static_cast<std::size_t>(i)].Wide() == s) return i;
  return -1;
}

bool TLanguageStringlist::SaveToStream(platform::TStream& s) const {
  std::vector<std::u16string> items;
  items.reserve(fWords.size());
  for (const datamodel::TStoredWord& w : fWords) items.push_back(w.Wide());
  return platform::WriteUInt32(s, fLCID) && SaveStrings(s, items);
}

bool TLanguageStringlist::ReadFromStream(platform::TStream& s) {
  uint32_t lcid = 0;
  std::vector<std::u16string> items;
  if (!platform::ReadUInt32(s, lcid) || !ReadStrings(s, items, u"words")) return false;
  // Nothing is changed until both the LCID and the words have been read, so the list never pairs a
  // new language with old words.
  fLCID = lcid;
  fWords.clear();
  for (std::u16string& item : items) fWords.emplace_back(std::move(item));
  return true;
}

}  // namespace qm::keywords
