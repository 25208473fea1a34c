// Names and strings for the operands of the assembler section.
#include "crashreport/report/asmsection_sources.h"

#include <charconv>

namespace qm::crashreport {

namespace {

// Turns operands of disassembled code into readable text. The name callback looks up a procedure
// and falls back to an object's class name, while the string callback appends the characters an
// immediate points at. Both get their sources through Param and leave Result alone when they have
// nothing to offer.
constexpr size_t kMaximumStringLength = 32;

std::string WithoutExtension(const std::string& UnitName) {
  const size_t dot = UnitName.rfind('.');
  const size_t slash = UnitName.find_last_of("/\\");
  // A dot before the last slash belongs to a folder, so "src.d/main" stays whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return UnitName;
  return UnitName.substr(0, dot);
}

// The value of a "$" hexadecimal text; false for any other text.
bool ParseHexValue(const std::string& Text, uintptr_t& Value) {
  if (Text.size() < 2 || Text[0] != '$') return false;
  const char* const end = Text.data() + Text.size();
  const auto [stop, error] = std::from_chars(Text.data() + 1, end, Value, 16);
  // The digits must reach the end of the text: "$12G" is refused, as is a value too large for
  // uintptr_t.
  return error == std::errc() && stop == end;
}

}  // namespace

bool LookupProcedure(const TAsmSectionSources& Sources, uintptr_t Address, TCrashDebugInfo& Row) {
  Row = TCrashDebugInfo{};
  if (!Sources.LookupWithOtherDebugData || !Sources.LookupWithOtherDebugData(Address, Row))
    return false;
  // A row with less detail than a procedure is refused although Row is already filled, so callers
  // must go by the return value.
  switch (Row.DebugDetail) {
    case TCrashDebugDetail::ddProcedure:
    case TCrashDebugDetail::ddUnitAndProcedure:
    case TCrashDebugDetail::ddSourceCode:
      return true;
    default:
      return false;
  }
}

std::string JoinedName(const TCrashDebugInfo& Row) {
  std::string name;
  for (const std::string& part : {WithoutExtension(Row.UnitName), Row.ClassName, Row.ProcedureName}) {
    if (part.empty()) continue;
    if (!name.empty()) name += '.';
    name += part;
  }
  return name;
}

void DisAsmNameCallback(void* Param, const uint8_t*, uintptr_t Target, std::string& Result) {
  const auto& sources = *static_cast<const TAsmSectionSources*>(Param);
  std::string text;
  TCrashDebugInfo row;
  // The procedure is looked up at the destination of a jump stub, but the class name below is
  // asked for Target itself.
  if (LookupProcedure(sources, sources.Memory.SkipJumpStub(Target), row)) {
    text = JoinedName(row);
    if (row.ProcOffsetLine > 1) text += " (Line=" + std::to_string(row.Line) + ")";
  } else {
    text = sources.Memory.ObjectClassName(Target);
  }
  if (!text.empty()) Result = text;
}

void DisAsmStringCallback(void* Param, const uint8_t*, int32_t OperandSize, bool Sigend,
                          std::string& Result) {
  uintptr_t address = 0;
  // Result arrives holding the operand's own text, such as "$00401000", and the address is parsed
  // back out of it.
  if (OperandSize != 4 || Sigend || !ParseHexValue(Result, address)) return;
  const auto& sources = *static_cast<const TAsmSectionSources*>(Param);
  std::string text;
  bool terminated = false;
  for (size_t i = 0; i < kMaximumStringLength; ++i) {
    uint8_t byte = 0;
    // Reading single bytes keeps the characters that stand before an unreadable address.
    if (!sources.Memory.Read(address + i, &byte, 1)) break;
    if (byte == 0) {
      terminated = true;
      break;
    }
    // Control characters would break the listing line, so they become dots; bytes from 0x80 up
    // pass unchanged.
    text += byte < 0x20 ? '.' : static_cast<char>(byte);
  }
  // The dots mean that no zero was seen within the limit, so a text of exactly 32 characters gets
  // them too.
  Result += "  ; '" + text + "'" + (terminated ? "" : "...");
}

}  // namespace qm::crashreport
