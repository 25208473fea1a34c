// Rich formats: reading their entries, turning properties into fonts of the
// font table, the BIFF8 runs, and writing entries back.
#include "xlswriter/xls_rich_string.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <set>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_globals.h"
#include "xlswriter/xls_palette.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// The highest character position a BIFF8 run can name.
constexpr size_t kMaxRunTextLength = std::numeric_limits<uint16_t>::max();

// Counts every character code up to 32 as blank, control characters included. The result is a view
// into S and is valid only as long as S's characters are.
std::string_view Trim(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

std::string LowerCase(std::string_view S) {
  std::string lower(S);
  // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
  // the detour through unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Callers pass the text as they received it, with its sign, so that the message quotes what was
// refused.
[[noreturn]] void ThrowConversionError(std::string_view Text) {
  throw Exception("'" + std::string(Text) + "' is not a valid integer value");
}

// An optional sign and decimal digits, within int32.
int32_t ParseDecimal(std::string_view Text) {
  std::string_view digits = Text;
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Three faults end here: no digits, a number outside int32, and leftover characters, since
  // from_chars stops quietly at the "p" of "12pt".
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) ThrowConversionError(Text);
  return value;
}

// "$" and up to eight hexadecimal digits.
TColor ParseHexColor(std::string_view Text) {
  // Drops the "$" without looking at it; ApplyColor makes sure that it is there.
  std::string_view digits = Text.substr(1);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) ThrowConversionError(Text);
  return value;
}

// The value after the first Key of Properties up to the next ";".
std::optional<std::string_view> KeyValue(std::string_view Properties, std::string_view Key) {
  // A plain, case-sensitive search, which is why the keys are passed with their colon.
  const size_t at = Properties.find(Key);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t begin = at + Key.size();
  const size_t end = Properties.find(';', begin);
  // Without a ";" the end is npos, and npos - begin still exceeds what is left, so substr takes
  // the rest of the text.
  return Trim(Properties.substr(begin, end - begin));
}

// Flags are only switched on: "style:b;" over an italic base font gives bold italic, and nothing
// here can remove a style of the base.
void ApplyStyle(std::string_view Value, TFontData& Font) {
  const std::string letters = LowerCase(Value);
  if (letters.find('b') != std::string::npos) Font.Bold = true;
  if (letters.find('i') != std::string::npos) Font.Italic = true;
  if (letters.find('u') != std::string::npos) Font.Underline = true;
}

void ApplyScript(std::string_view Value, TFontData& Font) {
  const std::string script = LowerCase(Value);
  if (script.find("sub") != std::string::npos) Font.SSStyle = TXLFontSSStyle::xlFontSSSub;
  // Tested second, so "super" wins when both words occur; with neither, the base font's script
  // stays.
  if (script.find("super") != std::string::npos) Font.SSStyle = TXLFontSSStyle::xlFontSSSuper;
}

void ApplyColor(std::string_view Value, TFontData& Font) {
  std::string color = LowerCase(Value);
  // "FF0000" becomes "$ff0000", which is blue because the red byte is the lowest. An empty value
  // becomes a lone "$", which ParseHexColor refuses.
  if (color.empty() || color.front() != '$') color.insert(0, 1, '$');
  Font.ColorIndex = NearestDefaultColorIndex(ParseHexColor(color));
}

void ApplySize(std::string_view Value, TFontData& Font) {
  const int32_t size = ParseDecimal(Value);
  // The font keeps its height in 16 bits; a larger number would wrap into
  // a tiny font.
  if (size < 0 || size > std::numeric_limits<uint16_t>::max()) ThrowConversionError(Value);
  Font.Height = static_cast<uint16_t>(size);
}

// The stretch of the text an entry covers, zero-based and cut to the text.
struct TStretch {
  size_t Begin = 0;
  // One past the last character, so a stretch with Begin >= End is empty.
  size_t End = 0;
};

TStretch EntryStretch(const TRichTextEntry& Entry, size_t TextLength) {
  const auto clamp = [TextLength](int64_t Position) {
    return static_cast<size_t>(std::clamp<int64_t>(Position, 0, static_cast<int64_t>(TextLength)));
  };
  // Going from 1-based inclusive to 0-based half-open moves only the start: "3-5" in a text of 4
  // characters gives 2 and 5, cut to 2 and 4. The subtraction is done in 64 bits, so the smallest
  // int32 cannot overflow.
  return {clamp(int64_t{Entry.From} - 1), clamp(Entry.To)};
}

