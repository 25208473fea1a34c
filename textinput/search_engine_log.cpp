// The search engine's lines in the program's log.
#include <cinttypes>
#include <cstdio>

#include "platform/rt/format.h"
#include "platform/rt/log.h"
#include "platform/text/code_pages.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_syntax.h"

namespace qm::textinput {
namespace {

// Writes to the program's log what a search looks for and each hit it makes. Both writers take a
// short piece of the buffer through BufferExcerpt, which gives UTF-16 for either width.
constexpr int32_t kLoggedCharacters = 50;

// Pads with spaces to six places and does not cut longer values: 255 gives four spaces and "ff".
// The array has room for the 16 digits of a full 64-bit value.
std::u16string Hex6(int64_t value) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%6" PRIx64, static_cast<uint64_t>(value));
  return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

// The first characters of the buffer from index from on, as UTF-16.
std::u16string BufferExcerpt(bool unicode, std::u16string_view wide, std::string_view narrow, uint32_t code_page,
                             int32_t from) {
  const std::size_t at = static_cast<std::size_t>(from);
  // Clamping the start gives an empty excerpt at the end of the text, where substr would throw for
  // a start beyond it.
  if (unicode) return std::u16string(wide.substr(std::min(at, wide.size()), kLoggedCharacters));
  // The limit counts bytes here, so a multi-byte code page can show fewer characters.
  return platform::ConvertedToWideString(code_page, narrow.substr(std::min(at, narrow.size()), kLoggedCharacters));
}

}  // namespace

void TSearchAndDoEngine::LogSeeking(const TWantedCopies& copies, int32_t start) const {
  std::u16string line = u"seeking ";
  for (const std::u16string& copy : copies.wide) line += u"\r\n\"" + ControlCodesToVisible(copy) + u"\"";
  // The excerpt begins where the search starts, which after a jump is not the start of the buffer.
  line += u"\r\nand file begins \"" + BufferExcerpt(fBufferInUnicode, fBuffer16, fBuffer8, Codepage, start) + u"...\"";
  platform::AddToLogFile(line);
}

void TSearchAndDoEngine::LogHit(const TSearchFound_Rec& rec, int32_t count, int32_t done) const {
  const int32_t position = rec.hit_pos_in_characters;
  const std::u16string excerpt = BufferExcerpt(fBufferInUnicode, fBuffer16, fBuffer8, Codepage, position);
  // The chunk offset is in bytes but the position after it in characters, so the byte place is
  // worked out separately: chunk 1000 and position 10 (hex) in UTF-16 give byte 1020. The done
  // figure is where this step began searching, not the hit.
  platform::AddToLogFile(u"(" + platform::DecimalText(count) + u") \"" + ControlCodesToVisible(excerpt) + u"\" at chunk " +
                         Hex6(FileBytePos) + u"+" + Hex6(position) + u"= byte " +
                         Hex6(HitByteOffsetInBuffer(rec) + FileBytePos) + u"\tdone: " + Hex6(done) +
                         u"\tto go: " + Hex6(fBuffer_Characters - done) + u"\t" + platform::DecimalText(rec.percent_of_file) +
                         u"%" + u" words = " + platform::DecimalText(rec.count_stats.Words()));
}

}  // namespace qm::textinput
