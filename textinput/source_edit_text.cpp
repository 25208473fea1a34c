// The encoding is judged from the whole text the way the chosen-text checks
// judge it, so an edit sees the text as the reader saw it: byte-order marks
// first, then UTF-16 by its look, then well-formed UTF-8, else 8-bit text.
#include "textinput/source_edit_text.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"
#include "platform/text/code_pages.h"
#include "platform/text/encoding_detection.h"
#include "textinput/buffer_processor.h"
#include "textinput/chosen_file_contents.h"
#include "textinput/raw_text.h"

namespace qm::textinput {

namespace {

constexpr int64_t kUTF16SignatureBytes = 2;

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

bool TEditableSourceText::Load(const std::string& fileName, uint32_t codePage) {
  // Saving renames a new file over the text, which its own permissions would
  // not stop, so a text marked read-only is refused here.
  struct stat info {};
  // Only the owner's write bit is tested, whoever runs the program.
  if (::stat(fileName.c_str(), &info) != 0 || (info.st_mode & S_IWUSR) == 0) return false;
  platform::TMemoryStream content;
  if (!content.LoadFromFile(fileName)) return false;
  fFileName = fileName;
  fBytes.assign(content.Bytes().begin(), content.Bytes().end());
  return Decode(platform::IsSupportedCodePage(codePage) ? codePage : platform::kSystemDefaultCodePage);
}

// Fills fText and fOffsets side by side, one offset per unit, counted from the start of the file
// with its signature. The offsets must never decrease, because UnitAt searches them by halving.
bool TEditableSourceText::Decode(uint32_t codePage) {
  fText.clear();
  fOffsets.clear();
  int64_t signature = 0;
  const TFileContentsSet contents = FileBufferType(fBytes, true);
  switch (contents) {
    case TFileContentsSet::Zip:
    case TFileContentsSet::Document:
      return false;
    case TFileContentsSet::UTF16:
    case TFileContentsSet::UTF16BigEndian: {
      const TByteOrderMark mark = ByteOrderMarkOf(fBytes);
      fEncoding = contents == TFileContentsSet::UTF16BigEndian ? TSourceTextEncoding::UTF16BigEndian
                                                               : TSourceTextEncoding::UTF16LittleEndian;
      // UTF-16 text without a mark is also accepted, and its offsets then start at 0 instead of 2.
      signature = mark == TByteOrderMark::None ? 0 : kUTF16SignatureBytes;
      fText = UnitsOf(std::string_view(fBytes).substr(signature),
                      fEncoding == TSourceTextEncoding::UTF16BigEndian);
      fOffsets.resize(fText.size());
      for (std::size_t i = 0; i < fText.size(); ++i) {
        const bool secondHalf = i > 0 && IsLowSurrogate(fText[i]) && IsHighSurrogate(fText[i - 1]);
        // After a 2-byte mark, "a" followed by a surrogate pair gets the offsets 2, 4, 4, and the
        // text ends at byte 8.
        fOffsets[i] = secondHalf ? fOffsets[i - 1] : signature + 2 * static_cast<int64_t>(i);
      }
      fTextEnd = signature + 2 * static_cast<int64_t>(fText.size());
      return true;
    }
    case TFileContentsSet::UTF8:
      fEncoding = TSourceTextEncoding::UTF8;
      fCodePage = platform::kUTF8CodePage;
      signature = platform::IsUTF8Signature(fBytes) ? kUTF8SignatureBytes : 0;
      break;
    default:
      fEncoding = TSourceTextEncoding::EightBit;
      fCodePage = codePage;
      break;
  }
  std::vector<int32_t> offsets;
  if (!platform::MultiByteToWideCharWithOffsets(fCodePage, std::string_view(fBytes).substr(signature), fText,
                                                offsets))
    return false;
  fOffsets.assign(offsets.begin(), offsets.end());
  // The converter saw the text without its signature, so its offsets are shifted to file
  // positions: after a UTF-8 signature the first character is at byte 3.
  for (int64_t& offset : fOffsets) offset += signature;
  fTextEnd = static_cast<int64_t>(fBytes.size());
  return true;
}

int64_t TEditableSourceText::UnitAt(int64_t bytePosition) const {
  // The end has no entry in fOffsets and is tested first, which lets a marker be inserted after
  // the last character or into an empty text.
  if (bytePosition == fTextEnd) return static_cast<int64_t>(fText.size());
  // Finds the first unit with this offset, so a surrogate pair gives its high half. With offsets
  // 2, 4, 4, byte 4 gives unit 1 and byte 5 gives -1.
  const auto found = std::lower_bound(fOffsets.begin(), fOffsets.end(), bytePosition);
  if (found == fOffsets.end() || *found != bytePosition) return -1;
  return found - fOffsets.begin();
}

int64_t TEditableSourceText::ByteOf(std::size_t unit) const {
  return unit < fOffsets.size() ? fOffsets[unit] : fTextEnd;
}

// Units of one character share an offset. With offsets 2, 4, 4, unit 2 moves on to 3, while unit
// 1, where the pair starts, stays.
std::size_t TEditableSourceText::CharacterBoundaryFrom(std::size_t unit) const {
  while (unit > 0 && unit < fOffsets.size() && fOffsets[unit] == fOffsets[unit - 1]) ++unit;
  return unit;
}

std::string TEditableSourceText::Encoded(std::u16string_view text) const {
  switch (fEncoding) {
    case TSourceTextEncoding::UTF16LittleEndian:
    case TSourceTextEncoding::UTF16BigEndian: {
      // The byte order follows the file: "<" becomes 3C 00 in little-endian text and 00 3C in
      // big-endian text. No byte-order mark is added, as the result goes inside an existing text.
      const bool bigEndian = fEncoding == TSourceTextEncoding::UTF16BigEndian;
      std::string bytes;
      for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
      }
      return bytes;
    }
    case TSourceTextEncoding::UTF8:
    case TSourceTextEncoding::EightBit:
      break;
  }
  return platform::ConvertedToAnsiString(fCodePage, text);
}

bool TEditableSourceText::CanHold(char16_t c) const {
  // Half a surrogate pair is not a character by itself, so it is refused in every encoding.
  if (IsHighSurrogate(c) || IsLowSurrogate(c)) return false;
  if (fEncoding == TSourceTextEncoding::UTF16LittleEndian || fEncoding == TSourceTextEncoding::UTF16BigEndian)
    return true;
  const std::u16string character(1, c);
  // Encodes the character and decodes it again: one that the code page lacks does not come back
  // the same.
  return platform::ConvertedToWideString(fCodePage, Encoded(character)) == character;
}

// The view points into fBytes and is good only until the next Load. A from past the end throws,
// while a count that is too large is clipped.
std::string_view TEditableSourceText::Bytes(int64_t from, int64_t count) const {
  return std::string_view(fBytes).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

bool TEditableSourceText::SavedWithSpanReplaced(int64_t from, int64_t count, std::string_view replacement) const {
  const int64_t size = static_cast<int64_t>(fBytes.size());
  // Comparing count with size - from avoids the sum from + count, which could overflow.
  if (from < 0 || count < 0 || from > size || count > size - from) return false;
  const std::string_view before = Bytes(0, from);
  const std::string_view after = Bytes(from + count, size - from - count);
  // The loaded bytes and offsets are not updated by a save, so they still describe the text before
  // it; Load again before placing another edit by them.
  return platform::SaveFileAtomically(fFileName, [&](platform::TStream& out) {
    return out.Write(before.data(), before.size()) && out.Write(replacement.data(), replacement.size()) &&
           out.Write(after.data(), after.size());
  });
}

}  // namespace qm::textinput
