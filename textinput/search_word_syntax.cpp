// Parsing of typed search words into search texts.
#include "textinput/search_word_syntax.h"

#include <algorithm>

#include "platform/text/case_mapping.h"

namespace qm::textinput {
namespace {

// Translates typed search words into records whose search text holds control codes for wildcards
// and tag ends. SplitTypedSearchWords cuts an entry into alternatives, and MakeSearchWordRecord
// takes one of them through a fixed chain: context word, end marks, quoted characters out,
// wildcards, tags, escapes, quoted characters back, trimming. The order matters, because each step
// must not see characters that an earlier one has settled. The finished text is then checked and
// its case forms are made. The functions share no state; retained characters travel in a string
// the caller supplies.
constexpr char16_t kQuote = u'"';
// Stands in for a retained character between Parse_Retain and Parse_Restore.
// A private-use character: no step in between changes it.
constexpr char16_t kRetainedPlaceholder = u'\uE000';
// The leading space is part of the marker, so an alternative that begins with "context:=" is
// searched for as ordinary text.
constexpr std::u16string_view kContextMarker = u" context:=";

std::u16string StrippedDoubleSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  // The first character is kept even when it is a space, so two leading spaces become one rather
  // than none; testing out.empty() first also guards back().
  for (char16_t c : s)
    if (c != u' ' || out.empty() || out.back() != u' ') out.push_back(c);
  return out;
}

std::u16string WideTrimSpaceOnly(std::u16string_view s) {
  const auto first = s.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(s.substr(first, s.find_last_not_of(u' ') - first + 1));
}

// Covers the codes for "@", "#", "?", "*" and "^" (26 to 30), but not the any-string code 21 or
// the tag codes 24 and 25.
bool IsWildcardCode(char16_t c) { return c >= kAnyWordCode && c <= 31; }

// The first character of upper followed by the rest of lower; a surrogate
// pair counts as one character.
std::u16string TitleCopy(const std::u16string& upper, const std::u16string& lower) {
  if (upper.empty()) return {};
  // Taking one unit of a surrogate pair would join half of the upper-case character to half of the
  // lower-case one.
  const std::size_t first = (upper.size() > 1 && upper[0] >= 0xD800 && upper[0] <= 0xDBFF) ? 2 : 1;
  return upper.substr(0, first) + lower.substr(std::min(first, lower.size()));
}

void MakeCopies(new_search_word_format_rec& rec, uint32_t lcid) {
  const std::u16string& text = rec.search_text;
  rec.copies[unchanged_copy] = text;
  rec.copies[upper_copy] = platform::WinUpperCased(text, lcid);
  rec.copies[lower_copy] = platform::WinLowerCased(text, lcid);
  rec.copies[title_copy] = TitleCopy(rec.copies[upper_copy], rec.copies[lower_copy]);
}

// A search text that is nothing but any-string codes and spaces would match
// every stretch of every line.
bool OnlyAnyStrings(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == kAnyStringCode || c == u' '; });
}

bool CheckedSearchText(const new_search_word_format_rec& rec, std::u16string& error) {
  if (static_cast<int32_t>(rec.search_text.size()) > kMaxSearchTextLength) {
    error = u"The search word is too long (more than 1000 characters).";
    return false;
  }
  // OnlyAnyStrings is true for an empty text, so that case is let through first; the caller drops
  // such a record without an error.
  if (!rec.search_text.empty() && OnlyAnyStrings(rec.search_text)) {
    error = u"The search word must hold more than the any-string symbol.";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::u16string> SplitTypedSearchWords(std::u16string_view entry, bool at_slashes) {
  const std::u16string s = StrippedDoubleSpaces(entry);
  if (!at_slashes) return {s};
  std::vector<std::u16string> parts;
  std::size_t begin = 0;
  // Starts at 1 and stops before the last character, so "/cat/" stays whole. "a//b" gives "a", an
  // empty part and "b"; the empty part later yields no record.
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] != u'/' || s[i - 1] == kQuote || s[i + 1] == kQuote) continue;
    parts.push_back(s.substr(begin, i - begin));
    begin = i + 1;
  }
  parts.push_back(s.substr(begin));
  return parts;
}

TMySearchFlags SearchWordEndFlags(std::u16string& s) {
  TMySearchFlags flags = 0;
  if (s.starts_with(u"==")) {
    s.erase(0, 2);
    flags |= kExactCaseFlag;
  }
  if (s.ends_with(u"==")) {
    s.erase(s.size() - 2);
    flags |= kExactCaseFlag;
  }
  // The "==" marks are gone by now, so "==*walk" still has its "*" seen here: exact case, open
  // start, anchored end. A lone "*" opens the start, leaves s empty and so counts as anchored at
  // the end.
  if (s.empty() || s.front() != u'*')
    flags |= kAnchoredStartFlag;
  else
    s.erase(0, 1);
  if (s.empty() || s.back() != u'*')
    flags |= kAnchoredEndFlag;
  else
    s.pop_back();
  return flags;
}

std::u16string Parse_Retain(std::u16string_view s, std::u16string& retained) {
  retained.clear();
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == kQuote && i + 2 < s.size() && s[i + 2] == kQuote) {
      retained.push_back(s[i + 1]);
      out.push_back(kRetainedPlaceholder);
      i += 2;
    } else if (s[i] == kRetainedPlaceholder) {
      // A typed placeholder character must be retained too, or Parse_Restore would give it the
      // next quoted character and shift all that follow.
      retained.push_back(s[i]);
      out.push_back(kRetainedPlaceholder);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::u16string Parse_Translate(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    switch (c) {
      case any_word_symbol_char: c = kAnyWordCode; break;
      case any_string_symbol_char: c = kAnyStringCode; break;
      case u'^': c = kLetterCode; break;
      case u'#': c = kNumberCode; break;
      case u'*': c = kWordRunCode; break;
      case u'?': c = kAnyCharCode; break;
      default: break;
    }
  }
  return out;
}

