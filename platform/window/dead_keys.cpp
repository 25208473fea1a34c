// Reading the dead-key file and putting dead keys together with the next
// character typed.
#include "platform/window/dead_keys.h"

#include "platform/rt/text_lines.h"
#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// The file's text as UTF-8: a UTF-16 file (little- or big-endian, with its
// byte-order mark) converted, a UTF-8 byte-order mark left out.
std::string FileTextAsUtf8(const std::string& bytes) {
  const bool little = bytes.starts_with("\xFF\xFE");
  const bool big = bytes.starts_with("\xFE\xFF");
  // A file with no mark is taken as UTF-8 already and passes through unchanged.
  if (!little && !big) return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  std::u16string text;
  // Starts past the two mark bytes; an odd last byte has no partner and is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The bytes were made unsigned first, since a negative char would fill the high bits.
    // Little-endian E1 00 gives 0x00E1, á.
    text.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
  }
  return Utf16ToUtf8(text);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

bool TDeadKeyList::LoadFromFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadOptionalUserFile(path, "the dead keys are the usual ones");
  if (!bytes) return false;
  // Filled apart from fKeys, so that a file naming no dead key leaves the current list standing.
  std::map<char16_t, std::map<char16_t, char16_t>> keys;
  ForEachMeaningfulLine(FileTextAsUtf8(*bytes), [&](int, std::string_view line) {
    const std::u16string text = Utf8ToUtf16(std::string(line));
    // The entry is made even when no pair follows, so a dead character alone on its line still
    // counts as dead. A second line for the same character adds to its pairs.
    std::map<char16_t, char16_t>& pairs = keys[text[0]];
    size_t at = 1;
    while (at < text.size()) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      // In "´ aá" the word runs from 2 to 4, so a maps to á.
      if (end - at == 2) pairs[text[at]] = text[at + 1];
      at = end;
    }
  });
  if (keys.empty()) return false;
  fKeys = std::move(keys);
  return true;
}

std::u16string TDeadKeyList::Compose(char16_t dead, char16_t base) const {
  const auto key = fKeys.find(dead);
  if (key != fKeys.end()) {
    const auto pair = key->second.find(base);
    if (pair != key->second.end()) return std::u16string(1, pair->second);
  }
  // Reached only without a loaded pair, so a file may give the blank its own result.
  if (base == u' ' || base == dead) return std::u16string(1, dead);
  return std::u16string{dead, base};
}

TDeadKeyList& GlobalDeadKeys() {
  static TDeadKeyList list;
  return list;
}

}  // namespace qm::platform
