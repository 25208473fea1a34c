// The CPU section (see report_cpu.h).
#include "crashreport/report/report_cpu.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {
namespace {

// Lays out the CPU section as text in two columns whose widths all derive from the digit count of
// the layout. BuildCPUSectionText writes the register pairs, then the captions and rules, and
// appends the rows of MemoryDumpText. The captions, the rules and the rows must agree on the same
// widths and gap, so a change to the row format has to be repeated in the width functions.
constexpr int kDumpLines = 16;
constexpr int kBytesPerLine = 16;

// The digit count is a minimum: a larger value is written in full and would push its column out of
// line.
std::string Hex(uint64_t value, int digits) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%0*llX", digits, static_cast<unsigned long long>(value));
  return buffer;
}

// The stack column: "address: word".
int StackColumnWidth(const TCpuTextLayout& layout) { return 2 * layout.Digits + 2; }
// The memory column: "address: " 16 bytes, a blank, 16 characters.
int MemoryColumnWidth(const TCpuTextLayout& layout) {
  // Each byte takes two digits and a blank, so 8 digits give 8 + 2 + 48 + 1 + 16 = 75, and 16
  // digits give 83.
  return layout.Digits + 2 + 3 * kBytesPerLine + 1 + kBytesPerLine;
}
constexpr const char* kColumnGap = "   ";

// Control bytes such as CR and LF become dots, so a dumped byte cannot break its line.
char Printable(uint8_t byte) { return byte >= 32 && byte <= 126 ? char(byte) : '.'; }

}  // namespace

std::optional<TRegisterValues> RegisterValuesOf(const TCpuContext* Context) {
  // The whole mask must be present; a context with just part of it counts as unknown, as its other
  // fields may hold nothing useful.
  if (Context == nullptr || (Context->ContextFlags & kContextControlAndInteger) != kContextControlAndInteger)
    return std::nullopt;
  const TCpuContext& c = *Context;
  // This order must match RegisterNames, because the section pairs names and values by index
  // alone.
  return TRegisterValues{c.Rax, c.Rdi, c.Rbx, c.Rsi, c.Rcx, c.Rsp, c.Rdx, c.Rip};
}

std::string RegisterText(std::optional<uint64_t> Value, const TCpuTextLayout& Layout) {
  // Needs a layout of at least 4 digits; with 8, four blanks follow the question marks.
  if (!Value) return "????" + std::string(std::size_t(Layout.Digits - 4), ' ');
  return Hex(*Value, Layout.Digits);
}

std::string StackCaptionText(const TCrashModuleOptions& Options, const TCpuTextLayout& Layout) {
  // Caption and padding fill 2 * 8 + 2 + 3 = 21 characters for 8 digits, where the memory column
  // begins.
  return PadRightTo(Options.GetExpandedCustomizedText(TMessageType::mtCPU_Stack) + ":",
                    std::size_t(StackColumnWidth(Layout)) + std::strlen(kColumnGap));
}

std::string MemoryDumpText(uintptr_t StackPoint, uintptr_t ExceptionAddress, const TCpuTextLayout& Layout) {
  // Two digits make a byte, so 16 digits mean 8-byte words and 128 bytes of stack for the 16
  // lines.
  const std::size_t wordSize = std::size_t(Layout.Digits / 2);
  const std::size_t stackBytes = wordSize * kDumpLines, codeBytes = std::size_t(kBytesPerLine) * kDumpLines;
  const auto* stack = reinterpret_cast<const void*>(StackPoint);
  const auto* code = reinterpret_cast<const void*>(ExceptionAddress);
  if (!IsReadableBlock(stack, stackBytes) || !IsReadableBlock(code, codeBytes)) return {};
  std::vector<uint8_t> stackCopy(stackBytes), codeCopy(codeBytes);
  // The bytes are copied through SafeRead even after the check, since another thread may unmap the
  // memory in between. Formatting then works on the copies.
  if (!SafeRead(stack, stackCopy.data(), stackBytes) || !SafeRead(code, codeCopy.data(), codeBytes)) return {};
  std::string dump;
  for (int line = 0; line < kDumpLines; ++line) {
    // Cleared on each line because a 4-byte word fills just half of it.
    uint64_t word = 0;
    std::memcpy(&word, stackCopy.data() + wordSize * std::size_t(line), wordSize);
    dump += Hex(StackPoint + wordSize * std::size_t(line), Layout.Digits) + ": " + Hex(word, Layout.Digits) +
            kColumnGap + Hex(ExceptionAddress + std::size_t(kBytesPerLine * line), Layout.Digits) + ": ";
    const uint8_t* bytes = codeCopy.data() + std::size_t(kBytesPerLine * line);
    for (int i = 0; i < kBytesPerLine; ++i) dump += Hex(bytes[i], 2) + " ";
    dump += ' ';
    for (int i = 0; i < kBytesPerLine; ++i) dump += Printable(bytes[i]);
    dump += "\r\n";
  }
  return dump;
}

std::string BuildCPUSectionText(const TCrashModuleOptions& Options, const std::optional<TRegisterValues>& Registers,
                           uintptr_t StackPoint, uintptr_t ExceptionAddress, const TCpuTextLayout& Layout) {
  using M = TMessageType;
  auto reg = [&](int index) {
    return std::string(Layout.RegisterNames[std::size_t(index)]) + ": " +
           RegisterText(Registers ? std::optional<uint64_t>((*Registers)[std::size_t(index)]) : std::nullopt, Layout);
  };
  // The rule spans one register pair: two names with ": " take 10, the gap 3, and the values twice
  // the digits, so 29 for 8 digits.
  std::string text = Options.GetExpandedCustomizedText(M::mtCPU_Registers) + ":\r\n" +
                     std::string(std::size_t(2 * Layout.Digits + 13), '-') + "\r\n";
  for (int pair = 0; pair < 4; ++pair) text += reg(2 * pair) + kColumnGap + reg(2 * pair + 1) + "\r\n";
  text += "\r\n" + StackCaptionText(Options, Layout) + Options.GetExpandedCustomizedText(M::mtCPU_MemoryDump) +
          ":\r\n" + std::string(std::size_t(StackColumnWidth(Layout)), '-') + kColumnGap +
          std::string(std::size_t(MemoryColumnWidth(Layout)), '-') + "\r\n";
  // When the memory cannot be read, the section ends after the captions and rules.
  return text + MemoryDumpText(StackPoint, ExceptionAddress, Layout);
}

}  // namespace qm::crashreport