std::u16string Parse_Restore(std::u16string_view s, std::u16string_view retained) {
  std::u16string out(s);
  std::size_t next = 0;
  for (char16_t& c : out)
    if (c == kRetainedPlaceholder && next < retained.size()) c = retained[next++];
  return out;
}

std::u16string QMFormattedReadableStringToWorkString(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size()) {
      // Zero means no known escape, and the backslash is then copied as it stands. Pairs are
      // consumed from the left, so two backslashes and a "t" give a backslash and a "t", not a
      // tab.
      const char16_t escaped = s[i + 1] == u't' ? u'\t' : s[i + 1] == u'n' ? u'\n' : s[i + 1] == u'r' ? u'\r'
                             : s[i + 1] == u'\\' ? u'\\' : 0;
      if (escaped != 0) {
        out.push_back(escaped);
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

bool MarkTagSymbolsInSearchWord(const ignore_tag_type& ignore_tags, std::u16string& s) {
  bool found = false;
  for (std::size_t pair = 0; pair < 6; ++pair) {
    const char16_t start = ignore_tags[pair];
    // Starts lie at 0 to 5 and ends at 6 to 11, so pair 2 uses elements 2 and 8.
    const char16_t end = ignore_tags[pair + 6];
    if (start == 0) continue;
    for (char16_t& c : s)
      if (c == start) {
        c = kTagStartCode;
        found = true;
      }
    if (found && end != 0) {
      bool end_found = false;
      for (char16_t& c : s)
        if (c == end) {
          c = kTagEndCode;
          end_found = true;
        }
      found = end_found;
    }
  }
  return found;
}

std::u16string MarkAngleTagsAsControlCodes(std::u16string_view s) {
  std::u16string out(s);
  for (std::size_t open = out.find(u'<'); open != std::u16string::npos; open = out.find(u'<', open + 1)) {
    const std::size_t close = out.find(u'>', open);
    // With no ">" after this "<", a later "<" cannot have one either.
    if (close == std::u16string::npos) break;
    out[open] = kTagStartCode;
    out[close] = kTagEndCode;
  }
  return out;
}

std::u16string ControlCodesToVisible(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c < 32) c = c == kTagEndCode ? u'>' : c == kTagStartCode ? u'<' : u' ';
  return out;
}

bool MakeSearchWordRecord(std::u16string_view alternative, const TSearchWordParsing& how,
                          new_search_word_format_rec& rec, std::u16string& error) {
  // Clears what a reused rec held. On failure rec is left partly filled and must not be used.
  rec = {};
  rec.typed_in_widestr = std::u16string(alternative);
  std::u16string s(alternative);
  if (how.format_pre_checked) {
    rec.flags = SearchWordEndFlags(s);
    rec.search_text = s;
  } else {
    // Cut off before the end marks are read: in "walk* context:=big" the "*" becomes the last
    // character only once the context part is gone.
    if (const auto at = s.find(kContextMarker); at != std::u16string::npos) {
      rec.has_context_word = true;
      rec.sw_context_needed = s.substr(at + kContextMarker.size());
      s.erase(at);
      if (WideTrimSpaceOnly(rec.sw_context_needed).empty()) {
        error = u"The context word after \"context:=\" is missing.";
        return false;
      }
    }
    // Must precede Parse_Translate, which would turn an end "*" into the word-run code.
    rec.flags = SearchWordEndFlags(s);
    std::u16string retained;
    // Quoted characters are placeholders from here until Parse_Restore, so a quoted "?", tag
    // character or backslash passes through the wildcard, tag and escape steps unchanged.
    s = Parse_Translate(Parse_Retain(s, retained));
    rec.contains_a_tag = MarkTagSymbolsInSearchWord(how.ignore_tags, s);
    s = Parse_Restore(QMFormattedReadableStringToWorkString(s), retained);
    rec.search_text = WideTrimSpaceOnly(s);
  }
  // "cat" is not ambiguous, while "==cat" and "c?t" are, since their search text differs from what
  // was typed. Codes in a pre-checked text do not count by themselves.
  rec.ambiguous = rec.search_text != rec.typed_in_widestr ||
                  (!how.format_pre_checked && std::any_of(rec.search_text.begin(), rec.search_text.end(), IsWildcardCode));
  if (!CheckedSearchText(rec, error)) return false;
  // Needs the final search_text, as the case forms are made from it.
  MakeCopies(rec, how.lcid);
  rec.spaces_in_sw = static_cast<int32_t>(std::count(rec.search_text.begin(), rec.search_text.end(), u' '));
  return true;
}

new_search_word_format_rec LiteralSearchWordRecord(std::u16string_view word, uint32_t lcid) {
  new_search_word_format_rec rec;
  rec.typed_in_widestr = std::u16string(word);
  rec.search_text = std::u16string(word);
  // Both ends are anchored and kExactCaseFlag is left out, so "a*b" is found in any case with its
  // "*" as a plain character.
  rec.flags = kAnchoredStartFlag | kAnchoredEndFlag;
  MakeCopies(rec, lcid);
  rec.spaces_in_sw = static_cast<int32_t>(std::count(word.begin(), word.end(), u' '));
  return rec;
}

}  // namespace qm::textinput
