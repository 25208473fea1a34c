// The assembler section of a crash report: the instructions around the
// exception address (up to ten before it, the one that raised the
// exception marked "<-- EXCEPTION", up to ten after it), with comment
// blocks that name the procedure and source line each stretch of code
// belongs to, and names and strings in place of bare operands.
#pragma once

#include <cstdint>
#include <string>

#include "crashreport/report/asmsection_sources.h"

namespace qm::crashreport {

// Fills Text with the listing, each line ending in CR LF, and Header with
// HeaderText (the customized text mtDialog_AsmHeader, its variables
// expanded), ":", CR LF and a rule of "-" as wide as the widest line. Both
// stay empty when the 4 bytes at ExceptionAddress cannot be read.
void BuildAssemblerSection(uintptr_t ExceptionAddress, const std::string& HeaderText,
                           const TAsmSectionSources& Sources, std::string& Text,
                           std::string& Header);

}  // namespace qm::crashreport
