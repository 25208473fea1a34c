// Building the assembler section: the window of code, the listing with its
// procedure comments, the cut to the exception's procedure, and one column
// for every trailing comment.
#include "crashreport/report/asmsection.h"

#include <algorithm>
#include <vector>

#include "crashreport/capture/utils_text.h"
#include "crashreport/report/asmsection_code.h"
#include "crashreport/report/disasm.h"
#include "crashreport/report/disasm_hex.h"

namespace qm::crashreport {

namespace {

constexpr uintptr_t kWindowBytes = 70;
constexpr int32_t kLinesBefore = 10;
constexpr int32_t kLinesAfter = 10;
const char* const kExceptionMark = "<-- EXCEPTION";
const char* const kLineBreak = "\r\n";

// The return instructions end the listing after the exception line. (Not
// the moves, enter and leave between them in the opcode map: they stand
// inside procedures.)
bool IsReturnOpcode(uint8_t Opcode) {
  return Opcode == 0xC2 || Opcode == 0xC3 || Opcode == 0xCA || Opcode == 0xCB;
}

// The address range [First, Last] of the listing's bytes: 70 bytes on each
// side of the exception address, narrowed to readable ends.
void FindWindow(const TProcessMemory& Memory, uintptr_t ExceptionAddress, uintptr_t& First,
                uintptr_t& Last) {
  First = ExceptionAddress >= kWindowBytes ? ExceptionAddress - kWindowBytes : 0;
  while (First < ExceptionAddress && !Memory.IsReadable(First, 1)) ++First;
  Last = ExceptionAddress + kWindowBytes;
  while (Last > ExceptionAddress && !Memory.IsReadable(Last, 1)) --Last;
}

// The listing while it is built: its lines, the procedure and line of the
// previous annotation, and where the exception's procedure block begins.
class TListing {
 public:
  explicit TListing(const TAsmSectionSources& Sources) : fSources(Sources) {}

  void AddInstruction(uintptr_t Address, std::string Line, uintptr_t ExceptionAddress) {
    const bool isException = Address == ExceptionAddress;
    std::string annotation = Annotation(Address, Address <= ExceptionAddress);
    if (!annotation.empty()) {
      if (!fLines.empty()) fLines.push_back(";");
      fLines.push_back("; " + annotation);
      fLines.push_back("; " + std::string(annotation.size(), '-'));
    }
    const size_t comment = Line.find(';');
    fWidestCode = std::max(fWidestCode, Trim(Line.substr(0, comment)).size());
    if (isException) Line += std::string("  ; ") + kExceptionMark;
    fLines.push_back(std::move(Line));
  }

  // Cuts the lines before the exception's procedure block and aligns the
  // comments; the finished lines.
  std::vector<std::string> Finish() {
    fLines.erase(fLines.begin(), fLines.begin() + static_cast<ptrdiff_t>(fCut));
    if (!fLines.empty() && fLines.front() == ";") fLines.erase(fLines.begin());
    const size_t width = fWidestCode + 2;
    for (std::string& line : fLines) {
      const size_t comment = line.find(';');
      if (comment != std::string::npos && comment > 0 && comment < width)
        line = PadRightTo(line.substr(0, comment), width) + line.substr(comment);
    }
    return std::move(fLines);
  }

 private:
  std::string Annotation(uintptr_t Address, bool AtOrBeforeException) {
    TCrashDebugInfo row;
    if (!LookupProcedure(fSources, Address, row)) return {};
    std::string annotation;
    const std::string name = JoinedName(row) + " ";
    const std::string lineText =
        "Line=" + std::to_string(row.Line) + " - Offset=" + std::to_string(row.ProcOffsetLine);
    if (name != fPreviousName) {
      fPreviousName = name;
      annotation += name;
      if (AtOrBeforeException) fCut = fLines.size();
    }
    if (lineText != fPreviousLine) {
      fPreviousLine = lineText;
      annotation += annotation.empty() ? lineText : "(" + lineText + ")";
    }
    return annotation;
  }

  const TAsmSectionSources& fSources;
  std::vector<std::string> fLines;
  std::string fPreviousName;
  std::string fPreviousLine;
  size_t fCut = 0;
  size_t fWidestCode = 0;
};

}  // namespace

void BuildAssemblerSection(uintptr_t ExceptionAddress, const std::string& HeaderText,
                           const TAsmSectionSources& Sources, std::string& Text,
                           std::string& Header) {
  Text.clear();
  Header.clear();
  if (!Sources.Memory.IsReadable(ExceptionAddress, 4)) return;

  uintptr_t first = 0;
  uintptr_t last = 0;
  FindWindow(Sources.Memory, ExceptionAddress, first, last);
  const TCodeSnapshot code(Sources.Memory, first, last, Sources.LongMode);

  TDisAsm disasm;
  disasm.OnJumpInstr = DisAsmNameCallback;
  disasm.OnCallInstr = DisAsmNameCallback;
  disasm.OnAddressRef = DisAsmNameCallback;
  disasm.OnImmidiateData = DisAsmStringCallback;
  disasm.Param = const_cast<TAsmSectionSources*>(&Sources);

  TListing listing(Sources);
  int32_t linesAfter = 0;
  uintptr_t address = FindListingStart(code, first, ExceptionAddress, kLinesBefore);
  while (address <= last) {
    if (address > ExceptionAddress) ++linesAfter;
    const TCodeWindow window = code.Window(address);
    int32_t size = 0;
    std::string line = HexText(address, Sources.LongMode ? 16 : 8) + "  " + disasm.GetInstruction(window, size);
    if (size == 0) break;  // the code is not readable here
    listing.AddInstruction(address, std::move(line), ExceptionAddress);
    const bool returns = IsReturnOpcode(window.Bytes[0]);
    if (linesAfter >= kLinesAfter || (linesAfter > 0 && returns)) break;
    address += static_cast<uintptr_t>(size);
  }

  size_t ruleWidth = HeaderText.size() + 1;
  for (const std::string& line : listing.Finish()) {
    ruleWidth = std::max(ruleWidth, line.size());
    Text += line + kLineBreak;
  }
  Header = HeaderText + ":" + kLineBreak + std::string(ruleWidth, '-');
}

}  // namespace qm::crashreport
