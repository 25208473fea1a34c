// Stored words of either width.
#include "datamodel/stored_word.h"

#include "platform/text/code_pages.h"

namespace qm::datamodel {

namespace {
// Reads a stored word by asking its variant which width it holds; these constants give Ansi and
// Wide something lasting to refer to when it holds the other width or nothing.
const std::string kNoAnsi;
const std::u16string kNoWide;
}  // namespace

int32_t TStoredWord::Length() const {
  if (const auto* a = std::get_if<std::string>(&fValue)) return static_cast<int32_t>(a->size());
  if (const auto* w = std::get_if<std::u16string>(&fValue)) return static_cast<int32_t>(w->size());
  return 0;
}

const std::string& TStoredWord::Ansi() const {
  const auto* a = std::get_if<std::string>(&fValue);
  return a ? *a : kNoAnsi;
}

const std::u16string& TStoredWord::Wide() const {
  const auto* w = std::get_if<std::u16string>(&fValue);
  return w ? *w : kNoWide;
}

std::u16string TStoredWord::ToWide(uint32_t codepage) const {
  if (IsUnicode()) return Wide();
  return platform::ConvertedToWideString(codepage, Ansi());
}

// Empty text still makes a word: IsEmpty is true but IsNull is false, and it differs from a
// default TStoredWord.
TStoredWord MakeStoredWord(std::u16string_view text, bool unicode, uint32_t codepage) {
  if (unicode) return TStoredWord(std::u16string(text));
  return TStoredWord(platform::ConvertedToAnsiString(codepage, text));
}

}  // namespace qm::datamodel
