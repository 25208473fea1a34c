// XlsFormatValue: numbers and dates through the chosen section's float and
// date-time runs, texts through the "@" section, booleans as TRUE/FALSE.
#include "gridxls/number_format.h"

#include <cmath>
#include <optional>

#include "gridxls/number_format_runtime.h"
#include "gridxls/number_format_sections.h"

namespace qm::gridxls {

namespace {

// Turns a cell value and a number format into display text, a colour and date and time flags.
// XlsFormatValue sorts values by type: texts go to FormatText, while numbers and dates go to
// FormatNumber, which has a section chosen and hands it to TNumberSectionRenderer. The renderer
// moves one cursor through the section; a Take method either consumes characters, adds to the
// shared result and returns true, or leaves the cursor alone and returns false. Their order
// therefore decides who gets a character that several could accept.
constexpr std::u16string_view NoSection = u"###################";
constexpr std::u16string_view DateFailed = u"##";
// Days between the 1900 and 1904 date systems: serial 0 of a 1904 workbook is rendered as 1462.
constexpr double Dates1904Offset = 1462;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

std::u16string UpperText(std::u16string_view s) {
  std::u16string u(s);
  for (char16_t& c : u) c = Upper(c);
  return u;
}

bool IsOneOf(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

// A hyphen, comma, space or quote is not in the set and ends the run, so "yyyy-mm" is rendered as
// two date runs with a number run for the hyphen between them.
bool IsDateRunChar(char16_t c) { return IsOneOf(Upper(c), u"./:ACDHMNPQSTWY\\"); }

bool IsNumberRunChar(char16_t c) { return IsOneOf(c, u" \"#%*+,-.0?Ee\\"); }

bool IsLiteral(char16_t c) { return IsOneOf(c, u" !$&'()<=>^{}~\u00B4"); }

// A leading "[Name]" of one of the eight colour names: the colour and the
// length of the bracket.
std::optional<std::pair<TXlsColor, std::size_t>> LeadingColor(std::u16string_view section) {
  static const std::pair<std::u16string_view, TXlsColor> colors[] = {
      {u"Black", 0x000000}, {u"Blue", 0xFF0000},  {u"Cyan", 0xFFFF00},  {u"Green", 0x008000},
      {u"Magenta", 0xFF00FF}, {u"Red", 0x0000FF}, {u"White", 0xFFFFFF}, {u"Yellow", 0x00FFFF}};
  if (section.empty() || section[0] != u'[') return std::nullopt;
  const std::size_t end = section.find(u']');
  if (end == std::u16string_view::npos) return std::nullopt;
  // The name must match exactly, case included. Any other bracket gives nothing here and is left
  // to the caller.
  for (const auto& [name, color] : colors)
    if (section.substr(1, end - 1) == name) return std::pair{color, end + 1};
  return std::nullopt;
}

// Brackets and literals, shared by numbers and texts: true when something
// was consumed at Pos.
bool TakeBracketOrLiteral(std::u16string_view s, std::size_t& pos, std::u16string& out) {
  const char16_t c = s[pos];
  if (c == u'[') {
    const std::size_t end = s.find(u']', pos);
    // An unclosed bracket reaches to the end of the section.
    const std::size_t stop = end == std::u16string_view::npos ? s.size() : end;
    // Only the text between "[$" and the hyphen is shown. Other brackets, such as conditions, are
    // consumed without output.
    if (s.substr(pos, 2) == u"[$") {
      const std::size_t tagEnd = std::min(s.find(u'-', pos), stop);
      out += s.substr(pos + 2, tagEnd - pos - 2);
    }
    pos = std::min(stop + 1, s.size());
    return true;
  }
  if (IsLiteral(c)) {
    out += c;
    ++pos;
    return true;
  }
  // A backslash or asterisk yields the next character once, while an underscore yields one space
  // in its place. At the end of the section, with nothing to act on, the mark is dropped.
  if (c == u'\\' || c == u'*' || c == u'_') {
    if (pos + 1 < s.size()) out += c == u'_' ? u' ' : s[pos + 1];
    pos = std::min(pos + 2, s.size());
    return true;
  }
  if (c == u'"') {
    const std::size_t end = s.find(u'"', pos + 1);
    const std::size_t stop = end == std::u16string_view::npos ? s.size() : end;
    out += s.substr(pos + 1, stop - pos - 1);
    pos = std::min(stop + 1, s.size());
    return true;
  }
  return false;
}

// Renders one section for one number. It keeps a view of the section and references to the float
// settings and the result, so all three must outlive it. fDate is a copy, so EnsureAmPm works on
// the renderer's own settings and not on the user's.
class TNumberSectionRenderer {
 public:
  TNumberSectionRenderer(std::u16string_view Section, double x, bool DropMinus, bool Dates1904,
                         const TLocaleSettings& FloatSettings, TFormattedValue& Result)
      : s(Section), fX(x), fDropMinus(DropMinus), fDates1904(Dates1904), fFloat(FloatSettings),
        fDate(UserFormatSettings()), fResult(Result) {
    EnsureAmPm(fDate);
    // Looked up in the whole section because the hours and the marker can fall in different runs:
    // "hh:mm AM/PM" breaks at the space, and its first run alone would show a 24-hour clock.
    fTwelveHour = UpperText(Section).find(u"AM/PM") != std::u16string::npos;
  }

  void Render(TXlsColor& Color, const TXlsVariant& Value) {
    std::size_t pos = 0;
    if (const auto color = LeadingColor(s)) {
      Color = color->first;
      pos = color->second;
    }
    std::u16string& out = fResult.Text;
    while (pos < s.size()) {
      // TakeElapsed has to come before the general bracket case, which would swallow "[h]" without
      // output. A quote, space or escape at the start of a piece counts as a literal; further on
      // it can be part of a number run.
      if (TakeLocaleTag(pos) || TakeElapsed(pos) || TakeBracketOrLiteral(s, pos, out) || TakeDateRun(pos) ||
          TakeNumberRun(pos))
        continue;
      // Reached when no method accepts the character, as with the G of "General". The plain value
      // then replaces all the text built so far, though a colour already set remains. The minus
      // goes if the section was chosen with DropMinus.
      const bool negate = fDropMinus && fX < 0;
      out = negate ? VarToText(-VarToDouble(Value)) : VarToText(Value);
      return;
    }
  }

 private:
  // Shows the symbol and skips the locale code: "[$EUR-407]" adds "EUR" and moves past the
  // bracket.
  bool TakeLocaleTag(std::size_t& pos) {
    if (s.substr(pos, 2) != u"[$" || pos + 4 > s.size()) return false;
    std::size_t i = pos + 2;
    while (i < s.size() && s[i] != u'-' && s[i] != u']') fResult.Text += s[i++];
    while (i < s.size() && s[i] != u']') ++i;
    pos = std::min(i + 1, s.size());
    return true;
  }

  // Shows a total that does not wrap at a day or an hour: 1.5 gives 36 under "[hh]" and 2160 under
  // "[mm]". The bracket must hold one unit letter, repeated or not, and the repeats set the least
  // number of digits.
  bool TakeElapsed(std::size_t& pos) {
    if (s[pos] != u'[') return false;
    const std::size_t end = s.find(u']', pos);
    if (end == std::u16string_view::npos || end == pos + 1 || end + 1 >= s.size()) return false;
    const char16_t unit = Upper(s[pos + 1]);
    if (!IsOneOf(unit, u"HMS")) return false;
    for (std::size_t i = pos + 1; i < end; ++i)
      if (Upper(s[i]) != unit) return false;
    const double hours = fX * 24;
    const double amount = unit == u'H' ? hours : unit == u'M' ? hours * 60 : hours * 3600;
    std::u16string digits;
    for (char c : std::to_string(static_cast<int64_t>(std::trunc(std::fabs(amount))))) digits += static_cast<char16_t>(c);
    while (digits.size() < end - pos - 1) digits.insert(digits.begin(), u'0');
    // Added after the padding so that it stands before the zeros. An amount between -1 and 0
    // truncates to 0 and gets no sign.
    if (amount <= -1) digits.insert(digits.begin(), u'-');
    fResult.Text += digits;
    fResult.HasTime = true;
    // In "[h]:mm" the m that follows means minutes; after "[m]" or "[s]" it means months again.
    fMinutesPending = unit == u'H';
    pos = end + 1;
    return true;
  }

  // The end of the run of characters from pos that belong to it; an escaped
  // character belongs to the run whatever it is.
  std::size_t RunEnd(std::size_t pos, bool (*Belongs)(char16_t)) const {
    std::size_t end = pos;
    while (end < s.size() && Belongs(s[end])) end += s[end] == u'\\' && end + 1 < s.size() ? 2 : 1;
    return std::min(end, s.size());
  }

  // Rewrites the run for FormatDateTimePattern: escapes become quoted text, AM/PM becomes AMPM,
  // and an m that means minutes becomes n. The n is needed because that routine sees one run at a
  // time: after "[h]" it gets only ":mm" and would read a month, so it is given ":nn".
  bool TakeDateRun(std::size_t& pos) {
    const std::size_t end = RunEnd(pos, IsDateRunChar);
    if (end == pos) return false;
    std::u16string pattern;
    for (std::size_t i = pos; i < end;) {
      const char16_t c = s[i];
      const char16_t u = Upper(c);
      if (c == u'\\') {
        if (i + 1 < end) pattern += u"\"" + std::u16string(1, s[i + 1]) + u"\"";
        // Tested before the single letters, or the M in the marker would be taken for minutes or a
        // month.
        i += 2;
      } else if (UpperText(s.substr(i, 5)) == u"AM/PM") {
        pattern += u"AMPM";
        fResult.HasTime = true;
        i += 5;
      } else if (u == u'M' && fMinutesPending) {
        while (i < end && Upper(s[i]) == u'M') {
          pattern += u'n';
          ++i;
        }
        fMinutesPending = false;
        fResult.HasTime = true;
      } else {
        if (u == u'H') fMinutesPending = true;
        if (IsOneOf(u, u"CDYM")) fResult.HasDate = true;
        if (IsOneOf(u, u"HNS")) fResult.HasTime = true;
        pattern += c;
        ++i;
      }
    }
    const double value = fX + (fDates1904 ? Dates1904Offset : 0);
    const auto text = FormatDateTimePattern(pattern, value, fDate, fTwelveHour);
    fResult.Text += text ? *text : std::u16string(DateFailed);
    pos = end;
    return true;
  }

  // Rewrites the run for FormatFloatPattern, with "?" treated as "#" and escaped characters
  // quoted. The whole run is read before anything is formatted, since a percent sign after the
  // digits still scales them.
  bool TakeNumberRun(std::size_t& pos) {
    const std::size_t end = RunEnd(pos, IsNumberRunChar);
    if (end == pos) return false;
    std::u16string pattern;
    double x = fX;
    for (std::size_t i = pos; i < end; ++i) {
      const char16_t c = s[i];
      if (c == u'?') {
        pattern += u'#';
      } else if ((c == u'*' || c == u'\\') && i + 1 < end) {
        pattern += u"\"" + std::u16string(1, s[++i]) + u"\"";
      } else if (c == u'"' && i > pos) {
        std::u16string quoted;
        for (++i; i < end && s[i] != u'"'; ++i)
          if (s[i] != u'\\') quoted += s[i];
        pattern += u"\"" + quoted + u"\"";
      } else if (c == u'%') {
        // Each percent sign scales by 100, so 0.5 under "0%" becomes 50 and shows "50%". Only this
        // run's copy of the number changes.
        x *= 100;
        pattern += u"\"%\"";
      } else if (c != u'"') {
        pattern += c;
      }
    }
    // The section shows the sign in its own way: -5 under "0.00;(0.00)" gives "(5.00)", not
    // "(-5.00)".
    if (fDropMinus && x < 0) x = -x;
    fResult.Text += FormatFloatPattern(pattern, x, fFloat);
    pos = end;
    return true;
  }

  std::u16string_view s;
  double fX;
  bool fDropMinus;
  bool fDates1904;
  const TLocaleSettings& fFloat;
  TLocaleSettings fDate;
  TFormattedValue& fResult;
  // Set by an hour and cleared by the next m. It is a member because the two may lie in different
  // pieces of the section.
  bool fMinutesPending = false;
  bool fTwelveHour = false;
};

TFormattedValue FormatNumber(const TXlsVariant& Value, double x, std::u16string_view Format, bool Dates1904,
                             TXlsColor& Color, const TLocaleSettings& Settings) {
  TFormattedValue result;
  const std::vector<std::u16string> sections = SplitFormatSections(Format);
  const std::optional<TChosenSection> chosen = ChooseFormatSection(sections, x);
  // No section applies, for example 5 under "[>100]0", so hash marks stand in for the number.
  if (!chosen) {
    result.Text = NoSection;
    return result;
  }
  const std::u16string upper = UpperText(chosen->Text);
  // The system's long date and long time formats, by their locale tags.
  struct TLongForm {
    std::u16string_view Tag;
    const std::u16string& Format;
    bool TFormattedValue::*Shows;
  };
  const TLongForm longForms[] = {{u"[$-F800]", Settings.LongDateFormat, &TFormattedValue::HasDate},
                                 {u"[$-F400]", Settings.LongTimeFormat, &TFormattedValue::HasTime}};
  // A match replaces the entire section; whatever else it holds, a colour included, is ignored.
  for (const TLongForm& form : longForms) {
    if (upper.find(form.Tag) == std::u16string::npos) continue;
    const auto text = FormatDateTimePattern(form.Format, x + (Dates1904 ? Dates1904Offset : 0), Settings);
    result.Text = text ? *text : std::u16string(DateFailed);
    result.*form.Shows = true;
    return result;
  }
  TNumberSectionRenderer(chosen->Text, x, chosen->DropMinus, Dates1904, Settings, result).Render(Color, Value);
  return result;
}

// Sets the colour only when nothing or General follows it; otherwise color is left as it was.
bool IsColorAndGeneral(std::u16string_view section, TXlsColor& color) {
  const auto leading = LeadingColor(section);
  if (!leading) return false;
  const std::u16string rest = UpperText(section.substr(leading->second));
  if (!rest.empty() && rest != u"GENERAL") return false;
  color = leading->first;
  return true;
}

std::u16string FormatText(const std::u16string& Text, std::u16string_view Format, TXlsColor& Color) {
  const std::vector<std::u16string> sections = SplitFormatSections(Format);
  std::u16string_view pattern;
  // A fourth section always governs texts, and an empty one hides them: "0;0;0;" splits into four
  // and yields no text. With fewer sections the first is used, and only if it holds "@". Splitting
  // gives at least one section, so sections[0] exists.
  if (sections.size() >= 4) {
    pattern = sections[3];
  } else if (sections[0].find(u'@') == std::u16string::npos) {
    IsColorAndGeneral(sections[0], Color);
    return Text;
  } else {
    pattern = sections[0];
  }
  std::size_t pos = 0;
  if (const auto color = LeadingColor(pattern)) {
    Color = color->first;
    pos = color->second;
  }
  std::u16string out;
  while (pos < pattern.size()) {
    if (pattern[pos] == u'@') {
      out += Text;
      ++pos;
    } else if (!TakeBracketOrLiteral(pattern, pos, out)) {
      // One character that cannot be taken makes the pattern unusable for texts, so the partial
      // output is dropped and the text is shown as it is.
      return Text;
    }
  }
  return out;
}

}  // namespace

TFormattedValue XlsFormatValue(const TXlsVariant& Value, std::u16string_view Format, bool Dates1904,
                               TXlsColor& Color, const TLocaleSettings* Settings) {
  const TLocaleSettings& settings = Settings != nullptr ? *Settings : UserFormatSettings();
  if (VarIsEmpty(Value) || VarIsNull(Value)) return {};
  if (Format.empty()) return {VarToText(Value)};
  if (const auto* b = std::get_if<bool>(&Value)) return {*b ? u"TRUE" : u"FALSE"};
  if (const auto* text = std::get_if<std::u16string>(&Value)) return {FormatText(*text, Format, Color)};
  // A negative date shows hash marks whatever the format says. A plain negative number goes on to
  // FormatNumber.
  if (const auto* date = std::get_if<TXlsDate>(&Value); date != nullptr && date->Serial < 0)
    return {std::u16string(NoSection)};
  return FormatNumber(Value, VarToDouble(Value), Format, Dates1904, Color, settings);
}

bool HasXlsDateTime(std::u16string_view Format, bool& HasDate, bool& HasTime, const TLocaleSettings* Settings) {
  TXlsColor color = 0;
  // Only the section that 10 selects is judged, so "0;yyyy" reports neither a date nor a time. The
  // colour is thrown away.
  const TFormattedValue result = XlsFormatValue(10.0, Format, false, color, Settings);
  HasDate = result.HasDate;
  HasTime = result.HasTime;
  return HasDate || HasTime;
}

}  // namespace qm::gridxls
