// Reading the lines of a script into actions.
#include "platform/window/script_parser.h"

#include "platform/rt/text_lines.h"
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// The words are stored without quotes and escapes, so their lengths say nothing about the line;
// starts is what leads back to it. Both vectors have the same length once SplitWords has
// succeeded.
struct TWords {
  std::vector<std::string> words;
  // Where each word starts in the line, so that a verb can take the rest
  // of the line as it stands.
  std::vector<std::size_t> starts;
};

// False with why set when a quote is not closed.
bool SplitWords(std::string_view line, TWords& out, std::string& why) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) return true;
    // For a quoted word this is the place of the opening quote, which RestFrom looks at to tell a
    // quoted word from a plain one.
    out.starts.push_back(i);
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      for (; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i];
        }
      }
      if (!closed) {
        why = "a double quote is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    // A closing quote ends the word even without a blank after it, so "a"b gives the two words a
    // and b. A pair of quotes with nothing between them gives an empty word that still counts.
    out.words.push_back(std::move(word));
  }
}

// A decimal or 0x hexadecimal integer with at most one leading "-";
// nullopt when it is none or lies outside [least, most].
std::optional<int64_t> Number(std::string_view text, int64_t least, int64_t most) {
  // The sign comes off before the 0x prefix, so "-0x10" reads as -16.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars takes no sign of its own for an unsigned value, so "--5"
  // and "-+5" are refused here.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // The whole text must be used up: "12a" and a bare "0x" are refused, as is a magnitude beyond 64
  // bits, which from_chars reports in ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    if (magnitude > uint64_t{1} << 63) return std::nullopt;
    // The magnitude 2^63 has no positive int64_t, so negating it after the cast would not work; it
    // is mapped to INT64_MIN directly.
    const int64_t v = magnitude == uint64_t{1} << 63 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    // A negative value is held against least alone, and the cast of most below needs it not
    // negative, so a range passed here must have a most of 0 or more.
    return v >= least ? std::optional<int64_t>(v) : std::nullopt;
  }
  if (magnitude > static_cast<uint64_t>(most)) return std::nullopt;
  return static_cast<int64_t>(magnitude) >= least ? std::optional<int64_t>(static_cast<int64_t>(magnitude))
                                                  : std::nullopt;
}

// What the verbs' numbers may be: a menu command, an item, a cell and a
// key are counted from 0 in 32 bits; a posted message is 32 bits, its two
// parameters 64.
struct TNumberRange {
  // Both ends belong to the range.
  int64_t least;
  int64_t most;
};
constexpr TNumberRange kIndexRange{0, INT32_MAX};
constexpr TNumberRange kMessageRange{0, UINT32_MAX};
constexpr TNumberRange kParameterRange{INT64_MIN, INT64_MAX};

std::string RangeText(TNumberRange range) {
  if (range.least == INT64_MIN) return "a 64-bit number";
  return "a number from " + std::to_string(range.least) + " to " + std::to_string(range.most);
}

// Turns one line into one action, filling fAction while it checks. After an error the action may
// be half filled, so the caller must drop it when Parse returns a text.
class TLineParser {
public:
  TLineParser(std::string_view line, TScriptAction& action) : fLine(line), fAction(action) {}

  // Empty when the line is an action; else what is wrong with it.
  std::string Parse() {
    std::string why;
    if (!SplitWords(fLine, fWords, why)) return why;
    // The first word is read without a test, so the line must hold at least one word.
    const std::string& verb = fWords.words[0];
    using enum TScriptVerb;
    if (verb == "command") return Numbers(Command, 1, 1, "command N");
    // Two ranges serve three numbers: MSG takes the first, W and L both take the second, so "post
    // 16 0 -1" is accepted but "post -1 0 0" is not.
    if (verb == "post") return Numbers(Post, 3, 3, "post MSG W L", {kMessageRange, kParameterRange});
    if (verb == "set") return TargetAndRest(Set, "set FORM.CONTROL TEXT");
    if (verb == "type") return TargetAndRest(TypeIn, "type FORM.CONTROL TEXT");
    if (verb == "check") return TargetAndNumbers(Check, 1, "check FORM.CONTROL 0|1");
    if (verb == "click") return Target(Click, "click FORM.CONTROL");
    if (verb == "panel") return TargetAndNumbers(Panel, 1, "panel FORM.CONTROL N");
    if (verb == "key") return KeyLine();
    if (verb == "select") return TargetAndNumbers(Select, 1, "select FORM.CONTROL I");
    if (verb == "grid") return GridLine();
    if (verb == "page") return Rest(Page, fAction.control, "page CAPTION");
    if (verb == "choose") return Numbers(Choose, 1, 1, "choose N");
    if (verb == "drop") return Rest(Drop, fAction.text, "drop FILE");
    if (verb == "snapshot") return SnapshotLine();
    if (verb == "wait-idle") return Numbers(WaitIdle, 0, 0, "wait-idle");
    if (verb == "expect") return ExpectLine();
    if (verb == "quit") return Numbers(Quit, 0, 0, "quit");
    return "\"" + verb + "\" is not a verb of the script";
  }

private:
  // The verb is not counted, so arguments run from Word(1) to Word(Count()).
  std::size_t Count() const { return fWords.words.size() - 1; }
  const std::string& Word(std::size_t i) const { return fWords.words[i]; }

