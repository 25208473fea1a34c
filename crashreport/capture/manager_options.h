// The options of the module the library runs in, as the program and the
// handling layer reach them. The program calls CurrentCrashLogOptions() at
// start-up and again when its output folder is known, to set OutputPath;
// it gets the live object that later reports read.
#pragma once

#include <stdexcept>

namespace qm::crashreport {

class TCrashModuleOptionsEx;

// The library used in a module where it was not started.
class ECrashLogAssertion : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// The options object of this library's module (its entry in
// RegisteredModules, registered on first use). Throws ECrashLogAssertion
// when the library is not started in this module.
TCrashModuleOptionsEx& CurrentCrashLogOptions();

// Whether this module's options exist and are Active; never throws.
bool CurrentModuleOptionsActive();

}  // namespace qm::crashreport
