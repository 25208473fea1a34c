// Location queries over parsed TD32 debug data: which module, procedure,
// line and source file hold a code offset.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/capture/td32_parser.h"

namespace qm::crashreport {

class TCLTD32InfoScanner final : public TCLTD32InfoParser {
public:
  using TCLTD32InfoParser::TCLTD32InfoParser;

  std::string ModuleNameFromAddr(uint32_t AAddr) const;
  // The procedure's name shortened by ShortenTD32ProcName; Offset := AAddr -
  // the procedure's start. Empty and 0 when no procedure holds AAddr.
  std::string ProcNameFromAddr(uint32_t AAddr, uint32_t& Offset) const;
  int32_t LineNumberFromAddr(uint32_t AAddr, uint32_t& Offset) const;
  std::string SourceNameFromAddr(uint32_t AAddr) const;
};

// A decorated name such as "@Unit@TClass@Method$qqrv" in module "Unit"
// becomes "TClass.Method"; names without the leading "@" stay as they are.
std::string ShortenTD32ProcName(const std::string& moduleName, std::string name);

}  // namespace qm::crashreport
