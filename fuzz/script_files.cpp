// The files of a scripted run: the script ($QM_SCRIPT) read into actions,
// every "expect" pattern searched for in a transcript, and the answers file
// ($QM_ANSWERS) read and its answers taken. The input's parts are the
// script, the answers and the transcript.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/window/script_answers.h"
#include "platform/window/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm::platform;
  const auto parts = qm::fuzz::SplitInput(data, size);
  const TScriptParse script = ParseScript(parts[0], "script");
  std::vector<std::string> errors;
  TScriptAnswers answers = TScriptAnswers::Parse(parts.size() > 1 ? parts[1] : "", "answers", errors);
  const std::string_view transcript = parts.size() > 2 ? parts[2] : parts[0];
  for (const TScriptAction& action : script.actions) {
    if (action.pattern) action.pattern->Search(transcript);
    answers.Take(action.form);
    answers.Take(action.text);
  }
  for (const char* key : {"open", "save", "_QMViewFileNow"})
    while (answers.Take(key)) {
    }
  return 0;
}
