// The debug data of this system's own modules: the DWARF line tables and
// ELF symbol tables of the executable and its shared objects, read through
// libbacktrace. It is the source that answers for the program itself;
// the map, TD32 and JDBG sources serve modules built by other tool chains.
//
// The reader is linked in only when the build links libbacktrace; without
// it this source is simply never valid.
#pragma once

#include <string>

#include "crashreport/capture/debuginfo_source.h"

namespace qm::crashreport {

class TCLDebugInfoElf final : public TCLDebugInfoSource {
public:
  // Valid for a loaded ELF module when the reader is linked.
  bool OpenDebugData() override;
  bool ValidData() const override { return fOpened; }
  // Addresses are absolute here: the reader knows every loaded object.
  bool GetLocationInfo(uintptr_t Addr, TCLLocationInfo& Info) const override;

private:
  using TCLDebugInfoSource::TCLDebugInfoSource;
  template <typename TSource>
  friend std::unique_ptr<TSource> CreateDebugInfoSource(TModuleHandle, const TCLModuleImages&);
  bool fOpened = false;
};

// A demangled C++ name in the dotted form of procedure names: the function
// and the scope just above it ("ns::TThing::Run(int) const" -> "TThing.Run").
std::string DottedProcedureName(const std::string& demangled);

}  // namespace qm::crashreport
