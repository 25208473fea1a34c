// A source text loaded for an edit: its bytes, the encoding they are really
// in, the decoded characters with the byte offset each one starts at, and a
// save that replaces one span of bytes and keeps every other byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

enum class TSourceTextEncoding : uint8_t { EightBit, UTF8, UTF16LittleEndian, UTF16BigEndian };

class TEditableSourceText {
public:
  // False when the file cannot be read, is read-only, or holds an archive or
  // a document.
  // codePage decodes 8-bit text (an unsupported page is read as the system
  // default).
  bool Load(const std::string& fileName, uint32_t codePage);

  TSourceTextEncoding Encoding() const { return fEncoding; }
  // The decoded text, without its signature.
  const std::u16string& Text() const { return fText; }

  // The index in Text() of the character that starts at bytePosition, or
  // Text().size() for the end of the text; -1 when bytePosition is inside
  // the signature or a character, or outside the text.
  int64_t UnitAt(int64_t bytePosition) const;
  // The byte offset of unit (Text().size() gives the end of the text).
  int64_t ByteOf(std::size_t unit) const;
  // unit moved forward past the rest of a character that it cuts (the low
  // half of a surrogate pair).
  std::size_t CharacterBoundaryFrom(std::size_t unit) const;

  // text in the file's encoding.
  std::string Encoded(std::u16string_view text) const;
  // True when c is a whole character that the file's encoding can hold.
  bool CanHold(char16_t c) const;
  std::string_view Bytes(int64_t from, int64_t count) const;

  // Writes the text with the count bytes at from replaced by replacement,
  // beside the file, and renames it over the file; false (file untouched)
  // when any step fails.
  bool SavedWithSpanReplaced(int64_t from, int64_t count, std::string_view replacement) const;

private:
  bool Decode(uint32_t codePage);

  std::string fFileName;
  std::string fBytes;
  TSourceTextEncoding fEncoding = TSourceTextEncoding::EightBit;
  uint32_t fCodePage = 0;
  std::u16string fText;
  // The first byte of the character each unit of fText belongs to; the two
  // units of a surrogate pair share one offset.
  std::vector<int64_t> fOffsets;
  int64_t fTextEnd = 0;
};

}  // namespace qm::textinput
