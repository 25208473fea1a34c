// Reading and giving the answers to dialogs.
#include "platform/window/script_answers.h"

#include "platform/rt/text_lines.h"
namespace qm::platform {

namespace {

// Quotes come off only as a pair around the whole text; a single one stays part of it.
std::string Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

}  // namespace

TScriptAnswers TScriptAnswers::Parse(std::string_view text, const std::string& label,
                                     std::vector<std::string>& errors) {
  TScriptAnswers answers;
  ForEachMeaningfulLine(text, [&](int number, std::string_view line) {
    // An unclosed quote makes find return npos, and adding 1 wraps it to 0; an unquoted key with
    // no blank after it leaves npos. Both mean there is no answer. For "Save as" x.txt the key
    // ends at 9, just past the closing quote.
    const std::size_t key_end = line.front() == '"' ? line.find('"', 1) + 1 : line.find_first_of(" \t");
    const std::string_view answer = key_end == 0 || key_end == std::string_view::npos ? std::string_view()
                                                                                      : Trimmed(line.substr(key_end));
    if (answer.empty()) {
      errors.push_back(label + " line " + std::to_string(number) + ": expected \"KEY ANSWER\": " + std::string(line));
      // Only this line is skipped; the later ones are still read, so one pass gathers every bad
      // line.
      return;
    }
    answers.fAnswers[Unquoted(line.substr(0, key_end))].push_back(
        {Unquoted(answer), label + " line " + std::to_string(number)});
  });
  return answers;
}

std::optional<TScriptAnswer> TScriptAnswers::Take(const std::string& key) {
  const auto it = fAnswers.find(key);
  // Take leaves a used-up key in the map with an empty queue, so finding the key is not enough.
  if (it == fAnswers.end() || it->second.empty()) return std::nullopt;
  TScriptAnswer answer = std::move(it->second.front());
  it->second.pop_front();
  return answer;
}

bool TScriptAnswers::Has(const std::string& key) const {
  const auto it = fAnswers.find(key);
  return it != fAnswers.end() && !it->second.empty();
}

}  // namespace qm::platform
