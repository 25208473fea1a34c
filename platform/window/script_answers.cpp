// Reading and giving the answers to dialogs.
#include "platform/window/script_answers.h"

namespace qm::platform {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

}  // namespace

TScriptAnswers TScriptAnswers::Parse(std::string_view text, const std::string& label,
                                     std::vector<std::string>& errors) {
  TScriptAnswers answers;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t key_end = line.front() == '"' ? line.find('"', 1) + 1 : line.find_first_of(" \t");
    const std::string_view answer = key_end == 0 || key_end == std::string_view::npos ? std::string_view()
                                                                                      : Trimmed(line.substr(key_end));
    if (answer.empty()) {
      errors.push_back(label + " line " + std::to_string(number) + ": expected \"KEY ANSWER\": " + std::string(line));
      continue;
    }
    answers.fAnswers[Unquoted(line.substr(0, key_end))].push_back(Unquoted(answer));
  }
  return answers;
}

std::optional<std::string> TScriptAnswers::Take(const std::string& key) {
  const auto it = fAnswers.find(key);
  if (it == fAnswers.end() || it->second.empty()) return std::nullopt;
  std::string answer = std::move(it->second.front());
  it->second.pop_front();
  return answer;
}

bool TScriptAnswers::Has(const std::string& key) const {
  const auto it = fAnswers.find(key);
  return it != fAnswers.end() && !it->second.empty();
}

}  // namespace qm::platform
