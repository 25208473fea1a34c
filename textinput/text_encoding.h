// How a text's bytes are read, decided once for the whole text from the
// text itself, never from a chunk of it: its byte-order mark or UTF-8
// signature; else UTF-16 without a mark when its first two megabytes look
// like it; else UTF-8 when the bytes of its first characters beyond ASCII
// are mostly well-formed UTF-8; else the text settings' code page. The
// readers of a text (its word list, plot, source-text page, Details and
// concordance, on any thread, in chunks of any size) so read it alike, and
// a byte that is not UTF-8 in a UTF-8 text is a character of its own,
// U+FFFD (DecodeUTF8), not a reason to read its chunk in a code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

enum class TTextEncoding : uint8_t { CodePage, UTF8, UTF16LittleEndian, UTF16BigEndian };

inline bool IsUTF16(TTextEncoding e) {
  return e == TTextEncoding::UTF16LittleEndian || e == TTextEncoding::UTF16BigEndian;
}

// What a text's first bytes say of it.
struct TTextBeginning {
  TTextEncoding encoding = TTextEncoding::CodePage;
  // Bytes before its first character: a byte-order mark or a signature.
  std::size_t text_start = 0;
  bool utf8_signature = false;
  bool html = false;
};

// The bytes of the text from byte `from` on, at most n of them (fewer at
// its end).
using TBytesOfText = std::function<std::vector<uint8_t>(int64_t from, std::size_t n)>;

// The bytes a text without a mark is tested for UTF-16 by: its first two
// megabytes, as many as a chunk of the usual size holds, whatever the size
// of the chunks it is read in.
inline constexpr std::size_t kUTF16SampleBytes = 0x200000;
// Sequences of bytes beyond ASCII that tell UTF-8 from a code page.
inline constexpr int64_t kHighSequencesLookedAt = 1024;

// Whether 8-bit text is UTF-8, told by its bytes fed in text order in
// pieces of any size: the first kHighSequencesLookedAt sequences beyond
// ASCII (each well-formed character, or each byte that begins none) are
// counted, and it is UTF-8 when at least one is well formed and at most
// one in nine is not. A code-page text practically never holds a
// well-formed sequence; a UTF-8 text with a stray byte stays UTF-8.
class TUTF8Evidence {
public:
  // Counts the next bytes; false once enough is counted.
  bool Feed(std::string_view bytes);
  // The text has ended: an unfinished sequence at its end begins none.
  void End();
  bool IsUTF8() const { return fWellFormed > 0 && 8 * fIllFormed <= fWellFormed; }
  bool Enough() const { return fWellFormed + fIllFormed >= kHighSequencesLookedAt; }

private:
  std::string fCarried;  // an unfinished sequence at the end of the last piece
  int64_t fWellFormed = 0;
  int64_t fIllFormed = 0;
};

// Tells a text's encoding, reading its first bytes and, when it is 8-bit
// without a signature, as far as TUTF8Evidence needs (the whole of a text
// in ASCII). size is the text's size in bytes.
TTextBeginning TellTextEncoding(const TBytesOfText& bytes_of_text, int64_t size);

// TellTextEncoding of the text named (a file, or a zip member by its
// index). What lies beyond its first two megabytes is looked through once
// per text while it stays as it was (the same file, size and time of
// change): every reader of it in the run is handed that answer.
TTextBeginning TextEncodingOf(const std::string& full_name, int32_t zip_member, int64_t size,
                              const TBytesOfText& bytes_of_text);

}  // namespace qm::textinput
