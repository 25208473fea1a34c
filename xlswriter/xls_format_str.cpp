// The built-in number formats, the workbook's format list and the kinds of
// format strings.
#include "xlswriter/xls_format_str.h"

#include <algorithm>
#include <array>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

struct TBuiltInFormat {
  uint16_t ifmt;
  std::u16string_view format;
};

// In list order; ids 23 to 36 are not built in.
constexpr std::array<TBuiltInFormat, kBuiltInFormatCount> kBuiltInFormats = {{
    {0, u"General"},
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {5, u"($#,##0_);($#,##0)"},
    {6, u"($#,##0_);[Red]($#,##0)"},
    {7, u"($#,##0.00_);($#,##0.00)"},
    {8, u"($#,##0.00_);[Red]($#,##0.00)"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"# ?/?"},
    {13, u"# ?" u"?/??"},  // split: "??/" is a trigraph
    {14, u"mm/dd/yy"},
    {15, u"dd-mmm-yy"},
    {16, u"dd-mmm"},
    {17, u"mmm-yy"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"h:mm"},
    {21, u"h:mm:ss"},
    {22, u"mm/dd/yy h:mm"},
    {42, u"_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
    {41, u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
    {44, u"_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
    {4, u"#,##0.00"},
    {37, u"(#,##0_);(#,##0)"},
    {38, u"(#,##0_);[Red](#,##0)"},
    {39, u"(#,##0.00_);(#,##0.00)"},
    {40, u"(#,##0.00_);[Red](#,##0.00)"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss.0"},
    {48, u"##0.0E+0"},
    {49, u"@"},
}};

}  // namespace

TFormatStrings::TFormatStrings() {
  for (const TBuiltInFormat& builtIn : kBuiltInFormats) {
    FFormats.push_back({builtIn.ifmt, std::u16string(builtIn.format)});
    FMaxIfmt = std::max(FMaxIfmt, builtIn.ifmt);
  }
}

TNumberFormat TFormatStrings::GetFormat(int Index) const {
  if (Index < 0 || Index >= FormatsCount()) throw EListError(Index);
  return FFormats[static_cast<size_t>(Index)];
}

// Ids are 16-bit: once the highest id is taken, the lowest free user id is
// used, so that no two formats ever share an id.
uint16_t TFormatStrings::NextUserIfmt() const {
  if (FMaxIfmt < 0xFFFF) return std::max<uint16_t>(static_cast<uint16_t>(FMaxIfmt + 1), kFirstUserIfmt);
  for (uint32_t ifmt = kFirstUserIfmt; ifmt <= 0xFFFF; ++ifmt)
    if (IndexOfIfmt(static_cast<uint16_t>(ifmt)) < 0) return static_cast<uint16_t>(ifmt);
  throw Exception("Every number format id is in use.");
}

int TFormatStrings::AddFormat(std::u16string_view AFmt) {
  const uint16_t ifmt = NextUserIfmt();
  FFormats.push_back({ifmt, std::u16string(AFmt)});
  FMaxIfmt = std::max(FMaxIfmt, ifmt);
  return FormatsCount() - 1;
}

int TFormatStrings::AddOrFindFormat(std::u16string_view AFmt) {
  const auto found =
      std::find_if(FFormats.begin(), FFormats.end(), [&](const TNumberFormat& f) { return f.FormatString == AFmt; });
  if (found != FFormats.end()) return static_cast<int>(found - FFormats.begin());
  return AddFormat(AFmt);
}

int TFormatStrings::AddFormatAndIfmt(std::u16string_view AFmt, uint16_t AIfmt) {
  const int existing = IndexOfIfmt(AIfmt);
  if (existing >= 0) {
    FFormats[static_cast<size_t>(existing)].FormatString = std::u16string(AFmt);
    return existing;
  }
  FFormats.push_back({AIfmt, std::u16string(AFmt)});
  FMaxIfmt = std::max(FMaxIfmt, AIfmt);
  return FormatsCount() - 1;
}

int TFormatStrings::IndexOfIfmt(uint16_t AIfmt) const {
  const auto found =
      std::find_if(FFormats.begin(), FFormats.end(), [&](const TNumberFormat& f) { return f.ifmt == AIfmt; });
  return found == FFormats.end() ? -1 : static_cast<int>(found - FFormats.begin());
}

int BuiltInFormatPosition(uint16_t AIfmt) {
  const auto found = std::find_if(kBuiltInFormats.begin(), kBuiltInFormats.end(),
                                  [&](const TBuiltInFormat& f) { return f.ifmt == AIfmt; });
  return found == kBuiltInFormats.end() ? -1 : static_cast<int>(found - kBuiltInFormats.begin());
}

std::u16string_view BuiltInFormatString(uint16_t AIfmt) {
  const int position = BuiltInFormatPosition(AIfmt);
  return position < 0 ? std::u16string_view() : kBuiltInFormats[static_cast<size_t>(position)].format;
}

std::string FormatKindOfIfmt(uint16_t AIfmt) {
  if (AIfmt == 0) return "general";
  if (FormatIndexIn(AIfmt, 1, 13) || FormatIndexIn(AIfmt, 37, 44) || AIfmt == 48) return "double";
  if (FormatIndexIn(AIfmt, 14, 22) || FormatIndexIn(AIfmt, 45, 47)) return "date";
  if (AIfmt == 49) return "text";
  return "";
}

bool IsUserFormat(uint16_t AIfmt) { return AIfmt >= kFirstUserIfmt; }

std::u16string WithoutLocalePrefix(std::u16string_view AFmt) {
  if (AFmt.starts_with(u"[$")) {
    const size_t close = AFmt.find(u']');
    if (close != std::u16string_view::npos) AFmt.remove_prefix(close + 1);
  }
  return std::u16string(AFmt);
}

std::string FormatKindOfString(std::u16string_view AFmt) {
  const std::u16string format = WithoutLocalePrefix(AFmt);
  const std::u16string lower = WideLowerCase(format);
  if (lower.empty() || lower == u"general") return "general";
  if (format == u"@") return "text";
  if (lower == u"mm:ss.0" || (format.find(u'#') == std::u16string::npos && format.find(u'0') == std::u16string::npos))
    return "date";
  if (format.find_first_of(u",.") != std::u16string::npos) return "double";
  return "integer";
}

}  // namespace qm::xlswriter
