// Telling a text's encoding from the text.
#include "textinput/text_encoding.h"

#include <map>
#include <mutex>
#include <sys/stat.h>
#include <tuple>

#include "platform/text/encoding_detection.h"
#include "textinput/chosen_zip_names.h"
#include "textinput/raw_text.h"

namespace qm::textinput {

namespace {

// The bytes of 8-bit text read at a time while it is looked through.
constexpr std::size_t kScanBytes = 1 << 20;

std::string_view View(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

bool TUTF8Evidence::Feed(std::string_view bytes) {
  std::string joined;
  if (!fCarried.empty()) {
    joined = fCarried + std::string(bytes);
    bytes = joined;
    fCarried.clear();
  }
  std::size_t i = 0;
  while (!Enough()) {
    i = FirstNonAsciiFrom(bytes, i);
    if (i == bytes.size()) break;
    const std::size_t length = WellFormedUTF8At(bytes, i);
    if (length == kUnfinishedUTF8) {
      fCarried.assign(bytes.substr(i));
      break;
    }
    if (length == 0) {
      ++fIllFormed;
      ++i;
    } else {
      ++fWellFormed;
      i += length;
    }
  }
  return !Enough();
}

void TUTF8Evidence::End() {
  // Each byte of an unfinished last sequence begins no character.
  fIllFormed += static_cast<int64_t>(fCarried.size());
  fCarried.clear();
}

TTextBeginning TellTextEncoding(const TBytesOfText& bytes_of_text, int64_t size) {
  TTextBeginning b;
  const std::vector<uint8_t> sample = bytes_of_text(0, kUTF16SampleBytes);
  const std::string_view raw = View(sample);
  switch (ByteOrderMarkOf(raw)) {
    case TByteOrderMark::LittleEndian: b.encoding = TTextEncoding::UTF16LittleEndian; b.text_start = 2; break;
    case TByteOrderMark::BigEndian: b.encoding = TTextEncoding::UTF16BigEndian; b.text_start = 2; break;
    case TByteOrderMark::None:
      if (raw.size() >= 3 && platform::IsTextUnicode(raw)) b.encoding = TTextEncoding::UTF16LittleEndian;
      else if (raw.size() >= 3 && platform::IsTextReverseUnicode(raw)) b.encoding = TTextEncoding::UTF16BigEndian;
      break;
  }
  if (IsUTF16(b.encoding)) {
    b.html = IsHtmlStart(UnitsOf(raw.substr(b.text_start, 12), b.encoding == TTextEncoding::UTF16BigEndian));
    return b;
  }
  b.utf8_signature = platform::IsUTF8Signature(raw);
  if (b.utf8_signature) {
    b.text_start = 3;
    b.encoding = TTextEncoding::UTF8;
  }
  b.html = IsHtmlStart(raw.substr(b.text_start));
  if (b.utf8_signature) return b;
  TUTF8Evidence evidence;
  bool more = evidence.Feed(raw);
  for (int64_t from = static_cast<int64_t>(sample.size()); more && from < size;) {
    const std::vector<uint8_t> bytes = bytes_of_text(from, kScanBytes);
    if (bytes.empty()) break;
    more = evidence.Feed(View(bytes));
    from += static_cast<int64_t>(bytes.size());
  }
  if (more) evidence.End();
  if (evidence.IsUTF8()) b.encoding = TTextEncoding::UTF8;
  return b;
}

TTextBeginning TextEncodingOf(const std::string& full_name, int32_t zip_member, int64_t size,
                              const TBytesOfText& bytes_of_text) {
  // A text stays the same while its file (the archive of a member) has the
  // same size and time of change.
  struct stat info {};
  const std::string file = zip_member > 0 ? ZipFileFullFileName(full_name) : full_name;
  if (stat(file.c_str(), &info) != 0) return TellTextEncoding(bytes_of_text, size);
  using TKey = std::tuple<std::string, int32_t, int64_t, int64_t, int64_t, int64_t>;
  const TKey key{full_name, zip_member, size, static_cast<int64_t>(info.st_size),
                 static_cast<int64_t>(info.st_mtim.tv_sec), static_cast<int64_t>(info.st_mtim.tv_nsec)};
  static std::mutex lock;
  static std::map<TKey, TTextBeginning> told;
  {
    const std::lock_guard<std::mutex> held(lock);
    if (const auto known = told.find(key); known != told.end()) return known->second;
  }
  const TTextBeginning beginning = TellTextEncoding(bytes_of_text, size);
  // A run reads at most some hundred thousand texts: what is kept stays small.
  constexpr std::size_t kTextsKept = 1 << 16;
  const std::lock_guard<std::mutex> held(lock);
  if (told.size() >= kTextsKept) told.clear();
  told.emplace(key, beginning);
  return beginning;
}

}  // namespace qm::textinput
