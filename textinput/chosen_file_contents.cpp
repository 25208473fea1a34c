// Contents kinds from signatures first (archives, documents, byte-order
// marks), then from what the bytes look like.
#include "textinput/chosen_file_contents.h"

#include <algorithm>
#include <fstream>

#include "platform/text/encoding_detection.h"
#include "textinput/raw_text.h"
#include "textinput/text_encoding.h"

namespace qm::textinput {

namespace {

bool StartsWith(std::string_view bytes, std::string_view signature) {
  return bytes.substr(0, signature.size()) == signature;
}

}  // namespace

TFileContentsSet FileBufferType(std::string_view bytes, bool thorough) {
  if (bytes.empty()) return TFileContentsSet::None;
  if (StartsWith(bytes, "PK\x03\x04")) return TFileContentsSet::Zip;
  if (StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return TFileContentsSet::Document;
  if (StartsWith(bytes, "{\\rtf")) return TFileContentsSet::RichText;
  switch (ByteOrderMarkOf(bytes)) {
    case TByteOrderMark::LittleEndian: return TFileContentsSet::UTF16;
    case TByteOrderMark::BigEndian: return TFileContentsSet::UTF16BigEndian;
    case TByteOrderMark::None: break;
  }
  if (platform::IsUTF8Signature(bytes)) return TFileContentsSet::UTF8;
  const std::string_view sample = thorough ? bytes : bytes.substr(0, kQuickContentsCheckBytes);
  if (platform::IsTextUnicode(sample)) return TFileContentsSet::UTF16;
  if (platform::IsTextReverseUnicode(sample)) return TFileContentsSet::UTF16BigEndian;
  // As the readers tell UTF-8 (text_encoding.h); only a sample cut from
  // longer bytes may end inside a character.
  TUTF8Evidence evidence;
  evidence.Feed(sample);
  if (sample.size() == bytes.size()) evidence.End();
  return evidence.IsUTF8() ? TFileContentsSet::UTF8 : TFileContentsSet::Ansi;
}

TFileContentsSet FileContentsType(const std::string& path, bool thorough) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return TFileContentsSet::None;
  std::string bytes;
  if (thorough) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    // One byte more than the sample tells FileBufferType the sample is cut.
    bytes.resize(kQuickContentsCheckBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  return FileBufferType(bytes, thorough);
}

int FileContentsComparison(TFileContentsSet a, TFileContentsSet b) {
  const auto x = static_cast<uint8_t>(a), y = static_cast<uint8_t>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace qm::textinput
