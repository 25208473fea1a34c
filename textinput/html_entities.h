// HTML character entities: the list of named entities (three defaults plus
// the user's "html_entities.txt") and the in-place replacement of named,
// decimal and hexadecimal entities in a UTF-16 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textinput/simple_user_file_reader.h"

namespace qm::textinput {

inline constexpr const char* kEntityFileName = "html_entities.txt";

struct TEntity_rec {
  int32_t char_num = 0;   // the character the entity stands for
  int32_t len = 0;        // length of human
  std::u16string human;   // the entity as written, from "&" through its end
};

class TEntityRecList : public TSimpleUserTextFileReader {
public:
  TEntityRecList() = default;

  void Clear() {
    fEntries.clear();
    fNames.Clear();
  }
  // Clears, then reads the file line by line.
  bool LoadedFromFile(const std::string& filename);
  // Adds "&gt; 62", "&lt; 60" and "&ast; 42".
  void LoadUpDefaults();

  int32_t Count() const { return static_cast<int32_t>(fEntries.size()); }
  const TEntity_rec& Entry(int32_t i) const { return fEntries[static_cast<std::size_t>(i)]; }
  // The entity named at text[at] (an "&"): the name runs through the first
  // space or ";" (or to the text's end) and is the human form of one, case
  // ignored. Only the characters that some name could still match are
  // read: the time is that of the longest name that begins as the text
  // does there, whatever the longest of all is. *after is set past the
  // name read; nullptr when none is named.
  const TEntity_rec* NamedAt(std::u16string_view text, std::size_t at, std::size_t* after) const;

protected:
  // One line: "&name" TAB-or-space value; a whole number is the character
  // code, otherwise the value's first character is the character.
  void AddIfFormatOK(const std::u16string& s) override;

private:
  // The human forms, case ignored, as a tree of their characters: each
  // node one beginning of some name, the entry of the first name that ends
  // there.
  class TNameTree {
  public:
    static constexpr int32_t kNone = -1;
    static constexpr uint32_t kRoot = 0;
    void Clear();
    // Adds name for entry unless a name equal to it is there.
    void Add(std::u16string_view name, int32_t entry);
    // The node after node's characters followed by c; kNone when no name
    // goes on so.
    int64_t Child(uint32_t node, char16_t c) const;
    int32_t EntryAt(uint32_t node) const { return fEntryAt[node]; }

  private:
    static uint64_t Key(uint32_t node, char16_t c) { return uint64_t{node} << 16 | c; }
    std::vector<int32_t> fEntryAt{kNone};
    std::unordered_map<uint64_t, uint32_t> fChildren;
  };

  std::vector<TEntity_rec> fEntries;
  TNameTree fNames;
};

// The program's entity list, made with the three defaults.
TEntityRecList& EntityList();

// Fills list from the user's entity file in user_folder: its lines come
// before the defaults, so a user line overrides a default of the same name
// and the defaults stay for the rest. Without a file the list is left as it
// was; a file that cannot be read leaves the defaults alone; a name that
// leads to no regular file of a sane size leaves the list as it was, and
// why is noted (platform/rt/user_files.h).
void LoadUserEntities(const std::string& user_folder, TEntityRecList& list);

// LoadUserEntities into the program's list, the first time it is called in
// a run; a thread that calls it meanwhile waits for that load.
void LoadUserEntitiesOnce(const std::string& user_folder);

// Replaces the entities of text in place (named ones from list) and returns
// the new length. Characters above U+FFFF become surrogate pairs; a value of
// 0, a surrogate code or a value above U+10FFFF leaves the entity as written.
// A named entity is looked for no further than a name of list could match
// there (TEntityRecList::NamedAt), so the time is linear in the text.
// made, when given, receives the places (in the new text, in order) of the
// characters that entities stood for, each unit of a pair.
int32_t ReplaceHTMLEntities(std::u16string& text, const TEntityRecList& list, std::vector<std::size_t>* made = nullptr);
int32_t ReplaceHTMLEntities(std::u16string& text, std::vector<std::size_t>* made = nullptr);

}  // namespace qm::textinput
