// The library's own units (see debuginfo_libraryunits.h).
#include "crashreport/capture/debuginfo_libraryunits.h"

#include <strings.h>

#include <algorithm>
#include <atomic>

#include "crashreport/capture/safety_internalerror.h"

namespace qm::crashreport {
namespace {

// The build writes the library's source files here, found in its folders
// each time it runs, so the list follows the files as they come and go.
constexpr const char* kLibrarySourceFiles[] = {
#include "crashreport/capture/library_source_files.inc"
};

// Read by the thread that handles a report while start-up or the leak
// report may build it again.
std::atomic<std::shared_ptr<const TLibraryUnitNames>> gLibraryUnitNames;

bool LessWithoutCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

bool EqualWithoutCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsFolderSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

void BuildLibraryUnitNames() {
  auto names = std::make_shared<TLibraryUnitNames>(std::begin(kLibrarySourceFiles), std::end(kLibrarySourceFiles));
  std::sort(names->begin(), names->end(), LessWithoutCase);
  names->erase(std::unique(names->begin(), names->end(),
                           [](const std::string& a, const std::string& b) { return EqualWithoutCase(a, b); }),
               names->end());
  gLibraryUnitNames = std::move(names);
}

void FreeLibraryUnitNames() { gLibraryUnitNames.store({}); }

std::shared_ptr<const TLibraryUnitNames> LibraryUnitNames() { return gLibraryUnitNames.load(); }

bool TCLLibraryUnitFilter::Hides(std::string_view unitName) const {
  if (ShowLibraryUnits || LibraryUnitNames == nullptr) return false;
  return std::any_of(LibraryUnitNames->begin(), LibraryUnitNames->end(), [unitName](const std::string& name) {
    if (unitName.size() < name.size() || !EqualWithoutCase(unitName.substr(unitName.size() - name.size()), name))
      return false;
    return unitName.size() == name.size() || IsFolderSeparator(unitName[unitName.size() - name.size() - 1]);
  });
}

TCLLibraryUnitFilter CurrentLibraryUnitFilter() { return {LibraryUnitNames(), ShowLibraryUnits()}; }

}  // namespace qm::crashreport
