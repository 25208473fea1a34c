// Line splitting and line parsing of the list files.
#include "platform/lemma/list_file.h"

#include <unicode/ustring.h>

namespace qm::platform {

namespace {

// Cuts the text of a list file into lines and the lines into checked UTF-16 words. The lines are
// views into the caller's text, which must outlive them, whereas parsed words are copies. Errors
// travel as text: an empty result means success, and ParseLemmaLine puts the place ("head: ",
// "form 2: ") before the reason ParseWord gives.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeadArrow = "->";
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Strict conversion: a list word with broken UTF-8 is reported, not guessed.
bool FromUtf8(std::string_view utf8, std::u16string& out) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Measures only; the overflow status is expected, and it is reset below before the converting
  // call.
  u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  out.assign(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), length, nullptr, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  return U_SUCCESS(status);
}

// One word: trimmed, not empty, no blank inside, valid UTF-8.
std::string ParseWord(std::string_view text, std::u16string& word) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) return "empty word";
  if (trimmed.find_first_of(kBlanks) != std::string_view::npos)
    return "more than one word: \"" + std::string(trimmed) + "\"";
  if (!FromUtf8(trimmed, word)) return "not valid UTF-8";
  return {};
}

}  // namespace

// Blank lines are kept so that positions match line numbers: "a\r\n\nb\n" gives "a", "" and "b". A
// final line end adds no further line.
std::vector<std::string_view> SplitListLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsBlankListLine(std::string_view line) { return Trimmed(line).empty(); }

std::string ParseLemmaLine(std::string_view line, TLemmaLine& parsed) {
  const auto arrow = line.find(kHeadArrow);
  if (arrow == std::string_view::npos) return "no \"->\" between head and forms";
  // Drops what an earlier line left behind. After a failure further on, parsed may hold the head
  // and some of the forms.
  parsed = {};
  if (std::string problem = ParseWord(line.substr(0, arrow), parsed.head); !problem.empty())
    return "head: " + problem;

  std::string_view rest = line.substr(arrow + kHeadArrow.size());
  // Tested ahead of the loop, which would otherwise report "form 1: empty word".
  if (IsBlankListLine(rest)) return "no forms after \"->\"";
  // Each round takes the text up to the next comma. An empty piece fails the line, so "go ->
  // goes," ends with "form 2: empty word".
  for (;;) {
    const auto comma = rest.find(',');
    std::u16string form;
    if (std::string problem = ParseWord(rest.substr(0, comma), form); !problem.empty())
      return "form " + std::to_string(parsed.forms.size() + 1) + ": " + problem;
    parsed.forms.push_back(std::move(form));
    if (comma == std::string_view::npos) return {};
    rest.remove_prefix(comma + 1);
  }
}

std::string ParseWordLine(std::string_view line, std::u16string& word) {
  // Catches a lemma list loaded as a word list, even where "a->b" has no blanks and would pass as
  // one word.
  if (line.find(kHeadArrow) != std::string_view::npos) return "a lemma line in a word list";
  return ParseWord(line, word);
}

}  // namespace qm::platform