// Writes 4 bytes per run, or 8 with the reserved field. Positions are narrowed to 16 bits, so the
// callers cap the text length at kMaxRunTextLength first.
std::string CodeRuns(const std::vector<TFormatRun>& Runs, bool WithReservedBytes) {
  std::string bytes;
  for (const TFormatRun& run : Runs) {
    FmtAppendU16(bytes, static_cast<uint16_t>(run.Position));
    FmtAppendU16(bytes, FileFontIndex(run.FontIndex));
    if (WithReservedBytes) FmtAppendU32(bytes, 0);
  }
  return bytes;
}

std::string HexColor(TColor Color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex(6, '0');
  // Fills the digits from the right, lowest four bits first; bits above the lowest 24 are dropped.
  for (int i = 5; i >= 0; --i, Color >>= 4) hex[static_cast<size_t>(i)] = kDigits[Color & 0xF];
  return hex;
}

// Writes the keys that ApplyRunStyle reads. Size and typeface are always present, so they replace
// those of whatever base font the entry is later applied to, while style, colour and script appear
// only when the font has them.
std::string FontProperties(const TFontData& Font) {
  std::string properties;
  if (Font.Bold || Font.Italic || Font.Underline) {
    properties += "style:";
    if (Font.Bold) properties += 'b';
    if (Font.Italic) properties += 'i';
    if (Font.Underline) properties += 'u';
    properties += ';';
  }
  if (Font.ColorIndex >= 1 && Font.ColorIndex <= kDefaultPaletteColorCount)
    properties += "color:" + HexColor(DefaultPaletteColor(Font.ColorIndex)) + ";";
  properties += "size:" + std::to_string(Font.Height) + ";";
  properties += "font:" + WideToAnsi(GetFontName(Font)) + ";";
  if (Font.SSStyle == TXLFontSSStyle::xlFontSSSuper) properties += "script:super;";
  if (Font.SSStyle == TXLFontSSStyle::xlFontSSSub) properties += "script:sub;";
  return properties;
}

// Takes 64-bit positions so that the sums made by ShiftRichText cannot overflow.
std::string EntryText(int64_t From, int64_t To, std::string_view Properties) {
  return std::to_string(From) + "-" + std::to_string(To) + "(" + std::string(Properties) + ");";
}

}  // namespace

std::vector<TRichTextEntry> ParseRichText(std::string_view RichFormat) {
  // The added ";" lets a last entry that ends in a bare ")" be found by the search for ");". If it
  // was already there, the extra one is left over and ignored.
  const std::string text = std::string(Trim(RichFormat)) + ";";
  std::vector<TRichTextEntry> entries;
  size_t start = 0;
  for (size_t close = text.find(");"); close != std::string::npos; close = text.find(");", start)) {
    const std::string_view entry = std::string_view(text).substr(start, close - start);
    const size_t open = entry.find('(');
    // An entry without "(" gets empty positions, which ParseDecimal refuses below; the use of open
    // + 1 is therefore reached only when the parenthesis exists.
    const std::string_view positions = open == std::string_view::npos ? std::string_view() : entry.substr(0, open);
    const size_t dash = positions.find('-');
    // The first dash divides the pair. With no dash, or with one in front as in "-3-5", the from
    // part is empty and ParseDecimal throws.
    const std::string_view from = dash == std::string_view::npos ? std::string_view() : positions.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? positions : positions.substr(dash + 1);
    TRichTextEntry parsed;
    parsed.From = ParseDecimal(Trim(from));
    parsed.To = ParseDecimal(Trim(to));
    parsed.Properties = std::string(entry.substr(open + 1));
    entries.push_back(std::move(parsed));
    start = close + 2;
  }
  return entries;
}

