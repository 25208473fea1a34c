// Cleaning of exported cell texts, and the page header and footer of an
// exported grid.
#include "gridxls/grid_export_texts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/rt/format.h"
#include "platform/text/case_mapping.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view RtfStart = u"{\\rtf";

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Every Old (compared upper-cased) in Text replaced by New.
std::u16string ReplaceAllIgnoringCase(const std::u16string& Text, std::u16string_view Old, std::u16string_view New) {
  const std::u16string upper = platform::WideUpperCase(Text);
  const std::u16string upperOld = platform::WideUpperCase(Old);
  std::u16string result;
  std::size_t from = 0;
  for (std::size_t at; (at = upper.find(upperOld, from)) != std::u16string::npos; from = at + Old.size()) {
    result.append(Text, from, at - from);
    result += New;
  }
  result.append(Text, from, std::u16string::npos);
  return result;
}

std::u16string DoubledAmpersands(const std::u16string& Text) {
  std::u16string result;
  for (char16_t c : Text) {
    result += c;
    if (c == u'&') result += u'&';
  }
  return result;
}

void Append(std::u16string& Text, const std::u16string& Piece) {
  if (!Text.empty()) Text += u' ';
  Text += Piece;
}

}  // namespace

std::u16string CleanCellText(const std::u16string& Text, bool RawRTF, const TGvStringGrid& Grid) {
  std::u16string T = Text;
  if (!RawRTF && StartsWith(T, RtfStart)) {
    std::string narrow;
    for (char16_t c : T) narrow += static_cast<char>(c & 0xFF);
    T = Grid.RichTextToPlain(narrow);
  }
  std::u16string result;
  for (std::size_t i = 0; i < T.size(); ++i) {
    if (T[i] != u'\r') result += T[i];
    else if (i + 1 >= T.size() || T[i + 1] != u'\n') result += u'\n';
  }
  return result;
}

std::u16string BreakTagsToLineBreaks(const std::u16string& Text) { return ReplaceAllIgnoringCase(Text, u"<br>", u"\n"); }

std::u16string HTMLStrip(const std::u16string& Text) {
  std::u16string result;
  bool inTag = false;
  for (char16_t c : Text) {
    if (c == u'<') inTag = true;
    else if (c == u'>' && inTag) inTag = false;
    else if (!inTag) result += c;
  }
  return result;
}

std::u16string HTMLToPlainText(const std::u16string& Text) {
  std::u16string T = HTMLStrip(Text);
  T = ReplaceAllIgnoringCase(T, u"&nbsp;", u" ");
  T = ReplaceAllIgnoringCase(T, u"&amp;", u"&");
  return ReplaceAllIgnoringCase(T, u"&quot;", u"\"");
}

std::u16string HeaderFontCode(const TGvFont& Font) {
  const int32_t ppi = Font.PixelsPerInch > 0 ? Font.PixelsPerInch : 96;
  const auto points = static_cast<int64_t>(std::nearbyint(std::abs(static_cast<double>(Font.Height)) * 72 / ppi));
  std::u16string style;
  if (Font.Style.Bold && Font.Style.Italic) style = u",Bold Italic";
  else if (Font.Style.Bold) style = u",Bold";
  else if (Font.Style.Italic) style = u",Italic";
  std::u16string code = u"&" + platform::IntToDecStr(points) + u"&\"" + Font.Name + style + u"\"";
  if (Font.Style.Underline) code += u"&U";
  if (Font.Style.StrikeOut) code += u"&S";
  if ((Font.Color & 0xFFFFFF) != 0) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Font.Color & 0xFF, (Font.Color >> 8) & 0xFF,
                  (Font.Color >> 16) & 0xFF);
    code += u"&K" + std::u16string(hex, hex + 6);
  }
  return code;
}

TPageHeaderFooter PageHeaderAndFooter(const TGvPrintSettings& Print) {
  // Header left, centre, right, then footer left, centre, right.
  std::array<std::u16string, 6> texts;
  const auto at = [&texts](int32_t position) -> std::u16string* {
    static constexpr std::array<int32_t, 7> slot{-1, 0, 2, 1, 3, 5, 4};
    if (position < 1 || position > 6) return nullptr;
    return &texts[static_cast<std::size_t>(slot[static_cast<std::size_t>(position)])];
  };
  if (std::u16string* t = at(Print.TimePos)) Append(*t, u"&T");
  if (std::u16string* t = at(Print.DatePos)) Append(*t, u"&D");
  if (std::u16string* t = at(Print.PageNumberPos))
    Append(*t, DoubledAmpersands(Print.PagePrefix) + u" &P" + DoubledAmpersands(Print.PageNumberSeparator) + u"&N " +
                   DoubledAmpersands(Print.PageSuffix));
  if (std::u16string* t = at(Print.TitlePos)) {
    std::u16string title = Print.Title;
    const std::size_t first = Print.Title.empty() ? 0 : 1;
    for (std::size_t i = first; i < Print.TitleLines.size(); ++i)
      if (!Print.TitleLines[i].empty()) title += u"\n" + Print.TitleLines[i];
    Append(*t, DoubledAmpersands(title));
  }
  const auto build = [&texts](std::size_t from, const TGvFont& font) {
    static constexpr std::array<std::u16string_view, 3> marks{u"&L", u"&C", u"&R"};
    std::u16string result;
    for (std::size_t i = 0; i < 3; ++i)
      if (!texts[from + i].empty()) result += std::u16string(marks[i]) + HeaderFontCode(font) + texts[from + i];
    return result;
  };
  return {build(0, Print.HeaderFont), build(3, Print.FooterFont)};
}

}  // namespace qm::gridxls
