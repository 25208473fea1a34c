// Code-page conversion through ICU converters, one cached per code page.
#include "platform/text/code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/text/normalisation.h"

namespace qm::platform {
namespace {

struct TCodePageName {
  uint32_t codePage;
  const char* converterName;
};

constexpr TCodePageName kCodePages[] = {
    {437, "ibm-437"},           {874, "windows-874"},
    {932, "windows-932"},       {936, "windows-936"},
    {949, "windows-949"},       {950, "windows-950"},
    {1250, "windows-1250"},     {1251, "windows-1251"},
    {1252, "windows-1252"},     {1253, "windows-1253"},
    {1254, "windows-1254"},     {1255, "windows-1255"},
    {1256, "windows-1256"},     {1257, "windows-1257"},
    {1258, "windows-1258"},     {kUTF8CodePage, "UTF-8"},
};

const char* ConverterName(uint32_t codePage) {
  for (const TCodePageName& entry : kCodePages)
    if (entry.codePage == codePage) return entry.converterName;
  return nullptr;
}

// ICU's tables for 437 and 932 come from the IBM family, which rotates three
// control codes (byte 1A reads as U+001C, 1C as U+007F, 7F as U+001A) and
// reads 437's E6 as the Greek mu. The pages as texts use them map each of
// those bytes to the character of the same code, and E6 to the micro sign;
// these pairs put ICU's characters right after decoding and back before
// encoding.
struct TUnitFix {
  char16_t icu;
  char16_t page;
};

constexpr TUnitFix kOEM437Fixes[] = {
    {0x001C, 0x001A}, {0x007F, 0x001C}, {0x001A, 0x007F}, {0x03BC, 0x00B5}};
constexpr TUnitFix kShiftJisFixes[] = {
    {0x001C, 0x001A}, {0x007F, 0x001C}, {0x001A, 0x007F}};

std::span<const TUnitFix> UnitFixesFor(uint32_t codePage) {
  if (codePage == 437) return kOEM437Fixes;
  if (codePage == 932) return kShiftJisFixes;
  return {};
}

enum class TFixDirection { AfterDecoding, BeforeEncoding };

template <typename TText>
void ApplyUnitFixes(uint32_t codePage, TFixDirection direction, TText& text) {
  std::span<const TUnitFix> fixes = UnitFixesFor(codePage);
  if (fixes.empty()) return;
  for (char16_t& unit : text) {
    for (const TUnitFix& fix : fixes) {
      char16_t from = direction == TFixDirection::AfterDecoding ? fix.icu : fix.page;
      char16_t to = direction == TFixDirection::AfterDecoding ? fix.page : fix.icu;
      if (unit == from) {
        unit = to;
        break;
      }
    }
  }
}

// Every bad byte sequence becomes one U+FFFD, whatever the converter's own
// substitution would be (some pages would give U+001A).
void ReplaceUndecodable(const void*, UConverterToUnicodeArgs* args,
                        const char*, int32_t, UConverterCallbackReason reason,
                        UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  static const UChar kReplacement = 0xFFFD;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

struct TConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// True when probe (a converter that stops at the first unmappable character)
// can write all of text.
bool FitsThePage(UConverter* probe, std::u16string_view text) {
  char bytes[64];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_fromUChars(probe, bytes, sizeof bytes, text.data(),
                  static_cast<int32_t>(text.size()), &error);
  return U_SUCCESS(error);
}

// Spellings of a character the page may hold, most composed first: the
// character with one of its marks written separately (a Vietnamese letter
// with its tone mark as a byte of its own), then every mark separate.
std::vector<std::u16string> DecomposedSpellings(UChar32 codePoint) {
  UErrorCode error = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&error);
  UChar decomposed[16];
  int32_t length = U_SUCCESS(error)
                       ? unorm2_getDecomposition(nfd, codePoint, decomposed,
                                                 16, &error)
                       : -1;
  if (U_FAILURE(error) || length <= 0) return {};
  std::u16string full(decomposed, decomposed + length);
  std::vector<std::u16string> spellings;
  for (std::size_t mark = 1; mark < full.size(); ++mark) {
    if (U16_IS_SURROGATE(full[mark])) continue;
    std::u16string rest = full;
    rest.erase(mark, 1);
    spellings.push_back(FoldStringW(rest) + full[mark]);
  }
  spellings.push_back(full);
  return spellings;
}

// A character the page lacks is written in the first decomposed spelling
// the page holds whole; otherwise it becomes one substitute.
void EncodeDecomposedOrSubstitute(const void* context,
                                  UConverterFromUnicodeArgs* args, const UChar*,
                                  int32_t, UChar32 codePoint,
                                  UConverterCallbackReason reason,
                                  UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  if (reason == UCNV_UNASSIGNED) {
    auto* probe = static_cast<UConverter*>(const_cast<void*>(context));
    for (const std::u16string& spelling : DecomposedSpellings(codePoint)) {
      if (!FitsThePage(probe, spelling)) continue;
      const UChar* source = spelling.data();
      ucnv_cbFromUWriteUChars(args, &source, source + spelling.size(), 0,
                              error);
      return;
    }
  }
  ucnv_cbFromUWriteSub(args, 0, error);
}

struct TPageConverters {
  TConverter converter;
  TConverter probe;  // stops at an unmappable character instead of writing
};

// Converters keep state between calls, so each thread has its own; the
// program does its work on one thread, which makes this one converter per
// page in practice.
UConverter* ConverterFor(uint32_t codePage) {
  thread_local std::map<uint32_t, TPageConverters> cache;
  auto cached = cache.find(codePage);
  if (cached != cache.end()) return cached->second.converter.get();
  const char* name = ConverterName(codePage);
  if (name == nullptr) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  TPageConverters page{TConverter(ucnv_open(name, &error)),
                       TConverter(ucnv_open(name, &error))};
  if (U_FAILURE(error) || !page.converter || !page.probe) return nullptr;
  ucnv_setFromUCallBack(page.probe.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr,
                        nullptr, nullptr, &error);
  ucnv_setToUCallBack(page.converter.get(), ReplaceUndecodable, nullptr,
                      nullptr, nullptr, &error);
  ucnv_setFromUCallBack(page.converter.get(), EncodeDecomposedOrSubstitute,
                        page.probe.get(), nullptr, nullptr, &error);
  // UTF-8 keeps its own substitute, U+FFFD; every other page writes '?'.
  if (codePage != kUTF8CodePage)
    ucnv_setSubstChars(page.converter.get(), "?", 1, &error);
  if (U_FAILURE(error)) return nullptr;
  return cache.emplace(codePage, std::move(page)).first->second.converter.get();
}

// ICU counts in int32; larger texts are refused rather than cut.
constexpr std::size_t kLargestText = std::numeric_limits<int32_t>::max() / 4;

// Runs an ICU "preflight" conversion: one attempt into a buffer of the
// guessed size, a second one of the size ICU reports when that was too small.
template <typename TResult, typename TConvert>
bool ConvertWithRetry(std::size_t guessedSize, TResult& result,
                      TConvert convert) {
  result.assign(guessedSize, typename TResult::value_type{});
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = convert(result.data(), static_cast<int32_t>(result.size()),
                             &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      result.assign(static_cast<std::size_t>(length),
                    typename TResult::value_type{});
      continue;
    }
    if (U_FAILURE(error)) break;
    result.resize(static_cast<std::size_t>(length));
    return true;
  }
  result.clear();
  return false;
}

}  // namespace