// Edits a copy of the base font in the table's buffer and asks for an index only at the end. If a
// size or colour is not a number, the exception leaves before SaveChangedBuffer, so no font is
// added.
int ApplyRunStyle(std::string_view Properties, int BaseFont, TVirtualFontTable& FontTable) {
  TFontData& font = FontTable.LoadFontToBuffer(BaseFont);
  // Parentheses are dropped wherever they stand, so "(style:b;)" reads the same as "style:b;".
  std::string text;
  for (char c : Properties)
    if (c != '(' && c != ')') text += c;
  // The added ";" ends a last value that was written without one.
  text = std::string(Trim(text)) + ";";

  bool found = false;
  const auto apply = [&](std::string_view Key, void (*Apply)(std::string_view, TFontData&)) {
    if (const auto value = KeyValue(text, Key)) {
      Apply(*value, font);
      // Finding the key is what counts, even if its value changes nothing in the font.
      found = true;
    }
  };
  apply("style:", ApplyStyle);
  apply("script:", ApplyScript);
  apply("color:", ApplyColor);
  apply("size:", ApplySize);
  apply("font:", [](std::string_view Value, TFontData& Font) { SetFontName(Font, AnsiToWide(Value)); });
  return found ? FontTable.SaveChangedBuffer() : BaseFont;
}

// Cuts the text at every point where an entry starts or ends and picks one font for each piece.
// With 10 characters, "1-6(style:b;);4-8(style:i;);" gives the stretches 0 to 6 and 3 to 8 and the
// boundaries 0, 3, 6 and 8. The runs are bold at 0, italic at 3 and the base font at 8; position 6
// is still italic and needs none. Properties apply to BaseFont, not to one another, so the overlap
// does not combine both styles.
std::vector<TFormatRun> RichTextToFormatRuns(std::string_view RichFormat, int BaseFont,
                                             TVirtualFontTable& FontTable, size_t TextLength) {
  struct TFontStretch {
    TStretch Stretch;
    int FontIndex;
  };
  std::vector<TFontStretch> stretches;
  std::set<size_t> boundaries = {0};
  for (const TRichTextEntry& entry : ParseRichText(RichFormat)) {
    const TStretch stretch = EntryStretch(entry, TextLength);
    // Skipped before ApplyRunStyle, so an entry outside the text or with its positions reversed
    // adds no font to the table.
    if (stretch.Begin >= stretch.End) continue;
    stretches.push_back({stretch, ApplyRunStyle(entry.Properties, BaseFont, FontTable)});
    boundaries.insert({stretch.Begin, stretch.End});
  }

  std::vector<TFormatRun> runs;
  int currentFont = BaseFont;
  for (size_t position : boundaries) {
    // The set ascends, so everything from here on lies past the text; a stretch that reaches the
    // last character puts a boundary exactly at TextLength.
    if (position >= TextLength) break;
    int font = BaseFont;
    // No early exit, so that the last entry covering the position decides.
    for (const TFontStretch& s : stretches)
      if (s.Stretch.Begin <= position && position < s.Stretch.End) font = s.FontIndex;
    if (font == currentFont) continue;
    runs.push_back({static_cast<int32_t>(position), font});
    currentFont = font;
  }
  return runs;
}

std::string RichTextToRuns(std::string_view RichFormat, int BaseFont, TVirtualFontTable& FontTable,
                           size_t TextLength) {
  // The cap keeps each position within the 16-bit field; formatting beyond it is dropped instead
  // of wrapping round to the start of the text.
  const size_t length = std::min(TextLength, kMaxRunTextLength);
  return CodeRuns(RichTextToFormatRuns(RichFormat, BaseFont, FontTable, length), false);
}

std::string RichTextToTxoRuns(std::string_view RichFormat, int BaseFont, TVirtualFontTable& FontTable,
                              size_t TextLength) {
  const size_t length = std::min(TextLength, kMaxRunTextLength);
  return CodeRuns(RichTextToFormatRuns(RichFormat, BaseFont, FontTable, length), true);
}

void RunToRichText(int From, int To, int FontIndex, std::string& Entry, const TVirtualFontTable& FontTable) {
  // Cleared before the index test, so a bad index does not leave the previous entry in place.
  Entry.clear();
  if (FontIndex < 0 || FontIndex >= FontTable.Count()) return;
  Entry = EntryText(From, To, FontProperties(FontTable.FontAt(FontIndex)));
}

// Parses and writes the entries anew: "1-3(style:b;)" with Offset 5 gives "6-8(style:b;);". The
// closing ";" is supplied if it was absent.
std::string ShiftRichText(std::string_view RichFormat, int Offset) {
  std::string shifted;
  for (const TRichTextEntry& entry : ParseRichText(RichFormat))
    shifted += EntryText(int64_t{entry.From} + Offset, int64_t{entry.To} + Offset, entry.Properties);
  return shifted;
}

}  // namespace qm::xlswriter
