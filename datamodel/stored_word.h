// TStoredWord: a list's word as the list stores it, either 8-bit characters
// in the list's code page or UTF-16 units, by the list's character mode; or
// no word at all. Its length is counted in its own width.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace qm::datamodel {

class TStoredWord {
public:
  TStoredWord() = default;  // no word
  explicit TStoredWord(std::string ansi) : fValue(std::move(ansi)) {}
  explicit TStoredWord(std::u16string wide) : fValue(std::move(wide)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(fValue); }
  bool IsUnicode() const { return std::holds_alternative<std::u16string>(fValue); }
  bool IsEmpty() const { return Length() == 0; }
  // Characters (bytes or UTF-16 units); 0 for no word.
  int32_t Length() const;

  // The text in the word's own width; empty for the other width.
  const std::string& Ansi() const;
  const std::u16string& Wide() const;

  // The word as UTF-16, decoding 8-bit text with codepage.
  std::u16string ToWide(uint32_t codepage) const;

  bool operator==(const TStoredWord&) const = default;

private:
  std::variant<std::monostate, std::string, std::u16string> fValue;
};

// text stored in the given mode: as it stands in Unicode, else encoded in
// codepage.
TStoredWord MakeStoredWord(std::u16string_view text, bool unicode, uint32_t codepage);

}  // namespace qm::datamodel
