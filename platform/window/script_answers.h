// Answers to the dialogs of a scripted run ($QM_ANSWERS): one a line,
// "KEY ANSWER", "#" starting a comment line. KEY is a message's resource
// identifier (_QMReverseDeletion), a form's class name or Name, "open" or
// "save" for the file dialogs, or a file dialog's title (in double quotes
// when it has blanks). ANSWER is the rest of the line: a button (ok,
// cancel, yes, no, abort, retry, ignore, or a button's Name on a form; a
// modeless form awaiting an answer takes its buttons' Names, or cancel,
// which closes it) or
// a file name (several joined by ";" for an open dialog that takes more).
// Answers to one key are given in turn; when they run out, the dialog gets
// its default answer.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::platform {

// One answer and the file and line it was given on, so that an answer that
// does not fit its dialog is named where it was written.
struct TScriptAnswer {
  std::string text;
  std::string where;  // "FILE line N"
};

class TScriptAnswers {
public:
  // Bad lines are added to errors, each naming the file and line.
  static TScriptAnswers Parse(std::string_view text, const std::string& label, std::vector<std::string>& errors);

  // The next answer for key, taken; nullopt when none is left.
  std::optional<TScriptAnswer> Take(const std::string& key);
  bool Has(const std::string& key) const;

private:
  std::map<std::string, std::deque<TScriptAnswer>, std::less<>> fAnswers;
};

}  // namespace qm::platform
