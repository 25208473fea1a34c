// The TD32 location queries (see td32_scanner.h).
#include "crashreport/capture/td32_scanner.h"

#include <algorithm>
#include <cctype>

namespace qm::crashreport {
namespace {

// Answers what lies at a code address by combining the parser's Find methods with its name table.
// Each query searches afresh and keeps no state; a miss gives an empty string or 0. Procedure
// names also pass through a shortening step that needs the module name found for the same address.
std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string ShortenTD32ProcName(const std::string& moduleName, std::string name) {
  if (name.empty() || name[0] != '@') return name;
  name.erase(0, 1);
  std::size_t dollar = name.find('$');
  if (dollar != std::string::npos) {
    // For "@Unit@TClass@$bctr$qqrv" the cut also takes the "@" before the first "$", leaving
    // "Unit@TClass" and finally "TClass".
    if (dollar > 0 && name[dollar - 1] == '@') --dollar;
    name.resize(dollar);
  }
  std::replace(name.begin(), name.end(), '@', '.');
  // A doubled "@" has become ".." by now; its second half belongs to the name, so "Unit..Proc"
  // turns into "Unit.@Proc".
  ReplaceAll(name, "..", ".@");
  if (LowerCase(name).starts_with(LowerCase(moduleName)))
    name.erase(0, std::min(name.size(), moduleName.size() + 1));
  return name;
}

std::string TCLTD32InfoScanner::ModuleNameFromAddr(uint32_t AAddr) const {
  const TCLModuleInfo* module = nullptr;
  return FindModule(AAddr, module) ? Names(module->NameIndex()) : std::string();
}

std::string TCLTD32InfoScanner::ProcNameFromAddr(uint32_t AAddr, uint32_t& Offset) const {
  const TCLProcSymbolInfo* proc = nullptr;
  if (!FindProc(AAddr, proc)) {
    Offset = 0;
    return {};
  }
  Offset = AAddr - proc->Offset();
  return ShortenTD32ProcName(ModuleNameFromAddr(AAddr), Names(proc->NameIndex()));
}

int32_t TCLTD32InfoScanner::LineNumberFromAddr(uint32_t AAddr, uint32_t& Offset) const {
  const TCLSourceModuleInfo* source = nullptr;
  const TCLLineInfo* line = nullptr;
  // The order matters: source is set only when the first search succeeds. A source range can hold
  // the address and still have no line for it.
  if (!FindSourceModule(AAddr, source) || !source->FindLine(AAddr, line)) {
    Offset = 0;
    return 0;
  }
  Offset = AAddr - line->Offset;
  return int32_t(line->LineNo);
}

std::string TCLTD32InfoScanner::SourceNameFromAddr(uint32_t AAddr) const {
  const TCLSourceModuleInfo* source = nullptr;
  return FindSourceModule(AAddr, source) ? Names(source->NameIndex()) : std::string();
}

}  // namespace qm::crashreport
