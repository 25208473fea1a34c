// Scanning HTML forms (see http_form_scan.h).
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/http_form_scan.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace qm::crashreport {

namespace {

// Pulls values out of HTML by text search, without building a document tree. ScanElement does the
// main work: it finds an opening string, keeps track of tags and quotes up to a stop string and
// returns the tidied text. The Find functions and ForEachOption call it in a loop, passing back
// the position it moved. Attributes are then cut out by AttributeValue, which decodes entities
// last so that a decoded quote is not taken for a delimiter. Lists take two steps: FindSelectList
// supplies the text that SelectedOptionValue and OptionValueByTitle search.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The length test comes first so that the loop cannot index past the text; a prefix that would run
// over the end is a mismatch.
bool StartsWithCaseless(const std::string& text, size_t at, const char* prefix) {
  size_t length = std::strlen(prefix);
  if (at + length > text.size()) return false;
  for (size_t i = 0; i < length; ++i)
    if (Lower(text[at + i]) != Lower(prefix[i])) return false;
  return true;
}

// An empty wanted string would match at each position, so it counts as not found. The sum in the
// loop condition, rather than a subtraction, keeps a text shorter than wanted from wrapping below
// zero.
size_t FindCaseless(const std::string& text, const std::string& wanted, size_t from) {
  if (wanted.empty()) return std::string::npos;
  for (size_t at = from; at + wanted.size() <= text.size(); ++at)
    if (StartsWithCaseless(text, at, wanted.c_str())) return at;
  return std::string::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Turns "name = x" into "name=x", which lets AttributeValue look for the name directly followed by
// "=". Blanks before the sign are already in the result and are taken off again; blanks after it
// are skipped.
std::string WithoutBlanksAroundEquals(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      while (!result.empty() && IsBlank(result.back())) result.pop_back();
      result += '=';
      while (i + 1 < text.size() && IsBlank(text[i + 1])) ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Code 233 (0xE9) takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9. The
// last branch relies on the caller to refuse codes above 0x10FFFF.
void AppendUTF8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text of each option of a list, in order, through `visit` until it
// returns true.
template <typename Visit>
void ForEachOption(const std::string& list, Visit visit) {
  // Carries the scan from one option to the next; each successful ScanElement leaves it at the
  // stop it found.
  size_t position = 0;
  std::string option;
  while (ScanElement(list, position, "<option ", {"</option>"}, option))
    if (visit(option)) return;
}

}  // namespace

std::string DecodeHTMLEntities(const std::string& Text) {
  static const struct {
    const char* entity;
    const char* text;
  } kNamed[] = {{"&amp;", "&"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", " "}, {"&apos;", "'"}};
  std::string result;
  for (size_t i = 0; i < Text.size();) {
    if (Text[i] != '&') {
      result += Text[i++];
      continue;
    }
    bool decoded = false;
    for (const auto& named : kNamed) {
      if (StartsWithCaseless(Text, i, named.entity)) {
        result += named.text;
        i += std::strlen(named.entity);
        decoded = true;
        break;
      }
    }
    if (!decoded && i + 2 < Text.size() && Text[i + 1] == '#') {
      size_t end = i + 2;
      uint32_t code = 0;
      // The digits start at i + 2, so the limit of 10 admits at most eight of them. The largest
      // value, 99999999, still fits 32 bits, and the range check below can trust the number.
      while (end < Text.size() && end - i < 10 && std::isdigit(static_cast<unsigned char>(Text[end])))
        code = code * 10 + static_cast<uint32_t>(Text[end++] - '0');
      // At least one digit and the closing ";" are required: "&#65;" becomes "A", while "&#;" and
      // "&#65" stay as they are.
      if (end > i + 2 && end < Text.size() && Text[end] == ';' && code <= 0x10FFFF) {
        AppendUTF8(result, code);
        i = end + 1;
        decoded = true;
      }
    }
    // An "&" that starts no known entity is copied as plain text, and moving on by one character
    // keeps the loop from stalling.
    if (!decoded) result += Text[i++];
  }
  return result;
}

// Text and Position change only on success. For the input tag text name=a value="x>y" followed by
// ">", the first ">" lies within quotes and is passed over, so the returned text keeps the whole
// value.
bool ScanElement(const std::string& HTML, size_t& Position, const std::string& Opening,
                 std::initializer_list<const char*> Stops, std::string& Text) {
  size_t start = FindCaseless(HTML, Opening, Position);
  if (start == std::string::npos) return false;
  size_t begin = start + Opening.size();
  bool in_tag = true;
  char quote = 0;
  for (size_t p = begin; p < HTML.size(); ++p) {
    // Stops are tested before this character changes the state, so a ">" that is itself a stop
    // ends the element and not merely the tag.
    if (!in_tag || quote == 0) {
      for (const char* stop : Stops) {
        if (StartsWithCaseless(HTML, p, stop)) {
          Text = WithoutBlanksAroundEquals(Trim(HTML.substr(begin, p - begin)));
          Position = p;
          return true;
        }
      }
    }
    char c = HTML[p];
    if (!in_tag) {
      in_tag = c == '<';
    } else if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      in_tag = false;
    }
  }
  return false;
}

std::string AttributeValue(const std::string& TagText, const std::string& Name) {
  std::string wanted = Name + "=";
  // A rejected hit moves the search on by one character, so that a real "name=" after "username="
  // is still found.
  for (size_t at = FindCaseless(TagText, wanted, 0); at != std::string::npos;
       at = FindCaseless(TagText, wanted, at + 1)) {
    // "name=" inside "username=" is another attribute.
    if (at > 0 && !IsBlank(TagText[at - 1]) && TagText[at - 1] != '"' && TagText[at - 1] != '\'') continue;
    size_t begin = at + wanted.size();
    size_t end = begin;
    if (begin < TagText.size() && (TagText[begin] == '"' || TagText[begin] == '\'')) {
      end = TagText.find(TagText[begin], begin + 1);
      // The range takes in the closing quote, which is stripped below. If no closing quote
      // follows, the value runs to the end of the tag text.
      end = end == std::string::npos ? TagText.size() : end + 1;
    } else {
      // An unquoted value ends at "/>" but not at a lone slash, so value=a/b keeps its slash.
      while (end < TagText.size() && !IsBlank(TagText[end]) && TagText[end] != '>' &&
             !StartsWithCaseless(TagText, end, "/>"))
        ++end;
    }
    std::string value = TagText.substr(begin, end - begin);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.erase(0, 1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.pop_back();
    return DecodeHTMLEntities(value);
  }
  return {};
}

bool FindInputValue(const std::string& HTML, const std::string& Name, std::string& Value) {
  size_t position = 0;
  std::string tag;
  while (ScanElement(HTML, position, "<input ", {">", "/>"}, tag)) {
    // In "name=a / >" the blank keeps the "/>" stop from matching, so the slash is still at the
    // end of the text and has to go before the attributes are read.
    if (!tag.empty() && tag.back() == '/') tag.pop_back();
    if (!SameTextAscii(AttributeValue(tag, "name"), Name)) continue;
    std::string value = AttributeValue(tag, "value");
    // An input with the right name but an empty value does not end the search; a later one of the
    // same name may hold the value.
    if (!value.empty()) {
      Value = value;
      return true;
    }
  }
  return false;
}

bool FindTextAreaValue(const std::string& HTML, const std::string& Name, std::string& Value) {
  size_t position = 0;
  std::string text;
  while (ScanElement(HTML, position, "<textarea ", {"</textarea>", "/>"}, text)) {
    size_t tag_end = text.find('>');
    if (!SameTextAscii(AttributeValue(text.substr(0, tag_end), "name"), Name)) continue;
    // Without a ">" the element closed itself with "/>" and has no content: it counts as found,
    // with an empty value.
    Value = tag_end == std::string::npos ? std::string() : DecodeHTMLEntities(Trim(text.substr(tag_end + 1)));
    return true;
  }
  return false;
}

bool FindSelectList(const std::string& HTML, const std::string& Name, std::string& List) {
  size_t position = 0;
  std::string text;
  while (ScanElement(HTML, position, "<select ", {"</select>"}, text)) {
    if (!SameTextAscii(AttributeValue(text.substr(0, text.find('>')), "name"), Name)) continue;
    // The list still begins with the attributes of the select tag itself; that does no harm, as
    // ForEachOption looks for "<option " first.
    List = text;
    return true;
  }
  return false;
}

std::string SelectedOptionValue(const std::string& List) {
  std::string value;
  ForEachOption(List, [&](const std::string& option) {
    std::string attributes = option.substr(0, option.find('>'));
    // Looking for the bare word accepts both the short form selected and selected="selected".
    if (FindCaseless(attributes, "selected", 0) == std::string::npos) return false;
    value = AttributeValue(attributes, "value");
    return true;
  });
  return value;
}

bool OptionValueByTitle(const std::string& List, const std::string& Title, std::string& Value) {
  bool found = false;
  ForEachOption(List, [&](const std::string& option) {
    size_t tag_end = option.find('>');
    std::string text = tag_end == std::string::npos ? std::string() : option.substr(tag_end + 1);
    // Entities such as "&nbsp;" pad titles for the eye; the title is the rest.
    std::string shown;
    for (size_t i = 0; i < text.size();) {
      if (text[i] == '&') {
        while (i < text.size() && text[i] != ' ') ++i;
      } else {
        shown += text[i++];
      }
    }
    shown = Trim(shown);
    if (!SameTextAscii(shown, Title)) return false;
    // Value may come out empty when the option has no value attribute; the result tells that the
    // title was found, not that there is a value.
    Value = AttributeValue(option.substr(0, option.find('>')), "value");
    found = true;
    return true;
  });
  return found;
}

// With Marker "id=" and N = 2, "id=7&id=42&" gives "42". Each search starts behind the previous
// marker, so occurrences do not overlap.
std::string TokenAfterMarker(const std::string& HTML, const std::string& Marker, int N) {
  size_t at = std::string::npos;
  size_t from = 0;
  for (int i = 0; i < N; ++i) {
    at = FindCaseless(HTML, Marker, from);
    if (at == std::string::npos) return {};
    from = at + Marker.size();
  }
  // Reached with no position when N is zero or negative, since the loop then never ran.
  if (at == std::string::npos) return {};
  size_t end = HTML.find_first_of(" \"&'<>\\", from);
  return HTML.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace qm::crashreport
