// The exception's type and message for a report (see
// report_exception_texts.h).
#include "crashreport/report/report_exception_texts.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// Turns a caught exception, or facts gathered elsewhere, into the type name and message a report
// prints. ExceptionFactsOf rethrows the pointer to learn the object's type, and the two text
// functions choose wording from the resulting flags. A name that cannot be demangled is kept in
// its raw form.
std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// A write to 0 from 401000 in lib.so reads "Access violation at address 00401000 in module
// 'lib.so'. Write of address 00000000"; the caller adds the last stop.
std::string AccessViolationMessage(const TAccessViolationFacts& fault) {
  const std::string access = fault.Write ? "Write" : "Read";
  std::string text = "Access violation at address " + AddressText(fault.FaultingAddress);
  if (!fault.ModuleFileName.empty()) text += " in module '" + ExtractFileName(fault.ModuleFileName) + "'";
  return text + ". " + access + " of address " + AddressText(fault.TargetAddress);
}

}  // namespace

std::string AddressText(uintptr_t address) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%08llX", static_cast<unsigned long long>(address));
  return buffer;
}

TExceptionFacts ExceptionFactsOf(const std::exception_ptr& exception) {
  TExceptionFacts facts;
  // Must come before the rethrow, which is undefined for an empty pointer.
  if (!exception) {
    facts.IsValidObject = false;
    return facts;
  }
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& thrown) {
    // Caught by reference, so typeid sees the derived type and not std::exception.
    facts.ClassName = Demangled(typeid(thrown).name());
    facts.Message = thrown.what();
  } catch (...) {
    facts.IsException = false;
    // The runtime knows the current type just while the handler is active, and may return null for
    // a foreign exception; the name then stays empty.
    if (const std::type_info* type = abi::__cxa_current_exception_type()) facts.ClassName = Demangled(type->name());
  }
  return facts;
}

std::string ExceptionMessageText(const TExceptionFacts& exception) {
  if (!exception.IsValidObject || !exception.IsException) return "Unknown error message.";
  // The rebuilt text takes precedence over a stored Message.
  std::string text = exception.AccessViolation ? AccessViolationMessage(*exception.AccessViolation)
                                               : exception.Message;
  // An empty message stays empty and does not become a lone full stop.
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::string ExceptionClassNameText(const TExceptionFacts& exception) {
  return exception.IsValidObject ? exception.ClassName : "Unknown exception type";
}

}  // namespace qm::crashreport
