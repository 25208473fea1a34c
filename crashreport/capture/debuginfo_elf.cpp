// The ELF and DWARF source through libbacktrace (see debuginfo_elf.h), which
// comes with the compiler.
#include "crashreport/capture/debuginfo_elf.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

void IgnoreError(void*, const char*, int) {}

// One reader state for the whole process; it covers every loaded object,
// is safe between threads, and is never freed (the reader cannot free it).
backtrace_state* ProcessState() {
  static backtrace_state* state = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    state = backtrace_create_state(nullptr, 1, IgnoreError, nullptr);
  });
  return state;
}

struct TLineAnswer {
  bool answered = false;
  std::string fileName;
  int line = 0;
  std::string function;
};

// The reader reports inlined calls innermost first; the innermost one is
// the code at the address.
int TakeFirstLine(void* data, uintptr_t, const char* fileName, int line, const char* function) {
  auto* answer = static_cast<TLineAnswer*>(data);
  if (answer->answered) return 0;
  answer->answered = fileName != nullptr || function != nullptr;
  if (fileName != nullptr) answer->fileName = fileName;
  answer->line = line;
  if (function != nullptr) answer->function = function;
  return 0;
}

struct TSymbolAnswer {
  std::string name;
  uintptr_t start = 0;
};

void TakeSymbol(void* data, uintptr_t, const char* name, uintptr_t start, uintptr_t) {
  auto* answer = static_cast<TSymbolAnswer*>(data);
  if (name != nullptr) answer->name = name;
  answer->start = start;
}

TLineAnswer LineAt(uintptr_t address) {
  TLineAnswer answer;
  backtrace_pcinfo(ProcessState(), address, TakeFirstLine, IgnoreError, &answer);
  return answer;
}

std::string Demangled(const std::string& name) {
  int status = -1;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                  &std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

// The position after an operator's name ("operator<", "operator()",
// "operator new"), whose punctuation is neither nesting nor parameters;
// `at` itself when no operator's name begins there.
std::size_t PastOperatorToken(const std::string& name, std::size_t at) {
  static constexpr std::string_view kOperator = "operator";
  if (name.compare(at, kOperator.size(), kOperator) != 0) return at;
  std::size_t i = at + kOperator.size();
  if (name.compare(i, 2, "()") == 0) return i + 2;
  if (i < name.size() && name[i] == ' ') {  // "operator new", "operator delete[]"
    ++i;
    while (i < name.size() && name[i] != '(' && name[i] != ' ') ++i;
    return i;
  }
  while (i < name.size() && std::string_view("<>=!+-*/%^&|~[],").find(name[i]) != std::string_view::npos) ++i;
  return i;
}

// Splits at "::" outside template arguments and parentheses.
std::vector<std::string> ScopeParts(const std::string& name) {
  std::vector<std::string> parts(1);
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::size_t pastOperator = PastOperatorToken(name, i);
    if (pastOperator != i) {
      parts.back() += name.substr(i, pastOperator - i);
      i = pastOperator - 1;
      continue;
    }
    const char c = name[i];
    if (c == '<' || c == '(' || c == '{') ++depth;
    if ((c == '>' || c == ')' || c == '}') && depth > 0) --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      parts.emplace_back();
      ++i;
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

}  // namespace

std::string DottedProcedureName(const std::string& demangled) {
  std::string name = demangled;
  // The parameter list is the last top-level group in parentheses.
  std::size_t parameters = std::string::npos;
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    i = PastOperatorToken(name, i);
    if (i >= name.size()) break;
    const char c = name[i];
    if (c == '<' || c == '{') ++depth;
    if ((c == '>' || c == '}') && depth > 0) --depth;
    if (c != '(') continue;
    if (depth == 0) parameters = i;
    for (int open = 1; open > 0 && i + 1 < name.size(); ++i)
      open += name[i + 1] == '(' ? 1 : name[i + 1] == ')' ? -1 : 0;
  }
  if (parameters != std::string::npos) name.resize(parameters);
  // A function template's name begins with its return type and a blank.
  depth = 0;
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    i = PastOperatorToken(name, i);
    if (i >= name.size()) break;
    const char c = name[i];
    if (c == '<' || c == '(' || c == '{') ++depth;
    if ((c == '>' || c == ')' || c == '}') && depth > 0) --depth;
    if (c == ' ' && depth == 0) nameStart = i + 1;
  }
  name.erase(0, nameStart);
  const std::vector<std::string> parts = ScopeParts(name);
  if (parts.size() < 2) return name;
  return parts[parts.size() - 2] + "." + parts.back();
}

bool TCLDebugInfoElf::OpenDebugData() {
  const std::span<const uint8_t> image = ModuleImage();
  static constexpr uint8_t kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
  const bool elfModule = image.size() >= 4 && std::equal(kElfMagic, kElfMagic + 4, image.begin());
  fOpened = elfModule && ProcessState() != nullptr;
  return fOpened;
}

bool TCLDebugInfoElf::GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const {
  if (!fOpened) return false;
  TSymbolAnswer symbol;
  backtrace_syminfo(ProcessState(), Addr, TakeSymbol, IgnoreError, &symbol);
  const TLineAnswer line = LineAt(Addr);
  const std::string function = !line.function.empty() ? line.function : symbol.name;
  if (function.empty()) return false;

  Info.Address = Addr;
  Info.SourceName = line.fileName;
  Info.UnitName = ExtractFileName(line.fileName.empty() ? FileName() : line.fileName);
  Info.ProcedureName = DottedProcedureName(Demangled(function));
  Info.LineNumber = line.line;
  Info.DebugInfo = this;
  Info.ProcOffsetLine = 0;
  if (symbol.start != 0 && symbol.start <= Addr && line.line != 0) {
    const TLineAnswer first = LineAt(symbol.start);
    if (first.line != 0 && first.line <= line.line) Info.ProcOffsetLine = line.line - first.line;
  }
  return true;
}

}  // namespace qm::crashreport