  // The line from word i on, unquoted when it is one quoted word.
  std::string RestFrom(std::size_t i) const {
    // With "a b" in quotes as the last word the result is a b; with "a" b the rest is two words
    // and is taken as it stands, quotes included. Blanks inside an unquoted rest are kept too.
    if (i == fWords.words.size() - 1 && fLine[fWords.starts[i]] == '"') return fWords.words[i];
    return std::string(Trimmed(fLine.substr(fWords.starts[i])));
  }

  std::string Usage(const char* usage) const { return "expected \"" + std::string(usage) + "\""; }

  // Words first on, each within the range of its place (the last range
  // serves the rest).
  std::string NumbersFrom(std::size_t first, const char* usage, std::initializer_list<TNumberRange> ranges = {kIndexRange}) {
    for (std::size_t i = first; i <= Count(); ++i) {
      // For "post" the places 0, 1 and 2 use ranges 0, 1 and 1. The list must not be empty, or
      // size() - 1 would wrap around.
      const TNumberRange range = *(ranges.begin() + std::min(i - first, ranges.size() - 1));
      const std::optional<int64_t> n = Number(Word(i), range.least, range.most);
      if (!n) return "\"" + Word(i) + "\" is not " + RangeText(range) + "; " + Usage(usage);
      fAction.numbers.push_back(*n);
    }
    return {};
  }

  std::string Numbers(TScriptVerb verb, std::size_t least, std::size_t most, const char* usage,
                      std::initializer_list<TNumberRange> ranges = {kIndexRange}) {
    fAction.verb = verb;
    if (Count() < least || Count() > most) return Usage(usage);
    return NumbersFrom(1, usage, ranges);
  }

  // FORM.CONTROL as word i.
  std::string SplitTarget(const std::string& target, const char* usage) {
    // The first dot divides, so a control's name or caption may contain dots but the form's name
    // may not: "TMain.Open..." gives TMain and "Open...".
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
      return "\"" + target + "\" is not FORM.CONTROL; " + Usage(usage);
    fAction.form = target.substr(0, dot);
    fAction.control = target.substr(dot + 1);
    return {};
  }

  std::string Target(TScriptVerb verb, const char* usage) {
    fAction.verb = verb;
    if (Count() < 1) return Usage(usage);
    // The target is the whole rest of the line, so a caption with blanks needs no quotes here:
    // click TMain.Save as. Where more arguments follow, the target is one word and such a caption
    // must be quoted.
    return SplitTarget(RestFrom(1), usage);
  }

  std::string TargetAndRest(TScriptVerb verb, const char* usage) {
    fAction.verb = verb;
    if (Count() < 2) return Usage(usage) + " (\"\" sets an empty text)";
    fAction.text = RestFrom(2);
    return SplitTarget(Word(1), usage);
  }

  std::string TargetAndNumbers(TScriptVerb verb, std::size_t numbers, const char* usage) {
    fAction.verb = verb;
    if (Count() != numbers + 1) return Usage(usage);
    if (std::string why = SplitTarget(Word(1), usage); !why.empty()) return why;
    if (std::string why = NumbersFrom(2, usage); !why.empty()) return why;
    // The index range lets through numbers up to INT32_MAX, so the two allowed values are tested
    // here. numbers[0] exists because the count and the number have already passed.
    if (verb == TScriptVerb::Check && fAction.numbers[0] != 0 && fAction.numbers[0] != 1)
      return "a check box is checked with 1 or cleared with 0";
    return {};
  }

