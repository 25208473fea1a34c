// Cleaning of exported cell texts, and the page header and footer of an
// exported grid.
#include "gridxls/grid_export_texts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/rt/format.h"
#include "platform/text/code_pages.h"
#include "platform/text/case_mapping.h"

namespace qm::gridxls {

namespace {

// Prepares the texts of an export that are not cell values. CleanCellText hands rich text to the
// grid for conversion and settles line breaks, while RtfToPlainText is a small RTF reader that
// keeps only shown text. The HTML helpers drop tags and replace a few entities through one
// case-blind search. PageHeaderAndFooter collects time, date, page number and title into six
// sections, then joins the filled ones, each led by its mark and the code from HeaderFontCode.
// Nothing is kept between calls.
constexpr std::u16string_view RtfStart = u"{\\rtf";

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Every Old (compared upper-cased) in Text replaced by New.
std::u16string ReplaceAllIgnoringCase(const std::u16string& Text, std::u16string_view Old, std::u16string_view New) {
  // Matches are found in the upper-cased copy but cut out of Text by the same positions, so
  // upper-casing must keep the length. Old must not be empty, or the search would not advance.
  const std::u16string upper = platform::WideUpperCase(Text);
  const std::u16string upperOld = platform::WideUpperCase(Old);
  std::u16string result;
  std::size_t from = 0;
  for (std::size_t at; (at = upper.find(upperOld, from)) != std::u16string::npos; from = at + Old.size()) {
    result.append(Text, from, at - from);
    result += New;
  }
  // The rest after the last match; with no match at all this is the whole of Text.
  result.append(Text, from, std::u16string::npos);
  return result;
}

// A single "&" starts a code in a header or footer, so user text needs it twice: "R&D" becomes
// "R&&D".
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

// Groups whose text is never shown.
bool IsHiddenDestination(std::string_view word) {
  static constexpr std::string_view hidden[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                                "footer", "listtable", "listoverridetable", "generator"};
  for (std::string_view h : hidden)
    if (word == h) return true;
  return false;
}

// Returns -1 for a character that is no hex digit, which the caller tests before combining two
// digits.
int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

std::u16string RtfToPlainText(const std::string& Rtf) {
  std::u16string text;
  std::string bytes;  // code page 1252 bytes waiting to be converted
  const auto flush = [&] {
    text += platform::ConvertedToWideString(1252, bytes);
    bytes.clear();
  };
  // The depth of the group being skipped, 0 while text is shown.
  int32_t depth = 0;
  // Set to the depth of the hidden group, while depth itself counts open braces. In
  // "{\rtf1{\fonttbl{\f0 Arial;}}Hi}" the table sets it to 2; closing the inner group returns to
  // depth 2 and changes nothing, closing the table reaches 1 and shows text again.
  int32_t skipUntil = 0;
  for (std::size_t i = 0; i < Rtf.size(); ++i) {
    const char c = Rtf[i];
    if (c == '{' || c == '}') {
      depth += c == '{' ? 1 : -1;
      if (skipUntil > depth) skipUntil = 0;
      continue;
    }
    // Raw line ends in the source carry no meaning in RTF; breaks come from \par and \line.
    if (c == '\r' || c == '\n') continue;
    const bool shown = skipUntil == 0;
    if (c != '\\') {
      if (shown) bytes += c;
      continue;
    }
    if (i + 1 >= Rtf.size()) break;
    const char next = Rtf[i + 1];
    if (next == '\'' && i + 3 < Rtf.size()) {
      const int32_t hi = HexDigit(Rtf[i + 2]);
      const int32_t lo = HexDigit(Rtf[i + 3]);
      // The pair is dropped when either digit is invalid. "\'e9" adds byte 233, converted later by
      // flush.
      if (shown && hi >= 0 && lo >= 0) bytes += static_cast<char>(hi * 16 + lo);
      // Stops on the second digit, as the loop's own step moves past it.
      i += 3;
      continue;
    }
    // An escaped brace or backslash yields the character itself, while "\*" hides the rest of its
    // group.
    if (!IsAsciiLetter(next)) {
      if (next == '*' && shown) skipUntil = depth;
      else if (shown) bytes += next;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < Rtf.size() && IsAsciiLetter(Rtf[j])) ++j;
    const std::string word = Rtf.substr(i + 1, j - i - 1);
    const std::size_t numberStart = j;
    while (j < Rtf.size() && IsNumberChar(Rtf[j])) ++j;
    const std::string number = Rtf.substr(numberStart, j - numberStart);
    // One space after a control word only ends the word and is not text; a second one would be
    // shown.
    if (j < Rtf.size() && Rtf[j] == ' ') ++j;
    i = j - 1;
    if (shown && IsHiddenDestination(word)) skipUntil = depth;
    if (!shown || skipUntil != 0) continue;
    // Waiting bytes must be converted before a character is added directly to text, or the order
    // would change.
    flush();
    if (word == "par" || word == "line") text += u'\n';
    else if (word == "tab") text += u'\t';
    else if (word == "u" && number.find_first_of("0123456789") != std::string::npos) {
      // RTF writes codes above 32767 as negative numbers; the mask brings them back, so -3913
      // becomes 61623 (0xF0B7).
      text += static_cast<char16_t>(std::strtol(number.c_str(), nullptr, 10) & 0xFFFF);
      // The character's stand-in for readers without Unicode.
      if (i + 1 < Rtf.size() && Rtf[i + 1] != '\\' && Rtf[i + 1] != '{' && Rtf[i + 1] != '}') ++i;
    }
  }
  // Text after the last control word is still waiting here. Line breaks at the very end are then
  // removed.
  flush();
  while (!text.empty() && text.back() == u'\n') text.pop_back();
  return text;
}

std::u16string CleanCellText(const std::u16string& Text, bool RawRTF, const TGvStringGrid& Grid) {
  std::u16string T = Text;
  if (!RawRTF && StartsWith(T, RtfStart)) {
    std::string narrow;
    for (char16_t c : T) narrow += static_cast<char>(c & 0xFF);
    T = Grid.RichTextToPlain(narrow);
  }
  std::u16string result;
  for (std::size_t i = 0; i < T.size(); ++i) {
    // A CR before LF is dropped because the LF follows by itself; any other CR turns into LF.
    // "a\r\nb\rc" gives "a\nb\nc".
    if (T[i] != u'\r') result += T[i];
    else if (i + 1 >= T.size() || T[i + 1] != u'\n') result += u'\n';
  }
  return result;
}

std::u16string BreakTagsToLineBreaks(const std::u16string& Text) { return ReplaceAllIgnoringCase(Text, u"<br>", u"\n"); }

// A ">" outside a tag is ordinary text and stays.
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
  // The sign of Height is ignored. A height of -13 at 96 pixels per inch is 9.75 points, written
  // as 10.
  const auto points = static_cast<int64_t>(std::nearbyint(std::abs(static_cast<double>(Font.Height)) * 72 / ppi));
  std::u16string style;
  if (Font.Style.Bold && Font.Style.Italic) style = u",Bold Italic";
  else if (Font.Style.Bold) style = u",Bold";
  else if (Font.Style.Italic) style = u",Italic";
  std::u16string code = u"&" + platform::IntToDecStr(points) + u"&\"" + Font.Name + style + u"\"";
  if (Font.Style.Underline) code += u"&U";
  if (Font.Style.StrikeOut) code += u"&S";
  // Black needs no code. Red sits in the low byte and is written first, so 0x0000FF gives
  // "&KFF0000".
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
    // Settings count left, right, centre, but texts are stored left, centre, right: position 2
    // goes to slot 2 and position 3 to slot 1. Positions outside 1 to 6 leave the item out.
    static constexpr std::array<int32_t, 7> slot{-1, 0, 2, 1, 3, 5, 4};
    if (position < 1 || position > 6) return nullptr;
    return &texts[static_cast<std::size_t>(slot[static_cast<std::size_t>(position)])];
  };
  // Items sharing a position are joined by spaces in the order of these steps: time, date, page
  // number, title.
  if (std::u16string* t = at(Print.TimePos)) Append(*t, u"&T");
  if (std::u16string* t = at(Print.DatePos)) Append(*t, u"&D");
  if (std::u16string* t = at(Print.PageNumberPos))
    Append(*t, DoubledAmpersands(Print.PagePrefix) + u" &P" + DoubledAmpersands(Print.PageNumberSeparator) + u"&N " +
                   DoubledAmpersands(Print.PageSuffix));
  if (std::u16string* t = at(Print.TitlePos)) {
    std::u16string title = Print.Title;
    // A set Title takes the place of the first title line, so the lines are then read from index
    // 1.
    const std::size_t first = Print.Title.empty() ? 0 : 1;
    for (std::size_t i = first; i < Print.TitleLines.size(); ++i)
      if (!Print.TitleLines[i].empty()) title += u"\n" + Print.TitleLines[i];
    Append(*t, DoubledAmpersands(title));
  }
  // Takes three sections starting at 0 for the header or 3 for the footer. Empty sections write
  // neither mark nor font code, so a header without texts is an empty string.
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