// Decoded once per page by the converter, so that texts of these pages are
// decoded by table, not through ICU. Entries of a std::map never move, so
// the pointer stays valid after the lock.
static const std::array<char16_t, 256>* LockedSingleByteCharacters(uint32_t codePage) {
  static std::mutex lock;
  static std::map<uint32_t, std::unique_ptr<std::array<char16_t, 256>>> tables;
  std::lock_guard<std::mutex> guard(lock);
  auto found = tables.find(codePage);
  if (found != tables.end()) return found->second.get();
  UConverter* converter = ConverterFor(codePage);
  std::unique_ptr<std::array<char16_t, 256>> table;
  if (converter != nullptr && ucnv_getMaxCharSize(converter) == 1) {
    table = std::make_unique<std::array<char16_t, 256>>();
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      UChar unit[4] = {0xFFFD};
      UErrorCode error = U_ZERO_ERROR;
      const int32_t n = ucnv_toUChars(converter, unit, 4, &byte, 1, &error);
      (*table)[b] = (U_SUCCESS(error) && n == 1) ? unit[0] : char16_t{0xFFFD};
    }
    ApplyUnitFixes(codePage, TFixDirection::AfterDecoding, *table);
  }
  return tables.emplace(codePage, std::move(table)).first->second.get();
}

const std::array<char16_t, 256>* SingleByteCharacters(uint32_t codePage) {
  // Asked for once per word by sorts on several threads at once: the last
  // page found is kept per thread, so that they do not queue for the lock.
  thread_local uint32_t lastPage = 0;
  thread_local const std::array<char16_t, 256>* last = nullptr;
  thread_local bool known = false;
  if (!known || lastPage != codePage) {
    last = LockedSingleByteCharacters(codePage);
    lastPage = codePage;
    known = true;
  }
  return last;
}

namespace {

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

}  // namespace

bool DecodedByTable(uint32_t codePage, std::string_view bytes, std::u16string& result) {
  const std::array<char16_t, 256>* table = SingleByteCharacters(codePage);
  if (table == nullptr && !(codePage == kUTF8CodePage && IsAscii(bytes))) return false;
  result.resize(bytes.size());
  // Nearly every page keeps ASCII as itself, and most bytes of most texts
  // are ASCII: a block of them is widened a vector at a time, where a look
  // in the table for each byte held up the reading of an HTML text.
  bool ascii_kept = true;
  for (char16_t b = 0; table != nullptr && b < 0x80; ++b) ascii_kept = ascii_kept && (*table)[b] == b;
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  char16_t* out = result.data();
  constexpr std::size_t kBlock = 64;
  for (std::size_t i = 0; i < bytes.size(); i += kBlock) {
    const std::size_t end = std::min(bytes.size(), i + kBlock);
    uint8_t high = 0;
    for (std::size_t k = i; k < end; ++k) high |= in[k];
    if (table == nullptr || (ascii_kept && high < 0x80))
      for (std::size_t k = i; k < end; ++k) out[k] = in[k];
    else
      for (std::size_t k = i; k < end; ++k) out[k] = (*table)[in[k]];
  }
  return true;
}

