// Building, saving and offering the internal-error report. The report is
// appended to a file of its own, so neither an earlier report nor a file of
// the program with a similar name is ever overwritten.
#include "crashreport/capture/safety_internalerror.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>

#include "crashreport/capture/safety_debugger.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/utils_files.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_time.h"
#include "platform/rt/datetime.h"

namespace qm::crashreport {
namespace {

// Reports a failure inside the library's own code. ReportInternalError is meant to run inside a
// catch block, because it describes the exception being handled at that moment. It gathers the
// facts, sends a line to the debugger's output, appends the full report to a file and then offers
// to mail that file. Hooks supply the exception address, the dialogs and the path, and an absent
// one is replaced or skipped. This flag is shared by all threads and is set while a report is
// under way.
std::atomic<bool> showLibraryUnits{false};

constexpr int kMaxStackRows = 128;
constexpr std::size_t kDumpBytes = 32;
// "Call Stack: " is 12 characters wide.
constexpr const char* kStackIndent = "            ";

// Ties the flag to a block, so it is cleared on the early returns of ReportInternalError and when
// an exception leaves the block.
class TShowLibraryUnitsScope {
public:
  TShowLibraryUnitsScope() { showLibraryUnits = true; }
  ~TShowLibraryUnitsScope() { showLibraryUnits = false; }
};

// The defaults stand when there is no exception or when it does not derive from std::exception:
// the class name is then empty and the message general.
struct TCurrentException {
  bool silent = false;  // an abort or a socket error: not reported
  bool external = false;
  std::string className;
  std::string message = "General internal error.";
};

TCurrentException DescribeCurrentException() {
  TCurrentException current;
  // Null when no exception is being handled. The type is available here even for objects that are
  // not a std::exception.
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return current;
  current.silent = ClassInheritsFromNameUnchecked(*type, kAbortClassName) ||
                   ClassInheritsFromNameUnchecked(*type, "ECrashSocketError");
  current.external = ClassInheritsFromNameUnchecked(*type, kExternalClassName);
  try {
    // Throwing the exception again is how its object is reached. Both handlers below keep it
    // inside this function, and typeid on the reference yields the actual class rather than the
    // base.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& error) {
    current.className = DemangledName(typeid(error).name());
    current.message = error.what();
  } catch (...) {
  }
  return current;
}

// The digit count is a minimum: 1A with 8 digits gives "0000001a", while a longer 64-bit address
// is printed in full.
std::string Hex(uintptr_t value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

struct TAddressFacts {
  uintptr_t module = 0;
  std::string fileName;
  std::string procedure;
};

// For address 0, or one that dladdr finds in no loaded module, the facts stay zero and empty.
TAddressFacts FactsOfAddress(uintptr_t address) {
  TAddressFacts facts;
  Dl_info info{};
  if (address && dladdr(reinterpret_cast<void*>(address), &info) != 0) {
    facts.module = reinterpret_cast<uintptr_t>(info.dli_fbase);
    facts.fileName = ExtractFileName(info.dli_fname ? info.dli_fname : "");
    facts.procedure = DemangledName(info.dli_sname);
  }
  return facts;
}

// "- unit - class - procedure - line[offset]". The loader names the
// procedure only; unit, class and line come from debug information this
// layer does not read.
std::string LocationDetail(const std::string& procedure) {
  return "-  -  - " + procedure + " - []";
}

std::string OperatingSystemName() {
  utsname names{};
  if (uname(&names) != 0) return "Linux";
  return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string ReportText(const std::string& section, uintptr_t address,
                       const TCurrentException& current, const std::string& lastException) {
  // Each label is 12 characters wide, the same as kStackIndent, so later stack rows line up under
  // the first. The call stack comes last because it spans many lines.
  const std::string fields[][2] = {
      {"Version   : ", std::string(kLibraryVersionText)},
      {"Date      : ", DateTimeToRFC822(platform::Now())},
      {"OS        : ", OperatingSystemName()},
      {"RAD       : ", "BDS 9.0"},
      {"Dump      : ", DumpBytesAt(address)},
      {"Section   : ", section},
      {"LastExcept: ", lastException},
      {"Address   : ", DescribeAddress(address)},
      {"Exception : ", current.className},
      {"Message   : ", current.message},
      {"Call Stack: ", InternalStackDump()},
  };
  std::string text;
  for (const auto& field : fields) {
    if (!text.empty()) text += "\r\n";
    text += field[0] + field[1];
  }
  return text;
}

bool AppendReport(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) return false;
  // Separates this report from what the file already holds; a new file starts directly with the
  // report.
  if (file.tellp() > 0) file << "\r\n\r\n";
  file << text << "\r\n";
  // Flushing first lets a write error that was still buffered show in the returned state.
  file.flush();
  return static_cast<bool>(file);
}

// Without an AskYesNo hook, or without a Yes, nothing is sent. The information box with manual
// instructions appears when no mail hook is set or the hook returns false.
void OfferToSend(const std::string& path, const std::string& message) {
  const TSafetyHooks& hooks = SafetyHooks();
  if (!hooks.AskYesNo ||
      !hooks.AskYesNo("Probably internal bug",
                      "Error: '" + message + "'\r\n\r\nThis is an internal CrashLog bug.\r\n"
                      "Do you want to send the bug information to CrashLog author?"))
    return;
  const std::string subject = "CrashLog " + std::string(kLibraryVersionText) + " critical bug.";
  if (hooks.MailFileToSupport && hooks.MailFileToSupport(path, subject)) return;
  if (hooks.ShowInformationBox)
    hooks.ShowInformationBox("Information",
                             "Cannot connect with your email client.\r\nSend manually the \"" +
                                 path + "\" file to the " + kLibrarySupportAddress +
                                 " email address, after click on OK button to close this box.");
}

}  // namespace

bool ShowLibraryUnits() { return showLibraryUnits; }

// Gives 32 bytes in the form "$90 ", each followed by a space. Address 0 or a failed SafeRead
// gives an empty text, so an address that cannot be read does not end the report.
std::string DumpBytesAt(uintptr_t address) {
  uint8_t bytes[kDumpBytes];
  if (!address || !SafeRead(reinterpret_cast<const void*>(address), bytes, sizeof bytes))
    return {};
  std::string dump;
  for (uint8_t byte : bytes) {
    char piece[5];
    std::snprintf(piece, sizeof piece, "$%02X ", byte);
    dump += piece;
  }
  return dump;
}

std::string DescribeAddress(uintptr_t address) {
  const TAddressFacts facts = FactsOfAddress(address);
  return "$" + Hex(address, 8) + " - [" + Hex(facts.module, 8) + "] " + facts.fileName + " " +
         LocationDetail(facts.procedure);
}

std::string InternalStackDump() {
  // Frames beyond 128 are left out. The rows start inside this function, so the reporting calls
  // come before the code that failed.
  void* frames[kMaxStackRows];
  const int count = backtrace(frames, kMaxStackRows);
  std::string dump;
  for (int i = 0; i < count; ++i) {
    const auto address = reinterpret_cast<uintptr_t>(frames[i]);
    const TAddressFacts facts = FactsOfAddress(address);
    if (i > 0) dump += kStackIndent;
    // Row numbers are hexadecimal too: the seventeenth row is marked 10. A frame without a known
    // procedure gets no location part.
    dump += Hex(static_cast<uintptr_t>(i), 2) + " $" + Hex(address, 8) + " - [" +
            Hex(facts.module, 8) + "] " + facts.fileName + " " +
            (facts.procedure.empty() ? std::string() : LocationDetail(facts.procedure)) + "\r\n";
  }
  return dump;
}

std::string DefaultInternalErrorReportPath() {
  std::string path = ApplicationFileName() + "-internal-error.log";
  return CheckFileAccess(path, true, false) ? path : std::string();
}

// Leaves without a trace for silent exceptions and when neither an IDE nor a debugger is present.
// Since everything runs inside the try block, a throwing hook or a failed allocation ends the
// report quietly.
void ReportInternalError(const std::string& section) {
  try {
    TShowLibraryUnitsScope scope;
    const TCurrentException current = DescribeCurrentException();
    if (current.silent || !(RunningInIDE() || DebuggerAttached())) return;

    const TSafetyHooks& hooks = SafetyHooks();
    // Without the hook the address is 0. The correction below moves a return address back by 5, so
    // 401005 becomes 401000 in hexadecimal; its lower bound keeps 0 as "no address" and stops
    // smaller values from wrapping around.
    uintptr_t address = hooks.ActiveExceptionAddress ? hooks.ActiveExceptionAddress() : 0;
    // A language exception's address is the return point of the raising call.
    if (!current.external && address >= 5) address -= 5;
    const std::string lastException =
        hooks.HandledExceptionClassName ? hooks.HandledExceptionClassName() : std::string();

    // Comes before any file work, so the line appears even if no report can be saved.
    DebugOutputLine("[ERROR] - Section: " + section + " - Address: " + AddressHex(address) +
                    " - Message: \"" + current.message + "\"");
    const std::string text = ReportText(section, address, current, lastException);

    // An empty answer from the hook is final and does not lead to the default path.
    const std::string path = hooks.InternalErrorReportPath ? hooks.InternalErrorReportPath()
                                                           : DefaultInternalErrorReportPath();
    // The offer to send depends on a written file, since that file is what gets mailed.
    if (path.empty() || !AppendReport(path, text)) return;
    OfferToSend(path, current.message);
  } catch (...) {
    // The report of a failure must not fail the handler a second time.
  }
}

}  // namespace qm::crashreport
