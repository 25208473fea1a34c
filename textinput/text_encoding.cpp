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

namespace {

// What the text's first bytes (sample) tell of it. *scan_on is set when
// whether it is UTF-8 needs the bytes after them, evidence holding what
// the sample held.
TTextBeginning FromSample(std::string_view raw, int64_t size, TUTF8Evidence& evidence, bool* scan_on) {
  TTextBeginning b;
  *scan_on = false;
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
  if (evidence.Feed(raw) && static_cast<int64_t>(raw.size()) < size) {
    *scan_on = true;
    return b;
  }
  evidence.End();
  if (evidence.IsUTF8()) b.encoding = TTextEncoding::UTF8;
  return b;
}

// Whether the text is UTF-8, told by the evidence of its bytes before
// byte from and as many after it as it needs.
bool IsUTF8From(TUTF8Evidence evidence, const TBytesOfText& bytes_of_text, int64_t from, int64_t size) {
  bool more = true;
  while (more && from < size) {
    const std::vector<uint8_t> bytes = bytes_of_text(from, kScanBytes);
    if (bytes.empty()) break;
    more = evidence.Feed(View(bytes));
    from += static_cast<int64_t>(bytes.size());
  }
  if (more) evidence.End();
  return evidence.IsUTF8();
}

}  // namespace

TTextBeginning TellTextEncoding(const TBytesOfText& bytes_of_text, int64_t size) {
  const std::vector<uint8_t> sample = bytes_of_text(0, kUTF16SampleBytes);
  TUTF8Evidence evidence;
  bool scan_on = false;
  TTextBeginning b = FromSample(View(sample), size, evidence, &scan_on);
  if (scan_on && IsUTF8From(evidence, bytes_of_text, static_cast<int64_t>(sample.size()), size))
    b.encoding = TTextEncoding::UTF8;
  return b;
}

TTextBeginning TextEncodingOf(const std::string& full_name, int32_t zip_member, int64_t size,
                              const TBytesOfText& bytes_of_text) {
  const std::vector<uint8_t> sample = bytes_of_text(0, kUTF16SampleBytes);
  TUTF8Evidence evidence;
  bool scan_on = false;
  TTextBeginning b = FromSample(View(sample), size, evidence, &scan_on);
  if (!scan_on) return b;
  // What lies beyond the sample is looked through once for a text while
  // it stays as it was: the same file (the archive of a member), size and
  // time of change.
  struct stat info {};
  const std::string file = zip_member > 0 ? ZipFileFullFileName(full_name) : full_name;
  const bool known_file = stat(file.c_str(), &info) == 0;
  using TKey = std::tuple<std::string, int32_t, int64_t, int64_t, int64_t, int64_t, int64_t>;
  const TKey key{full_name,
                 zip_member,
                 size,
                 static_cast<int64_t>(info.st_ino),
                 static_cast<int64_t>(info.st_size),
                 static_cast<int64_t>(info.st_mtim.tv_sec),
                 static_cast<int64_t>(info.st_mtim.tv_nsec)};
  static std::mutex lock;
  static std::map<TKey, bool> utf8;
  if (known_file) {
    const std::lock_guard<std::mutex> held(lock);
    if (const auto known = utf8.find(key); known != utf8.end()) {
      if (known->second) b.encoding = TTextEncoding::UTF8;
      return b;
    }
  }
  const bool is_utf8 = IsUTF8From(evidence, bytes_of_text, static_cast<int64_t>(sample.size()), size);
  if (is_utf8) b.encoding = TTextEncoding::UTF8;
  if (!known_file) return b;
  // A run reads at most some hundred thousand texts: what is kept stays small.
  constexpr std::size_t kTextsKept = 1 << 16;
  const std::lock_guard<std::mutex> held(lock);
  if (utf8.size() >= kTextsKept) utf8.clear();
  utf8.emplace(key, is_utf8);
  return b;
}

}  // namespace qm::textinput
