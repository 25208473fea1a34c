// Options objects for the options tests: the module this test program is,
// and a subclass that counts how often the options publish themselves.
#pragma once

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport::testing {

inline std::string OwnModuleName() { return ExtractFileName(ApplicationFileName()); }

class TCountingOptions : public TCrashModuleOptions {
public:
  using TCrashModuleOptions::TCrashModuleOptions;
  void StoreSharedData() override { ++fPublished; }
  int fPublished = 0;
};

}  // namespace qm::crashreport::testing
