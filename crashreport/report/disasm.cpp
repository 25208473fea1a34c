// The disassembler's entry point: each call decodes one instruction with a
// fresh decoder, so that nothing but the callbacks survives between calls.
#include "crashreport/report/disasm.h"

#include "crashreport/report/disasm_decoder.h"

namespace qm::crashreport {

std::string TDisAsm::GetInstruction(const TCodeWindow& Code, int32_t& Size) const {
  return TDisAsmDecoder(*this, Code).Decode(Size);
}

}  // namespace qm::crashreport
