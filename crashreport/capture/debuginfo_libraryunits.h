// The crash-report library's own source files (LibraryUnitNames). A stack
// row inside the library tells the program's developer nothing, so the
// location lookup shows it at module level, unless the library is reporting
// an error of its own (ShowLibraryUnits).
//
// The program's debug data names a unit by the path of its source file, and
// that path begins wherever the program was built. The list holds each
// file's path below the source folder ("crashreport/capture/stack_rows.cpp"),
// which ends the full path whatever its beginning; a bare file name would
// also hide files of other folders that share it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crashreport {

// Sorted without regard to case, without duplicates.
using TLibraryUnitNames = std::vector<std::string>;

// Makes the list of the library's source files, as the build found them.
// Library start-up and the leak report's start call it.
void BuildLibraryUnitNames();
void FreeLibraryUnitNames();
// The list as it stands; null while none is built.
std::shared_ptr<const TLibraryUnitNames> LibraryUnitNames();

struct TCLLibraryUnitFilter {
  std::shared_ptr<const TLibraryUnitNames> LibraryUnitNames;
  bool ShowLibraryUnits = false;
  // Whether a row in the unit (named as debug data names it) is shown at
  // module level: the unit is a listed name, or a path that ends in one
  // after a folder separator; case does not count.
  bool Hides(std::string_view unitName) const;
};

// The list and ShowLibraryUnits as they stand now.
TCLLibraryUnitFilter CurrentLibraryUnitFilter();

}  // namespace qm::crashreport
