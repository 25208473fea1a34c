// Expansion of %variables% from the library's variables, the environment,
// the clock and the current folder.
#include "crashreport/capture/utils_variables.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Replaces %NAME% in a single left-to-right scan: ExpandVariables cuts out each name and
// GetEnvironmentValue looks it up in the library's map, then the process environment, then the
// built-in names. The map is the only shared state; its mutex is held for each access, and names
// are upper-cased both when stored and when looked up, which makes them case-insensitive.
struct TLibraryVariables {
  std::mutex lock;
  std::map<std::string, std::string> values;  // keyed by the upper-cased name
};

TLibraryVariables& LibraryVariables() {
  // Constructed on the first call, which C++ makes thread-safe, so use during static
  // initialization works too.
  static TLibraryVariables variables;
  return variables;
}

bool FindLibraryVariable(std::string_view name, std::string& value) {
  TLibraryVariables& variables = LibraryVariables();
  std::lock_guard guard(variables.lock);
  const auto found = variables.values.find(UpperCaseAscii(name));
  if (found == variables.values.end()) return false;
  // Copied while the lock is held, because another thread may erase or replace the entry once it
  // is released.
  value = found->second;
  return true;
}

std::string FormattedNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char buffer[128];
  if (localtime_r(&now, &local) == nullptr) return {};
  // strftime returns 0 when the text does not fit and leaves the buffer unspecified; building the
  // string from n then gives an empty text.
  const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

bool IsNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

std::string CurrentFolder() {
  // With a null buffer and size 0, getcwd allocates the memory itself, so it must be released with
  // free.
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string result(folder);
  std::free(folder);
  return result;
}

void SetLibraryVariable(std::string_view name, std::string_view value) {
  TLibraryVariables& variables = LibraryVariables();
  std::lock_guard guard(variables.lock);
  if (value.empty()) variables.values.erase(UpperCaseAscii(name));
  else variables.values[UpperCaseAscii(name)] = std::string(value);
}

std::string GetEnvironmentValue(std::string_view name) {
  std::string value;
  if (name.empty()) return value;
  if (FindLibraryVariable(name, value)) return value;
  // The temporary string supplies the terminating zero that a string_view may lack. A variable
  // defined as empty still ends the search, so the built-in names cannot replace it.
  if (const char* defined = std::getenv(std::string(name).c_str()); defined != nullptr)
    return defined;
  if (SameTextAscii(name, "date")) return FormattedNow("%x");
  if (SameTextAscii(name, "time")) return FormattedNow("%X");
  if (SameTextAscii(name, "cd")) return CurrentFolder();
  return value;
}

std::string ExpandVariables(std::string_view text) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      result += text[i++];
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    if (end < text.size() && text[end] == '%') {
      result += GetEnvironmentValue(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // The character that stopped the name is not "%", so it can be copied along without missing
      // a variable: in "a%b c%" this step copies "%b " and the scan resumes at "c".
      const size_t resume = end < text.size() ? end + 1 : end;
      result.append(text, i, resume - i);
      i = resume;
    }
  }
  return result;
}

}  // namespace qm::crashreport
