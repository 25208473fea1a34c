// Compiling and searching an "expect" pattern with PCRE2.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/window/script_pattern.h"

#include <pcre2.h>

namespace qm::platform {

namespace {

// Steps of backtracking and heap a search may take before it gives up: far
// past what a pattern of a script needs on a transcript.
constexpr uint32_t kMatchSteps = 10'000'000;
// PCRE2 takes the heap limit in kibibytes, so 64 * 1024 stands for 64 MiB.
constexpr uint32_t kHeapKibibytes = 64 * 1024;

pcre2_code* Code(void* code) { return static_cast<pcre2_code*>(code); }

std::string ErrorText(int code) {
  PCRE2_UCHAR text[256];
  // A negative return means PCRE2 has no text for the code or the buffer is too small; the bare
  // number is reported then.
  return pcre2_get_error_message(code, text, sizeof text) < 0 ? "error " + std::to_string(code)
                                                               : std::string(reinterpret_cast<char*>(text));
}

}  // namespace

std::unique_ptr<TScriptPattern> TScriptPattern::Compile(std::string_view text, std::string& why) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // PCRE2_MATCH_INVALID_UTF lets a transcript holding malformed UTF-8 still be searched. Without
  // it pcre2_match would return a UTF error, which Search would report as TooCostly.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
  if (code == nullptr) {
    // PCRE2 counts the offset from 0, so an error at offset 4 is reported as character 5.
    why = ErrorText(error) + " at character " + std::to_string(offset + 1);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique. From here the object owns the
  // compiled code and its destructor frees it.
  return std::unique_ptr<TScriptPattern>(new TScriptPattern(code));
}

TScriptPattern::~TScriptPattern() { pcre2_code_free(Code(fCode)); }

TScriptPattern::TSearch TScriptPattern::Search(std::string_view subject) const {
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(context, kMatchSteps);
  pcre2_set_heap_limit(context, kHeapKibibytes);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(Code(fCode), nullptr);
  const int result = pcre2_match(Code(fCode), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                                 data, context);
  pcre2_match_data_free(data);
  pcre2_match_context_free(context);
  if (result >= 0) return TSearch::Found;
  // Every negative result but "no match" lands here, above all the step and heap limits set on the
  // context.
  return result == PCRE2_ERROR_NOMATCH ? TSearch::NotFound : TSearch::TooCostly;
}

}  // namespace qm::platform
