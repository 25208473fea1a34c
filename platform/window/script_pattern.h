// The pattern of a script's "expect" line: a regular expression matched by
// PCRE2, which keeps its backtracking state on the heap, refuses a pattern
// nested deeper than it can compile, and gives up on a match that costs too
// much, so that no pattern a person writes can overflow the stack or hang
// the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qm::platform {

class TScriptPattern {
public:
  enum class TSearch : uint8_t { Found, NotFound, TooCostly };

  // Empty pattern, with why set, when text is no regular expression (or is
  // nested too deeply).
  static std::unique_ptr<TScriptPattern> Compile(std::string_view text, std::string& why);
  ~TScriptPattern();
  TScriptPattern(const TScriptPattern&) = delete;
  TScriptPattern& operator=(const TScriptPattern&) = delete;

  // Whether the pattern matches somewhere in subject.
  TSearch Search(std::string_view subject) const;

private:
  explicit TScriptPattern(void* code) : fCode(code) {}
  void* fCode;  // the compiled pattern
};

}  // namespace qm::platform