bool IsSupportedCodePage(uint32_t codePage) {
  return ConverterName(codePage) != nullptr;
}

bool IsSingleByteCodePage(uint32_t codePage) {
  UConverter* converter = ConverterFor(codePage);
  return converter != nullptr && ucnv_getMaxCharSize(converter) == 1;
}

bool MultiByteToWideChar(uint32_t codePage, std::string_view bytes,
                         std::u16string& result, bool precomposed) {
  UConverter* converter = ConverterFor(codePage);
  if (converter == nullptr || bytes.empty() || bytes.size() > kLargestText) {
    result.clear();
    return converter != nullptr && bytes.empty();
  }
  // Written over what result held, every unit of it: a reader decodes
  // each chunk into the buffer of one before, which cleared first was
  // written twice, zeros first.
  if (DecodedByTable(codePage, bytes, result)) {
    if (precomposed && !BeforeCombiningMarks(result)) result = FoldStringW(result);
    return true;
  }
  bool converted = ConvertWithRetry(
      bytes.size() + 1, result,
      [&](char16_t* target, int32_t capacity, UErrorCode* error) {
        return ucnv_toUChars(converter, target, capacity, bytes.data(),
                             static_cast<int32_t>(bytes.size()), error);
      });
  ApplyUnitFixes(codePage, TFixDirection::AfterDecoding, result);
  if (converted && precomposed && !BeforeCombiningMarks(result)) result = FoldStringW(result);
  return converted;
}

bool MultiByteToWideCharWithOffsets(uint32_t codePage, std::string_view bytes,
                                    std::u16string& result,
                                    std::vector<int32_t>& offsets) {
  result.clear();
  offsets.clear();
  UConverter* converter = ConverterFor(codePage);
  if (converter == nullptr || bytes.size() > kLargestText) return false;
  if (bytes.empty()) return true;
  if (DecodedByTable(codePage, bytes, result)) {
    offsets.resize(bytes.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<int32_t>(i);
    return true;
  }
  // No page here gives more than one unit per byte; the margin is for safety,
  // and running out of it is reported rather than cut short.
  const std::size_t capacity = bytes.size() * 2 + 2;
  result.assign(capacity, u'\0');
  offsets.assign(capacity, 0);
  ucnv_resetToUnicode(converter);
  const char* source = bytes.data();
  char16_t* target = result.data();
  UErrorCode error = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, result.data() + capacity, &source,
                 bytes.data() + bytes.size(), offsets.data(), true, &error);
  if (U_FAILURE(error)) {
    result.clear();
    offsets.clear();
    return false;
  }
  std::size_t length = static_cast<std::size_t>(target - result.data());
  result.resize(length);
  offsets.resize(length);
  ApplyUnitFixes(codePage, TFixDirection::AfterDecoding, result);
  return true;
}

bool WideCharToMultiByte(uint32_t codePage, std::u16string_view text,
                         std::string& result, bool compositeCheck) {
  result.clear();
  UConverter* converter = ConverterFor(codePage);
  if (converter == nullptr) return false;
  if (text.empty()) return true;
  if (text.size() > kLargestText) return false;
  std::u16string composed = compositeCheck ? FoldStringW(text)
                                           : std::u16string(text);
  ApplyUnitFixes(codePage, TFixDirection::BeforeEncoding, composed);
  return ConvertWithRetry(
      composed.size() * 2 + 1, result,
      [&](char* target, int32_t capacity, UErrorCode* error) {
        return ucnv_fromUChars(converter, target, capacity, composed.data(),
                               static_cast<int32_t>(composed.size()), error);
      });
}

std::u16string ConvertedToWideString(uint32_t codePage, std::string_view text) {
  std::u16string result;
  // A page decoded by table is a supported one: asked for a word at a time,
  // the list of pages and the converters were looked through for each.
  if (text.size() <= kLargestText && DecodedByTable(codePage, text, result) && BeforeCombiningMarks(result))
    return result;
  if (!IsSupportedCodePage(codePage)) codePage = kSystemDefaultCodePage;
  MultiByteToWideChar(codePage, text, result);
  return result;
}

std::string ConvertedToAnsiString(uint32_t codePage, std::u16string_view text) {
  if (!IsSupportedCodePage(codePage)) codePage = kSystemDefaultCodePage;
  std::string result;
  WideCharToMultiByte(codePage, text, result);
  return result;
}

}  // namespace qm::platform
