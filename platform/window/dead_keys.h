// The dead keys of the edit controls: a dead character typed shows nothing
// at once, and the next character typed is put together with it (´ then e
// gives é). The list is empty until a file of the user's is loaded; with
// an empty list every character is typed as it comes.
//
// The file ("customised deadkeys.dat" in the user's folder) is text, UTF-8
// or UTF-16 with its byte-order mark: one dead key a line, the dead
// character first, then, separated by blanks, pairs of a character and
// what it becomes after the dead key ("´ aá eé ií"). "#" starts a comment
// line. A pair that is not two characters is passed over.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace qm::platform {

class TDeadKeyList {
public:
  // Replaces the list with the file's; false, the list unchanged, when
  // the file cannot be read or names no dead key. A name that leads to no
  // regular file of a sane size is not read, and why is noted
  // (platform/rt/user_files.h).
  bool LoadFromFile(const std::string& path);
  void Clear() { fKeys.clear(); }
  bool Empty() const { return fKeys.empty(); }
  bool IsDead(char16_t c) const { return fKeys.contains(c); }
  // What typing base after dead gives: the character the pair names; the
  // dead character itself for a blank or the dead character again; else
  // the two characters as they are.
  std::u16string Compose(char16_t dead, char16_t base) const;

private:
  std::map<char16_t, std::map<char16_t, char16_t>> fKeys;
};

// The one list the edit controls type through.
TDeadKeyList& GlobalDeadKeys();

}  // namespace qm::platform
