// Facts about the raw bytes of a text before they are decoded: byte-order
// marks, the start of an HTML page, well-formed UTF-8, and where a chunk may
// end without cutting a character in two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

enum class TByteOrderMark : uint8_t { None, LittleEndian, BigEndian };

TByteOrderMark ByteOrderMarkOf(std::string_view bytes);
// Nothing but a UTF-16 byte-order mark or the UTF-8 signature: a text with
// no character, as empty as a file of no bytes.
bool IsOnlyAByteOrderMark(std::string_view bytes);

// At least 6 characters, "<" + "html" in any case + ">".
bool IsHtmlStart(std::u16string_view text);
bool IsHtmlStart(std::string_view bytes);

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot
// start one.
std::size_t UTF8SequenceLength(uint8_t lead);
// Well-formed UTF-8 with no overlong form, surrogate or value past U+10FFFF.
bool IsValidUTF8(std::string_view bytes);
// UTF-8 text without a signature: some bytes above 127, all well formed. An
// 8-bit code-page text practically never passes. When may_be_cut, an
// unfinished sequence at the very end (a sample cut from longer text) is
// not held against it.
bool LooksLikeUnsignedUTF8(std::string_view bytes, bool may_be_cut);

// UTF-16 units of bytes (an odd last byte ignored), in either byte order.
std::u16string UnitsOf(std::string_view bytes, bool big_endian);

// Where a chunk is cut: keep is the number of its bytes to keep so that it
// ends where no word can go on (a UTF-16 unit in UTF-16 text, a byte
// otherwise), counting from text_start: right after its last character
// below 32; without one, right after its last space outside markup (a space
// inside a tag may belong to a word that keeps its tag); without one, where
// parts_words(k) says that the unit before unit k (counted from text_start)
// ends a character that parts two words, outside markup; then after any
// last space. Spaces and control characters never occur inside a
// multi-byte character of UTF-8 or of the double-byte code pages, so the
// cut never splits a character. A chunk with none of these (a single 2 MB
// "word") is kept whole, less an unfinished UTF-8 sequence or a UTF-16
// lead surrogate at its end, and cuts_word says that the word at its end
// goes on in the next chunk.
struct TChunkCut {
  std::size_t keep = 0;
  bool cuts_word = false;
};
using TPartsWords = std::function<bool(std::size_t k)>;
TChunkCut BytesToKeep(std::string_view bytes, std::size_t text_start, bool utf16, bool big_endian,
                      const TPartsWords& parts_words = {});

// The bytes before an unfinished UTF-8 sequence at the end of bytes (all of
// them when there is none).
std::size_t WholeUTF8Bytes(std::string_view bytes);

}  // namespace qm::textinput
