// The list files, plain UTF-8 with one entry per line:
//
//   lemma list:       head -> form1, form2, ...
//   match, stop list: one word per line
//
// Blank lines are skipped; a byte-order mark at the start and a carriage
// return at a line end are allowed. Words are trimmed of spaces and tabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// The lines of a file's text, without line ends and without a leading
// byte-order mark; line i of the result is line i + 1 of the file.
std::vector<std::string_view> SplitListLines(std::string_view text);

bool IsBlankListLine(std::string_view line);

struct TLemmaLine {
  std::u16string head;
  std::vector<std::u16string> forms;
};

// Each returns an empty text when the line is well formed, else why it is
// not ("no \"->\" between head and forms", ...).
std::string ParseLemmaLine(std::string_view line, TLemmaLine& parsed);
std::string ParseWordLine(std::string_view line, std::u16string& word);

}  // namespace qm::platform
