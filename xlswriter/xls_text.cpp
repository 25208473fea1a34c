// Conversions of the spreadsheet library over the platform's code pages.
#include "xlswriter/xls_text.h"

#include <algorithm>

#include "platform/text/case_mapping.h"
#include "platform/text/code_pages.h"

namespace qm::xlswriter {

namespace {

// The user's locale of the library's casing rules: English (United States),
// whose 8-bit code page is the system ANSI code page.
constexpr uint32_t kUserLocale = 1033;

int32_t gCodePage = 0;
char gListSeparator = 0;

uint32_t EffectiveCodePage() {
  const auto page = static_cast<uint32_t>(gCodePage);
  // The signed value is tested first, so a negative setting never reaches the platform as a huge
  // page number.
  if (gCodePage <= 0 || !platform::IsSupportedCodePage(page)) {
    return platform::kSystemDefaultCodePage;
  }
  return page;
}

void AppendUTF16LE(std::string& bytes, char16_t unit) {
  bytes += static_cast<char>(unit & 0xFF);
  bytes += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

int32_t XLSCodePage() { return gCodePage; }
// The value is stored unchecked and XLSCodePage returns it as set; EffectiveCodePage judges it
// anew at each conversion, so a change affects later conversions only.
void SetXLSCodePage(int32_t ACodePage) { gCodePage = ACodePage; }
char XLSListSeparator() { return gListSeparator; }
void SetXLSListSeparator(char ASeparator) { gListSeparator = ASeparator; }

bool IsValidRow(int32_t R) { return R >= 0 && R <= 65535; }
bool IsValidColumn(int32_t C) { return C >= 0 && C <= 255; }

std::u16string AnsiToWide(std::string_view S) {
  std::u16string result;
  // Without composition, so that every character of S gives its own units.
  platform::MultiByteToWideChar(EffectiveCodePage(), S, result,
                                /*precomposed=*/false);
  return result;
}

void AnsiToWideBuffer(std::string_view S, std::span<char16_t> Buffer) {
  if (Buffer.empty()) return;
  const std::u16string wide = AnsiToWide(S);
  // One unit is held back for the terminating zero.
  size_t count = std::min(wide.size(), Buffer.size() - 1);
  // Only a cut text can lose half a pair here. With room for 4 units and a pair at positions 2 and
  // 3, count starts at 3, wide[2] is a high surrogate, and only 2 units are copied.
  if (count > 0 && count < wide.size() && IsHighSurrogate(wide[count - 1])) {
    --count;
  }
  std::copy_n(wide.begin(), count, Buffer.begin());
  Buffer[count] = u'\0';
}

std::string WideToAnsi(std::u16string_view W) {
  std::string result;
  platform::WideCharToMultiByte(EffectiveCodePage(), W, result);
  return result;
}

std::string AnsiToUTF16Bytes(std::string_view S) {
  return WideToBytes(AnsiToWide(S));
}

std::string UTF16BytesToAnsi(std::string_view Bytes) {
  return WideToAnsi(BytesToWide(Bytes));
}

std::u16string BytesToWide(std::string_view Bytes) {
  std::u16string result(Bytes.size() / 2, u'\0');
  for (size_t i = 0; i < result.size(); ++i) {
    // Without the unsigned casts, a byte such as E4 would be sign-extended where char is signed
    // and would spoil the other half of the unit. Bytes 41 04 give 0x0441.
    const auto low = static_cast<uint8_t>(Bytes[2 * i]);
    const auto high = static_cast<uint8_t>(Bytes[2 * i + 1]);
    result[i] = static_cast<char16_t>(low | (high << 8));
  }
  return result;
}

std::string WideToBytes(std::u16string_view W) {
  std::string bytes;
  bytes.reserve(W.size() * 2);
  for (char16_t unit : W) AppendUTF16LE(bytes, unit);
  return bytes;
}

// The code page plays no part here, unlike in AnsiToUTF16Bytes: byte E4 becomes U+00E4 under any
// setting.
std::string CompressedToUTF16Bytes(std::string_view S) {
  std::string bytes;
  bytes.reserve(S.size() * 2);
  for (char c : S) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

bool HasOnlyLowBytes(std::string_view Bytes) {
  // High bytes sit at the odd positions. An empty string passes, and an unpaired last byte counts
  // as a low byte and is not looked at.
  for (size_t i = 1; i < Bytes.size(); i += 2) {
    if (Bytes[i] != '\0') return false;
  }
  return true;
}

std::string AnsiToBiffString(std::string_view S) {
  const std::u16string wide = AnsiToWide(S);
  // One character at or above U+0100 makes the whole string wide. In code page 1251 the byte C0 is
  // U+0410, so it is stored as 01 10 04. Empty text counts as compressible and gives the single
  // byte 0, so the result always has an option byte for CountedEntry to read.
  const bool compressible = std::all_of(
      wide.begin(), wide.end(), [](char16_t unit) { return unit < 0x100; });
  std::string result(1, compressible ? '\0' : '\1');
  if (compressible) {
    for (char16_t unit : wide) result += static_cast<char>(unit);
  } else {
    result += WideToBytes(wide);
  }
  return result;
}

void BiffBytesToWide(std::string_view S, std::u16string& Result) {
  if (!S.empty() && S.front() == '\1') Result = BytesToWide(S.substr(1));
}

std::u16string WideReplaceAll(std::u16string_view S, std::u16string_view Old,
                              std::u16string_view New) {
  // An empty Old would be found at the same place forever and the loop would not end.
  if (Old.empty()) return std::u16string(S);
  std::u16string result;
  size_t from = 0;
  for (size_t hit = S.find(Old); hit != std::u16string_view::npos;
       hit = S.find(Old, from)) {
    result.append(S.substr(from, hit - from));
    result.append(New);
    // The search goes on in S behind the match, so inserted text is never searched: "aaa" with
    // "aa" replaced by "b" gives "ba".
    from = hit + Old.size();
  }
  result.append(S.substr(from));
  return result;
}

std::u16string WideLowerCase(std::u16string_view W) {
  return platform::WinLowerCased(W, kUserLocale);
}

std::string AnsiUpperCaseEach(std::string_view S) {
  return platform::WinUpperCased(S, kUserLocale);
}

}  // namespace qm::xlswriter
