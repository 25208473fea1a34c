// Entity list and replacement.
#include "textinput/html_entities.h"

#include <algorithm>
#include <optional>

#include "platform/rt/files.h"

namespace qm::textinput {

namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hex) return -1;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

constexpr int64_t kLastCodePoint = 0x10FFFF;

bool IsUsableCodePoint(int64_t v) { return v > 0 && v <= kLastCodePoint && !(v >= 0xD800 && v <= 0xDFFF); }

// Writes code point v at out (one or two units); returns the units written.
std::size_t PutCodePoint(std::u16string& text, std::size_t out, int64_t v) {
  if (v <= 0xFFFF) {
    text[out] = static_cast<char16_t>(v);
    return 1;
  }
  v -= 0x10000;
  text[out] = static_cast<char16_t>(0xD800 + (v >> 10));
  text[out + 1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
  return 2;
}

// A whole number of at most 10 digits, else nothing.
std::optional<int64_t> WholeNumber(std::u16string_view s) {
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
  Clear();
  return TSimpleUserTextFileReader::LoadedFromFile(filename);
}

void TEntityRecList::LoadUpDefaults() {
  for (const char16_t* line : {u"&gt; 62", u"&lt; 60", u"&ast; 42"}) AddIfFormatOK(line);
}

const TEntity_rec* TEntityRecList::Find(std::u16string_view name) const {
  for (const TEntity_rec& e : fEntries)
    if (SameIgnoringCase(e.human, name)) return &e;
  return nullptr;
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
  fLongest = std::max(fLongest, rec.human.size());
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
  if (!platform::DriveAndFileExist(path)) return;
  try {
    list.LoadedFromFile(path);
  } catch (const std::exception&) {
    list.Clear();
  }
  list.LoadUpDefaults();
}

void LoadUserEntitiesOnce(const std::string& user_folder) {
  static bool tried = false;
  if (tried) return;
  tried = true;
  LoadUserEntities(user_folder, EntityList());
}

int32_t ReplaceHTMLEntities(std::u16string& text, const TEntityRecList& list, std::vector<std::size_t>* made_blanks) {
  const std::size_t end = text.size();
  const std::size_t longest = list.LongestName();
  std::size_t in = 0;
  std::size_t out = 0;
  while (in < end) {
    const char16_t c = text[in];
    if (c != u'&') {
      text[out++] = c;
      ++in;
      continue;
    }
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
        if (value <= kLastCodePoint) value = value * (hex ? 16 : 10) + DigitValue(text[after], hex);
        ++after;
      }
      if (after == digits_start) value = 0;
      if (after < end && text[after] == u';') ++after;
    } else {
      // A run longer than every name is none of them.
      while (after < end && after - in < longest && text[after] != u' ' && text[after] != u';') ++after;
      if (after < end) ++after;
      const TEntity_rec* entity = list.Find(std::u16string_view(text).substr(in, after - in));
      if (entity) value = entity->char_num;
    }
    if (IsUsableCodePoint(value)) {
      if (made_blanks && value <= u' ') made_blanks->push_back(out);
      out += PutCodePoint(text, out, value);
      in = after;
    } else {
      text[out++] = c;
      ++in;
    }
  }
  text.resize(out);
  return static_cast<int32_t>(out);
}

int32_t ReplaceHTMLEntities(std::u16string& text, std::vector<std::size_t>* made_blanks) {
  return ReplaceHTMLEntities(text, EntityList(), made_blanks);
}

}  // namespace qm::textinput
