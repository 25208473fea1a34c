// Locating the sections of one stored report for its XML form. The header
// sections come first; the first table (the call stack) starts at the
// first rule line followed by a table row ("-\r\n|"), and the modules,
// processes, assembler and CPU sections follow it in that order. Reports
// written before version 6.0 have no processes or assembler sections.
//
// A section that cannot be found gives an empty text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::crashreport {

// The version in the report's stamp line ("CrashLog 6.1.03" gives "6.1.03").
std::string ReportVersion(std::string_view report);
// Versions compared by their numbers, so that "10.0" is not older than "5.0".
bool IsVersionOlderThan(std::string_view version, std::string_view reference);

enum class TSectionMarkMode {
  smTitle,  // a section title followed by its rule: ":\r\n-"
  smBlock,  // the start of the block after an empty line
};

// From the first table's rule, the count-th later mark: in title mode the
// position of the rule's first "-", in block mode the start of the block.
// npos when there are not that many.
std::size_t FindSectionMark(std::string_view report, int count, TSectionMarkMode mode);

std::string GeneralSectionText(std::string_view report);
std::string CallStackSectionText(std::string_view report);
std::string ModulesSectionText(std::string_view report);
std::string ProcessesSectionText(std::string_view report);
std::string AssemblerSectionText(std::string_view report);
std::string CPUSectionText(std::string_view report);
// The "how to reproduce" text of reports older than 5.0.
std::string ReproduceSectionText(std::string_view report);

}  // namespace qm::crashreport