  std::string Rest(TScriptVerb verb, std::string& into, const char* usage) {
    fAction.verb = verb;
    if (Count() < 1) return Usage(usage);
    // into is a field of fAction picked by the caller: the caption of "page" goes to control, the
    // file of "drop" to text.
    into = RestFrom(1);
    return {};
  }

  std::string KeyLine() {
    constexpr const char* kUsage = "key VK [shift] [ctrl] [alt]";
    fAction.verb = TScriptVerb::Key;
    if (Count() < 1) return Usage(kUsage);
    // The widest range is used so that 300 gets the message about key codes instead of being tried
    // as a key's name. A digit is therefore a code: "key 5" means code 5.
    if (const std::optional<int64_t> n = Number(Word(1), INT64_MIN, INT64_MAX)) {
      if (*n <= 0 || *n > 0xFF) return "a key code lies between 1 and 255";
      fAction.numbers.push_back(*n);
    } else {
      const TShortCut shortcut = TextToShortCut(Utf8ToUtf16(Word(1)));
      if (shortcut == 0) return "\"" + Word(1) + "\" is not a key";
      // The low byte is the key code; the modifiers are separate bits, moved into shift below.
      fAction.numbers.push_back(shortcut & 0xFF);
      if (shortcut & scShift) fAction.shift |= ssShift;
      if (shortcut & scCtrl) fAction.shift |= ssCtrl;
      if (shortcut & scAlt) fAction.shift |= ssAlt;
    }
    // Words after the key add to the modifiers its own text brought, in whatever order; a repeated
    // one changes nothing.
    for (std::size_t i = 2; i <= Count(); ++i) {
      if (Word(i) == "shift") fAction.shift |= ssShift;
      else if (Word(i) == "ctrl") fAction.shift |= ssCtrl;
      else if (Word(i) == "alt") fAction.shift |= ssAlt;
      else return "\"" + Word(i) + "\" is not shift, ctrl or alt";
    }
    return {};
  }

  std::string GridLine() {
    constexpr const char* kUsage = "grid PAGE select C R [C2 R2]";
    fAction.verb = TScriptVerb::Grid;
    // Four arguments name one cell and six name two corners; five would leave a corner without its
    // row. The numbers begin at word 3, after PAGE and "select".
    if ((Count() != 4 && Count() != 6) || Word(2) != "select") return Usage(kUsage);
    fAction.control = Word(1);
    if (std::string why = NumbersFrom(3, kUsage); !why.empty()) return why;
    return {};
  }

  std::string SnapshotLine() {
    constexpr const char* kUsage = "snapshot [FORM] FILE.png";
    fAction.verb = TScriptVerb::Snapshot;
    if (Count() != 1 && Count() != 2) return Usage(kUsage);
    if (Count() == 2) fAction.form = Word(1);
    // The file is the last word in both forms. A file name with a blank needs quotes, since
    // "snapshot my view.png" reads my as the form.
    fAction.text = Word(Count());
    // The ending is compared with its case, so "a.PNG" is refused.
    if (!fAction.text.ends_with(".png")) return "a snapshot is a .png file; " + Usage(kUsage);
    return {};
  }

  std::string ExpectLine() {
    fAction.verb = TScriptVerb::Expect;
    if (Count() < 1) return Usage("expect REGEX");
    fAction.text = RestFrom(1);
    std::string why;
    // Compiling while the script is read reports a bad pattern with its line number, before the
    // action's turn comes.
    fAction.pattern = TScriptPattern::Compile(fAction.text, why);
    if (fAction.pattern == nullptr) return "\"" + fAction.text + "\" is not a regular expression (" + why + ")";
    return {};
  }

  // Only a view: the text behind it must outlive the parser, which ParseScript makes for a single
  // line.
  std::string_view fLine;
  TScriptAction& fAction;
  TWords fWords;
};

}  // namespace

TScriptParse ParseScript(std::string_view text, const std::string& script_label) {
  TScriptParse parse;
  ForEachMeaningfulLine(text, [&](int number, std::string_view line) {
    TScriptAction action;
    action.line = number;
    // Copied, because line is a view and the action is kept after the reading ends.
    action.source = std::string(line);
    const std::string why = TLineParser(line, action).Parse();
    if (why.empty())
      parse.actions.push_back(std::move(action));
    else
      parse.errors.push_back(script_label + " line " + std::to_string(number) + ": " + why + ": " + std::string(line));
  });
  return parse;
}

}  // namespace qm::platform
