// Entity list and replacement.
#include "textinput/html_entities.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/rt/stream.h"
#include "platform/rt/unit_scan.h"
#include "platform/rt/user_files.h"

namespace qm::textinput {

namespace {

// Replaces HTML entities in a UTF-16 text by the characters they stand for, in place and in one
// pass, and keeps the list of named ones. An accepted list line becomes a record in fEntries and a
// path in the name tree whose end holds the record's index; NamedAt follows such a path along the
// text. The first line for a name wins, so user lines have to be added before the defaults.
// Numeric and named entities end in the same code point test, and what fails it stays as written.
// Replacement takes no lock, so the list has to be loaded before several threads use it.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hex) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

constexpr int64_t kLastCodePoint = 0x10FFFF;

// ReplaceHTMLEntities also uses 0 as its mark for "no entity here", so 0 has to stay refused.
bool IsUsableCodePoint(int64_t v) { return v > 0 && v <= kLastCodePoint && !(v >= 0xD800 && v <= 0xDFFF); }

// Writes code point v at out (one or two units); returns the units written.
std::size_t PutCodePoint(std::u16string& text, std::size_t out, int64_t v) {
  // Expects a v that passed IsUsableCodePoint. Units are overwritten, never added, so text must
  // already reach out + 1 when v needs a pair.
  if (v <= 0xFFFF) {
    text[out] = static_cast<char16_t>(v);
    return 1;
  }
  // For example 0x1F600 leaves 0xF600, whose upper ten bits (0x3D) give 0xD83D and lower ten
  // (0x200) give 0xDE00.
  v -= 0x10000;
  text[out] = static_cast<char16_t>(0xD800 + (v >> 10));
  text[out + 1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
  return 2;
}

// A whole number of at most 10 digits, else nothing.
std::optional<int64_t> WholeNumber(std::u16string_view s) {
  // Ten digits stay far inside int64_t, so the loop needs no overflow test.
  if (s.empty() || s.size() > 10) return std::nullopt;
  int64_t v = 0;
  for (char16_t c : s) {
    const int d = DigitValue(c, false);
    if (d < 0) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

bool TEntityRecList::LoadedFromFile(const std::string& filename) {
  // Emptying comes first, so a failed read does not bring the old entries back; the defaults are
  // gone too until LoadUpDefaults is called.
  Clear();
  return TSimpleUserTextFileReader::LoadedFromFile(filename);
}

void TEntityRecList::LoadUpDefaults() {
  for (const char16_t* line : {u"&gt; 62", u"&lt; 60", u"&ast; 42"}) AddIfFormatOK(line);
}

const TEntity_rec* TEntityRecList::NamedAt(std::u16string_view text, std::size_t at, std::size_t* after) const {
  uint32_t node = TNameTree::kRoot;
  std::size_t i = at;
  for (;;) {
    if (i == text.size()) break;  // the name runs to the text's end
    const char16_t c = text[i];
    const int64_t next = fNames.Child(node, c);
    if (next == TNameTree::kNone) {
      *after = i;
      return nullptr;
    }
    node = static_cast<uint32_t>(next);
    ++i;
    // The closing space or ";" belongs to the name and is already stepped over: for "&gt;x" i ends
    // 4 past at.
    if (i > at + 1 && (c == u' ' || c == u';')) break;
  }
  *after = i;
  // The node reached may be only the beginning of a name, as when the text ends in "&g"; it then
  // has no entry.
  const int32_t entry = fNames.EntryAt(node);
  return entry == TNameTree::kNone ? nullptr : &fEntries[static_cast<std::size_t>(entry)];
}

void TEntityRecList::TNameTree::Clear() {
  // Node numbers are indexes into fEntryAt, so even an empty tree needs the root's element at 0.
  fEntryAt.assign(1, kNone);
  fChildren.clear();
}

void TEntityRecList::TNameTree::Add(std::u16string_view name, int32_t entry) {
  uint32_t node = kRoot;
  for (const char16_t c : name) {
    // A new child's number is the size of fEntryAt, so the push_back has to follow at once. In an
    // empty tree "&gt;" takes nodes 1 to 4; "&lt;" then shares node 1 and adds 5 to 7.
    const auto [child, added] = fChildren.try_emplace(Key(node, AsciiLower(c)), static_cast<uint32_t>(fEntryAt.size()));
    if (added) fEntryAt.push_back(kNone);
    node = child->second;
  }
  if (fEntryAt[node] == kNone) fEntryAt[node] = entry;
}

int64_t TEntityRecList::TNameTree::Child(uint32_t node, char16_t c) const {
  const auto child = fChildren.find(Key(node, AsciiLower(c)));
  return child == fChildren.end() ? kNone : int64_t{child->second};
}

void TEntityRecList::AddIfFormatOK(const std::u16string& s) {
  std::size_t split = s.find(u'\t');
  if (split == std::u16string::npos) split = s.find(u' ');
  if (split == std::u16string::npos || split == 0 || s[0] != u'&') return;
  std::u16string_view value(s);
  value.remove_prefix(split + 1);
  while (!value.empty() && value.front() <= u' ') value.remove_prefix(1);
  while (!value.empty() && value.back() <= u' ') value.remove_suffix(1);
  int64_t char_num = 0;
  if (const auto number = WholeNumber(value))
    char_num = *number;
  else if (!value.empty())
    char_num = value.front();
  // A character of value 0 would end the text it is put into.
  if (!IsUsableCodePoint(char_num)) return;
  TEntity_rec rec;
  rec.char_num = static_cast<int32_t>(char_num);
  rec.human = s.substr(0, split);
  rec.len = static_cast<int32_t>(rec.human.size());
  // The index is the size before the push_back below. A repeated name still gets a record, but the
  // tree goes on leading to the first one.
  fNames.Add(rec.human, static_cast<int32_t>(fEntries.size()));
  fEntries.push_back(std::move(rec));
}

TEntityRecList& EntityList() {
  static TEntityRecList list = [] {
    TEntityRecList defaults;
    defaults.LoadUpDefaults();
    return defaults;
  }();
  return list;
}

void LoadUserEntities(const std::string& user_folder, TEntityRecList& list) {
  const std::string path = user_folder + "/" + kEntityFileName;
  const std::optional<std::string> bytes = platform::ReadOptionalUserFile(path, "the entities are the defaults");
  if (!bytes) return;
  list.Clear();
  try {
    platform::TMemoryStream stream(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    list.LoadedFromStream(stream);
  } catch (const std::exception&) {
    // Drops the lines read before the failure, so that no half-read file is mixed with the
    // defaults.
    list.Clear();
  }
  list.LoadUpDefaults();
}

void LoadUserEntitiesOnce(const std::string& user_folder) {
  // Texts are read on several threads at once, each reading the list once
  // it is loaded.
  static std::once_flag tried;
  // Later calls do nothing, whatever folder they name; only a load that ends in an exception lets
  // the next call try again.
  std::call_once(tried, [&] { LoadUserEntities(user_folder, EntityList()); });
}

int32_t ReplaceHTMLEntities(std::u16string& text, const TEntityRecList& list, std::vector<std::size_t>* made) {
  const std::size_t end = text.size();
  std::size_t in = 0;
  std::size_t out = 0;
  while (in < end) {
    // The characters up to the next "&" stay as they are, moved back over
    // what the entities before them gave up.
    const std::size_t amp = platform::FirstPassing(text.data(), in, end, [](char16_t c) { return c == u'&'; });
    // An entity takes at least two units and gives at most two, so out never passes in and unread
    // text is not overwritten. The two ranges may overlap, hence move.
    if (out != in) std::char_traits<char16_t>::move(text.data() + out, text.data() + in, amp - in);
    out += amp - in;
    in = amp;
    if (in == end) break;
    const char16_t c = text[in];
    if (in + 1 >= end) {  // a final "&" starts nothing
      text[out++] = c;
      break;
    }
    std::size_t after = in + 1;
    int64_t value = 0;
    if (text[after] == u'#') {
      ++after;
      const bool hex = after < end && text[after] == u'x';
      if (hex) ++after;
      const std::size_t digits_start = after;
      while (after < end && DigitValue(text[after], hex) >= 0) {
        // Past the last code point value stops growing, so a long run of digits cannot overflow it
        // and still fails the test below; the rest of the digits are stepped over.
        if (value <= kLastCodePoint) value = value * (hex ? 16 : 10) + DigitValue(text[after], hex);
        ++after;
      }
      if (after == digits_start) value = 0;
      if (after < end && text[after] == u';') ++after;
    } else if (const TEntity_rec* entity = list.NamedAt(std::u16string_view(text).substr(0, end), in, &after)) {
      value = entity->char_num;
    }
    if (IsUsableCodePoint(value)) {
      const std::size_t units = PutCodePoint(text, out, value);
      for (std::size_t k = 0; made && k < units; ++k) made->push_back(out + k);
      out += units;
      in = after;
    } else {
      // Only the "&" is copied, so an entity right behind it is still found: with the defaults
      // "&&gt;" becomes "&>".
      text[out++] = c;
      ++in;
    }
  }
  text.resize(out);
  return static_cast<int32_t>(out);
}

int32_t ReplaceHTMLEntities(std::u16string& text, std::vector<std::size_t>* made) {
  return ReplaceHTMLEntities(text, EntityList(), made);
}

}  // namespace qm::textinput
