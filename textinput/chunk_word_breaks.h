// Where a chunk of a text that holds no space or line break may end between
// two words: right after a punctuation character (a comma, the ideographic
// comma of Chinese and Japanese, a currency sign) that a letter, a digit or
// a tag follows. Read apart there, the chunk and the next give the words
// that the text read whole gives: the punctuation ends the word before it
// whatever follows it, and the letter begins a word whatever stands before
// it, unless the reading may join the two over it: a character allowed
// inside words, one of markup, or, before a digit, a full stop or comma
// (inside a number) or a sentence's end (which a digit does not end). The characters
// are read as the chunk will be decoded: UTF-16 units, UTF-8, or the bytes
// of a code page; of a page of several bytes a character, only the ASCII
// punctuation below "@" parts words, which no character's second byte can
// be.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::textinput {

enum class TChunkCoding : uint8_t { CodePage, UTF8, UTF16LittleEndian, UTF16BigEndian };

class TChunkWordBreaks {
public:
  // text: the chunk's bytes from its first character on, read as coding
  // says (code_page for CodePage); joining: the characters that never part
  // words (those allowed inside words and those of markup).
  TChunkWordBreaks(std::string_view text, TChunkCoding coding, uint32_t code_page, std::u16string joining);

  // Whether the chunk may end before its unit k (a byte, or a UTF-16 unit):
  // there a character that parts words ends and a letter, a digit or a tag
  // begins.
  bool PartsWordsBefore(std::size_t k) const;

private:
  std::size_t Units() const;
  uint32_t UTF16Unit(std::size_t k) const;
  // The character whose last unit is unit k - 1, and the one that begins at
  // unit k; none where it cannot be told.
  std::optional<char32_t> CharacterBefore(std::size_t k) const;
  std::optional<char32_t> CharacterAt(std::size_t k) const;
  std::optional<char32_t> CodePageCharacterAt(std::size_t k) const;
  std::optional<char32_t> UTF8CharacterAt(std::size_t k) const;
  bool PartsWords(char32_t c) const;

  std::string_view fText;
  TChunkCoding fCoding;
  uint32_t fCodePage;
  // The characters of a page of one byte a character; nullptr otherwise.
  const std::array<char16_t, 256>* fSingleBytes;
  std::u16string fJoining;
};

}  // namespace qm::textinput
