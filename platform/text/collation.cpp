// Comparisons: ICU collators made once per language and flag set, and the
// ordinal and ASCII-folding forms.
#include "platform/text/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/text/code_pages.h"
#include "platform/text/languages.h"

namespace qm::platform {
namespace {

// Only these flags change a collator; the others are accepted and have no
// effect (ICU already sorts hyphens and apostrophes as symbols, which is
// what string sort asks for).
constexpr uint32_t kCollatorFlags =
    kCompareIgnoreCase | kCompareIgnoreNonSpace | kCompareIgnoreSymbols;

struct TCollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollator = std::unique_ptr<UCollator, TCollatorCloser>;

TCollator OpenCollator(uint32_t lcid, uint32_t flags) {
  UErrorCode error = U_ZERO_ERROR;
  TCollator collator(ucol_open(LCIDToLocaleName(lcid).c_str(), &error));
  if (U_FAILURE(error)) return nullptr;
  // Precomposed and decomposed spellings of a word are the same word.
  ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &error);
  if (flags & kCompareIgnoreNonSpace) {
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_PRIMARY, &error);
    // Accents ignored but case kept: primary strength plus the case level.
    if (!(flags & kCompareIgnoreCase))
      ucol_setAttribute(collator.get(), UCOL_CASE_LEVEL, UCOL_ON, &error);
  } else if (flags & kCompareIgnoreCase) {
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &error);
  }
  if (flags & kCompareIgnoreSymbols)
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED,
                      &error);
  return U_SUCCESS(error) ? std::move(collator) : nullptr;
}

// Collators are shared; ICU allows concurrent comparisons on one collator,
// so only the cache itself needs the lock.
const UCollator* CollatorFor(uint32_t lcid, uint32_t flags) {
  // A sort asks for the same collator for every comparison: the last one
  // found is kept per thread (collators live as long as the program).
  thread_local uint32_t lastLcid = 0, lastFlags = 0;
  thread_local const UCollator* last = nullptr;
  if (last != nullptr && lastLcid == lcid && lastFlags == flags) return last;
  static std::mutex lock;
  static std::map<std::pair<uint32_t, uint32_t>, TCollator> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto key = std::make_pair(LanguageOrDefault(lcid).lcid, flags & kCollatorFlags);
  auto found = cache.find(key);
  if (found == cache.end())
    found = cache.emplace(key, OpenCollator(key.first, key.second)).first;
  lastLcid = lcid;
  lastFlags = flags;
  last = found->second.get();
  return last;
}

int Clamped(int difference) { return (difference > 0) - (difference < 0); }

template <typename TChar>
TChar AsciiUpper(TChar c) {
  return c >= 'a' && c <= 'z' ? static_cast<TChar>(c - 'a' + 'A') : c;
}

template <typename TView>
int CompareAsciiFolded(TView a, TView b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Through unsigned values, so 8-bit text above 127 sorts after ASCII.
    auto x = static_cast<std::make_unsigned_t<typename TView::value_type>>(
        AsciiUpper(a[i]));
    auto y = static_cast<std::make_unsigned_t<typename TView::value_type>>(
        AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareStringW(uint32_t lcid, uint32_t flags, std::u16string_view a,
                   std::u16string_view b) {
  const UCollator* collator = CollatorFor(lcid, flags);
  if (collator == nullptr) return StrComp(a, b);
  UCollationResult result =
      ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()),
                   b.data(), static_cast<int32_t>(b.size()));
  return Clamped(static_cast<int>(result));
}

int CompareStringA(uint32_t lcid, uint32_t flags, std::string_view a,
                   std::string_view b) {
  uint32_t codePage = LCIDToCodePage(lcid);
  // Sorting a word list compares 8-bit words millions of times: a
  // single-byte page's words are decoded by table into buffers kept for
  // the next call. (The collators normalise, so NFC is not needed first.)
  if (const std::array<char16_t, 256>* characters =
          SingleByteCharacters(codePage)) {
    thread_local std::u16string wideA, wideB;
    const auto decode = [characters](std::string_view bytes,
                                     std::u16string& wide) {
      wide.resize(bytes.size());
      for (std::size_t i = 0; i < bytes.size(); ++i)
        wide[i] = (*characters)[static_cast<uint8_t>(bytes[i])];
    };
    decode(a, wideA);
    decode(b, wideB);
    return CompareStringW(lcid, flags, wideA, wideB);
  }
  return CompareStringW(lcid, flags, ConvertedToWideString(codePage, a),
                        ConvertedToWideString(codePage, b));
}

bool AppendCollationKeyW(uint32_t lcid, uint32_t flags, std::u16string_view a,
                         std::string& bytes) {
  const UCollator* collator = CollatorFor(lcid, flags);
  if (collator == nullptr) return false;
  const std::size_t at = bytes.size();
  std::size_t room = 4 * a.size() + 16;
  for (;;) {
    bytes.resize(at + room);
    // The size needed, the terminating zero byte counted.
    const int32_t needed = ucol_getSortKey(
        collator, a.data(), static_cast<int32_t>(a.size()),
        reinterpret_cast<uint8_t*>(bytes.data() + at),
        static_cast<int32_t>(room));
    if (needed <= 0) {
      bytes.resize(at);
      return false;
    }
    if (static_cast<std::size_t>(needed) <= room) {
      bytes.resize(at + static_cast<std::size_t>(needed) - 1);
      return true;
    }
    room = static_cast<std::size_t>(needed);
  }
}

bool AppendCollationKeyA(uint32_t lcid, uint32_t flags, std::string_view a,
                         std::string& bytes) {
  const uint32_t codePage = LCIDToCodePage(lcid);
  if (const std::array<char16_t, 256>* characters =
          SingleByteCharacters(codePage)) {
    // Kept for the next word: a sort makes a key for every row.
    thread_local std::u16string wide;
    wide.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
      wide[i] = (*characters)[static_cast<uint8_t>(a[i])];
    return AppendCollationKeyW(lcid, flags, wide, bytes);
  }
  return AppendCollationKeyW(lcid, flags, ConvertedToWideString(codePage, a),
                             bytes);
}

int AnsiStrComp(std::string_view a, std::string_view b) {
  return CompareStringA(kDefaultLCID, 0, a, b);
}

int ComparePWidechar(std::u16string_view a, std::u16string_view b,
                     uint32_t lcid) {
  return CompareStringW(lcid, my_default_sort, a, b);
}

int Compare2Strings(std::u16string_view a, std::u16string_view b,
                    uint32_t flags, uint32_t lcid) {
  return CompareStringW(lcid, flags, a, b);
}

int StrComp(std::string_view a, std::string_view b) {
  return Clamped(a.compare(b));
}

int StrComp(std::u16string_view a, std::u16string_view b) {
  return Clamped(a.compare(b));
}

int CompareText(std::string_view a, std::string_view b) {
  return CompareAsciiFolded(a, b);
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  return CompareAsciiFolded(a, b);
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  UErrorCode error = U_ZERO_ERROR;
  int32_t order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()),
                                   b.data(), static_cast<int32_t>(b.size()),
                                   U_FOLD_CASE_DEFAULT, &error);
  return U_SUCCESS(error) && order == 0;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

}  // namespace qm::platform
